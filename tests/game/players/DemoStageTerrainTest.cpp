// The demo's first stage as the tank meets it: the pond it wades, the
// sinking sand it sinks into, the high ledge it stands on, the hill it
// drives up and down, the low ceiling that cuts its jump short and the wall
// it climbs by recoil jumps.
#include <algorithm>

#include "game/flow/cKeyConfig.h"
#include "tests/game/players/TankFixture.h"
#include "tools/demo/QelDemoStage.h"

namespace {

using B = cPlSMABase;

class DemoStageTerrain : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    startStageScroll(qeldemo::stageScroll());
  }
};

// The ground's top is at y 32; screen n starts at x 416 n.
constexpr float kDemoStageTerrainGround = 32.0f;

TEST_F(DemoStageTerrain, ThePondTheSandTheLedgeAndTheCeiling) {
  // In the pond (screen 2, columns 12 to 16) the feet are in water.
  cPlSMATerrun* t = tank({832 + 16 * 14.5f, kDemoStageTerrainGround, 0});
  frames(3);
  EXPECT_EQ(t->mWaterBits & B::kWaterFeet, B::kWaterFeet) << "wading in the pond";
  t->setKill(true);
  frames(1);
  // On the sinking sand (columns 18 to 21) it sinks, still grounded.
  t = tank({832 + 16 * 20.0f, kDemoStageTerrainGround, 0});
  frames(30);
  EXPECT_TRUE(t->hasState(B::kStateSinking));
  EXPECT_LT(pos(t).y, kDemoStageTerrainGround);
  EXPECT_TRUE(t->isGrounded());
  t->setKill(true);
  frames(1);
  // The ledge (screen 3, columns 2 to 6) stands 112 above the ground.
  t = tank({1248 + 16 * 4.5f, kDemoStageTerrainGround + 112, 0});
  frames(10);
  EXPECT_EQ(pos(t).y, kDemoStageTerrainGround + 112);
  EXPECT_TRUE(t->isGrounded());
  t->setKill(true);
  frames(1);
  // Under the ceiling (columns 18 to 24, three tiles up) a held jump ends
  // early instead of rising its 20 frames.
  t = tank({1248 + 16 * 21.5f, kDemoStageTerrainGround, 0});
  frames(2);
  hold(kKeyJump, true);
  int rising = 0;
  for (int f = 0; f < 30; ++f) {
    frames(1);
    if (t->mJumpState == B::kJumpRise) ++rising;
  }
  hold(kKeyJump, false);
  EXPECT_GT(rising, 0);
  EXPECT_LT(rising, 20);
  EXPECT_LT(pos(t).y, kDemoStageTerrainGround + 48);
}

TEST_F(DemoStageTerrain, TheTankDrivesUpTheHillsSlopeAndDownTheOtherSide) {
  // The hill on screen 3: slopes up over columns 9 and 10 (x 1392 to 1424),
  // a top 16 high over columns 11 and 12, slopes down over 13 and 14.
  cPlSMATerrun* t = tank({1248 + 16 * 7.5f, kDemoStageTerrainGround, 0});
  frames(3);
  ASSERT_EQ(pos(t).y, kDemoStageTerrainGround);
  hold(kKeyMultiRight, true);
  float highest = kDemoStageTerrainGround, lastX = pos(t).x;
  bool partway = false, backDown = false, wentDown = false;
  int onTop = 0;
  for (int f = 0; f < 240 && pos(t).x < 1248 + 16 * 16.5f; ++f) {
    frames(1);
    const QelVec3 p = pos(t);
    EXPECT_GE(p.x, lastX) << "never pushed back at frame " << f;
    lastX = p.x;
    // Up the slope the height follows x, a pixel for every two.
    if (p.x > 1396 && p.x < 1420 && t->isGrounded()) {
      partway = partway || (p.y > kDemoStageTerrainGround + 1 && p.y < kDemoStageTerrainGround + 15);
      EXPECT_NEAR(p.y, kDemoStageTerrainGround + (p.x - 1392) / 2, 3.0f) << "on the way up at x " << p.x;
    }
    if (p.x > 1428 && p.x < 1452 && t->isGrounded() && p.y == kDemoStageTerrainGround + 16) ++onTop;
    if (p.y < highest) wentDown = true;
    highest = std::max(highest, p.y);
    if (p.x > 1490) backDown = backDown || (t->isGrounded() && p.y == kDemoStageTerrainGround);
  }
  hold(kKeyMultiRight, false);
  EXPECT_TRUE(partway) << "grounded partway up the slope";
  EXPECT_GT(onTop, 0) << "on the hill's top";
  EXPECT_EQ(highest, kDemoStageTerrainGround + 16);
  EXPECT_TRUE(wentDown);
  EXPECT_TRUE(backDown) << "back on the ground past the hill";
}

TEST_F(DemoStageTerrain, TheTankClimbsTheShaftAtTheStartByRecoilJumps) {
  // The shaft on screen 0 runs from x 32 to 64 between the wall over
  // columns 0 and 1 and the one hanging over column 4 down to 48 over the
  // ground; both end 144 over the ground.
  game->setGameFlag(B::kFlagRecoilWall, true);
  game->mGameRecord[cGameManager::kRecAbility] |= B::kAbilityRecoilWall;
  cPlSMATerrun* t = tank({48, kDemoStageTerrainGround, 0});
  frames(3);
  int32_t toward = kKeyMultiLeft;
  hold(toward, true);
  tap(kKeyJump);
  int kicks = 0;
  for (int f = 0; f < 900 && !(t->isGrounded() && pos(t).y > kDemoStageTerrainGround); ++f) {
    if (t->mActionHash != hashName("co_updateRecoilWall")) {
      frames(1);
      continue;
    }
    EXPECT_TRUE(pos(t).x > 32.0f && pos(t).x < 64.0f) << "clinging inside the shaft";
    // Kick off, then steer toward the other wall.
    frames(2);
    tap(kKeyJump);
    ++kicks;
    hold(toward, false);
    toward = toward == kKeyMultiLeft ? kKeyMultiRight : kKeyMultiLeft;
    hold(toward, true);
  }
  hold(toward, false);
  EXPECT_GE(kicks, 2) << "one jump does not reach the top";
  EXPECT_TRUE(t->isGrounded());
  EXPECT_EQ(pos(t).y, kDemoStageTerrainGround + 144) << "on top of a wall";
}

}  // namespace
