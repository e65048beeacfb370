// Gimmick 24's falling water, trees and fruit: each water's fall, loop and
// end times and its tile animations, the tree grown over a planted pot and
// only there, water 3's solid column, the fruit that hangs, drops, rolls
// and is picked (game flag 301 + n) or lost (the tree flies off), a later
// visit's grown tree, the placed fruit of flag 304 and the boss water.
#include <gtest/gtest.h>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "tests/game/gimmicks/PlantFixture.h"

namespace {

using planttest::Piece;

// Sequences are looked up by the hash of their name, so a misspelt name reads as one that is not
// playing and an EXPECT_FALSE on it would pass.
bool playing(QelScroll* scroll, const char* name) { return scroll->isSequencePlaying(hashName(name)); }

class GmkWork24TreeTest : public PlantTest {
 protected:
  // Frames the work spends in the action it is in now.
  int framesIn(const Piece* w, int limit = 1000) {
    // Frames spent in the action before the call are not counted, but the frame that leaves it is.
    // A piece that is already killed gives 0, and a result equal to limit means the action never
    // ended.
    const uint32_t action = w->mActionHash;
    int n = 0;
    while (!w->isKill() && w->mActionHash == action && n < limit) {
      step();
      ++n;
    }
    return n;
  }
  // A grown fruit of chain n under a tree at (x, kFloorY).
  Piece* tree(int32_t n, float x = 200) { return piece(cGmkWork24::kTree, n, x, planttest::kFloorY); }
  // Waits for the tree to finish growing before looking for its fruit. A failed wait is only
  // logged and the result can be null, so callers assert on it before use.
  cGmkWork24* fruitOf(const Piece* t) {
    EXPECT_LT(until(t, "coActionTreeAfterGrowStay", 200), 200);
    return findPiece(cGmkWork24::kFruit);
  }
  // The toucher overlaps the piece for one frame and is gone after the second. Two frames have
  // passed on return and the piece may have been destroyed, so a caller that expects a pick checks
  // a weak pointer instead of w.
  void touch(const cGmkWork24* w) {
    const QelVec3& p = w->mObjController.mPosition;
    planttest::Toucher* t = place(new planttest::Toucher(p.x, p.y), 5);
    step();
    t->setKill(true);
    step();
  }
};

TEST_F(GmkWork24TreeTest, EachWaterFallsLoopsAndEndsForItsNumbersTimes) {
  struct Case {
    int32_t n;
    int fall, loopAtLeast, end;
  };
  // An end of 0 means the water is already killed when its loop stops: framesIn then returns 0
  // without stepping. Number 9 takes the same times as 4.
  const Case cases[] = {{1, 52, 60, 40}, {2, 60, 60, 44}, {3, 48, 300, 44}, {4, 0, 300, 0}, {9, 0, 300, 0}};
  startRoom();
  for (const Case& c : cases) {
    Piece* w = piece(cGmkWork24::kWater, c.n, 200, 200);
    step();  // coMain starts the fall
    ASSERT_TRUE(w->in("coActionWaterFall"));
    EXPECT_EQ(framesIn(w), c.fall + 1) << "water " << c.n << ": one frame for the animation, then the fall";
    ASSERT_TRUE(w->in("coActionWaterLoop"));
    // The loop length is a range because it ends on a phase of the tile cycle: water 1 may loop
    // for 60 to 73 frames.
    const int loop = framesIn(w);
    EXPECT_GE(loop, c.loopAtLeast) << "water " << c.n;
    EXPECT_LT(loop, c.loopAtLeast + 14) << "water " << c.n << ": up to phase 2 of the 12-frame cycle";
    EXPECT_EQ(framesIn(w), c.end) << "water " << c.n;
    EXPECT_TRUE(w->isKill()) << "water " << c.n;
    step();
  }
}

TEST_F(GmkWork24TreeTest, TheWaterPlaysItsTileAnimationsInTurnAndOnlyWhereTheMapHasThem) {
  startRoom();
  Piece* w = piece(cGmkWork24::kWater, 1, 200, 200);
  step();
  EXPECT_TRUE(playing(scroll, "Watering01_In"));
  // until returns as soon as the action is entered; the step after it lets that action run once,
  // so the sequences have been swapped when they are checked.
  until(w, "coActionWaterLoop");
  step();
  EXPECT_FALSE(playing(scroll, "Watering01_In"));
  EXPECT_TRUE(playing(scroll, "Watering01_Loop"));
  until(w, "coActionWaterEnd");
  step();
  EXPECT_FALSE(playing(scroll, "Watering01_Loop"));
  EXPECT_TRUE(playing(scroll, "Watering01_Out"));
  // Water 2's animations are not in this map: its timers run all the same.
  Piece* two = piece(cGmkWork24::kWater, 2, 300, 200);
  EXPECT_LT(until(two, "coActionWaterEnd", 400), 400);
  EXPECT_FALSE(playing(scroll, "Watering02_Loop"));
}

TEST_F(GmkWork24TreeTest, AWaterOverAPlantedPotGrowsItsTreeWhereItsHeadRestsAndOnlyForChainsUpTo2) {
  startRoom();
  // Chain n has its planted bit at n + 1 and its fruit-bearing bit at n + 3, so pot 1 is 0x4, tree
  // 1 is 0x10 and tree 2 is 0x20.
  setBits(0x4 | 0x20);  // pot 1 planted, tree 2 bears fruit
  Piece* w = piece(cGmkWork24::kWater, 1, 200, 200);
  QelTWeakPointer<Piece> held(w);
  for (int i = 0; i < 400 && held.get() != nullptr && !held.get()->isKill(); ++i) step();
  EXPECT_NEAR(w->mObjController.mPosition.y, planttest::kFloorY, 4.01f) << "its head came down on the floor";
  cGmkWork24* t = findPiece(cGmkWork24::kTree);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->number(), 1);
  EXPECT_FLOAT_EQ(t->mObjController.mPosition.x, 200);
  // Growing tree 1 clears 0x4 and sets 0x10; the 0x20 of tree 2 must come through untouched.
  EXPECT_EQ(bits(), 0x10u | 0x20u) << "pot 1 used, tree 1 bears fruit";
  // Chain 3 never grows one, whatever its pot bit says.
  t->setKill(true);
  // For chain 3 the planted bit would be 0x10, which is also tree 1's fruit bit. It must still be
  // set at the end, as water 3 neither grows a tree nor uses up a pot.
  setBits(0x10);  // bit 3 + 1
  Piece* three = piece(cGmkWork24::kWater, 3, 300, 200);
  held = three;
  for (int i = 0; i < 600 && held.get() != nullptr && !held.get()->isKill(); ++i) step();
  // One more frame after the kill, so that a tree made by the dying water would be found. The
  // first tree was killed above because findPiece does not tell chains apart.
  step();
  EXPECT_EQ(findPiece(cGmkWork24::kTree), nullptr);
  EXPECT_EQ(bits(), 0x10u);
}

