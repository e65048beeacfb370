/*
 * Drives a cEmSeqCtrl over a small table of two states by two types, with real tracks of the S04
 * demo package. SetUp binds the controller to an owner at (100, 50) and runs one update, so a test
 * starts with state 0 of type 0 already playing. From there a test leaves a request or changes a
 * field, calls update with a type, and reads back the pending request, the state, the track hash
 * and the player's time.
 */
#include "engine/core/text/QelHashName.h"
#include "game/actor/cEmSeqCtrl.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSideEnemies.h"

namespace {

// Two states of two types; state 1 of type 1 has no track.
struct TestTracks {
  static constexpr int32_t kStates = 2;
  static constexpr int32_t kTypes = 2;
  static constexpr const char* kNames[kStates * kTypes] = {"Air_Wait", "Air_Attack_Sign", "Ground_Wait", nullptr};
  // States run fastest: state 0 of type 1 is 0 + 2 * 1 = 2, "Ground_Wait", and state 1 of type 1
  // is 3, the null entry.
  static int32_t index(int32_t state, int32_t type) { return state + kStates * type; }
};
using TestCtrl = cEmSeqCtrl<TestTracks>;

}  // namespace

class EmSeqCtrlTest : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kS04Package, qeldemo::s04Package());
    openStage();
    owner = firerAt({100, 50, 0});
    ctrl.setupSeq(qeldemo::kS04Package, owner, 0, false);
    ctrl.update(0);
  }
  void TearDown() override {
    // The controller is a member and outlives the base TearDown, so its sequence is ended by hand
    // while the scene still stands.
    ctrl.mSeq.end();
    EnemySceneTest::TearDown();
  }
  enemytest::Firer* owner = nullptr;
  TestCtrl ctrl;
};

TEST_F(EmSeqCtrlTest, ATypeChangeKeepsTheFrameAndTheCurrentStateIsNeitherRestartedNorSeeked) {
  ASSERT_EQ(ctrl.mTrackHash, hashName("Air_Wait"));
  ASSERT_NE(ctrl.player(), nullptr);
  EXPECT_EQ(ctrl.mState, 0);
  EXPECT_EQ(ctrl.mRequestState, TestCtrl::kNone);
  frames(10);
  const QelObjSeq::QelPlayer* first = ctrl.player();
  const float t = first->mTime;
  ASSERT_GT(t, 0.0f);
  ctrl.update(1);
  EXPECT_EQ(ctrl.mTrackHash, hashName("Ground_Wait"));
  EXPECT_EQ(ctrl.seq()->trackHash(), hashName("Ground_Wait"));
  EXPECT_EQ(ctrl.player()->mTime, t) << "the other type's track goes on at the same frame";
  frames(3);
  const QelObjSeq::QelPlayer* second = ctrl.player();
  const float t2 = second->mTime;
  ctrl.requestState(0);
  ctrl.update(1);
  EXPECT_EQ(ctrl.player(), second) << "not restarted";
  EXPECT_EQ(ctrl.player()->mTime, t2) << "not seeked";
  EXPECT_TRUE(ctrl.isPlaying()) << "the looping track still plays";
}

TEST_F(EmSeqCtrlTest, ATableEntryOfNoneLeavesTheRequestPendingAndTheTrackPlaying) {
  ctrl.requestState(1);
  ctrl.update(1);
  EXPECT_EQ(ctrl.mRequestState, 1);
  EXPECT_EQ(ctrl.mState, 0);
  EXPECT_EQ(ctrl.seq()->trackHash(), hashName("Air_Wait"));
  EXPECT_TRUE(ctrl.isPlaying()) << "a change is pending";
  ctrl.update(0);
  EXPECT_EQ(ctrl.mState, 1);
  EXPECT_EQ(ctrl.seq()->trackHash(), hashName("Air_Attack_Sign"));
  ASSERT_GT(until([&] { return !ctrl.isPlaying(); }, 60), 0) << "the one-shot track ends";
  EXPECT_FLOAT_EQ(ctrl.getProgress(), 1.0f);
}

TEST_F(EmSeqCtrlTest, AbsolutePlacementIsRelativeToTheOwnerAndPlainWithoutOne) {
  ctrl.mPosX = 130.0f;
  ctrl.mPosY = 70.0f;
  ctrl.mAbsolutePos = 1;
  ctrl.update(0);
  // The reference stays bound to the sequence's matrix, so the checks after the second update read
  // the new values through it.
  const QelMatrix& m = ctrl.seq()->mParams.mLocalMatrix;
  // With the owner at (100, 50) the local offset is 130 - 100 = 30 and 70 - 50 = 20.
  EXPECT_NEAR(m[12], 30.0f, 1e-4f);
  EXPECT_NEAR(m[13], 20.0f, 1e-4f);
  ctrl.mOwner = nullptr;
  ctrl.update(0);
  EXPECT_NEAR(m[12], 130.0f, 1e-4f);
  EXPECT_NEAR(m[13], 70.0f, 1e-4f);
}

TEST_F(EmSeqCtrlTest, AForcedReplayRestartsFromItsStartTimeOnceAndARequestOfNoneKeepsTheTrack) {
  frames(10);
  const QelObjSeq::QelPlayer* playing = ctrl.player();
  ctrl.requestState(TestCtrl::kNone);
  ctrl.update(0);
  EXPECT_EQ(ctrl.player(), playing);
  EXPECT_EQ(ctrl.mState, 0);
  ctrl.requestReplay(0, 4.0f);
  EXPECT_TRUE(ctrl.isPlaying()) << "a replay is pending";
  ctrl.update(0);
  EXPECT_EQ(ctrl.mRequestState, TestCtrl::kNone) << "the request is used up";
  EXPECT_EQ(ctrl.player()->mTime, 4.0f);
  // Two frames move the time past 4.0, so a second restart would show as a jump back.
  frames(2);
  const float t = ctrl.player()->mTime;
  ctrl.update(0);
  EXPECT_EQ(ctrl.player()->mTime, t) << "not restarted by a later update";
}
