// The guest information's weapon costs and dash-charge maximum, as the
// cockpits and the guest's weapons read them.
#include <gtest/gtest.h>

#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cGameManager.h"
#include "tests/game/support/TestPlayer.h"

namespace {

class SkarleInformation : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    game = getGameManager();
    ASSERT_NE(game, nullptr);
    game->setGuestInfo(7);
    info = cPlSkarleInformation::getInstance();
    ASSERT_NE(info, nullptr);
  }
  cGameManager* game = nullptr;
  cPlSkarleInformation* info = nullptr;
};

TEST_F(SkarleInformation, WeaponCostsByViewGaugeAndHalvingFlag) {
  EXPECT_EQ(info->getWeaponCost(3), 20.0f) << "without a linked player, and not halved";
  game->setGameFlag(362, true);
  EXPECT_EQ(info->getWeaponCost(3), 20.0f) << "without a linked player the flag does not halve";
  game->setGameFlag(362, false);

  struct Case {
    int32_t view, gauge;
    float cost;
  };
  const Case cases[] = {
      {cActWork::kViewSide, 1, 0.08f}, {cActWork::kViewSide, 3, 30.0f}, {cActWork::kViewSide, 4, 25.0f},
      {cActWork::kViewSide, 0, 20.0f}, {cActWork::kViewSide, 6, 20.0f}, {cActWork::kViewSide, 42, 20.0f},
      {cActWork::kViewTop, 1, 0.08f},  {cActWork::kViewTop, 6, 15.0f},  {cActWork::kViewTop, 7, 25.0f},
      {cActWork::kViewTop, 3, 20.0f},  {cActWork::kViewTop, 8, 20.0f},  {cActWork::kViewTop, -1, 20.0f},
  };
  for (const Case& c : cases) {
    cTestPlayer::SPtr guest(new cTestPlayer(cTestPlayer::kPilot, c.view == cActWork::kViewTop ? 8 : 7, c.view));
    info->setPlayer(guest.get());
    for (bool halved : {false, true}) {
      game->setGameFlag(362, halved);
      EXPECT_FLOAT_EQ(info->getWeaponCost(c.gauge), halved ? c.cost / 2 : c.cost)
          << "view " << c.view << " gauge " << c.gauge << (halved ? " halved" : "");
    }
    info->setPlayer(nullptr);
  }
}

TEST_F(SkarleInformation, DashChargeMaximumCountsItsThreeFlags) {
  EXPECT_EQ(getSkarleDashChargeMax(), 3);
  game->setGameFlag(357, true);
  EXPECT_EQ(getSkarleDashChargeMax(), 4);
  game->setGameFlag(355, true);
  game->setGameFlag(432, true);
  EXPECT_EQ(getSkarleDashChargeMax(), 6);
  game->setGameFlag(356, true);
  EXPECT_EQ(getSkarleDashChargeMax(), 6) << "a neighbouring flag adds nothing";
}

}  // namespace
