/*
 * Checks how the ordinary enemy shell flies, turns and ends by stepping a real scene one frame at
 * a time. A test lays out a stage of 16-pixel tiles, then creates a shell either straight from a
 * creation block or through a firer, which also records the firing sound. The hash of the track a
 * shell shows serves as its state: the change to the end track marks the end of flight, and the
 * kill flag follows once that track has played or if there is none.
 */
#include <cmath>
#include <vector>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cBaseAngleMoveControl.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/enemy_shots/cEshWork00.h"
#include "tests/game/enemy_shots/EnemyFixture.h"

namespace {

using enemytest::Deflector;
using enemytest::Firer;

class EnemyShellTest : public EnemySceneTest {
 protected:
  cEshWork00::cCreateInfo block(const QelVec3& at, float speed, float angle = 0.0f) {
    cEshWork00::cCreateInfo info;
    cEshWork00::setDefaultParam(info);
    info.mPos = at;
    info.mSpeed = speed;
    info.mAngle = angle;
    return info;
  }
  // Keeps a reference in held, so the returned plain pointer can still be asked for isKill() after
  // the scene has dropped the shell.
  cEshWork00* make(const cEshWork00::cCreateInfo& info) {
    cEshWork00* s = cEshWork00::create(info);
    held.push_back(s);
    return s;
  }
  // Gives 0 for a shell without a sequence, so a comparison with a track's hash fails instead of
  // dereferencing null.
  static uint32_t shown(const cEshWork00* s) { return track(s->mSeq.get()); }
  std::vector<cEshWork00::SPtr> held;
};

TEST_F(EnemyShellTest, ADefaultBlockFliesTheSmallShellEndsAtAWallAndGoesAfterItsEndTrack) {
  openStage({16});  // a wall from x 256 to 272
  cEshWork00* shell = make(block({200, 100, 0}, 4.0f));
  EXPECT_EQ(shell->getParent(), mScene->context().layerTask(cEshWork00::kTaskGroup));
  EXPECT_EQ(shell->mWorkDef, cEshWork00::kWorkDef);
  EXPECT_STREQ(shell->getHitParamLabel(), "DUMMY");
  frames(1);
  EXPECT_EQ(shown(shell), hashName("Shell_S"));
  EXPECT_NEAR(pos(shell).x, 204.0f, 0.01f);
  // From x 200 at 4 pixels a frame the wall's face at 256 is at most 14 frames away, so 30 are
  // ample. until() returns -1 when the end track does not show in time, which fails the check.
  ASSERT_GT(until([&] { return shown(shell) == hashName("Shell_S_End"); }, 30), 0);
  EXPECT_LT(pos(shell).x, 256.0f) << "stopped by the wall";
  const float stopped = pos(shell).x;
  frames(2);
  EXPECT_EQ(pos(shell).x, stopped) << "an ending shell stands";
  EXPECT_FALSE(shell->isKill());
  // The end track plays its 12 frames, then the shell is removed.
  EXPECT_GT(until([&] { return shell->isKill(); }, 20), 8);
}

TEST_F(EnemyShellTest, EachShellTypeHasItsTracksTerrainTurnAndSound) {
  struct Case {
    int32_t type;
    const char* seq;
    const char* endSeq;
    bool throughWalls;
    uint32_t sound;
  };
  const Case cases[] = {{0, "Shell_S", "Shell_S_End", false, cEshWork00::kShellSound},
                        {1, "Shell_M", "Shell_M_End", false, cEshWork00::kShellSound},
                        {2, "Shell_Through_S", "Shell_Through_S_End", true, cEshWork00::kThroughSound},
                        {3, "Shell_Long", "Shell_Long_End", true, cEshWork00::kShellSound},
                        {7, "Shell_S", "Shell_S_End", false, cEshWork00::kShellSound}};
  for (const Case& c : cases) {
    openStage({16});
    Firer* firer = firerAt({180, 100, 0});
    cEshWork00::SPtr shell =
        cEshWork00::createEnemyShell(firer, c.type, {200, 100, 0}, 4.0f, 10.0f, 0, 0.0f, 1, 0);
    ASSERT_TRUE(shell) << "type " << c.type;
    // The sound is noted during the creation call, before a frame is stepped, and each case has
    // its own firer, so exactly one entry is due.
    ASSERT_EQ(firer->sounds.size(), 1u) << "type " << c.type;
    EXPECT_EQ(firer->sounds[0].label, c.sound) << "type " << c.type;
    EXPECT_EQ(firer->sounds[0].group, cWork::kSoundGroup) << "type " << c.type;
    frames(1);
    EXPECT_EQ(shown(shell.get()), hashName(c.seq)) << "type " << c.type;
    const QelObjSeq* seq = shell->mSeq.get();
    ASSERT_NE(seq, nullptr);
    // The turn shows in the local matrix as the sine of the angle, about 0.174 for 10 degrees. The
    // check drops its sign, so it tests the amount of turn and not its direction.
    const float sinAngle = std::sin(10.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(std::fabs(seq->mParams.mLocalMatrix[1]), c.throughWalls ? sinAngle : 0.0f, 1e-3f)
        << "type " << c.type << ": the sprite turns with the through shells only";
    // With the frame stepped above this makes 26: an unstopped shell covers about 26 * 4 * cos 10
    // = 102 pixels and stands near x 302, past the wall's far side at 272.
    frames(25);
    if (c.throughWalls) {
      EXPECT_GT(pos(shell.get()).x, 272.0f) << "type " << c.type << " passes the wall";
      EXPECT_EQ(shown(shell.get()), hashName(c.seq)) << "type " << c.type;
    } else {
      EXPECT_LT(pos(shell.get()).x, 256.0f) << "type " << c.type << " stops at the wall";
      EXPECT_EQ(shown(shell.get()), hashName(c.endSeq)) << "type " << c.type;
    }
    shell->setKill(true);
    firer->setKill(true);
    frames(1);
  }
}

TEST_F(EnemyShellTest, TheLifetimeCountsScaledFramesAndALimitOfZeroEndsAtOnce) {
  openStage();
  struct Case {
    float limit;
    float timeScale;
    int frames;
  };
  // The count grows by the time scale each frame, so a limit of 10 at scale 0.5 takes 20 frames.
  // Limits of 0 and -3 are already met in the first step; neither means an unlimited life. Speed 0
  // keeps walls and the screen's edge from ending the shell first.
  for (const Case& c : {Case{10, 1.0f, 10}, Case{10, 0.5f, 20}, Case{0, 1.0f, 1}, Case{-3, 1.0f, 1}}) {
    cEshWork00::cCreateInfo info = block({200, 100, 0}, 0.0f);
    info.mTimeLimit = c.limit;
    cEshWork00* shell = make(info);
    shell->mLocalTimeScale = c.timeScale;
    EXPECT_EQ(until([&] { return shown(shell) == hashName("Shell_S_End"); }, 40), c.frames)
        << "limit " << c.limit << " at scale " << c.timeScale;
    shell->setKill(true);
  }
}

TEST_F(EnemyShellTest, OnlyAFlashFlagOfOneMakesTheMuzzleFlash) {
  openStage();
  for (int32_t flag : {0, 1, 2}) {
    Firer* firer = firerAt({100, 100, 0});
    cEshWork00::SPtr shell = cEshWork00::createEnemyShell(firer, 0, {110, 100, 0}, 1.0f, 0.0f, flag, 0.0f, 0, 0);
    EXPECT_TRUE(firer->sounds.empty()) << "no firing sound asked for";
    frames(1);
    EXPECT_EQ(effectsPlaying("MuzzleFlash"), flag == 1 ? 1 : 0) << "flag " << flag;
    shell->setKill(true);
    firer->setKill(true);
    // Gives the flash of flag 1 time to end; if it were still playing, the flag 2 case would count
    // it as its own.
    frames(20);
  }
}

TEST_F(EnemyShellTest, ATopViewShellStartsWhereTheWallStopsTheMoveFromItsFirer) {
  openStage({16, 17, 18});  // a wall from x 256 to 304 with the muzzle inside it
  for (int32_t view : {cActWork::kViewTop, cActWork::kViewSide}) {
    Firer* firer = firerAt({232, 100, 0}, view);
    // Speed 0 leaves the shell where creation put it, so its position shows the starting point.
    // The line from the firer at 232 to the muzzle at 290 crosses the wall's face at 256, and in
    // top view the shell must stay before it.
    cEshWork00::SPtr shell = cEshWork00::createEnemyShell(firer, 0, {290, 100, 0}, 0.0f, 0.0f, 0, 0.0f, 0, 0);
    // The shell takes its view from the firer, and the view decides which terrain bits its hit box
    // ignores.
    EXPECT_EQ(shell->mAdjustControl->mHitBox.mIgnoreBits,
              static_cast<int32_t>(view == cActWork::kViewTop ? 0x08910000u : 0x00010000u));
    frames(3);
    if (view == cActWork::kViewTop) {
      EXPECT_LE(pos(shell.get()).x, 252.0f) << "held on the enemy's side of the wall";
      EXPECT_GT(pos(shell.get()).x, 240.0f) << "at the wall's face";
    } else
      EXPECT_EQ(pos(shell.get()).x, 290.0f) << "a side-view shell starts at the muzzle";
    shell->setKill(true);
    firer->setKill(true);
    frames(1);
  }
}

TEST_F(EnemyShellTest, AnIntactGimmickTurnsTheShellOnceTowardThePlayer) {
  openStage({4});  // a wall from x 64 to 80, behind the shell
  playerAt({30, 100, 0});
  QelTSharedPointer<Deflector> gimmick = place(new Deflector({240, 100, 0}, cGmkWork15::kOn), 6);
  cEshWork00* shell = make(block({200, 100, 0}, 3.0f));
  // Going from 200 to the barrier at 240 and back is at most 80 pixels, about 27 frames at 3
  // pixels each, so 30 are enough. The shell sets out to the right, so an x below its start proves
  // a reversal.
  ASSERT_GT(until([&] { return pos(shell).x < 200.0f; }, 30), 0) << "turned back";
  auto* move = cBaseAngleMoveControl::dtiCast(shell->getMoveControl());
  ASSERT_NE(move, nullptr);
  EXPECT_NEAR(move->mSpeed, 3.0f, 1e-3f) << "at its former speed";
  EXPECT_EQ(shown(shell), hashName("Shell_S")) << "still flying";
  EXPECT_EQ(shell->mSeqMatControl->mAngle, 0.0f) << "the sprite is not turned";
  // The player at x 30 is behind the wall at 64 to 80, so a shell sent toward it meets that wall
  // within about 40 frames of passing 200.
  ASSERT_GT(until([&] { return shown(shell) == hashName("Shell_S_End"); }, 60), 0);
  EXPECT_GT(pos(shell).x, 80.0f) << "the second contact, at the wall, ends it";
  EXPECT_LT(pos(shell).x, 100.0f);
}

TEST_F(EnemyShellTest, ABrokenGimmickNeitherTurnsNorStopsTheShell) {
  openStage();
  playerAt({30, 100, 0});
  QelTSharedPointer<Deflector> gimmick = place(new Deflector({240, 100, 0}, cGmkWork15::kBroken), 6);
  cEshWork00* shell = make(block({200, 100, 0}, 3.0f));
  // Unhindered, the shell covers 30 * 3 = 90 pixels and stands near x 290.
  frames(30);
  EXPECT_GT(pos(shell).x, 260.0f) << "through the open barrier";
  EXPECT_EQ(shown(shell), hashName("Shell_S")) << "still flying";
}

TEST_F(EnemyShellTest, WithoutAnEndTrackTheShellGoesInTheFirstStepOfItsEnd) {
  openStage({16});
  struct Case {
    uint32_t endSeq;
    const char* why;
  };
  for (const Case& c : {Case{cEshWork00::kNoEndSeq, "no end animation"},
                        Case{hashName("No_Such_Track"), "the end file lacks the track"}}) {
    cEshWork00::cCreateInfo info = block({240, 100, 0}, 4.0f);
    info.mEndSeqHash = c.endSeq;
    cEshWork00* shell = make(info);
    // Two steps of 4 pixels bring the shell from 240 to 248, next to the wall's face at 256.
    // Waiting for that first lets the 3-frame limit below time the end alone, without the flight.
    const int hit = until([&] { return pos(shell).x >= 248.0f; }, 10);
    ASSERT_GT(hit, 0);
    EXPECT_GT(until([&] { return shell->isKill(); }, 3), 0) << c.why;
  }
}

TEST_F(EnemyShellTest, AShellWhoseOwnerIsGoneKeepsFlyingAndAShellLeavingTheScreenGoes) {
  openStage();
  Firer* firer = firerAt({100, 100, 0}, cActWork::kViewTop);
  // Angle 90 is straight up. At 6 pixels a frame the way from y 100 to the removal height of 496
  // takes 66 frames, within the 120 allowed below.
  cEshWork00::SPtr shell = cEshWork00::createEnemyShell(firer, 0, {110, 100, 0}, 6.0f, 90.0f, 0, 0.0f, 0, 0);
  firer->setKill(true);
  frames(2);
  EXPECT_EQ(shell->mOwner.master(), nullptr) << "the owner link reads as gone";
  EXPECT_FALSE(shell->isKill());
  EXPECT_GT(pos(shell.get()).y, 100.0f);
  // Up past the top of the screen and its 256-pixel margin.
  EXPECT_GT(until([&] { return shell->isKill(); }, 120), 0);
  EXPECT_GT(pos(shell.get()).y, 240.0f + 256.0f);
}

TEST_F(EnemyShellTest, TheEnemyBaseFiresRealShellsInPhase) {
  openStage();
  playerAt({300, 100, 0});
  Firer* firer = firerAt({100, 100, 0});
  cWork* first = firer->fireAimedShell(1, {110, 100, 0}, 2.0f, 0, 1);
  cEshWork00* shell = cEshWork00::dtiCast(first);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->mSeqHash, hashName("Shell_M"));
  auto* move = cBaseAngleMoveControl::dtiCast(shell->getMoveControl());
  ASSERT_NE(move, nullptr);
  // Half a degree over the 190 pixels from muzzle to player is a height error of about 1.7 pixels.
  EXPECT_NEAR(move->mAngle, 0.0f, 0.5f) << "aimed at the player";
  ASSERT_EQ(firer->sounds.size(), 1u);
  // The phase runs by the frame step and wraps by the 8-frame track.
  for (int i = 0; i < 8; ++i) firer->createShellInPhase(0, {110, 100, 0}, 0.0f, 1.0f, 0, 0);
  // No frames() call separates the shots, so it is the creation calls that move the phase, not the
  // running scene.
  EXPECT_NEAR(firer->mShotPhase, 1.0f, 1e-4f);
  // The new shell's track time equals the phase as it stood before this call.
  cEshWork00* late = cEshWork00::dtiCast(firer->createShellInPhase(0, {110, 100, 0}, 0.0f, 1.0f, 0, 0));
  ASSERT_NE(late, nullptr);
  EXPECT_NEAR(late->mSeq.get()->player()->mTime, 1.0f, 1e-4f) << "its track starts at the phase";
}

}  // namespace
