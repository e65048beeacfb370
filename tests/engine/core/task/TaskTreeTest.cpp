#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/kvr/QelKVRTypeInfo.h"
#include "engine/core/task/QelTNode.h"

namespace {

// A node that logs its updates and tree notifications into a shared journal.
struct Probe : QelTaskNode {
  Probe(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}
  bool update() override {
    mLog->push_back(mName);
    if (mOnUpdate) mOnUpdate();
    return mFinish;
  }
  void onDetach() override {
    mLog->push_back("detach " + mName + (getParent() ? " attached" : " loose"));
  }
  void onAttach() override { mLog->push_back("attach " + mName); }

  std::string mName;
  std::vector<std::string>* mLog;
  bool mFinish = false;
  std::function<void()> mOnUpdate;
};
using ProbePtr = QelTSharedPointer<Probe>;

const std::string& nameOf(QelTaskNode* n) { return static_cast<Probe*>(n)->mName; }

// The pre-order ring from `root`, checking on the way that prev mirrors next.
std::vector<std::string> ringOrder(QelTaskNode* root) {
  std::vector<std::string> out;
  QelTaskNode* n = root;
  do {
    EXPECT_EQ(n->getNext()->getPrev(), n) << "broken prev link after " << nameOf(n);
    out.push_back(nameOf(n));
    n = n->getNext();
  } while (n != root && out.size() < 100);
  return out;
}

std::vector<std::string> childNames(QelTaskNode* n) {
  std::vector<std::string> out;
  for (auto& c : n->getChildren()) out.push_back(nameOf(c.get()));
  return out;
}

// root -> a -> a1, root -> b, the tree most cases start from.
struct TreeFixture : ::testing::Test {
  std::vector<std::string> log;
  ProbePtr root{new Probe("root", &log)};
  ProbePtr a{new Probe("a", &log)};
  ProbePtr a1{new Probe("a1", &log)};
  ProbePtr b{new Probe("b", &log)};
  void SetUp() override {
    root->addChild(a.get());
    a->addChild(a1.get());
    root->addChild(b.get());
    log.clear();
  }
  std::vector<std::string> runFrame() {
    log.clear();
    QelTaskNode::updateTree(root.get());
    return log;
  }
  using V = std::vector<std::string>;
};

TEST_F(TreeFixture, RunsInPreOrderAndSkipsSuspendedSubtrees) {
  EXPECT_EQ(ringOrder(root.get()), (V{"root", "a", "a1", "b"}));
  EXPECT_EQ(root->getLast(), b.get());
  EXPECT_EQ(a->getLast(), a1.get());
  EXPECT_EQ(runFrame(), (V{"root", "a", "a1", "b"}));

  a->setSuspended(true);
  EXPECT_EQ(runFrame(), (V{"root", "b"}));
  b->setSuspended(true);
  EXPECT_EQ(runFrame(), (V{"root"}));
  root->setSuspended(true);
  EXPECT_EQ(runFrame(), V{});
}

TEST_F(TreeFixture, FinishedNodeIsDetachedWithItsSubtreeInTheSameFrame) {
  a->mFinish = true;
  EXPECT_FALSE(QelTaskNode::updateTree(root.get()));
  // onDetach ran while a was still attached; a1 never ran; b ran after it.
  EXPECT_EQ(log, (V{"root", "a", "detach a attached", "b"}));
  EXPECT_TRUE(a->isEnded());
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(childNames(root.get()), V{"b"});
  EXPECT_EQ(ringOrder(root.get()), (V{"root", "b"}));
  EXPECT_EQ(ringOrder(a.get()), (V{"a", "a1"}));
  EXPECT_EQ(a1->getParent(), a.get());
}

TEST_F(TreeFixture, FinishedRootRunsNoChildAndReportsEnded) {
  root->mFinish = true;
  EXPECT_TRUE(QelTaskNode::updateTree(root.get()));
  EXPECT_EQ(log, V{"root"});
  EXPECT_TRUE(root->isEnded());
  EXPECT_EQ(ringOrder(root.get()), (V{"root", "a", "a1", "b"}));
}

TEST_F(TreeFixture, LastNodeFinishingEndsTheWalk) {
  b->mFinish = true;
  EXPECT_FALSE(QelTaskNode::updateTree(root.get()));
  EXPECT_EQ(log, (V{"root", "a", "a1", "b", "detach b attached"}));
  EXPECT_EQ(root->getLast(), a1.get());
  EXPECT_EQ(runFrame(), (V{"root", "a", "a1"}));
}

TEST_F(TreeFixture, NodesLeavingTheTreeDuringTheirUpdateEndTheWalk) {
  // A node that takes itself out: the walk goes on after its subtree.
  a->mOnUpdate = [&] { a->detach(false); a->mOnUpdate = nullptr; };
  EXPECT_EQ(runFrame(), (V{"root", "a", "b"}));
  EXPECT_EQ(runFrame(), (V{"root", "b"}));
  // A node that takes its parent out, with itself and what follows it.
  ProbePtr c(new Probe("c", &log));
  ProbePtr c1(new Probe("c1", &log));
  ProbePtr c2(new Probe("c2", &log));
  root->addChild(c.get());
  c->addChild(c1.get());
  c->addChild(c2.get());
  c1->mOnUpdate = [&] { c->detach(false); c1->mOnUpdate = nullptr; };
  EXPECT_EQ(runFrame(), (V{"root", "b", "c", "c1"}));
  EXPECT_EQ(runFrame(), (V{"root", "b"}));
  // A node that takes out the subtree after it: the walk ends with it.
  b->mOnUpdate = [&] { c->detach(false); b->mOnUpdate = nullptr; };
  root->addChild(c.get());
  EXPECT_EQ(runFrame(), (V{"root", "b"}));
}

TEST_F(TreeFixture, ANodeMovedIntoAnotherTreeDuringItsUpdateIsLeftWithItsSubtree) {
  // Moving is an attach elsewhere, with no detach: the walk still sees that
  // a left and goes on with what followed it.
  ProbePtr other(new Probe("other", &log));
  a->mOnUpdate = [&] { other->addChild(a.get()); a->mOnUpdate = nullptr; };
  // Should the walk follow a into its new tree, this ends it there.
  other->mOnUpdate = [&] { a->detach(false); };
  EXPECT_EQ(runFrame(), (V{"root", "a", "attach a", "b"}));
  EXPECT_EQ(runFrame(), (V{"root", "b"}));
  EXPECT_EQ(ringOrder(other.get()), (V{"other", "a", "a1"}));
}

TEST_F(TreeFixture, NodesAttachedDuringTheWalkRunAheadOfItOnly) {
  ProbePtr ahead(new Probe("ahead", &log));
  ProbePtr behind(new Probe("behind", &log));
  // Root adds a last child while it runs: it runs this frame after b.
  root->mOnUpdate = [&] { root->addChild(ahead.get()); root->mOnUpdate = nullptr; };
  // b adds a child to a, which the walk has passed: it runs from next frame.
  b->mOnUpdate = [&] { a->addChild(behind.get()); b->mOnUpdate = nullptr; };
  EXPECT_EQ(runFrame(), (V{"root", "attach ahead", "a", "a1", "b", "attach behind", "ahead"}));
  EXPECT_EQ(runFrame(), (V{"root", "a", "a1", "behind", "b", "ahead"}));
}

TEST_F(TreeFixture, FrontChildRunsFirstButIsListedLast) {
  ProbePtr s(new Probe("s", &log));
  root->addChildFront(s.get());
  EXPECT_EQ(childNames(root.get()), (V{"a", "b", "s"}));
  EXPECT_EQ(ringOrder(root.get()), (V{"root", "s", "a", "a1", "b"}));
  EXPECT_EQ(root->getLast(), b.get());

  // On a node with no descendants the front child also becomes its last, and
  // the ancestors' last where that node ended their subtree.
  ProbePtr t(new Probe("t", &log));
  b->addChildFront(t.get());
  EXPECT_EQ(b->getLast(), t.get());
  EXPECT_EQ(root->getLast(), t.get());
  EXPECT_EQ(ringOrder(root.get()), (V{"root", "s", "a", "a1", "b", "t"}));
}

TEST_F(TreeFixture, MovingANodeCallsOnlyOnAttachAndKeepsLinks) {
  b->addChild(a1.get());
  EXPECT_EQ(log, V{"attach a1"});
  EXPECT_EQ(childNames(a.get()), V{});
  EXPECT_EQ(a->getLast(), a.get());
  EXPECT_EQ(b->getLast(), a1.get());
  EXPECT_EQ(root->getLast(), a1.get());
  EXPECT_EQ(ringOrder(root.get()), (V{"root", "a", "b", "a1"}));
  // Moving a whole subtree in front of the tree.
  root->addChildFront(b.get());
  EXPECT_EQ(ringOrder(root.get()), (V{"root", "b", "a1", "a"}));
  EXPECT_EQ(root->getLast(), a.get());
  EXPECT_EQ(childNames(root.get()), (V{"a", "b"}));
}

TEST_F(TreeFixture, DetachingTheTreesLastNodeResetsLastUpTheChain) {
  ProbePtr b1(new Probe("b1", &log));
  b->addChild(b1.get());
  EXPECT_EQ(root->getLast(), b1.get());
  b1->detach(true);
  EXPECT_EQ(b->getLast(), b.get());
  EXPECT_EQ(root->getLast(), b.get());
  EXPECT_EQ(ringOrder(root.get()), (V{"root", "a", "a1", "b"}));
  EXPECT_EQ(ringOrder(b1.get()), V{"b1"});
}

TEST_F(TreeFixture, DestroyingANodeDetachesItsChildrenFirstFirst) {
  root->detach(true);
  a.reset();
  b.reset();
  a1.reset();
  log.clear();
  root.reset();
  EXPECT_EQ(log, (V{"detach a attached", "detach a1 attached", "detach b attached"}));
}

TEST(TaskTree, FinishedNodeWithoutOtherHandlesIsDeleted) {
  std::vector<std::string> log;
  ProbePtr root(new Probe("root", &log));
  QelTWeakPointer<Probe> watch;
  {
    Probe* n = new Probe("n", &log);
    n->mFinish = true;
    root->addChild(n);
    watch = n;
  }
  QelTaskNode::updateTree(root.get());
  EXPECT_FALSE(watch) << "the runner's detach should release the only handle";
  EXPECT_TRUE(root->getChildren().empty());
}

TEST(TaskTree, NodeTypeAndRegistry) {
  QelTaskNode n;
  n.setType(0xdeadbeef);
  EXPECT_EQ(n.getType(), 0xdeadbeefu);
  ASSERT_NE(QelDTI::findByName("QelTaskNode"), nullptr);
  EXPECT_EQ(QelDTI::findByName("QelTaskNode")->getParent(), QelDTI::findByName("QelTNodeBase"));
  EXPECT_EQ(QelDTI::findByName("QelTNodeBase")->getParent(), QelObject::staticDTI());
  QelTaskNode::SPtr made(static_cast<QelTaskNode*>(QelDTI::findByName("QelTaskNode")->create()));
  EXPECT_TRUE(QelTaskNode::updateTree(made.get()));
  ASSERT_NE(n.getKVRTypeInfo(), nullptr);
  EXPECT_STREQ(n.getKVRTypeInfo()->getName(), "QelTaskNode");
}

}  // namespace