TEST_F(GmkWork24TreeTest, OnlyWater3MakesTheColumnWhileItsHeadIsDownAndDropsItWhenTheLoopEnds) {
  startRoom();
  Piece* one = piece(cGmkWork24::kWater, 1, 100, 100);
  Piece* three = piece(cGmkWork24::kWater, 3, 300, 100);
  // Water 3 falls for 48 frames, so 20 frames in there must be no column yet.
  step(20);
  EXPECT_FALSE(three->mAdjustControl->getObjAdjust()) << "still falling";
  until(three, "coActionWaterLoop");
  // The shared pointer keeps the column alive after the water lets go of it, so its link can still
  // be asked for once the loop has ended.
  const QelObjAdjust::SPtr column = three->mAdjustControl->getObjAdjust();
  ASSERT_TRUE(column);
  EXPECT_TRUE(column->isLinked());
  EXPECT_FALSE(one->mAdjustControl->getObjAdjust());
  until(three, "coActionWaterEnd");
  EXPECT_FALSE(column->isLinked());
}

TEST_F(GmkWork24TreeTest, TheFruitHangsUnpickableThenDropsRollsAndIsPickedOnce) {
  startRoom();
  Piece* t = tree(1);
  step();
  EXPECT_EQ(t->count(cGmkWork24::kTreeSound), 1);
  cGmkWork24* fruit = fruitOf(t);
  ASSERT_NE(fruit, nullptr);
  EXPECT_FLOAT_EQ(fruit->mObjController.mPosition.y, planttest::kFloorY + 80);
  QelTWeakPointer<cGmkWork24> held(fruit);
  until(fruit, "coActionFruitStay");
  step(20);
  touch(fruit);
  EXPECT_FALSE(fruit->isKill()) << "hanging, it cannot be picked";
  EXPECT_EQ(fruit->mState & cGmkWork24::kRipe, 0u);
  // The 20 frames, the 2 of touch and these 40 take the fruit past its hanging time. The earlier
  // touch fell within it and had to be ignored.
  step(40);
  EXPECT_EQ(fruit->mState & cGmkWork24::kRipe, cGmkWork24::kRipe) << "ripe when it drops";
  for (int i = 0; i < 200 && !fruit->isGrounded(); ++i) step();
  step(20);
  EXPECT_GT(fruit->mObjController.mPosition.x, 220) << "it rolled right";
  // Sets tree 1's bearing bit by hand so that the pick has something to clear: 0x10 goes and 0x40,
  // bit 5 + 1, comes. The game flag is 301 + 1 = 302.
  setBits(0x10);
  touch(fruit);
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_TRUE(checkGameFlag(302));
  EXPECT_EQ(bits(), 0x40u) << "fruit 1 picked, tree 1 bears none";
  step(30);
  EXPECT_TRUE(t->in("coActionTreeAfterGrowStay")) << "a tree whose fruit was picked stays";
}

