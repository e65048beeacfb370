// The demo camera target on an idle stage: it takes the camera over where
// the camera stands, glides along its eased paths, answers demo command 7
// under its demo name, and hands the camera back to the player when it goes.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWorkBs03CameraTarget.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tests/game/support/IdleStage.h"

namespace {

using Target = cGmkWorkBs03CameraTarget;

// Puts the target on a stage with a player and a camera and follows its path frame by frame.
// target() sets the camera down at a point and makes the target, startMove() or a demo message
// starts a move, and at() reads where the target has got to. The target's first frame reads the
// camera's position, so the camera has to be in place before that frame runs. The fixture's held
// pointer owns the target, and the tests use a plain pointer beside it.
class GmkCameraTargetTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    stage = startScene<cIdleStage>();
    frames(1);
    player = place(new TestPlayer, 5);
    player->moveTo(100, 100);
    game().setPlayer(player);
    camera()->mFollow[0] = player;
  }
  void TearDown() override {
    // The game manager lets go of the player before the base class takes the scene down.
    game().setPlayer(nullptr);
    GameTest::TearDown();
  }
  cGameManager& game() { return *getGameManager(); }
  cTaskCamera* camera() { return stage->getCamera(); }
  // The camera stands at the point and stays there until the target moves.
  Target* target(float x, float y) {
    // With the player still followed, the camera could leave the point set on the next line before
    // the target reads it.
    camera()->mFollow[0] = nullptr;
    camera()->mPosition = QelVec3(x, y, 0);
    held = Target::create();
    return held.get();
  }
  QelVec3 at() const { return held->mObjController.mPosition; }

  cIdleStage* stage = nullptr;
  TestPlayer* player = nullptr;
  Target::SPtr held;
};

TEST_F(GmkCameraTargetTest, TheFirstMoveWaitsThenGlidesExactlyToItsHeight) {
  Target* t = target(300, 128);
  t->startMove(Target::kMoveBs03);
  frames(1);
  EXPECT_EQ(camera()->mFollow[0].get(), t) << "the camera follows the target";
  EXPECT_EQ(at(), QelVec3(300, 128, 0)) << "taken over where the camera stood";
  // With the frame above this makes 184, the whole wait, so the height must still be exactly 128.
  frames(183);
  EXPECT_EQ(at().y, 128.0f) << "still within the 184 frames' wait";
  // The glide covers 928 - 128 = 800 pixels and is over 345 frames after the start.
  frames(161);
  EXPECT_NEAR(at().y, 928.0f, 0.05f);
  EXPECT_EQ(at().x, 300.0f);
  frames(30);
  EXPECT_NEAR(at().y, 928.0f, 0.05f) << "the tweens are stopped";
}

TEST_F(GmkCameraTargetTest, FromItsTargetHeightTheFirstMoveWaitsAndNeverMoves) {
  Target* t = target(300, 928);
  t->startMove(Target::kMoveBs03);
  // 350 frames outlast the 184 of waiting and the 161 of gliding, so a glide over no distance is
  // checked in every frame for the slightest drift.
  for (int f = 0; f < 350; ++f) {
    frames(1);
    ASSERT_EQ(at(), QelVec3(300, 928, 0)) << "frame " << f;
  }
}

TEST_F(GmkCameraTargetTest, ANewMoveStopsTheOldAndStartsFromTheCameraWhereItIs) {
  Target* t = target(0, 0);
  t->startMove(Target::kMoveBs02);
  frames(100);
  const QelVec3 mid = at();
  EXPECT_GT(mid.x, 0.0f);
  // The camera is put far from the old path, so that the two possible starting points, the
  // target's own place and the camera's, cannot be confused.
  camera()->mFollow[0] = nullptr;
  camera()->mPosition = QelVec3(5000, 700, 0);
  t->startMove(Target::kMoveBs03);
  // The action changes within the call, before a frame has run.
  EXPECT_EQ(t->mActionHash, hashName("coActionMove"));
  frames(1);
  const QelVec3 from = at();
  EXPECT_EQ(from, QelVec3(5000, 700, 0)) << "from the camera, not from where the old move was";
  frames(183);
  // The old move was changing x, so a tween left running would show during the new move's wait.
  EXPECT_EQ(at(), from) << "the old move's tweens stopped with it";
  frames(161);
  EXPECT_EQ(at().x, from.x);
  EXPECT_NEAR(at().y, 928.0f, 0.05f);
}

TEST_F(GmkCameraTargetTest, DemoCommandSevenStartsTheFinalAreasMovesOnly) {
  Target* t = target(100, 840);
  EvCmdSeq::cDemo* demo = game().getDemo();
  frames(2);
  ASSERT_EQ(demo->findWork(hashName(Target::kDemoName)), t) << "registered once the demo exists";
  // Both values are sent before any frame runs, so the checks below cover the two together.
  demo->sendWorkMessage(hashName(Target::kDemoName), Target::kCmdMove, 6);
  demo->sendWorkMessage(hashName(Target::kDemoName), Target::kCmdMove, 1);
  frames(2);
  EXPECT_FALSE(t->isKill()) << "value 6 does not remove it";
  EXPECT_EQ(t->mActionHash, 0u) << "nor does any value but 4 and 5 start a move";
  demo->sendWorkMessage(hashName(Target::kDemoName), Target::kCmdMove, 5);
  EXPECT_EQ(t->mActionHash, hashName("coActionMoveOmegaOmelle"));
  frames(1);
  const QelVec3 from = at();  // less a first step of a thousandth of a pixel
  frames(229);
  // From x near 100 the way to -64 is -164, and three quarters of it ends near 100 - 123 = -23.
  EXPECT_NEAR(at().x, from.x + 0.75f * (-64.0f - from.x), 0.5f) << "no marker: heads for x = -64";
  EXPECT_NEAR(at().y, from.y + 0.75f * (840.0f - from.y), 0.1f);
}

// Its acceleration of 22.5 frames carries it three quarters of the way and
// no further, in 23 frames.
TEST_F(GmkCameraTargetTest, TheShortFinalAreaGlideEndsThreeQuartersOfTheWay) {
  Target* t = target(12000, 800);
  t->startMove(Target::kMoveOmegaSotrim);
  frames(22);
  EXPECT_LT(at().x, 12053.0f) << "still gliding";
  frames(1);
  // The 54 pixels covered are three quarters of 72 and the 30 in height three quarters of 40, so
  // the glide heads for (12072, 840) and stops short of it.
  EXPECT_NEAR(at().x, 12054.0f, 0.05f);
  EXPECT_NEAR(at().y, 830.0f, 0.05f);
  frames(30);
  EXPECT_NEAR(at().x, 12054.0f, 0.05f) << "the tweens are stopped";
}

TEST_F(GmkCameraTargetTest, OnceRemovedTheCameraFollowsThePlayerAgain) {
  Target* t = target(300, 300);
  t->startMove(Target::kMoveBs02);
  frames(3);
  ASSERT_EQ(camera()->mFollow[0].get(), t);
  t->startMove(Target::kMoveRemove);
  // The test's own reference has to go too, or it would keep the target alive. The plain pointer t
  // must not be used after this.
  held.reset();
  frames(3);
  EXPECT_EQ(camera()->mFollow[0].get(), player);
}

}  // namespace
