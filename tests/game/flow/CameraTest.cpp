// The game camera as the scene runs it: following, room-to-room moves,
// areas, the second followed work, shakes, zoom and limits.
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/math/QelRand.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/flow/cTaskCamera.h"
#include "game/scenes/cScenePauseManager.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

struct StillWork : cWork {
  void moveTo(float x, float y) { mObjController.mPosition = QelVec3(x, y, 0); }
};

class Camera : public GameTest {
 protected:
  // A scene with a player work the camera follows, both at (x, y).
  void start(float x, float y) {
    scene = startScene();
    camera = scene->getCamera();
    player = place(new StillWork, 2);
    player->moveTo(x, y);
    camera->mFollow[0] = player;
    camera->mPosition = QelVec3(x, y, 0);
  }
  // A stage whose screen cells carry the area codes (bottom row first).
  void stage(uint8_t across, uint8_t down, std::vector<uint32_t> codes, uint8_t area) {
    startStageScroll(cellMap(across, down, std::move(codes)));
    camera->mLastArea = area;
  }
  float x() const { return camera->mPosition.x; }
  float y() const { return camera->mPosition.y; }

  cScene* scene = nullptr;
  cTaskCamera* camera = nullptr;
  StillWork* player = nullptr;
};

TEST_F(Camera, FollowSnapsShortMovesAndEasesLongOnes) {
  start(0, 0);
  frames(1);
  player->moveTo(8, -5);  // from rest, 8 or less is taken at once
  frames(1);
  EXPECT_EQ(x(), 8.0f);
  EXPECT_EQ(y(), -5.0f);

  player->moveTo(108, -5);
  std::vector<float> xs;
  for (int f = 0; f < 40 && x() != 108.0f; ++f) {
    frames(1);
    xs.push_back(x());
  }
  ASSERT_GE(xs.size(), 5u);
  // 16 a frame while a quarter of the distance is more, then a quarter.
  EXPECT_EQ(std::vector<float>(xs.begin(), xs.begin() + 4), (std::vector<float>{24, 40, 56, 69}));
  for (size_t i = 4; i + 1 < xs.size(); ++i) {
    const float before = 108.0f - xs[i - 1];
    EXPECT_NEAR(108.0f - xs[i], before * 0.75f, 1e-4f) << "frame " << i;
    EXPECT_GE(before, 1.0f);
  }
  EXPECT_EQ(xs.back(), 108.0f) << "a snap once less than 1 remains";
  EXPECT_LT(108.0f - xs[xs.size() - 2], 1.0f);
  EXPECT_EQ(y(), -5.0f);

  // Once settled, a move of 9 is eased as well.
  player->moveTo(117, -5);
  frames(1);
  EXPECT_EQ(x(), 108.0f + 9.0f * 0.25f);
}

TEST_F(Camera, AnAreaChangeMovesAxisByAxisShorterFirstAndPausesTheStage) {
  // Area 1 at the bottom left, area 2 at the top right (and on past the
  // table), 3 between.
  start(208, 120);
  stage(2, 2, {1, 3, 3, 2}, 1);
  camera->mLimitRight = 5000;
  camera->mLimitTop = 5000;
  frames(2);
  ASSERT_EQ(x(), 208.0f);
  ASSERT_EQ(y(), 120.0f);
  ASSERT_FALSE(camera->mRoomMove);

  player->moveTo(700, 400);  // x is 492 away, y 280
  frames(1);
  EXPECT_TRUE(camera->mRoomMove);
  EXPECT_EQ(camera->mLastArea, 2);
  EXPECT_EQ(camera->mLimitRight, -1.0f) << "limits cleared";
  EXPECT_EQ(camera->mLimitTop, -1.0f);
  EXPECT_EQ(x(), 208.0f);
  EXPECT_EQ(y(), 130.0f);
  QelSceneContext& c = scene->context();
  frames(1);
  EXPECT_TRUE(c.layerTask(5)->isSuspended()) << "the stage stops during the move";
  EXPECT_FALSE(c.layerTask(2)->isSuspended());
  EXPECT_FALSE(c.layerTask(cTaskCamera::kLayer)->isSuspended());
  frames(26);
  EXPECT_EQ(x(), 208.0f);
  EXPECT_EQ(y(), 400.0f);
  frames(1);
  EXPECT_EQ(x(), 218.0f) << "then x";
  EXPECT_EQ(y(), 400.0f);
  frames(48);
  EXPECT_EQ(x(), 698.0f);
  frames(1);
  EXPECT_EQ(x(), 700.0f);
  EXPECT_TRUE(camera->mRoomMove);
  frames(1);
  EXPECT_FALSE(camera->mRoomMove) << "both axes arrived";
  frames(2);
  EXPECT_FALSE(c.layerTask(5)->isSuspended());
  EXPECT_EQ(scene->getPauseManager()->stackSize(), 0u);
}