TEST_F(GmkWork24TreeTest, ATreeWhoseFruitIsLostFliesOffAndALaterVisitGrowsItAtOnce) {
  startRoom();
  Piece* t = tree(2);
  cGmkWork24* fruit = fruitOf(t);
  ASSERT_NE(fruit, nullptr);
  // Killing the fruit from outside leaves flag 303 (301 + 2) unset, and that is what makes it lost
  // and not picked.
  fruit->setKill(true);
  step(2);
  EXPECT_TRUE(t->in("coActionTreeEscape"));
  const float y0 = t->mObjController.mPosition.y;
  step(10);
  // Ten frames at 5 make 50; the tolerance allows one frame more or less.
  EXPECT_NEAR(t->mObjController.mPosition.y - y0, 50, 5.01f) << "it rises at 5 a frame";
  QelTWeakPointer<Piece> gone(t);
  for (int i = 0; i < 200 && gone.get() != nullptr && !gone.get()->isKill(); ++i) step();
  EXPECT_TRUE(gone.get() == nullptr || gone.get()->isKill()) << "it ends off screen";
  // With the flag of fruit 2 set, a new tree stands in for a later visit: it is grown after one
  // frame, without the sound and without a second fruit.
  setGameFlag(303, true);
  Piece* again = tree(2, 300);
  step();
  EXPECT_TRUE(again->in("coActionTreeStay"));
  EXPECT_EQ(again->count(cGmkWork24::kTreeSound), 0);
  EXPECT_EQ(findPiece(cGmkWork24::kFruit), nullptr);
}

TEST_F(GmkWork24TreeTest, ThePlacedFruitIsPickedOnceForGood) {
  startRoom();
  Piece* fruit = piece(cGmkWork24::kPlacedFruit, 3, 200, 40);
  step();
  planttest::Toucher* t = place(new planttest::Toucher(200, 40), 5);
  step();
  EXPECT_TRUE(checkGameFlag(304));
  EXPECT_TRUE(fruit->isKill());
  EXPECT_EQ(fruit->mWorkFlags & QelWorkBase::kWorkFlagDead, QelWorkBase::kWorkFlagDead) << "not placed again";
  // The toucher has to go first, or the next fruit could end by being touched and the flag would
  // not be tested.
  t->setKill(true);
  Piece* next = piece(cGmkWork24::kPlacedFruit, 3, 200, 40);
  step();
  EXPECT_TRUE(next->isKill()) << "flag 304 ends it on its first frame";
}

TEST_F(GmkWork24TreeTest, TheBossWaterWaitsForItsFlowRequestAndOnlyNumber0PlaysTheMapsWater) {
  startRoom();
  Piece* w = piece(cGmkWork24::kBossWater, 1, 200, 200);
  Piece* w0 = piece(cGmkWork24::kBossWater, 0, 100, 200);
  step(200);
  EXPECT_TRUE(w->in("coActionBossWaterStay")) << "nothing raised its flow request";
  // The same bit both starts and stops the water. It still loops 30 frames later, so the request
  // was used up when the fall began.
  w->mState |= cGmkWork24::kFlowRequest;
  step();
  EXPECT_TRUE(w->in("coActionBossWaterFall"));
  EXPECT_FALSE(playing(scroll, "Watering04_In")) << "number 1 moves its head only";
  EXPECT_EQ(framesIn(w), 117) << "a frame to start, then 116";
  EXPECT_EQ(w->mObjController.mPosition, QelVec3(200, 72, 0)) << "home less 128";
  EXPECT_FALSE(playing(scroll, "Watering04_Out"));
  step(30);
  EXPECT_TRUE(w->in("coActionBossWaterLoop")) << "it loops until asked to stop";
  w->mState |= cGmkWork24::kFlowRequest;
  EXPECT_LE(framesIn(w), 13);
  EXPECT_EQ(framesIn(w), 77);
  EXPECT_TRUE(w->in("coActionBossWaterStay"));
  EXPECT_EQ(w->mObjController.mPosition, QelVec3(200, 200, 0));
  EXPECT_FLOAT_EQ(w->mSeq.get()->mParams.mLocalMatrix[5], 1.0f) << "upright again";
  EXPECT_TRUE(w->sounds.empty());
  EXPECT_FALSE(playing(scroll, "Watering04_Out"));
  // Number 0 is started last because both waters share one scroll: until here any Watering04
  // sequence playing could only have come from number 1.
  w0->mState |= cGmkWork24::kFlowRequest;
  step();
  EXPECT_TRUE(playing(scroll, "Watering04_In")) << "number 0 pours the map's water";
}

}  // namespace
