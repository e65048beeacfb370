// Gimmick 23: the floor switch takes attacks of type 11 and 45 only while
// raised and at rest, goes down 24 pixels in 96 frames with its loop sound,
// and by variant drops the seed of its tube, starts the water at its marker
// or raises the mid-boss's flag 825; it pops up when its chain lets it.
#include <gtest/gtest.h>

#include "game/mid_bosses/cMBsWorkE01.h"
#include "tests/game/gimmicks/PlantFixture.h"

namespace {

using planttest::Piece;

struct Switch : cGmkWork23 {
  using cGmkWork23::cGmkWork23;
  void playSound(SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    sounds.push_back(label);
    out = nullptr;
  }
  bool in(const char* action) const { return mActionHash == hashName(action); }
  std::vector<uint32_t> sounds;
};

class GmkWork23Test : public PlantTest {
 protected:
  Switch* placeSwitch(int32_t variant, int32_t n, float x = 200) {
    Switch* s = new Switch(variant, n, 0, 0);
    s->setPosition(x, planttest::kFloorY, 0);
    place(static_cast<cGmkWork23*>(s), 2);
    step();
    return s;
  }
  void press(const Switch* s, uint32_t code = 11) {
    shot(s->mObjController.mPosition.x, s->mObjController.mPosition.y + 28, 0, 8, code);
    step();
    endShots();
    // The hit lands after the switch's action has run: it reacts next frame.
    step();
  }
  bool pressed(Switch* s, uint32_t code) {
    press(s, code);
    return s->in("coActionTurnOn");
  }
  // Presses the switch and waits until it is down (it may pop up at once).
  void pressDown(Switch* s) {
    press(s);
    ASSERT_TRUE(s->in("coActionTurnOn"));
    int n = 0;
    while (s->in("coActionTurnOn") && n++ < 200) step();
    ASSERT_FALSE(s->in("coActionTurnOn"));
  }
};

TEST_F(GmkWork23Test, OnlyAttacksOfType11Or45PressARaisedSwitchAtRest) {
  startRoom();
  for (uint32_t code : {1u, 13u, 12u, 44u, 46u, 0u}) {
    Switch* s = placeSwitch(cGmkWork23::kBossSwitch, 0);
    EXPECT_FALSE(pressed(s, code)) << "code " << code;
    s->setKill(true);
  }
  for (uint32_t code : {11u, 45u}) {
    Switch* s = placeSwitch(cGmkWork23::kBossSwitch, 0);
    press(s, code);
    EXPECT_TRUE(s->in("coActionTurnOn")) << "code " << code;
    step(10);
    press(s, code);
    EXPECT_TRUE(s->in("coActionTurnOn")) << "a moving switch takes no hit";
    s->setKill(true);
  }
}

TEST_F(GmkWork23Test, ThePressTakes96FramesOver24PixelsWithItsLoopSoundAndTheBodyLinkedMeanwhile) {
  startRoom();
  // Chain 0's seed switch stays down once pressed.
  Switch* s = placeSwitch(cGmkWork23::kSeedSwitch, 0);
  EXPECT_FALSE(s->mAdjustControl->getObjAdjust()->isLinked());
  press(s);
  EXPECT_TRUE(s->mAdjustControl->getObjAdjust()->isLinked());
  const int frames = until(s, "coActionOnStay", 200);
  EXPECT_EQ(frames, 96);
  EXPECT_FLOAT_EQ(s->mObjController.mPosition.y, planttest::kFloorY - 24);
  EXPECT_FALSE(s->mSound.isPlaying());
  EXPECT_EQ(s->mSound.mSound, nullptr) << "the loop sound went with the motion";
  ASSERT_GE(s->sounds.size(), 1u);
  EXPECT_EQ(s->sounds.front(), cGmkWork23::kDownSound);
  EXPECT_FALSE(s->mAdjustControl->getObjAdjust()->isLinked());
  // Off screen the sound stops at once, the motion goes on.
  Switch* far = placeSwitch(cGmkWork23::kBossSwitch, 0, 2000);
  far->sounds.clear();
  press(far);
  step(3);
  EXPECT_TRUE(far->in("coActionTurnOn"));
  EXPECT_LT(far->mObjController.mPosition.y, planttest::kFloorY);
  EXPECT_TRUE(far->sounds.empty());
}

TEST_F(GmkWork23Test, TheSeedSwitchOpensItsTubeAndDropsTheSeedAndPopsUpOnceTheSeedIsGone) {
  startRoom();
  Piece* tube = piece(cGmkWork24::kTube, 1, 100, 150);
  Switch* s = placeSwitch(cGmkWork23::kSeedSwitch, 1);
  press(s);
  step();
  EXPECT_EQ(tube->mState, 0u) << "the tube took the open request";
  EXPECT_TRUE(tube->in("coActionTubeStay"));
  pressDown(s);
  step(2);
  cGmkWork24* seed = findPiece(cGmkWork24::kSeed);
  ASSERT_NE(seed, nullptr) << "the tube dropped its seed when the switch bottomed out";
  EXPECT_EQ(bits(), 0x1u);
  step(60);
  EXPECT_TRUE(s->in("coActionOnStay")) << "down while the seed is out";
  seed->setKill(true);
  step(2);
  EXPECT_TRUE(s->in("coActionTurnOff"));
  EXPECT_EQ(until(s, "coActionOffStay", 200), 96);
  EXPECT_FLOAT_EQ(s->mObjController.mPosition.y, planttest::kFloorY);
}

TEST_F(GmkWork23Test, SeedSwitchesOfChain0AndOfAPickedFruitAndWithoutATube) {
  startRoom();
  // Chain 0: never down at start, requests nothing, never pops up.
  setGameFlag(301, true);
  Switch* zero = placeSwitch(cGmkWork23::kSeedSwitch, 0);
  EXPECT_TRUE(zero->in("coActionOffStay"));
  pressDown(zero);
  step(120);
  EXPECT_TRUE(zero->in("coActionOnStay"));
  EXPECT_EQ(bits(), 0u);
  // Fruit 2 picked: down from the start, 24 lower, for good.
  setGameFlag(303, true);
  Switch* done = placeSwitch(cGmkWork23::kSeedSwitch, 2, 300);
  EXPECT_TRUE(done->in("coActionOnStay"));
  EXPECT_FLOAT_EQ(done->mObjController.mPosition.y, planttest::kFloorY - 24);
  step(120);
  EXPECT_TRUE(done->in("coActionOnStay"));
  // No tube 3: the press is only seen, and nothing holds the switch down.
  Switch* lone = placeSwitch(cGmkWork23::kSeedSwitch, 3, 400);
  pressDown(lone);
  EXPECT_TRUE(lone->in("coActionTurnOff"));
  EXPECT_EQ(bits(), 0u);
}

TEST_F(GmkWork23Test, TheWaterSwitchPoursAtItsMarkerAndPopsUpWhenTheWaterEnds) {
  startRoom({{"Water1", 260, 200, 0}});
  Switch* s = placeSwitch(cGmkWork23::kWaterSwitch, 1);
  pressDown(s);
  cGmkWork24* water = s->mTarget.get();
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->kind(), cGmkWork24::kWater);
  EXPECT_EQ(water->mObjController.mPosition, QelVec3(260, 200, 0));
  const QelTWeakPointer<cGmkWork24> held(water);
  EXPECT_LT(until(s, "coActionTurnOff", 400), 400);
  EXPECT_TRUE(held.get() == nullptr || held.get()->isKill());
  // A water switch without its marker pours from the origin.
  Switch* lost = placeSwitch(cGmkWork23::kWaterSwitch, 2, 300);
  pressDown(lost);
  ASSERT_NE(lost->mTarget.get(), nullptr);
  EXPECT_EQ(lost->mTarget.get()->mObjController.mPosition, QelVec3());
}

