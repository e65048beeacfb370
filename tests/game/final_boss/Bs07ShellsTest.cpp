// The second form's plain shells as they fly in an arena: the straight shot
// against a wall, the water ball sticking and splitting, the shock wave,
// the hits that kill a shell at once and what the form's defeat does to
// each of them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitControl.h"
#include "game/final_boss/BsWork07Shells.h"
#include "tests/game/final_boss/Bs07SecondFixture.h"

namespace {

using BsWork07::SecondForm::cNormalShell;
using BsWork07::SecondForm::cBlueShell;
using BsWork07::SecondForm::cBlueDiffusionShell;
using BsWork07::SecondForm::cYellowShell;
using BsWork07::SecondForm::signalBossDefeated;


// Fixture for shells in a walled arena with a player. Its helpers set the flight angle on the new
// shell before spawning it, so the shell has its heading before its first frame runs.
class Bs07ShellsTest : public Bs07SecondTest {
 protected:
  // The base fixture comes first because the stage and the player are built on what it sets up.
  // The extra frame lets both settle before a test spawns its shell.
  void SetUp() override {
    Bs07SecondTest::SetUp();
    stage(bs07test::walledRows(kWallTile));
    player = playerAt(QelVec3(64, 40, 0));
    frames(1);
  }
  // b is the shell's index in its volley and c the volley's charge. Only the pair 0, 1 makes a
  // charged shell.
  cNormalShell* normal(int32_t b, int32_t c, const QelVec3& at, float angle) {
    cNormalShell* s = new cNormalShell(0, b, c, 0);
    s->mAngle = angle;
    return spawn(s, at, kShots);
  }
  // A non-zero c gives the ball the longer fuse: 180 frames instead of 150.
  cBlueShell* ball(const QelVec3& at, float angle, int32_t c = 0) {
    cBlueShell* s = new cBlueShell(0, 0, c, 0);
    s->mMoveAngle = angle;
    return spawn(s, at, kShots);
  }
  // Collects the angles in the order of the live list. Callers compare the whole vector, so both
  // the number of split shells and their order count.
  std::vector<float> diffusionAngles() {
    std::vector<float> out;
    for (cBlueDiffusionShell* d : live<cBlueDiffusionShell>(kShots)) out.push_back(d->mAngle);
    return out;
  }
  // Tile column of the wall. At 16 units a tile, column 24 starts at x = 384.
  static constexpr int kWallTile = 24;
  static constexpr float kWallX = 16.0f * kWallTile;
  cTestPlayer* player = nullptr;
};

TEST_F(Bs07ShellsTest, OnlyTheFirstShellOfAChargedVolleyIsChargedAndFliesFaster) {
  struct Case {
    int32_t index, charge;
    bool charged;
    float speed;
    const char* track;
  };
  for (const Case& k : {Case{0, 0, false, 6.0f, "shot_normal"}, Case{0, 1, true, 8.0f, "shot_charge"},
                        Case{1, 1, false, 6.0f, "shot_normal"}, Case{2, 1, false, 6.0f, "shot_normal"}}) {
    // At 90 degrees the shell flies straight up, so its whole speed shows in y and its x has to
    // stay at 100.
    cNormalShell* s = normal(k.index, k.charge, QelVec3(100, 200, 0), 90.0f);
    frames(2);
    // Speed is the distance covered in one later frame, not an average from the spawn. A start-up
    // frame therefore can't distort the 6 or 8 units expected.
    const float y0 = pos(s).y;
    frames(1);
    EXPECT_EQ(s->isCharged(), k.charged) << k.index << "," << k.charge;
    EXPECT_NEAR(pos(s).y - y0, k.speed, 1e-3f) << k.index << "," << k.charge;
    EXPECT_NEAR(pos(s).x, 100.0f, 1e-3f);
    EXPECT_EQ(track(s->mObjSeq.get()), h(k.track));
    EXPECT_FLOAT_EQ(s->mHitParams->mAttackData[0].mPower, k.charged ? 2.0f : 1.0f);
    s->setKill(true);
  }
}

TEST_F(Bs07ShellsTest, ANormalShellEndsAtTheWallAChargedOnePassesItAndEndsOffScreen) {
  // The start is 120 units before the wall. At the plain shell's 6 units a frame it arrives after
  // about 20 frames, well inside the loop's limit of 60.
  cNormalShell* plain = normal(0, 0, QelVec3(kWallX - 120, 100, 0), 0.0f);
  int contactFrame = -1, destroyFrame = -1;
  for (int n = 1; n <= 60 && destroyFrame < 0; ++n) {
    frames(1);
    // Keeps only the first frame with a wall report, since later reports would make the gap to the
    // destroy action look shorter.
    if (contactFrame < 0 && (plain->mAdjustControl->mResult.flags & 0x11u) != 0) contactFrame = n;
    if (plain->mActionHash == h("coActionDestroy")) destroyFrame = n;
  }
  ASSERT_GT(contactFrame, 0);
  EXPECT_LE(destroyFrame - contactFrame, 1) << "the flight ends on the wall's report";
  EXPECT_LT(pos(plain).x, kWallX);
  EXPECT_EQ(track(plain->mObjSeq.get()), h("shot_normal_end"));
  ASSERT_GT(until([&] { return plain->isKill(); }, 30), 0) << "gone once its end track has played";

  cNormalShell* charged = normal(0, 1, QelVec3(kWallX - 120, 100, 0), 0.0f);
  bool passed = false;
  // The condition also latches whether the shell was ever more than one tile past the wall's
  // start, that is beyond x = 400. It runs on the way, so the passage is noted while the flight is
  // still going on.
  ASSERT_GT(until([&] {
              passed = passed || pos(charged).x > kWallX + 16.0f;
              return charged->mActionHash == h("coActionDestroy");
            }, 400), 0);
  EXPECT_TRUE(passed);
  EXPECT_FALSE(charged->isNearScreen());
  EXPECT_EQ(track(charged->mObjSeq.get()), h("shot_charge_end"));
}

TEST_F(Bs07ShellsTest, ABallSticksToTheFloorOrAWallAndSplitsIntoFiveAfterItsFuse) {
  struct Case {
    QelVec3 at;
    float angle;
    int32_t longFuse;
    const char* stuck;
    const char* end;
    std::vector<float> spread;
  };
  // The middle angle points straight back from the surface: 270 into the floor gives 90, and 0
  // into the wall gives 180. The others follow in pairs of 20 and 40 degrees to each side, plus
  // before minus.
  const std::vector<Case> cases = {
      {QelVec3(200, 120, 0), 270.0f, 0, "shot_aqua_ground", "aqua_ground_end", {90, 110, 70, 130, 50}},
      {QelVec3(kWallX - 60, 120, 0), 0.0f, 1, "shot_aqua_wall", "aqua_wall_end", {180, 200, 160, 220, 140}},
  };
  for (const Case& k : cases) {
    cBlueShell* b = ball(k.at, k.angle, k.longFuse);
    ASSERT_GT(until([&] { return b->mActionHash == h("coActionSplit"); }, 120), 0) << k.stuck;
    EXPECT_EQ(b->currentTrack(), h(k.stuck));
    const QelVec3 stuckAt = pos(b);
    const float fuse = k.longFuse ? 180.0f : 150.0f;
    // With a fuse of 150 this waits 88 frames, leaving 62, just before the flash may start. The 4
    // frames after it leave 58, just inside the flash. The 2 frames on either side allow for the
    // frame in which the ball stuck.
    frames(int(fuse) - 62);
    EXPECT_EQ(b->currentTrack(), h(k.stuck)) << "no flash before its last 60 frames";
    frames(4);
    EXPECT_NE(b->currentTrack(), h(k.stuck)) << "it flashes in its last 60 frames";
    // About 58 frames of the fuse remain, so 70 are enough for the split.
    ASSERT_GT(until([&] { return !diffusionAngles().empty(); }, 70), 0);
    EXPECT_EQ(diffusionAngles(), k.spread);
    EXPECT_EQ(b->currentTrack(), h(k.end));
    EXPECT_NEAR(pos(b).x, stuckAt.x, 1e-3f) << "it stays where it stuck";
    EXPECT_NEAR(pos(b).y, stuckAt.y, 1e-3f);
    ASSERT_GT(until([&] { return b->isKill(); }, 30), 0);
    // Small shells left over from this case would end the next case's wait for a split at once.
    // The frame after the loop lets the kills take effect.
    for (cBlueDiffusionShell* d : live<cBlueDiffusionShell>(kShots)) d->setKill(true);
    frames(1);
  }
}

TEST_F(Bs07ShellsTest, ABallKilledWhileStuckSplitsIntoNothing) {
  cBlueShell* b = ball(QelVec3(200, 120, 0), 270.0f);
  ASSERT_GT(until([&] { return b->mActionHash == h("coActionSplit"); }, 120), 0);
  // Starts the death action directly, in place of the split action that is counting down the fuse.
  b->startActionDieCommon();
  frames(1);
  EXPECT_EQ(b->currentTrack(), h("aqua_end"));
  ASSERT_GT(until([&] { return b->isKill(); }, 30), 0);
  // Longer than the 150-frame fuse, so a split still pending after the death would have shown by
  // now.
  frames(200);
  EXPECT_TRUE(diffusionAngles().empty());
}

TEST_F(Bs07ShellsTest, OnlyTheKillingAttackTypeTakesAtLeastTheShellsHitPoints) {
  cBlueShell* b = ball(QelVec3(200, 300, 0), 90.0f);
  frames(1);
  cHitControlChara* chara = b->charaHitControl();
  ASSERT_NE(chara, nullptr);
  // The hit points are the floor for type 9: damage 1 is raised to 7, while 12 is already more and
  // stays 12. Type 11 keeps its damage of 1.
  chara->mHp = 7;
  QelHitContact contact{};
  for (const auto& [type, damage, expected] : {std::tuple{9u, 1, 7}, std::tuple{9u, 12, 12}, std::tuple{11u, 1, 1}}) {
    cHitResultData r;
    r.mAttack.mAttackType = type;
    r.mDamage = int16_t(damage);
    // The filter is called directly and changes the damage in the result it is given, so no real
    // collision is needed.
    b->filterTakenDamage(contact, r);
    EXPECT_EQ(r.mDamage, expected) << "type " << type << " damage " << damage;
  }
}

TEST_F(Bs07ShellsTest, TheShockWaveStandsAndPlaysItsVariantOrTheChargedRingToItsEnd) {
  // The first creation int picks the wave's variant and is limited to 1. A second int of 1 picks
  // the charged ring instead.
  cYellowShell* plain = spawn(new cYellowShell(5, 0, 0, 0), QelVec3(200, 32, 0), kShots);
  cYellowShell* ring = spawn(new cYellowShell(0, 1, 0, 0), QelVec3(260, 32, 0), kShots);
  frames(2);
  EXPECT_EQ(plain->mCreateArgs[0], 1) << "a variant past 1 is 1";
  EXPECT_EQ(track(plain->mObjSeq.get()), h("shock2"));
  EXPECT_EQ(track(ring->mObjSeq.get()), h("shock_round"));
  EXPECT_FLOAT_EQ(ring->mHitParams->mAttackData[0].mPower, 3.0f);
  // The wait ends with the later of the two waves. Two frames have already run, so the track's
  // length less 2 is expected, with 2 frames of tolerance.
  const int left = until([&] { return plain->isKill() && ring->isKill(); }, 60);
  EXPECT_NEAR(left, int(qeldemo::kBs07ShockLength) - 2, 2);
  EXPECT_NEAR(pos(plain).x, 200.0f, 1e-3f);
}

TEST_F(Bs07ShellsTest, TheFormsDefeatTakesEveryShellOutOfTheHitEngineAndEndsItAsItsClassDoes) {
  cNormalShell* shot = normal(0, 0, QelVec3(100, 200, 0), 90.0f);
  cYellowShell* shock = spawn(new cYellowShell(0, 0, 0, 0), QelVec3(200, 32, 0), kShots);
  cBlueShell* water = ball(QelVec3(300, 300, 0), 90.0f);
  frames(2);
  // The defeat is signalled to each shell in turn. The shared base pointer lets one loop serve
  // three unrelated shell classes.
  for (QelWorkBase* w : std::vector<QelWorkBase*>{shot, shock, water}) signalBossDefeated(w);
  frames(1);
  EXPECT_EQ(shot->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_EQ(shock->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_EQ(water->mHitFlags & cHitWork::kHitEnable, 0u);
  // Losing the hit flag is common to all three, but the ending is not: the shot goes to its
  // destroy action, the ball to its death, and the shock wave keeps its normal action until its
  // track is over.
  EXPECT_EQ(shot->mActionHash, h("coActionDestroy"));
  EXPECT_EQ(shock->mActionHash, h("coActionNormal")) << "the shock wave plays on";
  EXPECT_EQ(water->mActionHash, h("coActionDieCommon"));
  ASSERT_GT(until([&] { return shock->isKill(); }, 40), 0);
}

}  // namespace
