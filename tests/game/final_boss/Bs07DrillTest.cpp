// The red drill and the green melon in an arena: where a drill bores and
// throws its smoke, the blocks it knocks out and when it dies, the charged
// row, and the melon's growth, turns and way out through the ceiling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "engine/core/text/QelHashName.h"
#include "game/final_boss/BsWork07Block.h"
#include "game/final_boss/BsWork07Drill.h"
#include "game/final_boss/BsWork07Effects.h"
#include "tests/game/final_boss/Bs07SecondFixture.h"

namespace {

using BsWork07::SecondForm::cRedShell;
using BsWork07::SecondForm::cGreenShell;
using BsWork07::SecondForm::cGmkWork98;


// Drives drills and melons through a walled stage of 24-unit tiles and checks them frame by frame
// through their fields. SetUp stages the map, places the player and runs one frame before the test
// body. Each test spawns its actors into the shot group, advances the scene with frames or until,
// then reads positions, action hashes and the live actors of a group. Tests that loop over cases
// clear their actors away and run one more frame, so that the next case starts without them.
class Bs07DrillTest : public Bs07SecondTest {
 protected:
  void SetUp() override {
    Bs07SecondTest::SetUp();
    stage(bs07test::walledRows(kWallTile));
    player = playerAt(QelVec3(64, 40, 0));
    frames(1);
  }
  cRedShell* drill(int32_t a, int32_t b, int32_t c, const QelVec3& at, int32_t facing) {
    cRedShell* d = new cRedShell(a, b, c, 0);
    d->mRightWallX = kWallX;
    d->mLeftWallX = 0.0f;
    return spawn(d, at, kShots, facing);
  }
  // Frames until the drill creeps at its boring speed.
  int untilBoring(cRedShell* d) {
    // Adding the absolute x and y velocities lets one check serve straight and diagonal drills
    // alike. A sum below 0.5 counts as boring. The wait gives up after 120 frames, so callers
    // assert a result above 0.
    return until([&] { return std::fabs(d->getTweenVelocity(QelObjController::kPosX)) +
                                  std::fabs(d->getTweenVelocity(QelObjController::kPosY)) < 0.5f; }, 120);
  }
  static constexpr int kWallTile = 24;
  static constexpr float kWallX = 16.0f * kWallTile;
  cTestPlayer* player = nullptr;
};

TEST_F(Bs07DrillTest, ADrillBoresIntoTheSurfaceItMeetsAndSpreadsItsSmokeAlongIt) {
  struct Case {
    int32_t diagonal;
    QelVec3 at;
    bool alongX;
  };
  // The diagonal drill comes down on the floor, so its smoke shares one y and varies in x. The
  // straight one starts at x 304, 80 short of the wall at 384, and its smoke shares one x and
  // varies in y.
  for (const Case& k : {Case{1, QelVec3(200, 80, 0), true}, Case{0, QelVec3(kWallX - 80, 100, 0), false}}) {
    cRedShell* d = drill(k.diagonal, 0, 0, k.at, 0);
    ASSERT_GT(untilBoring(d), 0);
    frames(60);
    ASSERT_FALSE(d->mShellEffects.empty());
    std::set<float> across, along;
    for (const auto& e : d->mShellEffects) {
      along.insert(k.alongX ? pos(e.get()).x : pos(e.get()).y);
      across.insert(k.alongX ? pos(e.get()).y : pos(e.get()).x);
    }
    EXPECT_EQ(across.size(), 1u) << (k.alongX ? "floor" : "wall") << ": smoke on the tip's line";
    EXPECT_GT(along.size(), 1u) << (k.alongX ? "floor" : "wall") << ": spread along the surface";
    EXPECT_LE(*along.rbegin() - *along.begin(), 16.0f);
    d->setKill(true);
    frames(1);
  }
}

TEST_F(Bs07DrillTest, ADrillKnocksTwoOrThreeBlocksOutAndDiesWithTheFirstAfterItsBoring) {
  for (int run = 0; run < 4; ++run) {
    cRedShell* d = drill(0, 0, 0, QelVec3(kWallX - 80, 100, 0), 0);
    ASSERT_GT(untilBoring(d), 0);
    std::vector<int> blocks;
    std::set<cGmkWork98*> seen;
    int died = -1;
    // Block and death frames share this clock, which starts once the drill bores. If 400 frames
    // pass without a death, died stays -1 and the comparison with the last block fails.
    for (int n = 1; n <= 400 && died < 0; ++n) {
      frames(1);
      for (cGmkWork98* b : live<cGmkWork98>(kBlocks))
        if (seen.insert(b).second) {
          blocks.push_back(n);
          const std::set<float> angles = {150.0f, 135.0f, 120.0f, 142.5f, 127.5f};
          EXPECT_EQ(angles.count(b->mAngle), 1u) << b->mAngle << ": back away from the wall";
        }
      if (d->mActionHash == h("coActionDieCommon")) died = n;
    }
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_LE(blocks.size(), 3u);
    EXPECT_GE(blocks.front(), 59) << "no block in the first 60 frames";
    EXPECT_GE(blocks.back(), 179);
    EXPECT_NEAR(died, blocks.back(), 1) << "the death comes with the last block";
    const QelTWeakPointer<cRedShell> gone(d);
    ASSERT_GT(until([&] { return !gone || gone->isKill(); }, 200), 0);
    // The set of seen blocks starts empty in each run, so a block left over from this one would
    // count as new in the next.
    for (cGmkWork98* b : live<cGmkWork98>(kBlocks)) b->setKill(true);
    frames(1);
  }
}

TEST_F(Bs07DrillTest, AChargedDrillRaisesARowToBothWallsAndNoneOfItTakesDamage) {
  const float x = 200.0f;
  cRedShell* parent = new cRedShell(0, 1, 0, 0);
  parent->mRightWallX = x + 100.0f;
  parent->mLeftWallX = x - 100.0f;
  spawn(parent, QelVec3(x, 32, 0), kShots);
  const QelTWeakPointer<cRedShell> parentRef(parent);
  std::vector<std::pair<int, float>> children;
  std::set<cRedShell*> seen{parent};
  for (int n = 1; n <= 80; ++n) {
    frames(1);
    for (cRedShell* c : live<cRedShell>(kShots))
      if (seen.insert(c).second) children.push_back({n, pos(c).x - x});
  }
  std::vector<float> offsets;
  for (const auto& [frame, dx] : children) offsets.push_back(dx);
  std::sort(offsets.begin(), offsets.end());
  // Each side holds four drills: the first 16 from the parent, then steps of 24 to 40, 64 and 88.
  // One more step would reach 112, past the wall at 100.
  EXPECT_EQ(offsets, (std::vector<float>{-88, -64, -40, -16, 16, 40, 64, 88}));
  ASSERT_EQ(children.size(), 8u);
  // Children are listed in order of appearance, two to a step, so entries i and i - 2 belong to
  // neighbouring steps. A pair seen in frame 5 would be followed by one in frame 15.
  for (size_t i = 2; i < children.size(); i += 2) EXPECT_EQ(children[i].first - children[i - 2].first, 10);
  EXPECT_TRUE(!parentRef || parentRef->isKill()) << "the parent ends once both rows reached their walls";
  cHitResultData r;
  r.mDamage = 5;
  QelHitContact contact{};
  for (cRedShell* c : live<cRedShell>(kShots)) {
    c->filterTakenDamage(contact, r);
    EXPECT_EQ(r.mDamage, 0);
  }
}

TEST_F(Bs07DrillTest, AMelonGrowsToItsCapAtItsRate) {
  // Rate 1 needs half the frames of rate 0. Checking the size one frame before the cap and again
  // at it pins the exact frame.
  for (const auto& [rate, frameCount] : {std::pair{0, 92}, std::pair{1, 46}}) {
    cGreenShell* m = spawn(new cGreenShell(0, rate, 0, 0), QelVec3(100, 200, 0), kShots);
    EXPECT_FLOAT_EQ(m->mSize, cGreenShell::kStartSize);
    frames(frameCount - 1);
    EXPECT_LT(m->mSize, cGreenShell::kMaxSize) << "rate " << rate;
    frames(1);
    EXPECT_FLOAT_EQ(m->mSize, cGreenShell::kMaxSize) << "rate " << rate;
    frames(10);
    EXPECT_FLOAT_EQ(m->mSize, cGreenShell::kMaxSize);
    EXPECT_NEAR(m->mObjController.mScale.y, cGreenShell::kMaxSize / 96.0f, 1e-4f);
    m->setKill(true);
    frames(1);
  }
}

TEST_F(Bs07DrillTest, AMelonTurnsUpAtAWallAndLeavesThroughTheCeiling) {
  cGreenShell* m = spawn(new cGreenShell(0, 0, 0, 0), QelVec3(kWallX - 60, 40, 0), kShots);
  const QelTWeakPointer<cGreenShell> melon(m);
  frames(1);
  // The limit lies 104 below the ceiling's underside, 480 - 104 = 376. It is copied now because
  // the melon may be gone when the heights are compared.
  const float limit = m->mCeilingLimit;
  EXPECT_NEAR(limit, bs07test::kCeilingUnder - 104.0f, 0.01f);
  ASSERT_GT(until([&] { return m->mMoveDir.y > 0.5f; }, 120), 0) << "straight up at the wall";
  float freeAt = 0.0f, top = 0.0f;
  bool died = false;
  until([&] {
    if (!melon || melon->isKill()) return true;
    // Zero means not yet seen, so just the first height with free terrain adjustment is kept. It
    // has to lie between 376 and 380.
    if (freeAt == 0.0f && melon->mAdjustControl->mState == QelAdjustControl::kFree) freeAt = pos(melon.get()).y;
    top = std::max(top, pos(melon.get()).y);
    died = died || melon->mActionHash == h("coActionDieCommon");
    return false;
  }, 400);
  EXPECT_GT(freeAt, limit);
  EXPECT_LT(freeAt, limit + 4.0f);
  EXPECT_GT(top, bs07test::kCeilingUnder + 8.0f) << "it passes the ceiling";
  EXPECT_TRUE(died) << "off screen it dies";
}

}  // namespace
