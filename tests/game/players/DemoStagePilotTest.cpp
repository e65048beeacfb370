// The demo's first stage as the first character meets it on foot: the
// ladders up and down the high ledge, the hazard strip and the pit past the
// hill.
#include "game/flow/cKeyConfig.h"
#include "tests/game/players/PilotFixture.h"
#include "tools/demo/QelDemoStage.h"

namespace {

// The ground's top is at y 32; screen n starts at x 416 n.
constexpr float kGround = 32.0f, kScreen3 = 1248.0f, kScreen4 = 1664.0f;

class DemoStagePilot : public PilotTest {
 protected:
  void SetUp() override {
    PilotTest::SetUp();
    startStageScroll(qeldemo::stageScroll());
  }
  cPlSDorran* standing(float x, float y = kGround) {
    cPlSDorran* p = dorran({x, y, 0});
    frames(2);
    settle(p);
    return p;
  }
};

TEST_F(DemoStagePilot, TheLadderAtTheLedgesFaceClimbsToItsTopAndTheOtherLeadsDown) {
  // The ledge over columns 2 to 6 of screen 3 stands 112 over the ground;
  // ladders in columns 1 and 7.
  cPlSDorran* p = standing(kScreen3 + 16 * 1.5f - 3);
  ASSERT_EQ(pos(p).y, kGround);
  tap(kKeyMultiUp);
  ASSERT_TRUE(p->isOnLadder());
  EXPECT_EQ(pos(p).x, kScreen3 + 16 * 1.5f);
  hold(kKeyMultiUp, true);
  for (int i = 0; i < 400 && p->isOnLadder(); ++i) frames(1);
  hold(kKeyMultiUp, false);
  settle(p);
  EXPECT_EQ(pos(p).y, kGround + 112) << "on the ledge's top";
  // Across the top to the second ladder and down it.
  p->setPosition(kScreen3 + 16 * 7.5f, kGround + 112, 0);
  frames(2);
  settle(p);
  ASSERT_EQ(pos(p).y, kGround + 112) << "on its top rung";
  tap(kKeyMultiDown);
  ASSERT_TRUE(p->isOnLadder());
  hold(kKeyMultiDown, true);
  for (int i = 0; i < 400 && p->isOnLadder(); ++i) frames(1);
  hold(kKeyMultiDown, false);
  settle(p);
  EXPECT_EQ(pos(p).y, kGround);
  EXPECT_EQ(p->getHp(), 8) << "no fall";
}

TEST_F(DemoStagePilot, TheHazardStripHurtsAndThePitKills) {
  // The strip over columns 4 to 7 of screen 4, the pit over 12 and 13.
  cPlSDorran* p = standing(kScreen4 + 16 * 2.0f);
  EXPECT_EQ(p->getHp(), 8);
  p->setPosition(kScreen4 + 16 * 6.0f, kGround, 0);
  frames(3);
  EXPECT_LT(p->getHp(), 8) << "the strip";
  EXPECT_GT(p->getHp(), 0);
  p->setKill(true);
  frames(1);
  game->mGameRecord[cGameManager::kRecPilotHp] = 8;
  p = standing(kScreen4 + 16 * 10.0f);
  hold(kKeyMultiRight, true);
  for (int i = 0; i < 200 && !p->isActionNamed("co_updateDieAction"); ++i) frames(1);
  hold(kKeyMultiRight, false);
  EXPECT_EQ(p->getHp(), 0) << "the pit";
  EXPECT_TRUE(p->isActionNamed("co_updateDieAction"));
}

}  // namespace
