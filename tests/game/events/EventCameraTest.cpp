// The event camera on a running scene's camera: the limit sub-commands, the
// zoom, positions in and out of the fixed-target mode, the extra targets,
// the horizontal shake and a camera that is gone.
#include <vector>

#include "engine/core/math/QelRand.h"
#include "game/events/EvCmdSeqCommand.h"
#include "game/events/cEventCamera.h"
#include "game/events/cEventHitMgr.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

using EvCmdSeq::cEvCmdParam;

// A work without behaviour of its own; the target slots are only compared by pointer.
struct StillWork : cWork {};

// Fixture that binds an event camera to the camera of a running scene, so that a sub-command's
// effect can be read straight from that camera's fields.
class EventCamera : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    scene = startScene();
    camera = scene->getCamera();
    events.setCamera(camera);
    frames(1);
  }
  // All four parameters are passed on every time, with default ones in the places a case leaves
  // out.
  void command(int32_t sub, cEvCmdParam v1 = {}, cEvCmdParam v2 = {}, cEvCmdParam v3 = {}, cEvCmdParam v4 = {}) {
    const cEvCmdParam v[4] = {v1, v2, v3, v4};
    events.command(sub, v);
  }
  // The order left, top, right, bottom is also the argument order of kLimits.
  std::vector<float> limits() const {
    return {camera->mLimitLeft, camera->mLimitTop, camera->mLimitRight, camera->mLimitBottom};
  }

  cScene* scene = nullptr;
  cTaskCamera* camera = nullptr;
  cEventCamera events;
};

// Every sub-command gets all four values, so one that reads the wrong place stores a neighbour's
// number: kLimitBottom has to take 44 from the fourth place, not 11 from the first.
TEST_F(EventCamera, EachSingleLimitReadsItsValueWhereTheFullSetHasIt) {
  struct Case {
    int32_t sub;
    std::vector<float> expected;  // left, top, right, bottom
  };
  const Case cases[] = {
      {cEventCamera::kLimitLeft, {11, -1, -1, -1}},
      {cEventCamera::kLimitRight, {-1, -1, 33, -1}},
      {cEventCamera::kLimitBottom, {-1, -1, -1, 44}},
      {cEventCamera::kLimitTop, {-1, 22, -1, -1}},
      {cEventCamera::kLimits, {11, 22, 33, 44}},
  };
  for (const Case& c : cases) {
    // Clearing sets each side to -1, so nothing stays from the row before and an untouched side is
    // recognisable.
    command(cEventCamera::kClearLimits);
    command(c.sub, 11.0f, 22.0f, 33.0f, 44.0f);
    EXPECT_EQ(limits(), c.expected) << "sub-command " << c.sub;
  }
}

// The left limit of 500 must not survive the clear, and the 0 that follows is stored as 0,
// distinct from the -1 of a cleared side.
TEST_F(EventCamera, ALeftLimitOfZeroAfterClearingIsNoLimit) {
  command(cEventCamera::kLimits, 500.0f, 1000.0f, 2000.0f, 10.0f);
  command(cEventCamera::kClearLimits);
  command(cEventCamera::kLimitLeft, 0.0f);
  EXPECT_EQ(limits(), (std::vector<float>{0, -1, -1, -1}));
  // The camera at x 0 is not pushed right by a limit at 0.
  camera->mPosition = QelVec3(0, 0, 0);
  frames(1);
  EXPECT_EQ(camera->mPosition.x, 0.0f);
}

TEST_F(EventCamera, ZoomChangesOnlyToANewValueWhileUnlocked) {
  camera->mPosition = QelVec3(50, 60, 0);
  // The change counter also reveals a rebuild that ends in the same matrix, which comparing
  // positions would miss.
  const uint32_t view = camera->mParams.mLocalMatrix.changeCounter();
  command(cEventCamera::kZoom, camera->mZoom);
  EXPECT_EQ(camera->mPosition, QelVec3(50, 60, 0)) << "the current zoom changes nothing";
  EXPECT_EQ(camera->mParams.mLocalMatrix.changeCounter(), view) << "the view is not rebuilt";

  camera->mZoomLock = 1;
  command(cEventCamera::kZoom, 2.0f);
  EXPECT_EQ(camera->mZoom, 1.0f) << "locked";

  camera->mZoomLock = 0;
  command(cEventCamera::kZoom, 2.0f);
  EXPECT_EQ(camera->mZoom, 2.0f);
  EXPECT_EQ(camera->mPosition, camera->mGoal) << "the camera jumps to its goal";
}

