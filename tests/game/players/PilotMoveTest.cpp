// The common action of the characters on foot as the first character shows
// it: walking and braking, jumps and falls with their damage, crouching
// under low ceilings, ladders, water and the hazard and pit tiles.
#include <cmath>

#include "game/flow/cKeyConfig.h"
#include "tests/game/players/PilotFixture.h"

namespace {

using H = cPlSHumanBase;

class PilotMove : public PilotTest {
 protected:
  // The first character standing on the flat stage's floor at x 100.
  cPlSDorran* standing(float x = 100) {
    cPlSDorran* p = dorran({x, 16, 0});
    frames(2);
    return p;
  }
};

TEST_F(PilotMove, WalkingAcceleratesToItsTopSpeedAndBrakesSixPerFrameOnlyOnTheGround) {
  flatStage();
  cPlSDorran* p = standing();
  hold(kKeyMultiRight, true);
  frames(1);
  EXPECT_FLOAT_EQ(p->mSpeedX, 9.0f);
  frames(10);
  EXPECT_FLOAT_EQ(p->mSpeedX, 75.0f) << "the top walking speed";
  hold(kKeyMultiRight, false);
  frames(1);
  EXPECT_FLOAT_EQ(p->mSpeedX, 69.0f);
  frames(1);
  EXPECT_FLOAT_EQ(p->mSpeedX, 63.0f);
  // In the air the speed stays.
  hold(kKeyMultiRight, true);
  frames(3);
  tap(kKeyJump);
  hold(kKeyMultiRight, false);
  const float inAir = p->mSpeedX;
  frames(5);
  EXPECT_FALSE(p->isGrounded());
  EXPECT_EQ(p->mSpeedX, inAir);
}

TEST_F(PilotMove, FallDamageCountsFromTheTopOfTheJumpAndSparesWater) {
  // Ledges at heights giving falls of 47, 48, 63 and 64 to the floor at 16.
  struct Case {
    float from;
    int lost;  // hit points lost (the first character's damage is doubled)
  };
  flatStage();
  for (const Case c : {Case{63, 0}, Case{64, 2}, Case{79, 2}, Case{80, 8}}) {
    SCOPED_TRACE(c.from);
    game->mGameRecord[cGameManager::kRecPilotHp] = 8;
    cPlSDorran* p = dorran({100, c.from, 0});
    frames(2);
    settle(p);
    frames(2);
    EXPECT_EQ(p->getHp(), 8 - c.lost) << "a fall of " << c.from - 16;
    EXPECT_EQ(game->mGameRecord[cGameManager::kRecPilotHp], 8 - c.lost) << "the record byte agrees, never wrapped";
    EXPECT_EQ(p->mFallStartY, -1.0f);
    p->setKill(true);
    frames(1);
  }
  // A jump from the floor peaks below the safe height: no damage, and the
  // fall is counted from its top.
  game->mGameRecord[cGameManager::kRecPilotHp] = 8;
  cPlSDorran* p = dorran({100, 16, 0});
  frames(2);
  tap(kKeyJump);
  float top = 16;
  while (!p->isGrounded() || p->mSpeedY != 0.0f) {
    top = std::max(top, pos(p).y);
    frames(1);
    if (p->mFallStartY != -1.0f) EXPECT_FLOAT_EQ(p->mFallStartY, top);
  }
  EXPECT_EQ(p->getHp(), 8);
}

TEST_F(PilotMove, LandingInWaterFromHighDoesNoDamage) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  rows[11] = rows[12] = rows[13] = std::string(26, 'w');
  rows.push_back(std::string(26, '#'));
  stage(rows);
  cPlSDorran* p = dorran({100, 200, 0});
  for (int i = 0; i < 200; ++i) frames(1);
  EXPECT_EQ(p->getHp(), 8);
  EXPECT_LT(pos(p).y, 64.0f) << "in the pool";
}

