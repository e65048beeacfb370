// Gimmick 11: the fire shooter's trigger zones and the end its sweep starts
// from, the ignition order and pace, the flame's growth, clamp and shrink,
// and the rest between sweeps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/gimmicks/cGmkWork11.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tools/demo/QelDemoStageGimmicks.h"

namespace {

// The fixture never places the camera, so the rows are told to run without the screen test.
constexpr int32_t kSkipScreenTest = cGmkWork11::kFlagAlwaysOnScreen;

// The fixture has one player, who is parked away from the rows, and rows made by row(). A test
// moves the player into a zone and watches the row's active mask, one bit for each burner, and its
// flames.
class GmkWork11Test : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    addPackage("Set11_01.osb", qeldemo::fireShooterPackage());
    startStageScroll();
    player = actor(new TestPlayer);
    // Far outside the zones, so a row stays unlit until a test moves the player.
    player->moveTo(900, 900);
    game().setPlayer(player);
    frames(1);
  }
  // The length is counted in cells of 16 pixels and includes the head: length 4 lets the head rise
  // (4 - 1) * 16 = 48 pixels.
  cGmkWork11* row(int32_t dir, int32_t n, int32_t length, int32_t flags, float x = 200, float y = 50) {
    cGmkWork11* g = place(new cGmkWork11(dir, n, length, flags), 2);
    g->setPosition(x, y, 0);
    held.push_back(g);
    return g;
  }
  // The frame (from now) at which each burner's bit was first seen set.
  std::vector<int> ignitionFrames(cGmkWork11* g, int limit) {
    // A burner that does not light within the limit keeps -1. Frames count from 1, so callers can
    // test for a value above zero.
    std::vector<int> at(static_cast<size_t>(g->burnerCount()), -1);
    for (int f = 1; f <= limit; ++f) {
      frames(1);
      // Just the first sighting is noted, since a bit is cleared again when its flame is gone.
      for (int k = 0; k < g->burnerCount(); ++k)
        if (at[static_cast<size_t>(k)] < 0 && (g->mActiveMask & (1u << k)) != 0) at[static_cast<size_t>(k)] = f;
    }
    return at;
  }
  // Null before the flame is made and after it has ended, so a test that reads a flame past its
  // end must hold its own reference.
  static cEshGmkWork11Fire* flame(cGmkWork11* g, int k) { return g->mBurners[static_cast<size_t>(k)]->flame.get(); }
  TestPlayer* player = nullptr;
  std::vector<cGmkWork11::SPtr> held;
};

TEST_F(GmkWork11Test, TheZoneThePlayerEntersPicksTheEndTheSweepStartsFrom) {
  struct Case {
    float playerX, playerY;
    int32_t result;
  };
  // Three burners at (200, 50): half length 48; zone A spans x 216 to 296,
  // zone B 104 to 184, both y 50 to 210.
  cGmkWork11* g = row(0, 3, 2, kSkipScreenTest);
  // No frame runs inside the loop that follows, so checkTrigger() is tested alone and the row does
  // not start a sweep in between.
  frames(1);
  // The edges belong to the zones: (216, 50) and (296, 210) are corners of zone A and count, while
  // one pixel outside, at x 215, y 211 or y 49, does not. Directly under the middle, at x 200,
  // neither zone is hit.
  for (const Case& c : {Case{150, 100, cGmkWork11::kFromStart}, Case{250, 100, cGmkWork11::kFromEnd},
                        Case{216, 50, cGmkWork11::kFromEnd}, Case{296, 210, cGmkWork11::kFromEnd},
                        Case{215, 100, cGmkWork11::kNone}, Case{250, 211, cGmkWork11::kNone},
                        Case{250, 49, cGmkWork11::kNone}, Case{200, 100, cGmkWork11::kNone}}) {
    player->moveTo(c.playerX, c.playerY);
    EXPECT_EQ(g->checkTrigger(), c.result) << c.playerX << "," << c.playerY;
  }
  for (bool fromEnd : {false, true}) {
    cGmkWork11* r = row(0, 3, 2, kSkipScreenTest | cGmkWork11::kFlagAllAtOnce, 600, 50);
    (void)r;
    // This row's zones begin at y 400, and the player goes to y 450. The other rows sit at y 50
    // with zones ending at y 210, so this one alone is triggered.
    cGmkWork11* s = row(0, 3, 2, kSkipScreenTest, 200, 400);
    player->moveTo(fromEnd ? 250 : 150, 450);
    const std::vector<int> at = ignitionFrames(s, 40);
    EXPECT_EQ(s->mActionHash, hashName("coActionAttack"));
    if (fromEnd) EXPECT_TRUE(at[2] < at[1] && at[1] < at[0]) << "from burner n - 1";
    else EXPECT_TRUE(at[0] < at[1] && at[1] < at[2]) << "from burner 0";
    s->setKill(true);
    r->setKill(true);
    player->moveTo(900, 900);
    frames(1);
  }
}

TEST_F(GmkWork11Test, BurnersIgniteTenFramesApartOrAllInOneFrame) {
  player->moveTo(150, 100);
  cGmkWork11* paced = row(0, 3, 2, kSkipScreenTest);
  const std::vector<int> at = ignitionFrames(paced, 40);
  EXPECT_EQ(at[1] - at[0], 10);
  EXPECT_EQ(at[2] - at[1], 10);
  paced->setKill(true);
  // The killed row needs a frame to go before another is placed on the same spot.
  frames(1);
  cGmkWork11* together = row(0, 3, 2, kSkipScreenTest | cGmkWork11::kFlagAllAtOnce);
  const std::vector<int> same = ignitionFrames(together, 10);
  // Three burners that never lit would all hold -1 and pass the equality checks, so the first must
  // be shown to have lit.
  EXPECT_GT(same[0], 0);
  EXPECT_EQ(same[1], same[0]);
  EXPECT_EQ(same[2], same[0]);
}