TEST_F(Camera, ACellWithoutAreaLooksAtTheRoomBelow) {
  // Area 1 below, no area (15) above.
  start(208, 120);
  stage(1, 2, {1, 15}, 1);
  frames(1);
  player->moveTo(208, 400);
  frames(1);
  EXPECT_EQ(camera->mCurArea, 1);
  EXPECT_FALSE(camera->mRoomMove);
  EXPECT_EQ(camera->mGoal.y, 120.0f) << "the view stays inside area 1";

  // No area above and below: neither an area change nor a follow.
  startStageScroll(cellMap(1, 1, {15}));
  player->moveTo(900, 900);
  frames(3);
  EXPECT_EQ(camera->mCurArea, 15);
  EXPECT_EQ(camera->mLastArea, 1);
  EXPECT_EQ(x(), 208.0f);
  EXPECT_EQ(y(), 120.0f);
}

TEST_F(Camera, ASecondWorkPullsTheViewWhileInRange) {
  start(0, 0);
  StillWork* other = place(new StillWork, 2);
  camera->mFollow[1] = other;
  const struct {
    float otherX, goalX;
    bool inRange;
  } steps[] = {
      {100, 50, true},   // within half the view
      {300, 150, true},  // in range, so within the whole view counts
      {500, 0, false},   // out
      {300, 0, false},   // must come within half the view again
      {200, 100, true},
  };
  for (const auto& s : steps) {
    other->moveTo(s.otherX, 0);
    frames(1);
    EXPECT_EQ(camera->mInRange[1], s.inRange) << "second work at " << s.otherX;
    EXPECT_EQ(camera->mGoal.x, s.goalX) << "second work at " << s.otherX;
  }
  frames(40);
  EXPECT_EQ(x(), 100.0f);
}

TEST_F(Camera, AShakeAlternatesAndDecaysOverItsDuration) {
  start(0, 0);
  frames(1);
  camera->shake(4, 30);
  QelRand expect;  // the camera's generator starts from the published state
  const float amp = (expect.next() & 1) ? -4.0f : 4.0f;
  expect.next();  // y's sign
  std::vector<float> xs;
  for (int f = 0; f < 32; ++f) {
    frames(1);
    xs.push_back(camera->mShakeOffset.x);
  }
  EXPECT_FLOAT_EQ(xs[0], expect.nextFloat() * amp);
  for (int f = 0; f < 30; ++f) {
    EXPECT_LE(std::fabs(xs[f]), 4.0f * (1.0f - f / 30.0f) + 1e-5f) << "frame " << f;
    if (f > 0 && xs[f] != 0.0f && xs[f - 1] != 0.0f) {
      EXPECT_LT(xs[f] * xs[f - 1], 0.0f) << "frame " << f;
    }
  }
  EXPECT_EQ(xs[30], 0.0f);
  EXPECT_EQ(xs[31], 0.0f);
  // The view moves by the whole units of the offset.
  EXPECT_EQ(camera->mParams.mLocalMatrix[12], 0.0f);
}

TEST_F(Camera, ZoomTwoShowsHalfTheViewAndLimitsKeepHalfOfThat) {
  start(1000, 1000);
  camera->mZoom = 2.0f;
  frames(1);
  const QelMatrix& m = camera->mParams.mLocalMatrix;
  // The visible rectangle is 208 by 120: its corner lands on the view's.
  const float px = 1104.0f, py = 1060.0f;
  EXPECT_FLOAT_EQ(px * m[0] + py * m[4] + m[12], 208.0f);
  EXPECT_FLOAT_EQ(px * m[1] + py * m[5] + m[13], 120.0f);

  camera->mLimitLeft = 1000.0f;
  camera->mLimitTop = 1000.0f;
  frames(1);
  EXPECT_EQ(x(), 1104.0f);
  EXPECT_EQ(y(), 940.0f);
}

TEST_F(Camera, TheAreaFitOnlyZoomsIn) {
  const struct {
    const char* what;
    uint8_t across;
    std::vector<uint32_t> codes;  // 3 rows
    float zoomBefore, zoomAfter;
  } cases[] = {
      {"one cell, smaller both ways", 3, {3, 3, 3, 3, 1, 3, 3, 3, 3}, 0.5f, 1.0f},
      {"two cells wide, smaller in height only", 4, {3, 3, 3, 3, 3, 1, 1, 3, 3, 3, 3, 3}, 0.5f, 0.5f},
      {"never lowered", 3, {3, 3, 3, 3, 1, 3, 3, 3, 3}, 2.0f, 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!mScene) start(624, 360);
    stage(c.across, 3, c.codes, 1);
    camera->mZoom = c.zoomBefore;
    frames(1);
    EXPECT_EQ(camera->mZoom, c.zoomAfter);
  }
}

TEST_F(Camera, AZoomThatIsNotPositiveAndFiniteIsNotApplied) {
  start(0, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float rate, zoom;
  } cases[] = {{0.25f, 1.25f}, {-0.5f, 0.5f}, {-1.0f, 1.0f}, {-3.0f, 1.0f}, {nan, 1.0f}};
  for (const auto& c : cases) {
    camera->mZoom = 1.0f;
    camera->mZoomRate = c.rate;
    frames(1);
    EXPECT_FLOAT_EQ(camera->mZoom, c.zoom) << "rate " << c.rate;
    const QelMatrix& m = camera->mParams.mLocalMatrix;
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(m[i])) << "rate " << c.rate << ", element " << i;
  }
}

}  // namespace