TEST_F(PilotMove, ALowPassageKeepsACrouchingPilotDown) {
  // A passage from x 144 on: a raised floor (its top 26) under a ceiling
  // whose bottom is at 32, too low to stand in.
  std::vector<std::string> rows(12, std::string(26, '.'));
  rows.push_back(".........#################");
  rows.push_back(".........nmnmnmnmnmnmnmnmn");
  rows.push_back(std::string(26, '#'));
  stage(rows);
  cPlSDorran* p = standing(120);
  tap(kKeyMultiDown);
  ASSERT_TRUE(p->isCrouching());
  hold(kKeyMultiLeft, true);
  frames(1);
  hold(kKeyMultiLeft, false);
  EXPECT_FLOAT_EQ(p->mSpeedX, -18.0f) << "crawling, not accelerating";
  p->setPosition(200, 25, 0);
  frames(3);
  ASSERT_TRUE(p->isGrounded());
  ASSERT_TRUE(p->isCrouching());
  EXPECT_TRUE(p->isInSolid());
  tap(kKeyMultiUp);
  EXPECT_TRUE(p->isCrouching()) << "no standing up under the ceiling";
  tap(kKeyJump);
  EXPECT_TRUE(p->isGrounded()) << "no jump under the ceiling";
  EXPECT_LE(p->mSpeedY, 0.0f);
  p->setPosition(100, 16, 0);
  frames(3);
  EXPECT_FALSE(p->isInSolid()) << "out in the open";
  tap(kKeyMultiUp);
  EXPECT_FALSE(p->isCrouching()) << "stands up in the open";
}

class PilotLadder : public PilotMove {
 protected:
  // A ladder in column 10 from the floor up to a ledge at y 80.
  void SetUp() override {
    PilotMove::SetUp();
    std::vector<std::string> rows(10, std::string(26, '.'));
    rows.push_back("..........t...............");
    rows.push_back("##########T###############");
    rows.push_back("..........H...............");
    rows.push_back("..........H...............");
    rows.push_back("..........H...............");
    rows.push_back(std::string(26, '#'));
    stage(rows);
  }
};

TEST_F(PilotLadder, UpBesideTheLadderGrabsItAtTheTileCentreAndClimbsToTheTop) {
  cPlSDorran* p = standing(165);
  tap(kKeyMultiUp);
  ASSERT_TRUE(p->isOnLadder());
  EXPECT_EQ(pos(p).x, 168.0f) << "the tile centre";
  hold(kKeyMultiUp, true);
  frames(1);
  EXPECT_EQ(p->mSpeedY, 36.0f);
  for (int i = 0; i < 200 && p->isOnLadder(); ++i) frames(1);
  hold(kKeyMultiUp, false);
  EXPECT_FALSE(p->isOnLadder()) << "off at the top";
  settle(p);
  EXPECT_EQ(pos(p).y, 80.0f) << "standing on the top rung";
  EXPECT_EQ(p->getHp(), 8);
}

TEST_F(PilotLadder, DownOnTheTopGrabsTheLadderAndAJumpFromItIsBlockedForTenFrames) {
  cPlSDorran* p = dorran({168, 80, 0});
  frames(2);
  settle(p);
  tap(kKeyMultiDown);
  ASSERT_TRUE(p->isOnLadder()) << "climbing down from the top";
  hold(kKeyMultiDown, true);
  frames(20);
  hold(kKeyMultiDown, false);
  EXPECT_LT(pos(p).y, 80.0f) << "through the top rung";
  EXPECT_TRUE(p->isOnLadder());
  tap(kKeyJump);
  EXPECT_FALSE(p->isOnLadder());
  EXPECT_GT(p->mLadderBlockTimer, 0.0f);
  EXPECT_LT(p->mSpeedY, 160.0f);
  EXPECT_GT(p->mSpeedY, 100.0f) << "the ladder jump's 160 less two frames of gravity";
  hold(kKeyMultiUp, true);
  frames(3);
  EXPECT_FALSE(p->isOnLadder()) << "the grab is blocked";
  hold(kKeyMultiUp, false);
}

