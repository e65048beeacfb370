// The S11 fliers and their bell shells as a player meets them: hidden until
// the player passes below them near the screen, then crossing at their
// speed and bobbing about their home point; the Bell Bomber drops a shell
// every 26 frames while the player is below it, and a shell explodes on
// terrain or the player and goes quietly off screen.
#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/enemies_side/cEmWorkS11.h"
#include "game/enemy_shots/cEshWorkEmS11.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSideFliers.h"

namespace {

using EmWorkS11::cBellBomber;
using EmWorkS11::cEyelet;
using EshWorkEmS11::cShell;

// Loads the packages of both fliers but no stage, so a test has to call wideStage() before it
// places anything.
class S11Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kEyeletPackage, qeldemo::eyeletPackage());
    addPackage(qeldemo::kBellBomberPackage, qeldemo::bellBomberPackage());
  }
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  // A stage three screens wide with a floor (top at y 16) and the solid
  // tiles given as (column, row from the bottom).
  void wideStage(const std::vector<std::pair<int, int>>& solid = {}) {
    // Rows are listed from the top, so row r from the bottom is index 14 - r. With 16-pixel tiles,
    // (8, 5) becomes rows[9][8] and covers x 128 to 144, y 80 to 96. r must be 1 to 14: the floor
    // row is appended after the loop, so 0 would index past the end.
    std::vector<std::string> rows(14, std::string(78, '.'));
    for (const auto& [c, r] : solid) rows[static_cast<size_t>(14 - r)][static_cast<size_t>(c)] = '#';
    rows.push_back(std::string(78, '#'));
    stage(rows);
  }
  // Goes through the set-data creation, so mode and height arrive as they would from a stage. The
  // static_cast holds because E's own function does the creating. `held` keeps the pointer
  // readable after the flier is killed.
  template <class E>
  E* flier(int32_t mode, int32_t height, const QelVec3& at) {
    E* e = static_cast<E*>(E::createFromSet(at, 0, static_cast<uint8_t>(mode), height, 0, 0, 0));
    place(e, 6);
    held.emplace_back(e);
    return e;
  }
  // Killed shells are left out, so a count taken over time can drop as shells land.
  std::vector<cShell*> shells() {
    std::vector<cShell*> out;
    for (const auto& c : mScene->context().layerTask(7)->getChildren())
      if (cShell* s = cShell::dtiCast(c.get()))
        if (!s->isKill()) out.push_back(s);
    return out;
  }
  cShell* shellAt(const QelVec3& at, int32_t facing) {
    cShell* s = cShell::create(at, facing, 0);
    place(s, cShell::kTaskGroup);
    held.emplace_back(s);
    return s;
  }
  std::vector<cWork::SPtr> held;
};

// A flier without a sequence counts as hidden, which also keeps the second test from reading
// through null.
static bool visible(const cEmWork* e) { return e->mSeq.get() != nullptr && e->mSeq.get()->mParams.mVisible != 0; }
static bool hittable(const cHitWork* e) { return (e->mHitFlags & cHitWork::kHitEnable) != 0; }

TEST_F(S11Test, AHiddenFlierWaitsOffScreenThenAppearsBehindItsFacingUnhittableTillThen) {
  wideStage();
  cTestPlayer* p = playerAt({300, 16, 0});
  // Almost under the player's later x of 110, but at y 700, so it shows that being lined up with
  // the player is not enough.
  auto* far = flier<cEyelet>(0, 0, {108, 700, 0});
  auto* near = flier<cEyelet>(1, 0, {100, 120, 0});
  frames(10);
  EXPECT_FALSE(visible(far));
  EXPECT_FALSE(hittable(far));
  EXPECT_TRUE(far->isUntargetable());
  EXPECT_TRUE(far->isFacingLeft()) << "mode 0";
  EXPECT_FALSE(visible(near));
  p->setPosition(110, 16, 0);
  frames(1);
  EXPECT_FALSE(visible(far)) << "far above the screen, though the player is right under it";
  EXPECT_TRUE(visible(near));
  EXPECT_TRUE(hittable(near));
  EXPECT_FALSE(near->isUntargetable());
  EXPECT_FALSE(near->isFacingLeft()) << "mode 1";
  // Mode 1 faces right, so behind means to the left: 100 - 240 = -140. The tolerance of 4 leaves
  // room for the first 3-pixel step, while the home point below is exact.
  EXPECT_NEAR(pos(near).x, 100 - 240, 4.0f) << "re-entering from behind";
  EXPECT_EQ(near->mPlacedPos.x, -140.0f) << "the new home";
  const float x = pos(near).x;
  frames(10);
  EXPECT_NEAR(pos(near).x - x, 30.0f, 0.1f) << "3 pixels a frame";
}

TEST_F(S11Test, ModesTwoAndThreeFaceToAndAwayFromThePlayerWhenTheyStart) {
  wideStage();
  playerAt({300, 16, 0});
  auto* toward = flier<cBellBomber>(2, 0, {100, 120, 0});
  auto* away = flier<cBellBomber>(3, 0, {100, 140, 0});
  frames(1);
  EXPECT_FALSE(toward->isFacingLeft());
  EXPECT_TRUE(away->isFacingLeft());
  // The product is negative whenever the signs differ, so the check does not depend on which sign
  // means left.
  EXPECT_LT(toward->mObjController.mScale.x * (away->mObjController.mScale.x), 0.0f) << "mirrored";
}