TEST_F(GmkWork11Test, AFlameGrowsEveryThirdFrameThenShrinksBackToItsStart) {
  player->moveTo(150, 100);
  // One burner, flames of at most 4 cells: the head stops 48 above it.
  cGmkWork11* g = row(0, 1, 4, kSkipScreenTest);
  ASSERT_GT(ignitionFrames(g, 5)[0], 0);
  cEshGmkWork11Fire* f = nullptr;
  // The burner's bit is set before its flame exists, so the flame has to be waited for separately.
  for (int i = 0; i < 40 && f == nullptr; ++i) {
    frames(1);
    f = flame(g, 0);
  }
  ASSERT_NE(f, nullptr);
  // Keeps the flame readable after it is killed, when the burner has let go of it.
  cEshGmkWork11Fire::SPtr hold(f);
  EXPECT_EQ(f->getParent(), g) << "the flame is the row's child task";
  const float startY = f->mStartY;
  // Positions every frame until it stops.
  std::vector<float> ys;
  for (int i = 0; i < 60 && !f->mStopped; ++i) {
    frames(1);
    ys.push_back(f->mObjController.mPosition.y);
  }
  ASSERT_TRUE(f->mStopped);
  EXPECT_FLOAT_EQ(f->mObjController.mPosition.y, startY + 48.0f) << "clamped to the maximum length";
  // The steps of growth are three frames apart.
  std::vector<size_t> stepFrames;
  // A step is a frame whose height is above that of the frame before; the frames between steps
  // repeat the same height.
  for (size_t i = 1; i < ys.size(); ++i)
    if (ys[i] > ys[i - 1]) stepFrames.push_back(i);
  // With fewer than two steps the spacing loop below would check nothing and pass.
  ASSERT_GE(stepFrames.size(), 2u);
  for (size_t i = 1; i < stepFrames.size(); ++i) EXPECT_EQ(stepFrames[i] - stepFrames[i - 1], 3u);
  EXPECT_EQ(f->mPartCount, 3) << "three segments behind the head";
  // The flame stands at full length for this long, so sampling starts about when it begins to
  // shrink.
  frames(static_cast<uint32_t>(cEshGmkWork11Fire::kBurnFrames));
  std::vector<float> back;
  for (int i = 0; i < 40 && !f->isKill(); ++i) {
    frames(1);
    back.push_back(f->mObjController.mPosition.y);
  }
  ASSERT_TRUE(f->isKill());
  EXPECT_FLOAT_EQ(f->mObjController.mPosition.y, startY) << "ends exactly at its start";
  int steps = 0;
  for (size_t i = 1; i < back.size(); ++i)
    if (back[i] < back[i - 1]) ++steps;
  EXPECT_EQ(steps, 3) << "floor(48 / 16) steps back";
  // Gives the row time to notice the dead flame and clear the burner's link and bit.
  frames(2);
  EXPECT_EQ(flame(g, 0), nullptr) << "the burner's link does not outlive its flame";
  EXPECT_EQ(g->mActiveMask, 0u);
}

TEST_F(GmkWork11Test, TheRowRestsBetweenSweepsWithoutANewTriggerCheck) {
  player->moveTo(150, 100);
  cGmkWork11* g = row(0, 1, 1, kSkipScreenTest);
  ASSERT_GT(ignitionFrames(g, 5)[0], 0);
  // The player leaves as soon as the first sweep has begun, so the second cannot come from a new
  // trigger.
  player->moveTo(900, 900);
  int gone = -1;
  for (int i = 0; i < 600 && gone < 0; ++i) {
    frames(1);
    if (g->mActiveMask == 0) gone = i;
  }
  ASSERT_GE(gone, 0);
  // The two checks lie either side of the end of the rest: dark two frames before it, lit by two
  // frames after it.
  frames(static_cast<uint32_t>(cGmkWork11::kRestFrames) - 2);
  EXPECT_EQ(g->mActiveMask, 0u) << "still resting";
  frames(4);
  EXPECT_NE(g->mActiveMask, 0u) << "the next sweep, though the player left the zones";
}

// A direction outside the table leaves a row with no burners that removes itself once it runs; too
// large a count is cut to 32, one burner for each bit of the mask.
TEST_F(GmkWork11Test, SetDataOutsideTheTablesPlacesNothingOrCutsTheCount) {
  cGmkWork11* bad = row(4, 3, 2, kSkipScreenTest);
  EXPECT_FALSE(bad->hasValidSettings());
  EXPECT_TRUE(bad->mBurners.empty());
  frames(2);
  EXPECT_TRUE(bad->isKill());
  cGmkWork11* wide = row(0, 40, 2, kSkipScreenTest);
  EXPECT_EQ(wide->burnerCount(), 32);
  EXPECT_EQ(wide->mBurners.size(), 32u);
  // With 32 burners the half length is 32 * 16 = 512, so the row's right end is at x 712 and the
  // player stands 8 pixels past it, in the zone that starts the sweep from the last burner.
  player->moveTo(200 + 32 * 16 + 8, 100);
  // Two frames are fewer than the ten between burners, so just bit 31 is set.
  frames(2);
  EXPECT_EQ(wide->mActiveMask, 0x80000000u) << "the last of the 32 burners first";
}

}  // namespace