TEST_F(PilotLadder, JumpingWithDownHeldDropsOffTheLadder) {
  cPlSDorran* p = standing(165);
  tap(kKeyMultiUp);
  hold(kKeyMultiUp, true);
  frames(20);
  hold(kKeyMultiUp, false);
  ASSERT_TRUE(p->isOnLadder());
  const float y = pos(p).y;
  hold(kKeyMultiDown, true);
  tap(kKeyJump);
  hold(kKeyMultiDown, false);
  EXPECT_FALSE(p->isOnLadder());
  EXPECT_LE(p->mSpeedY, 0.0f) << "dropped, not jumped";
  EXPECT_LE(pos(p).y, y);
  EXPECT_EQ(p->mLadderBlockTimer, 0.0f);
}

class PilotWater : public PilotMove {
 protected:
  // A pool three tiles deep from x 64 to 256, its surface at y 64; a wall
  // rises out of it on the right.
  void SetUp() override {
    PilotMove::SetUp();
    std::vector<std::string> rows(11, std::string(26, '.'));
    rows.push_back("....wwwwwwwwwwww##########");
    rows.push_back("....wwwwwwwwwwww##########");
    rows.push_back("....wwwwwwwwwwww##########");
    rows.push_back(std::string(26, '#'));
    stage(rows);
  }
};

TEST_F(PilotWater, AFastFallIntoWaterIsBrakedAndSwimmingUpStopsAtTheSurface) {
  cPlSDorran* p = dorran({150, 240, 0});
  for (int i = 0; i < 60 && !p->isSwimming(); ++i) frames(1);
  ASSERT_TRUE(p->isSwimming());
  // Braked from the fall by 15 a frame toward -60.
  const float entering = p->mSpeedY;
  frames(1);
  if (entering < -60.0f) EXPECT_FLOAT_EQ(p->mSpeedY, std::min(entering + 15.0f, -60.0f));
  for (int i = 0; i < 60 && p->mSpeedY < -60.0f; ++i) frames(1);
  EXPECT_GE(p->mSpeedY, -60.0f);
  // Down to the bottom, where it walks; a jump swims off again.
  for (int i = 0; i < 120 && p->isSwimming(); ++i) frames(1);
  EXPECT_TRUE(p->isGrounded());
  EXPECT_EQ(p->getHp(), 8) << "no damage landing in water";
  tap(kKeyJump);
  EXPECT_TRUE(p->isSwimming());
  hold(kKeyMultiUp, true);
  frames(150);
  EXPECT_TRUE(p->isSwimming());
  EXPECT_LT(pos(p).y, 64.0f) << "stays below the surface";
  EXPECT_GT(pos(p).y, 40.0f);
  EXPECT_EQ(p->getTrackIndex(), 7) << "Swimming";
  // Pushing against the wall at the surface climbs out.
  hold(kKeyMultiRight, true);
  for (int i = 0; i < 200 && p->isSwimming(); ++i) frames(1);
  hold(kKeyMultiUp, false);
  frames(40);
  hold(kKeyMultiRight, false);
  EXPECT_FALSE(p->isSwimming());
  settle(p);
  EXPECT_EQ(pos(p).y, 64.0f) << "on the bank";
}

TEST_F(PilotMove, APitAlwaysHurtsAndAHazardOnlyOutsideTheInvincibility) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  rows.push_back("##########hhhh###ppp######");
  stage(rows);
  cPlSDorran* p = standing(100);
  EXPECT_EQ(p->getHp(), 8);
  p->setPosition(170, 16, 0);
  frames(3);
  EXPECT_LT(p->getHp(), 8) << "the hazard strip hurts";
  const int after = p->getHp();
  EXPECT_GT(p->mInvincibleTime, 0.0f);
  EXPECT_EQ(p->mSpeedX, 0.0f) << "no knock-back from a hazard";
  EXPECT_TRUE(p->isActionNamed("co_updateDamageAction"));
  frames(20);
  EXPECT_EQ(p->getHp(), after) << "the invincibility keeps the hazard off";
  ASSERT_GT(p->mInvincibleTime, 0.0f);
  p->setPosition(290, 16, 0);
  for (int i = 0; i < 60 && p->getHp() == after; ++i) frames(1);
  EXPECT_LT(p->getHp(), after) << "the pit hurts through the invincibility";
}

}  // namespace