TEST_F(S11Test, TheBobSwingsAboutTheHomePoint) {
  wideStage();
  playerAt({100, 60, 0});
  struct Case {
    bool eyelet;
    int32_t height;
    float bob, homeY;
  };
  QelVec3 centre;
  // The Eyelet with height 1 takes the player's centre as its home, so its 0 here is never
  // compared. The Bell Bomber keeps its own 150 with height 0 and gets 150 + 64 = 214 with height
  // 2.
  for (const Case& c : {Case{true, 1, 24, 0}, Case{false, 0, 6, 150}, Case{false, 2, 6, 214}}) {
    cEmWork* e = c.eyelet ? static_cast<cEmWork*>(flier<cEyelet>(0, c.height, {100, 150, 0}))
                          : static_cast<cEmWork*>(flier<cBellBomber>(0, c.height, {100, 150, 0}));
    frames(2);
    ASSERT_TRUE(visible(e));
    float home = c.homeY;
    if (c.eyelet) {
      getGameManager()->getPlayer()->getCenterPos(centre);
      home = centre.y;
    }
    EXPECT_EQ(e->mPlacedPos.y, home) << c.bob;
    // Seeded beyond reach on both sides so that the first sample replaces both. The 60 samples
    // must take in both ends of the swing, since each end is compared to within 0.1.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
      frames(1);
      lo = std::min(lo, pos(e).y);
      hi = std::max(hi, pos(e).y);
    }
    EXPECT_NEAR(hi, home + c.bob, 0.1f) << c.bob;
    EXPECT_NEAR(lo, home - c.bob, 0.1f) << c.bob;
    // The flier is removed before the next case places another at the same spot.
    e->setKill(true);
    frames(1);
  }
}

TEST_F(S11Test, TheFirstShellLeavesFivePlusTwentySixFramesAfterThePlayerIsSeenBelow) {
  wideStage();
  playerAt({100, 16, 0});
  auto* b = flier<cBellBomber>(5, 0, {100, 150, 0});
  frames(1);
  EXPECT_EQ(b->mActionHash, hashName("coActionShot"));
  EXPECT_TRUE(b->isPlayerBelow());
  const int first = until([&] { return !shells().empty(); }, 60);
  EXPECT_EQ(first, 5 + 26) << "counted from the first frame it saw the player";
  ASSERT_FALSE(shells().empty());
  EXPECT_NEAR(pos(shells()[0]).y - pos(b).y, qeldemo::kBellShellPosY, 3.0f) << "from its ShellPos node";
  EXPECT_EQ(track(b->mSeq.get()), hashName("Attack_Shot"));
  // Works only while the first shell is still falling 26 frames later, because shells() would drop
  // it once it exploded.
  const int second = until([&] { return shells().size() == 2; }, 60);
  EXPECT_EQ(second, 26);
}

TEST_F(S11Test, ABlockedShellPosKeepsTheRhythm) {
  // Tiles under the start: the first release point lies in them.
  wideStage({{8, 5}, {9, 5}, {10, 5}});
  playerAt({150, 16, 0});
  auto* b = flier<cBellBomber>(5, 0, {136, 100, 0});
  frames(1);
  // The release due at frame 31 gives nothing and is not retried on the next frame; the shell
  // comes one full interval later, at 57. By then the bomber is past x 176, the right edge of the
  // tiles.
  const int first = until([&] { return !shells().empty(); }, 100);
  EXPECT_EQ(first, 5 + 26 + 26) << "the first release fell in the tiles";
  EXPECT_GT(pos(b).x, 176.0f);
}

TEST_F(S11Test, ShownFliersGoOnceTheyLeaveTheScreensNeighbourhood) {
  wideStage();
  playerAt({100, 16, 0});
  auto* e = flier<cEyelet>(5, 0, {450, 120, 0});
  frames(1);
  EXPECT_TRUE(visible(e));
  // From 450 to 416 + 256 = 672 is 222 pixels, about 74 frames at 3 pixels a frame, so 120 leaves
  // room.
  const int n = until([&] { return e->isKill(); }, 120);
  EXPECT_GT(n, 0);
  EXPECT_GT(pos(e).x, 416.0f + 256.0f) << "the view's right edge and the margin";
  EXPECT_STREQ(e->getHitParamLabel(), "EMV11_01");
}

TEST_F(S11Test, AShellIsTossedAheadAndExplodesOnTheFloorOrThePlayerButNotOffScreen) {
  wideStage();
  cShell* s = shellAt({100, 200, 0}, cActWork::kDirRight);
  frames(30);
  // The toss is checked against a range, not one value; 60.5 would be about 2 pixels a frame over
  // the 30 frames.
  const float toss = pos(s).x - 100;
  EXPECT_GE(toss, 31.5f);
  EXPECT_LE(toss, 60.5f);
  EXPECT_LT(pos(s).y, 200.0f) << "falling";
  const float x = pos(s).x;
  ASSERT_GT(until([&] { return s->isKill(); }, 120), 0);
  EXPECT_NEAR(pos(s).x, x, 0.5f) << "it stopped going ahead after 30 frames";
  EXPECT_EQ(effectsPlaying("Bomb_crst"), 1);
  // The player.
  cTestPlayer* p = playerAt({300, 16, 0});
  QelVec3 c;
  p->getCenterPos(c);
  // Created on the player's centre, so it overlaps at once and 5 frames are enough.
  cShell* onPlayer = shellAt(c, cActWork::kDirLeft);
  ASSERT_GT(until([&] { return onPlayer->isKill(); }, 5), 0);
  EXPECT_FALSE(hittable(onPlayer));
  // Off screen.
  cShell* gone = shellAt({900, 200, 0}, cActWork::kDirRight);
  frames(2);
  EXPECT_TRUE(gone->isKill());
  // The two are from the floor and the player; a third would mean the last shell had exploded too.
  EXPECT_EQ(effectsPlaying("Bomb_crst"), 2) << "none for the shell off screen";
}

}  // namespace