TEST_F(EventCamera, PositionsGoToTheFixedTargetWhileItsFlagIsSet) {
  // The third argument, 1, is skip-update; the later call leaves it out.
  command(cEventCamera::kSetPosition, 300.0f, 200.0f, 1);
  EXPECT_EQ(camera->mPosition, QelVec3(300, 200, 0)) << "skip-update keeps the stored point";

  command(cEventCamera::kFixedTarget, 1);
  EXPECT_TRUE(camera->mScriptMode);
  command(cEventCamera::kSetPosition, 120.0f, 80.0f);
  EXPECT_EQ(camera->mScriptPoint, QelVec3(120, 80, 0));
  // Without skip-update the camera goes to the goal it finds there.
  EXPECT_EQ(camera->mPosition, QelVec3(120, 80, 0));

  // The velocity is added to the script point once a frame: after one frame 120 + 2 gives 122 and
  // 80 - 1 gives 79.
  command(cEventCamera::kFixedVelocity, 2.0f, -1.0f);
  frames(1);
  EXPECT_EQ(camera->mScriptPoint, QelVec3(122, 79, 0));
}

TEST_F(EventCamera, ExtraTargetsTakeSlotsZeroAndOneOnly) {
  StillWork::SPtr a = place(new StillWork, 2), b = place(new StillWork, 2);
  command(cEventCamera::kExtraTarget, static_cast<QelWorkBase*>(a.get()), 1);
  command(cEventCamera::kExtraTarget, static_cast<QelWorkBase*>(b.get()), 2);
  command(cEventCamera::kExtraTarget, static_cast<QelWorkBase*>(b.get()), -1);
  // Slot 1 still holding the first work shows that index 2 was not clamped to it, and the empty
  // slot 0 shows the same for -1.
  EXPECT_EQ(camera->mFollow[1].get(), a.get());
  EXPECT_EQ(camera->mFollow[0].get(), nullptr) << "slots 2 and -1 are no slots";
  command(cEventCamera::kExtraTarget, 0, 1);
  EXPECT_EQ(camera->mFollow[1].get(), nullptr) << "no work clears the slot";
}

TEST_F(EventCamera, TheHorizontalShakeTakesItsSignFromTheCameraGenerator) {
  // The copy draws the same numbers as the camera's generator as long as each command draws
  // exactly once; an extra draw would put the two out of step. An odd number makes the amplitude
  // -6, an even one 6.
  QelRand expected = camera->mRand;
  for (int i = 0; i < 4; ++i) {
    const bool negative = expected.next() & 1;
    // A nonzero elapsed time makes the restart of the shake visible.
    camera->mShakeElapsed.x = 5.0f;
    command(cEventCamera::kShakeX, 6.0f, 20.0f);
    EXPECT_EQ(camera->mShakeAmplitude.x, negative ? -6.0f : 6.0f) << "draw " << i;
    EXPECT_EQ(camera->mShakeDuration.x, 20.0f);
    EXPECT_EQ(camera->mShakeElapsed.x, 0.0f);
    EXPECT_EQ(camera->mShakeDuration.y, 0.0f) << "y is left alone";
  }
}

TEST_F(EventCamera, CommandsToACameraThatIsGoneDoNothing) {
  EXPECT_NE(scene->getEventHitMgr(), nullptr);
  EXPECT_EQ(scene->getEventHitMgr()->mCount, 2u);
  // Once the fixture's reference is dropped the scene may be destroyed, so the bare scene and
  // camera pointers must not be used from here on. The event camera has to notice the loss and
  // return null.
  mScene->detach();
  mScene.reset();
  frames(1);
  EXPECT_EQ(events.camera(), nullptr);
  // There is nothing left to compare; the sweep over sub-commands 0 to 23 passes by returning from
  // each call.
  for (int32_t sub = 0; sub < 24; ++sub) command(sub, 1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace
