#include <gtest/gtest.h>

#include "game/actor/cPlWork.h"
#include "game/flow/cGameManager.h"
#include "tests/game/support/TestPlayer.h"

namespace {

using PlWorkTest = PlayerSceneTest;

TEST_F(PlWorkTest, HitPointsLiveInTheRecordBytesOfTheForm) {
  cGameManager* gm = getGameManager();
  ASSERT_NE(gm, nullptr);
  gm->mGameRecord[cPlWork::kRecordPilotHp] = 5;
  gm->mGameRecord[cPlWork::kRecordVehicleHp] = 7;
  cTestPlayer* pilot = player(cTestPlayer::kPilot);
  cTestPlayer* vehicle = player(cTestPlayer::kVehicle);
  frames(1);
  EXPECT_EQ(pilot->getHpRef(), &gm->mGameRecord[29]);
  EXPECT_EQ(vehicle->getHpRef(), &gm->mGameRecord[25]);
  EXPECT_EQ(pilot->getSpRef(), &gm->mGameRecord[26]);
  EXPECT_EQ(pilot->getHp(), 5);
  EXPECT_EQ(vehicle->getHp(), 7);
  pilot->addGauge(-2);
  EXPECT_EQ(gm->mGameRecord[29], 3);
  EXPECT_EQ(gm->mGameRecord[25], 7);
}

}  // namespace
