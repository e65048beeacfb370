// Scrolls that object sequences attach to their nodes: built by the scroll
// engine with the sequence window, hung from the node and drawn into the
// sequence's scene graph.
#include <algorithm>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "tests/engine/maps/scroll/ScrollFixture.h"
#include "tools/objseq/QelOsbWriter.h"

namespace w = qelosbwriter;

namespace {

class ScrollOnSequenceTest : public ScrollTest {
 protected:
  void SetUp() override {
    ScrollTest::SetUp();
    QelSScrollEng::create();
    mSky = load(gridMap(2, 2), "sky.scb");
    w::Package p;
    p.textures.push_back({"diffuse", 2, 2, 0, w::solidPixels(2, 2, 0xffffffff)});
    p.cells = {w::quadCell(8, 8)};
    w::Node frame;
    frame.name = "frame";
    frame.attachKind = 1;
    frame.attachObject = "sky.scb";
    frame.attachTrack = "main";  // not read for scrolls, but must not be 0
    frame.tracks = {{w::kPosX, {{0, w::kStep, 40}, {10, w::kStep, 40}}}};
    w::Node bare = frame;
    bare.attachObject.clear();
    w::Node other;
    other.name = "other";
    other.tracks = frame.tracks;
    w::Node missing = frame;
    missing.attachObject = "nowhere.scb";
    p.tracks = {{"main", 10, {frame}}, {"away", 10, {other}}, {"bare", 10, {bare}}, {"missing", 10, {missing}}};
    const w::Bytes bytes = w::writePackage(p);
    QelSharedBuffer::SPtr file(qelNewSharedBuffer(bytes.data(), static_cast<int32_t>(bytes.size())));
    mPackage = new QelResObjSeq("sky.osb");
    std::string reason;
    ASSERT_TRUE(qelBuildObjSeq(*mPackage, *file, reason)) << reason;
    mGraph = new SG();
  }
  void TearDown() override {
    mTree.reset();
    mPackage.reset();
    mSky.reset();
    QelSScrollEng::destroy();
    ScrollTest::TearDown();
  }
  QelObjSeq::SPtr play() {
    QelObjSeq::SPtr seq(new QelObjSeq);
    seq->setSceneGraph(mGraph.get());
    EXPECT_TRUE(seq->bindObject(hashName("sky.osb")));
    EXPECT_NE(seq->playTrack(hashName("main")), nullptr);
    mTree->addChild(seq.get());
    return seq;
  }
  static bool isChild(QelTaskNode& parent, QelTaskNode* child) {
    const auto& children = parent.getChildren();
    return std::any_of(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
  }
  void frame() { QelTaskNode::updateTree(mTree.get()); }

  QelResScroll::SPtr mSky;
  QelResObjSeq::SPtr mPackage;
  SG::SPtr mGraph;
  QelTask::SPtr mTree{new QelTask};
};

TEST_F(ScrollOnSequenceTest, ANodeScrollHangsFromItsNodeAndDrawsIntoTheSequenceGraph) {
  QelObjSeq::SPtr seq = play();
  QelObjSeq::QelNode* node = seq->findNode(hashName("frame"));
  ASSERT_NE(node, nullptr);
  auto* scroll = dynamic_cast<QelScroll*>(node->subScroll());
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(isChild(*seq, scroll));
  EXPECT_EQ(scroll->mParams.mParent, &node->mParams);
  EXPECT_EQ(scroll->sceneGraph(), mGraph.get());
  // The sequence window of 512 pixels: 32 tiles of 16 across.
  EXPECT_EQ(scroll->windowTiles(), 32u);
  EXPECT_EQ(scroll->mDepthStep, 0.0f);
  EXPECT_EQ(scroll->mDepthBase, 0.0f);
  frame();
  EXPECT_EQ(scroll->drawnLayers(), 1);
  EXPECT_EQ(mGraph->layerHead(16)->mNext, scroll->layer(0)->chip());

  // A track without the node leaves the scroll attached and running.
  ASSERT_NE(seq->playTrack(hashName("away")), nullptr);
  frame();
  EXPECT_EQ(node->subScroll(), scroll);
  EXPECT_TRUE(isChild(*seq, scroll));

  // Setting the node up without an attachment ends the scroll: it leaves
  // the tree at its next visit, no longer hanging from the node.
  QelScroll::SPtr held(scroll);
  ASSERT_NE(seq->playTrack(hashName("bare")), nullptr);
  EXPECT_EQ(node->subScroll(), nullptr);
  EXPECT_EQ(held->mParams.mParent, nullptr);
  frame();
  EXPECT_FALSE(isChild(*seq, held.get()));
}

TEST_F(ScrollOnSequenceTest, NoScrollWithoutItsResourceOrTheScrollEngine) {
  QelObjSeq::SPtr seq = play();
  ASSERT_NE(seq->playTrack(hashName("missing")), nullptr);
  EXPECT_EQ(seq->findNode(hashName("frame"))->subScroll(), nullptr);
  frame();
  EXPECT_TRUE(seq->getChildren().empty()) << "the ended scroll is gone and none took its place";
  QelSScrollEng::destroy();
  ASSERT_NE(seq->playTrack(hashName("main")), nullptr);
  EXPECT_EQ(seq->findNode(hashName("frame"))->subScroll(), nullptr);
}

TEST_F(ScrollOnSequenceTest, EndingTheSequenceTakesItsScrollsAlong) {
  QelObjSeq::SPtr seq = play();
  QelTask::SPtr scroll(seq->findNode(hashName("frame"))->subScroll());
  ASSERT_TRUE(scroll);
  frame();
  seq->requestEnd();
  frame();
  seq.reset();
  // The node died with its sequence; the scroll no longer points at it.
  EXPECT_EQ(static_cast<QelScroll*>(scroll.get())->mParams.mParent, nullptr);
  EXPECT_TRUE(mTree->getChildren().empty());
}

}  // namespace
