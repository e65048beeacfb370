// The second pilot's side-view puff: where it starts by her facing, how far
// it drifts before it rests, and its 60-frame life.
#include <cmath>

#include "game/player_shots/cPshWorkS06.h"
#include "game/players/cPlSLisme.h"
#include "tests/game/player_shots/ShotFixture.h"
#include "tools/demo/QelDemoPilots.h"

namespace {

// The pilot's body package is added before any test places her, and the open stage leaves nothing
// for the puff to hit.
class PuffShotTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    addPackage(qeldemo::kLismeBodyPackage, qeldemo::lismeBodyPackage());
    openStage();
  }
};

TEST_F(PuffShotTest, APuffStartsAheadDriftsEightPixelsAndLastsSixtyFrames) {
  for (const float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    cPlSLisme* pilot = place(new cPlSLisme, 4);
    pilot->setPosition(200.0f, 16.0f, 0.0f);
    // The sign of the pilot's x scale is her facing, so it is set before the puff is created from
    // it.
    pilot->mObjController.mScale.x = facing;
    frames(1);
    // Read after a frame has run, so the start is measured from where the pilot really stands.
    const QelVec3 at = pos(pilot);
    cPshWorkS06I_HIX* puff = cPshWorkS06I_HIX::create(pilot);
    ASSERT_NE(puff, nullptr);
    frames(1);
    // Swept to its start on its first frame, it has begun to drift.
    EXPECT_NEAR(pos(puff).x, at.x + 8.0f * facing, 1.0f);
    EXPECT_FLOAT_EQ(pos(puff).y, at.y + 11.0f);
    frames(29);
    // Multiplying by the facing makes the drift positive both ways: facing -1 starts at 192 and
    // rests near 184, and (184 - 192) * -1 is 8.
    const float drift = (pos(puff).x - (at.x + 8.0f * facing)) * facing;
    EXPECT_NEAR(drift, 8.0f, 1.0f) << "it drifted its way and stopped";
    frames(10);
    EXPECT_EQ((pos(puff).x - (at.x + 8.0f * facing)) * facing, drift) << "and rests";
    // 1 + 29 + 10 frames have passed, which leaves 20 of the 60.
    EXPECT_NEAR(untilKilled(puff, 40), 20, 2) << "ended by its 60-frame limit";
    pilot->setKill(true);
    frames(2);
  }
}

TEST_F(PuffShotTest, ASlowedPuffDriftsAsFarOverTwiceTheFramesAndLivesTwiceAsLong) {
  cPlSLisme* pilot = place(new cPlSLisme, 4);
  pilot->setPosition(200.0f, 16.0f, 0.0f);
  frames(1);
  cPshWorkS06I_HIX* puff = cPshWorkS06I_HIX::create(pilot);
  ASSERT_NE(puff, nullptr);
  puff->QelObjParams::mLocalTimeScale = 0.5f;
  frames(1);
  const float x0 = pos(puff).x;
  // At half speed these 20 frames are 10 of the puff's own.
  frames(20);
  EXPECT_LT(pos(puff).x - x0, 7.0f) << "still drifting after 20 frames";
  frames(40);
  EXPECT_NEAR(pos(puff).x - x0, 8.0f, 1.5f) << "the same distance in the end";
  // 61 frames have used about 30 of its own 60, so some 60 more remain.
  EXPECT_NEAR(untilKilled(puff, 120), 60, 3) << "its 60-frame limit counts its own time step";
}

TEST_F(PuffShotTest, OnlyTheSecondPilotFiresIt) {
  cHitWork* other = place(new cHitWork, 4);
  // A shooter of another type gets null, so callers must check the result.
  EXPECT_EQ(cPshWorkS06I_HIX::create(other), nullptr);
}

}  // namespace
