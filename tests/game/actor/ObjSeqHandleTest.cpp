/*
 * Drives cObjSeq and cLineObjSeq in a small running scene and reads back the sequence, the display
 * sort data and the trail points they leave behind. The fixture supplies a moving package, a scene
 * and a plain owner work. Loading, playing tracks and writing trail points are checked directly
 * after the call, while the removal of an ended sequence and the playing out of a track need
 * frames in between. The line tests write through the node that setup finds, including when there
 * is none.
 */
#include "game/actor/cHitWork.h"
#include "game/actor/cLineObjSeq.h"
#include "game/actor/cObjSeq.h"
#include "game/flow/cDispSortManager.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

class ObjSeqHandle : public GameTest {
 protected:
  // The package is added before the scene starts, so every test can load it by name. The base
  // SetUp has to come first because the rest uses the engine it prepares.
  void SetUp() override {
    GameTest::SetUp();
    addPackage("mover.osb", movingPackage({"main", "walk"}));
    scene = startScene();
    frames(1);
    owner = place(new cWork, 5);
  }
  cScene* scene = nullptr;
  cWork* owner = nullptr;
};

TEST_F(ObjSeqHandle, LoadEndsTheOldSequenceAndRegistersTheNewOneWithKeyZero) {
  cObjSeq h;
  h.load("mover.osb", owner, 12);
  QelObjSeq::SPtr first = h.mSeq;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->layer(), 12);
  EXPECT_EQ(first->getParent(), owner);
  EXPECT_EQ(first->mParams.mParent, static_cast<QelObjParams*>(owner));
  cDispSortData* g = scene->getDispSortManager()->findSortData(owner);
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->findObjSeqData(first.get()), nullptr);
  EXPECT_EQ(g->findObjSeqData(first.get())->mSortKey, 0.0f);
  EXPECT_EQ(g->findObjSeqData(first.get())->mKind, cObjSeqSortData::kFixed);

  h.load("mover.osb", owner, 12);
  // `first` still holds the old sequence, so the new one cannot sit at the same address and the
  // comparison is meaningful.
  EXPECT_NE(h.mSeq, first) << "nothing is reused";
  frames(1);
  EXPECT_EQ(first->getParent(), nullptr) << "the ended sequence left the tree";
  // Its entry goes with the sequence itself.
  first.reset();
  // Dropping the last reference is not enough by itself: the entry list is read only after another
  // frame has run.
  frames(1);
  ASSERT_EQ(g->mSeqEntries.size(), 1u);
  EXPECT_EQ(g->mSeqEntries.front()->mSeq.get(), h.mSeq.get());
}

TEST_F(ObjSeqHandle, OnlyAHitWorkAskingForItLendsItsHitSetToTheSequence) {
  cHitWork* hitOwner = place(new cHitWork, 5);
  struct Case {
    cWork* owner;
    bool withHitParams;
    QelHitParams* expected;
  } cases[] = {
      {hitOwner, true, hitOwner->mHitParams.get()},
      {hitOwner, false, nullptr},
      {owner, true, nullptr},  // a plain work has no hit set
  };
  // Each row loads through a fresh handle, so no hit set can carry over from the row before.
  for (const Case& c : cases) {
    cObjSeq h;
    h.loadWithHitParams("mover.osb", c.owner, 7, c.withHitParams);
    ASSERT_TRUE(h.mSeq);
    EXPECT_EQ(h.mSeq->layer(), 7);
    EXPECT_EQ(h.mSeq->hitParams(), c.expected) << "owner hit work: " << (c.owner == hitOwner) << ", asked: " << c.withHitParams;
  }
  // Keeps the first row honest: with a null hit set it would pass by comparing null with null.
  ASSERT_NE(hitOwner->mHitParams.get(), nullptr);
}

TEST_F(ObjSeqHandle, TracksPlayByHashAndKeepTheirTime) {
  cObjSeq h;
  EXPECT_FALSE(h.isEnd()) << "no sequence";
  h.load("mover.osb", owner, 3);
  EXPECT_FALSE(h.isEnd()) << "a sequence without a player";
  EXPECT_EQ(h.getTime(), 0.0f);
  EXPECT_EQ(h.play(hashName("missing")), nullptr);
  QelObjSeq::QelPlayer* main = h.play(hashName("main"));
  ASSERT_NE(main, nullptr);
  frames(10);
  const float t = h.getTime();
  EXPECT_GT(t, 0.0f);
  // Asking for the track that is already playing returns its player and ignores the 2.0f, so the
  // time stays exactly t.
  EXPECT_EQ(h.playKeepTime(2.0f, hashName("main"), 1.0f), main) << "the playing track is left alone";
  EXPECT_EQ(h.getTime(), t);
  // On a real change the first argument is taken off the time carried over: if t were 10, "walk"
  // would start at 8. No frame runs before the time is read, so the difference is exact.
  QelObjSeq::QelPlayer* walk = h.playKeepTime(2.0f, hashName("walk"), 1.0f);
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(h.mSeq->trackHash(), hashName("walk"));
  EXPECT_FLOAT_EQ(h.getTime(), t - 2.0f);
  frames(40);
  EXPECT_TRUE(h.isEnd()) << "the track played out";
}

