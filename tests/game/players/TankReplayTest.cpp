// Replays of the main tank on a test stage: driving and jumping, wading and
// swimming with the ability bit set, sinking sand, aiming up and a hard
// landing from a high ledge. The hash takes the game
// record (HP and SP), the tank's position and hit points every frame and,
// below, the tank's own state.
#include <string>

#include "engine/core/task/QelStateHash.h"
#include "tests/game/players/TankFixture.h"
#include "tests/game/replay/FixtureReplay.h"

namespace {

using B = cPlSMABase;

class TankReplayStage : public TankTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin(const QelVec3& at) {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    game->mGameRecord[cGameManager::kRecAbility] = B::kAbilitySwim;
    // The floor is the bottom five rows, its top at y 80. Columns: 0-9 a
    // block 16 tiles high (its top at y 336), 10-29 ground, 30-37 a shallow
    // tile of water, 38-51 a pool nine tiles deep, 52-63 two tiles of
    // sinking sand over the ground, 64-79 ground under a ceiling 3 tiles up.
    std::vector<std::string> rows(30, std::string(80, '.'));
    const auto above = [&](int up) -> std::string& { return rows[static_cast<size_t>(24 - up)]; };
    for (int r = 25; r < 30; ++r) rows[static_cast<size_t>(r)] = std::string(80, '#');
    for (int up = 0; up < 16; ++up) above(up).replace(0, 10, 10, '#');
    above(0).replace(30, 8, 8, 'w');
    for (int up = 0; up < 4; ++up) above(up).replace(38, 14, 14, 'w');
    for (int r = 25; r < 29; ++r) rows[static_cast<size_t>(r)].replace(38, 14, 14, 'w');
    for (int r = 25; r < 27; ++r) rows[static_cast<size_t>(r)].replace(52, 12, 12, 's');
    above(3).replace(64, 16, 16, '#');
    stage(rows);
    vehicle = tank(at);
    qelAddStateHashField(&hashTank, this);
  }
  void end() {
    qelRemoveStateHashField(&hashTank, this);
    TearDown();
  }
  static void hashTank(QelStateHasher& h, void* user) {
    cPlSMATerrun* t = static_cast<TankReplayStage*>(user)->vehicle;
    h.addValue(t->mStateFlags);
    h.addValue(t->mSpeedX);
    h.addValue(t->mSpeedY);
    h.addValue(t->mAimLevel);
    h.addValue(t->mJumpState);
    h.addValue(t->mFractionalSp);
    h.addValue(t->mPaletteState);
    h.addValue(t->getSeqIndex());
  }
  cGameManager* gameManager() { return game; }
  cPlSMATerrun* vehicle = nullptr;
};

// The stage with the tank put down at (X, Y).
template <int X, int Y>
struct TankAt : TankReplayStage {
  void begin() { TankReplayStage::begin({X, Y, 0}); }
};

TEST(TankReplay, TheRecordedLogPasses_DriveAndJump) {
  checkFixtureReplay<TankAt<240, 80>>("tank-drive-jump.replay", [](TankReplayStage& s) {
    EXPECT_GT(s.vehicle->mObjController.mPosition.x, 240.0f) << "it drove right and part of the way back";
    EXPECT_TRUE(s.vehicle->isGrounded());
  });
}

TEST(TankReplay, TheRecordedLogPasses_WadeAndSwim) {
  checkFixtureReplay<TankAt<540, 80>>("tank-wade-swim.replay", [](TankReplayStage& s) {
    const float x = s.vehicle->mObjController.mPosition.x;
    EXPECT_TRUE(s.vehicle->isUnderWater()) << "it ends in the pool";
    EXPECT_TRUE(s.vehicle->isSwimming());
    EXPECT_GT(x, 608.0f);
    EXPECT_LT(x, 832.0f);
  });
}

TEST(TankReplay, TheRecordedLogPasses_SinkingSand) {
  checkFixtureReplay<TankAt<1100, 80>>("tank-sinking-sand.replay", [](TankReplayStage& s) {
    EXPECT_LT(s.vehicle->mObjController.mPosition.y, 80.0f) << "it sank into the sand";
  });
}

TEST(TankReplay, TheRecordedLogPasses_AimUp) {
  checkFixtureReplay<TankAt<240, 80>>("tank-aim-up.replay",
                                      [](TankReplayStage& s) { EXPECT_EQ(s.vehicle->mAimLevel, 2); });
}

TEST(TankReplay, TheRecordedLogPasses_HardLanding) {
  checkFixtureReplay<TankAt<80, 336>>("tank-hard-landing.replay", [](TankReplayStage& s) {
    EXPECT_GE(s.vehicle->mActionNotice->mNoticeKind, 0);
    EXPECT_GT(s.gameManager()->mGameRecord[cGameManager::kRecGauge], 50) << "the fall gave SP";
  });
}

}  // namespace