TEST_F(GmkWork23Test, AnOnWaterSwitchPutsItsTreeBackOnTheFloorBelowTheMarkerButNumber3DoesNot) {
  startRoom({{"Water1", 260, 200, 0}, {"Water3", 360, 200, 0}});
  setGameFlag(302, true);
  setGameFlag(304, true);
  Switch* one = placeSwitch(cGmkWork23::kWaterSwitch, 1);
  Switch* three = placeSwitch(cGmkWork23::kWaterSwitch, 3, 300);
  step();
  EXPECT_TRUE(one->in("coActionOffStay")) << "the switch itself starts raised";
  EXPECT_TRUE(three->in("coActionOffStay"));
  cGmkWork24* t = findPiece(cGmkWork24::kTree);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->number(), 1);
  EXPECT_EQ(t->mObjController.mPosition, QelVec3(260, planttest::kFloorY, 0));
  EXPECT_EQ(t->mActionHash, hashName("coActionTreeStay"));
  EXPECT_EQ(findPiece(cGmkWork24::kTree, t), nullptr) << "no tree for water 3";
}

TEST_F(GmkWork23Test, TheBossSwitchSetsFlag825AndPopsUpWhenTheBossIsGoneOrTheFlagIsCleared) {
  startRoom();
  Switch* s = placeSwitch(cGmkWork23::kBossSwitch, 0);
  pressDown(s);
  EXPECT_TRUE(checkGameFlag(cGmkWork23::kBossFlag));
  EXPECT_TRUE(s->in("coActionTurnOff")) << "no boss: up even with the flag set";
  until(s, "coActionOffStay");
  cMBsWorkE01* boss = place(new cMBsWorkE01, 6);
  step();
  pressDown(s);
  step(30);
  EXPECT_TRUE(s->in("coActionOnStay")) << "down while the boss fights and the flag stands";
  setGameFlag(cGmkWork23::kBossFlag, false);
  step();
  EXPECT_TRUE(s->in("coActionTurnOff")) << "the flag cleared and no boss shot left";
  until(s, "coActionOffStay");
  pressDown(s);
  boss->setKill(true);
  step(3);
  EXPECT_TRUE(s->in("coActionTurnOff"));
}

}  // namespace