TEST_F(ObjSeqHandle, NodePositionWithoutAnOutputOnlyTellsExistence) {
  cObjSeq h;
  h.load("mover.osb", owner, 3);
  h.play(hashName("main"));
  frames(1);
  EXPECT_TRUE(h.getNodePos(hashName("body"), nullptr));
  EXPECT_FALSE(h.getNodePos(hashName("nobody"), nullptr));
  QelVec3 p;
  // The move shows in the node position without a frame in between. The handle's y is 0, so the 5
  // checked below is the node's own offset.
  h.setPos(QelVec3(100.0f, 0.0f, 0.0f));
  ASSERT_TRUE(h.getNodePos(hashName("body"), &p));
  EXPECT_EQ(p.y, 5.0f);
  EXPECT_GE(p.x, 100.0f);
}

TEST_F(ObjSeqHandle, LineFromFromToToSpacesItsPointsAndTheLastIsExact) {
  cLineObjSeq line;
  line.setup(owner, nullptr, "mover.osb", hashName("main"), hashName("tail"), 4, nullptr);
  ASSERT_NE(line.mNode, nullptr);
  ASSERT_EQ(line.mNode->mTrail.size(), 8u);
  line.setLine(QelVec3(0, 0, 0), QelVec3(80, 0, 0));
  // The step is the length divided by the number of points, 80 / 8 = 10, so point i lies at 10 *
  // i. Point 7 would come out at 70 but is set to the end itself, which makes the last gap 20
  // long.
  const float xs[8] = {0, 10, 20, 30, 40, 50, 60, 80};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(line.mNode->mTrail[i].pos[0], xs[i]) << "point " << i;
}

TEST_F(ObjSeqHandle, RetractingPushesCollapseTheTrailIntoTheHead) {
  cLineObjSeq line;
  line.setup(owner, nullptr, "mover.osb", hashName("main"), hashName("tail"), 4, nullptr);
  ASSERT_NE(line.mNode, nullptr);
  line.setLine(QelVec3(0, 0, 0), QelVec3(80, 0, 0));
  // One push for each of the eight points; after that none of the old line from 0 to 80 is left.
  for (int i = 0; i < 8; ++i) line.pushPoint(QelVec3(100, 7, 0), true);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(line.mNode->mTrail[i].pos[0], 100.0f) << "point " << i;
    EXPECT_EQ(line.mNode->mTrail[i].pos[1], 7.0f) << "point " << i;
  }
  // Without retract only the head takes the position; the rest trail it.
  line.pushPoint(QelVec3(110, 7, 0), false);
  EXPECT_EQ(line.mNode->mTrail[0].pos[0], 110.0f);
  // Point 1 now holds what the head held before the push.
  EXPECT_EQ(line.mNode->mTrail[1].pos[0], 100.0f);
}

TEST_F(ObjSeqHandle, LineWithoutItsNodeWritesNothing) {
  cLineObjSeq line;
  // No node is called "nonode", so setup leaves mNode null. The calls below have no expectations
  // of their own: the test passes if each one returns without touching the null node.
  line.setup(owner, nullptr, "mover.osb", hashName("main"), hashName("nonode"), 4, nullptr);
  EXPECT_EQ(line.mNode, nullptr);
  line.setLine(QelVec3(0, 0, 0), QelVec3(80, 0, 0));
  line.setCurve(QelVec3(0, 0, 0), QelVec3(1, 1, 0), QelVec3(80, 0, 0));
  line.pushPoint(QelVec3(1, 2, 3), false);
  line.setAllPoints(QelVec3(1, 2, 3));
  line.update();
  // The body node has no points: nothing to write either.
  cLineObjSeq body;
  // Here the node is found but its trail is empty, a separate case from the null node: writing a
  // head or an exact last point would index outside the vector.
  body.setup(owner, nullptr, "mover.osb", hashName("main"), hashName("body"), 4, nullptr);
  ASSERT_NE(body.mNode, nullptr);
  EXPECT_TRUE(body.mNode->mTrail.empty());
  body.setLine(QelVec3(0, 0, 0), QelVec3(80, 0, 0));
  body.pushPoint(QelVec3(1, 2, 3), true);
  EXPECT_TRUE(body.mNode->mTrail.empty());
}

}  // namespace
