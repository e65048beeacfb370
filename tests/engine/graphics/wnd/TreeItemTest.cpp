// Tree-view items: their size from the label, their row colours, the empty
// item a tree hands out for a missing key, and their task's end.
#include "engine/graphics/wnd/QelWndTreeItem.h"
#include "tests/engine/graphics/wnd/WndTestEnv.h"

namespace {

using TreeItemTest = WndTest;
using Item = QelWndTreeView::QelItem;

TEST_F(TreeItemTest, AnItemIsSizedByItsLabelAndColouredBySelection) {
  Item::SPtr item;
  QelSceneGraph::SPtr graph(new QelSceneGraph());
  inFrame([&] {
    // The callback draws into layers 3 and 4, and inFrame returns only once that frame has run, so
    // the checks below see a measured and linked item.
    item = new Item(QelString("key"), "Item");
    item->measure();
    item->draw(graph.get(), 3, 4);
  });
  const Item::Size size = item->getSize();
  EXPECT_GT(item->mLabelSprite->bounds[2], 0) << "the label was measured";
  // The item adds 44 to the label's bound: a label 50 wide gives an item 94 wide.
  EXPECT_FLOAT_EQ(size.width, item->mLabelSprite->bounds[2] + 24 + 16 + 4);
  EXPECT_FLOAT_EQ(size.height, item->mLabelSprite->bounds[3] + 2);
  EXPECT_FLOAT_EQ(item->mRowSprite->mParams.mLocalColor[2], 0.06f) << "an unselected row";
  EXPECT_EQ(graph->layerHead(3)->mNext, item->mIconSprite.get());
  EXPECT_EQ(graph->layerHead(4)->mNext, item->mLabelSprite->sprite.get());
  item->setSelected(true);
  inFrame([&] { item->draw(graph.get(), 3, 4); });
  EXPECT_FLOAT_EQ(item->mRowSprite->mParams.mLocalColor[2], 0.45f) << "a selected row";
  item->unlink();
  // A layer is a circular list, so a head that points to itself means unlink left no sprite of the
  // item behind.
  EXPECT_EQ(graph->layerHead(3)->mNext, graph->layerHead(3));
  EXPECT_EQ(graph->layerHead(4)->mNext, graph->layerHead(4));
}

TEST_F(TreeItemTest, AMissingKeyGivesTheEmptyItemAndADyingItemEndsItsTask) {
  Item::SPtr root(new Item(QelString("root")));
  root->appendChild(new Item(QelString("a"), "A"));
  // A failed lookup answers one shared item, not null, so callers have to compare with
  // missingChild().
  EXPECT_EQ(root->getChild("b"), Item::missingChild());
  EXPECT_NE(Item::missingChild(), nullptr);
  EXPECT_EQ(Item::missingChild()->name().c_str()[0], '\0');
  EXPECT_STREQ(root->getChild("a")->mLabel.c_str(), "A");

  QelTask::SPtr parent(new QelTask()), task(new QelTask());
  parent->addChild(task.get());
  root->mTask = task.get();
  // This drops the last reference to the item, while the task's own pointer keeps the task
  // readable for the check.
  root = nullptr;
  EXPECT_EQ(task->getParent(), nullptr);
}

}  // namespace
