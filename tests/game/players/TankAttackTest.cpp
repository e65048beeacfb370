// The main tank's guns and missile volley as the player fires them: the
// live-shot limits, Auto's held fire, the Revolver's cylinder, the volley's
// cooldown, the SP they cost and the main attack winning over a sub weapon,
// and the Crush heard through the demo's sound table.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelMatrix.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "engine/platform/sound/QelSoundVoice.h"
#include "game/flow/cKeyConfig.h"
#include "game/actor/cEmWork.h"
#include "game/gimmicks/cGmkWork.h"
#include "game/player_shots/cPshWorkS01.h"
#include "game/player_shots/cPshWorkS04.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/players/TankFixture.h"
#include "port/audio/QelAudioMixer.h"
#include "tools/demo/QelDemoShots.h"
#include "tools/demo/QelDemoSounds.h"
#include "tools/sound/QelSoundWriter.h"

namespace {

// The tank on a flat stage with the shell and sub-weapon packages loaded. The tests choose weapons
// through the game record, press keys, and then read the shot group, the tank's counters and the
// SP byte.
class TankAttack : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    // A fatal failure in the base's SetUp returns from that function alone, so it has to be
    // checked here before the half-built fixture is used.
    if (HasFatalFailure()) return;
    addPackage(qeldemo::kShellPackage, qeldemo::shellPackage());
    addPackage(qeldemo::kSubWeaponPackage, qeldemo::subWeaponPackage());
    flatStage();
    t = tank({40, 16, 0});
    // The tank gets time to settle before a test presses its first key.
    frames(30);
  }
  // This is a reference into the game record, so a test can set the SP through it. A value to
  // compare with later has to be copied first.
  uint8_t& sp() { return game->mGameRecord[cGameManager::kRecGauge]; }
  // As the tests use them, main weapons 0, 1 and 2 are the Crush, Auto and the Revolver, and sub
  // weapons 0, 1 and 2 are the volley, the homing missiles and the burn.
  void equip(int32_t main, int32_t sub = 0) {
    game->mGameRecord[cGameManager::kRecVehicleMainWeapon] = static_cast<uint8_t>(main);
    game->mGameRecord[cGameManager::kRecVehicleSubWeapon] = static_cast<uint8_t>(sub);
  }
  // Live shots of the class in the player-shot group, with their levels.
  template <class S>
  std::vector<S*> live() {
    std::vector<S*> out;
    for (QelWorkBase* w : getWorkGroup(cWorkGroup::kPlayerShots)->members())
      if (S* s = S::dtiCast(w))
        if (!s->isKill()) out.push_back(s);
    return out;
  }
  cPlSMATerrun* t = nullptr;
};

TEST_F(TankAttack, CrushKeepsThreeShotsAliveOnePerPress) {
  equip(0);
  const uint8_t before = sp();
  // Five presses against a limit of three: the last two find the counter full and fire nothing.
  for (int i = 0; i < 5; ++i) {
    tap(kKeyAttack1);
    frames(4);
  }
  std::vector<cPshWorkS01*> shots = live<cPshWorkS01>();
  ASSERT_EQ(shots.size(), 3u) << "counter 0 holds at its limit of 3";
  for (cPshWorkS01* s : shots) EXPECT_EQ(s->level(), cPshWorkS01::kCrusher);
  EXPECT_EQ(t->mShotCounters[0], 3);
  EXPECT_EQ(sp(), before) << "Crush costs nothing";
  // This is long enough for all three shots to end, and each has to give back its place in the
  // counter or the gun would stay blocked.
  frames(120);
  EXPECT_TRUE(live<cPshWorkS01>().empty());
  EXPECT_EQ(t->mShotCounters[0], 0) << "each shot told its end";
  EXPECT_EQ(t->mSubActionHash, hashName("co_attackNone"));
}

// With a sound engine whose on-demand cue files are the demo's sound table.
class TankAttackSound : public TankAttack {
 protected:
  // The constructor runs before SetUp, so the engine's name is already in the list when the base
  // fixture sets up.
  TankAttackSound() { mExtraSingletons.push_back("QelSSoundEng"); }
  void SetUp() override {
    TankAttack::SetUp();
    if (HasFatalFailure()) return;
    QelSSoundEng* eng = QelSSoundEng::getInstance();
    ASSERT_NE(eng, nullptr);
    eng->setReadFunc([](const std::string& name) -> QelTSharedPointer<QelSoundReadRequest> {
      // "Sounds/%08x.bigrp"
      const uint32_t key = uint32_t(std::stoul(name.substr(7, 8), nullptr, 16));
      std::vector<uint8_t> bytes = qeldemo::demoSoundGroup(key);
      // Decided before the bytes move: the order arguments are evaluated in
      // is the compiler's, and one that moves first would read them empty.
      const bool found = !bytes.empty();
      return new QelSoundReadResult(found, std::move(bytes));
    });
    // An empty bank is handed over and reported as read, so the sound engine can start without a
    // bank file.
    eng->setBankFunc([](std::vector<uint8_t>& b) {
      b = qelWriteSoundBank({});
      return true;
    });
    eng->createXAudio2();
  }
  // The player of the cue with a voice, once its file has loaded.
  static QelSSoundEng::QelPlayerSPtr sounding(uint32_t key) {
    QelSSoundEng* eng = QelSSoundEng::getInstance();
    for (uint32_t s = 0; s < kQelSoundSlotCount; ++s)
      for (const QelSSoundEng::QelPlayerSPtr& p : eng->slotPlayers(s))
        if (p->cueKey() == key && p->isPlaying() && p->impl()->voice() != nullptr) return p;
    return nullptr;
  }
};

TEST_F(TankAttackSound, ACrushShotIsHeardWithinAFewFramesOfThePress) {
  constexpr uint32_t kCrushSound = 0x1c7eae1fu;
  equip(0);
  tap(kKeyAttack1);
  int n = 0;
  // n counts the frames after the tap. The loop runs past the allowed 4, up to 10, so that a late
  // sound fails with its real delay rather than as no sound.
  while (!sounding(kCrushSound) && n < 10) {
    frames(1);
    ++n;
  }
  ASSERT_TRUE(sounding(kCrushSound)) << "no Crush sound after " << n << " frames";
  EXPECT_LE(n, 4);
  QelAudioMixer* mixer = QelSSoundEng::getInstance()->mixer();
  // A twentieth of a second in two channels. At 48000 samples a second that would be 2400 sample
  // frames and 4800 floats; the render call below takes the count of frames, not of floats.
  std::vector<float> out(size_t(mixer->sampleRate()) / 20 * 2);
  mixer->render(out.data(), mixer->sampleRate() / 20);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  // A voice can play silence, so the mixed output itself has to reach an audible level.
  EXPECT_GT(peak, 0.02f);
  frames(60);
  EXPECT_EQ(sounding(kCrushSound), nullptr) << "a one-shot";
}

TEST_F(TankAttack, HeldAutoFiresEveryFifthFrameUntilEighteenAreAlive) {
  equip(1);
  // The shots' layer runs at half speed, so the first shells are still on
  // screen when the eighteenth flies.
  mScene->context().layerTask(5)->mParams.mLocalTimeScale = 0.5f;
  const uint8_t before = sp();
  std::vector<int> fired;
  hold(kKeyAttack1, true);
  for (int f = 0; f < 100; ++f) {
    // The counter is read before the frame, and a rise means a shot. A shell ending in the same
    // frame as a new shot would hide that rise, another reason for the slowed layer.
    const uint8_t n = t->mShotCounters[1];
    frames(1);
    if (t->mShotCounters[1] > n) fired.push_back(f);
  }
  hold(kKeyAttack1, false);
  // Eighteen shots 5 frames apart span 85 frames. 100 frames would have room for twenty, so the
  // limit of live shots is what stops the fire.
  ASSERT_EQ(fired.size(), 18u);
  for (size_t i = 1; i < fired.size(); ++i) EXPECT_EQ(fired[i] - fired[i - 1], 5) << "shot " << i;
  EXPECT_EQ(live<cPshWorkS01>().size(), 18u);
  EXPECT_EQ(sp(), before - 18) << "one SP a shot";
  EXPECT_FALSE(live<cPshWorkS01Cardridge>().empty()) << "a cartridge beside each shell";
}

TEST_F(TankAttack, TheSixthRevolverShotEmptiesTheCylinder) {
  equip(2);
  // A known amount makes the charge easy to follow: it stays 60 for five shots and drops to 45
  // with the sixth.
  sp() = 60;
  for (int i = 0; i < 5; ++i) {
    tap(kKeyAttack1);
    frames(4);
  }
  EXPECT_EQ(t->mRevolverRoundsLeft, 1);
  EXPECT_EQ(sp(), 60);
  tap(kKeyAttack1);
  EXPECT_EQ(t->mRevolverRoundsLeft, 0);
  EXPECT_EQ(sp(), 45) << "the emptied cylinder costs 15 SP";
  // A 60-frame pause: no shot however the key is pressed.
  const std::vector<cPshWorkS01*> before = live<cPshWorkS01>();
  for (int i = 0; i < 5; ++i) tap(kKeyAttack1);
  // Together with the five taps this carries the test past the 60-frame pause, in which six rounds
  // come back at 10 frames each.
  frames(52);
  for (cPshWorkS01* s : live<cPshWorkS01>())
    EXPECT_NE(std::find(before.begin(), before.end(), s), before.end()) << "a shot during the pause";
  EXPECT_EQ(t->mSubActionHash, hashName("co_attackNone"));
  EXPECT_EQ(t->mRevolverRoundsLeft, 6) << "refilled a round every 10 frames";
  tap(kKeyAttack1);
  EXPECT_EQ(t->mRevolverRoundsLeft, 5);
}

TEST_F(TankAttack, AMissileVolleyFiresThreeAndWaitsForItsCooldown) {
  equip(0, 0);
  const uint8_t before = sp();
  tap(kKeyAttack2);
  // The three missiles leave together, count on counter 4 and cost 12 SP as a volley.
  EXPECT_EQ(live<cPshWorkS03>().size(), 3u);
  EXPECT_EQ(t->mShotCounters[4], 3);
  EXPECT_EQ(sp(), before - 12);
  tap(kKeyAttack2);
  EXPECT_EQ(live<cPshWorkS03>().size(), 3u) << "one volley at a time";
  // Both the missiles' flight and the cooldown have to be over before the next press can fire.
  frames(120);
  EXPECT_EQ(t->mShotCounters[4], 0);
  tap(kKeyAttack2);
  EXPECT_EQ(live<cPshWorkS03>().size(), 3u);
}

TEST_F(TankAttack, TheMainAttackWinsOverASubWeaponInTheSameFrame) {
  equip(0, 0);
  hold(kKeyAttack1, true);
  hold(kKeyAttack2, true);
  // Both keys go down before a frame runs, so the tank sees the two presses at the same time.
  frames(1);
  hold(kKeyAttack1, false);
  hold(kKeyAttack2, false);
  frames(1);
  EXPECT_EQ(live<cPshWorkS01>().size(), 1u);
  EXPECT_TRUE(live<cPshWorkS03>().empty());
  EXPECT_EQ(t->mSubActionHash, hashName("co_MainAttackCrush"));
}

}  // namespace

namespace {

// An enemy of known hit points whose aim point is its position, or (when
// `stalk` is set) wherever that work stands.
struct Target : cEmWork {
  // The weak pointer is locked on each call; once the followed work is gone, or none was set, the
  // aim point falls back to the target's own position.
  void getTargetPos(QelVec3& out) override {
    if (cWork::SPtr s = stalk.lock()) out = s->mObjController.mPosition;
    else out = mObjController.mPosition;
  }
  // Weak, so that following a missile does not keep it alive.
  QelTWeakPointer<cWork> stalk;
};

// A target whose centre is 12 over its position.
struct CentredTarget : Target {
  QelVec3 getCenterOffset() override { return QelVec3(0.0f, 12.0f, 0.0f); }
};

class TankHoming : public TankAttack {
 protected:
  // Null unless the equipped sub weapon has a control of this type, so the tests equip it before
  // they call this.
  cPshWorkS04Control* control() { return cPshWorkS04Control::dtiCast(t->mSubShotControl.get()); }
  Target* target(float x, float y) {
    Target* e = place(new Target, 5);
    e->setPosition(x, y, 0);
    // The enemy base takes its hit control from its record on its first
    // frame; the test's own comes after.
    frames(1);
    e->useCharaHitControl(100);
    return e;
  }
  std::vector<cPshWorkS04H_Missile*> missiles() { return live<cPshWorkS04H_Missile>(); }
};

TEST_F(TankHoming, ATapFiresSixMissilesInTwentyFramesWithNoEnemyAndWaitsForThemAll) {
  equip(0, 1);
  ASSERT_NE(control(), nullptr);
  const uint8_t before = sp();
  tap(kKeyAttack2);
  std::vector<size_t> counts;
  // With 4 frames between launches the six leave at about 0, 4, 8, 12, 16 and 20 frames. Index 17
  // is the 18th frame after the tap, when five are out, and all six are by the end of the loop.
  for (int f = 0; f < 22; ++f) {
    frames(1);
    counts.push_back(missiles().size());
  }
  EXPECT_EQ(counts.back(), 6u);
  EXPECT_EQ(counts[17], 5u) << "4 frames apart";
  EXPECT_EQ(sp(), before - 18) << "3 SP a missile";
  for (cPshWorkS04H_Missile* m : missiles()) {
    EXPECT_EQ(m->lockKind(), cPshWorkS04H_Missile::kSingleLock);
    // With no enemy on the stage the volley still flies, and each missile has to cope with a null
    // target.
    EXPECT_EQ(m->mTarget.get(), nullptr);
  }
  // No new volley while one of them lives.
  tap(kKeyAttack2);
  frames(30);
  EXPECT_EQ(missiles().size(), 6u);
  EXPECT_EQ(control()->mLockState, 3);
  // Free missiles level off toward the horizontal.
  frames(120);
  for (cPshWorkS04H_Missile* m : missiles()) {
    const float a = m->mAngle;
    // Level to the right can read as just over 0 or just under 360, and level to the left is 180,
    // so all three are accepted.
    EXPECT_TRUE(std::fabs(a) < 5.0f || std::fabs(a - 360.0f) < 5.0f || std::fabs(a - 180.0f) < 5.0f) << a;
  }
}

TEST_F(TankHoming, AHeldLockTakesTheLiveTargetsAndFiresOnePerLock) {
  equip(0, 1);
  // Seen from the tank at (40, 16) the distances are about 166 for a, 232 for b and 116 for c, so
  // the lock order is c, a, b and not the order of placing.
  Target* a = target(200, 60);
  Target* b = target(260, 90);
  Target* c = target(120, 100);
  const uint8_t before = sp();
  hold(kKeyAttack2, true);
  frames(24);
  EXPECT_EQ(control()->mLockState, 4) << "six-target lock after 20 frames";
  EXPECT_EQ(control()->mLock[0].get(), c) << "the nearest first";
  EXPECT_EQ(control()->mLock[1].get(), a);
  EXPECT_EQ(control()->mLock[2].get(), b);
  // Three targets fill three slots; no target is locked a second time to fill the rest.
  EXPECT_EQ(control()->mLock[3].get(), nullptr);
  hold(kKeyAttack2, false);
  frames(12);
  std::vector<cPshWorkS04H_Missile*> out = missiles();
  ASSERT_EQ(out.size(), 3u);
  for (cPshWorkS04H_Missile* m : out) EXPECT_EQ(m->lockKind(), cPshWorkS04H_Missile::kMultiLock);
  // Three missiles at 4 SP make 12, where a single-lock missile costs 3.
  EXPECT_EQ(sp(), before - 12) << "4 SP a missile";
  EXPECT_EQ(control()->mLockState, 6);
}

TEST_F(TankHoming, AMissileOnItsTargetKeepsItsHeadingAndADeadTargetIsDropped) {
  equip(0, 1);
  Target* stalker = target(200, 60);
  frames(2);
  tap(kKeyAttack2);
  frames(2);
  std::vector<cPshWorkS04H_Missile*> out = missiles();
  ASSERT_FALSE(out.empty());
  cPshWorkS04H_Missile* m = out.front();
  // The reference keeps the missile alive for the checks after the 40 frames. From here on the
  // name hides the fixture's hold function in this test.
  cPshWorkS04H_Missile::SPtr hold(m);
  ASSERT_EQ(m->mTarget.get(), stalker);
  // The target's aim point sits on the missile: a zero-length offset.
  stalker->stalk = m;
  frames(40);
  // A zero-length offset has no direction, and normalising it would divide by zero and put NaN in
  // the angle and then in the position.
  EXPECT_TRUE(std::isfinite(m->mAngle));
  EXPECT_TRUE(std::isfinite(pos(m).x) && std::isfinite(pos(m).y));
  stalker->stalk = nullptr;
  stalker->mStatusFlags |= cActWork::kStatusUntargetable;
  frames(2);
  EXPECT_EQ(m->mTarget.get(), nullptr) << "an untargetable target is dropped";
}

TEST_F(TankHoming, LockMarkersStayOnTheirTargetsCentresAsTheTargetsMove) {
  equip(0, 1);
  CentredTarget* a = place(new CentredTarget, 5);
  a->setPosition(200, 60, 0);
  frames(1);
  a->useCharaHitControl(100);
  // Where the marker's sprite is drawn in the coordinates of the layer it
  // hangs in; it should sit on the target's centre, 12 over its position.
  const auto markerAt = [](cEffWork00* m) {
    const QelMatrix& w = m->seq()->mParams.getWorldMatrix();
    // Elements 12 and 13 are the translation of the world matrix. Taking the layer's away leaves
    // the marker in the same coordinates as the target's position.
    const QelMatrix& layer = m->QelObjParams::mParent->getWorldMatrix();
    return QelVec3(w[12] - layer[12], w[13] - layer[13], 0.0f);
  };
  hold(kKeyAttack2, true);
  frames(3);
  cEffWork00::SPtr sole = control()->mLockMarker[0].lock();
  ASSERT_TRUE(sole) << "a single lock marks its target";
  // The target moves between the checks, so a marker placed once at lock time would fall behind.
  // In the last step the target is at (240, 40) and the marker belongs at (240, 52).
  for (int step = 0; step < 3; ++step) {
    a->setPosition(200 + 20.0f * step, 60 - 10.0f * step, 0);
    frames(2);
    EXPECT_NEAR(markerAt(sole.get()).x, 200 + 20.0f * step, 1.0f) << "step " << step;
    EXPECT_NEAR(markerAt(sole.get()).y, 72 - 10.0f * step, 1.0f) << "step " << step;
  }
  frames(20);
  ASSERT_EQ(control()->mLockState, 4);
  // The marker is fetched again because the six-target lock need not use the object that marked
  // the single lock.
  cEffWork00::SPtr multi = control()->mLockMarker[0].lock();
  ASSERT_TRUE(multi);
  a->setPosition(150, 90, 0);
  frames(2);
  EXPECT_NEAR(markerAt(multi.get()).x, 150.0f, 1.0f);
  EXPECT_NEAR(markerAt(multi.get()).y, 102.0f, 1.0f) << "the six-target marker keeps the offset too";
  hold(kKeyAttack2, false);
}

TEST_F(TankHoming, TheVehiclesShotsCarryItsId) {
  equip(0, 1);
  // Set before the press, so that the missiles and their sprites can take the word over when they
  // are made.
  t->setContextWord(0x5A17u);
  tap(kKeyAttack2);
  frames(2);
  std::vector<cPshWorkS04H_Missile*> out = missiles();
  ASSERT_FALSE(out.empty());
  for (cPshWorkS04H_Missile* m : out) {
    EXPECT_EQ(m->getContextWord(), 0x5A17u);
    ASSERT_NE(m->mSeq.get(), nullptr);
    EXPECT_EQ(m->mSeq.get()->getContextWord(), 0x5A17u) << "the missile's sprite";
  }
}

}  // namespace

namespace {

class TankBurn : public TankHoming {
 protected:
  // Tiles 8 and 9 (x 128 to 160) are a wall over the floor.
  void wallStage() {
    std::vector<std::string> rows(14, std::string(26, '.'));
    for (std::string& r : rows) r[8] = r[9] = '#';
    rows.push_back(std::string(26, '#'));
    stage(rows);
    // The tank stands 48 pixels before the wall's left face at x 128, close enough for the dash to
    // reach it.
    t->setPosition(80, 16, 0);
    frames(2);
  }
};

TEST_F(TankBurn, ADashIntoAWallBouncesBackAndRefundsTenSp) {
  wallStage();
  equip(0, 2);
  sp() = 100;
  tap(kKeyAttack2);
  EXPECT_TRUE(t->hasState(cPlSMABase::kStateBurnSpark));
  EXPECT_EQ(t->mActionHash, hashName("co_updateBurnSpark"));
  // The SP go from 100 to 88 at the start and to 98 after the wall, so the start and the refund
  // are checked apart.
  EXPECT_EQ(sp(), 88) << "12 SP to start";
  const uint32_t burning = control()->getShotState();
  EXPECT_TRUE(burning == cPshWorkS04Burn::kStarting || burning == cPshWorkS04Burn::kBurning);
  EXPECT_FALSE(live<cPshWorkS04Burn_Fire>().empty()) << "embers on the ground";
  int n = 0;
  while (t->mSpeedX >= 0.0f && n++ < 30) frames(1);
  // On a timeout the last test of the loop still raises n, to 31, so the limit is caught here and
  // the checks below see a real bounce.
  ASSERT_LT(n, 30) << "no bounce";
  EXPECT_EQ(t->mSpeedX, -150.0f);
  EXPECT_EQ(sp(), 98) << "10 SP back from the wall";
  // The bound is 59 and not 60 because a frame may already have been taken off the timer.
  EXPECT_GE(control()->mBusyTimer, 59.0f) << "the control is busy for 60 frames";
  frames(40);
  EXPECT_FALSE(t->hasState(cPlSMABase::kStateBurnSpark));
  EXPECT_EQ(t->mActionHash, hashName("co_updateCommonAction"));
  frames(30);
  EXPECT_EQ(control()->getShotState(), 3u) << "the burn ended with the dash";
  EXPECT_TRUE(live<cPshWorkS04Burn>().empty());
}

TEST_F(TankBurn, AJumpInTheDashCarriesOverAndABurnHitReturnsSp) {
  equip(0, 2);
  sp() = 100;
  // An enemy with a defence box, so the burn's damage lands.
  auto* enemy = place(new HitRects<cEmWork>(1, 75, 24), 5);
  frames(1);
  // As with the homing targets, this comes after the enemy's first frame, which would replace the
  // hit control. The 1000 points keep the enemy alive through the burn.
  enemy->useCharaHitControl(1000);
  enemy->defend(0, 0, 16);
  tap(kKeyAttack2);
  frames(4);
  // 100 - 12 + 10 = 98 is the least a single return leaves; the check allows for more.
  EXPECT_GE(sp(), 100 - 12 + 10) << "the burn's damage returns 10 SP";
  EXPECT_EQ(live<cPshWorkS04Burn>().size(), 1u) << "it never ends by hitting";
  tap(kKeyJump);
  EXPECT_FALSE(t->hasState(cPlSMABase::kStateBurnSpark));
  frames(6);
  // The tank stands at y 16 on the floor, so a height over 20 means it is in the air.
  EXPECT_GT(pos(t).y, 20.0f) << "the jump carried over";
}

TEST_F(TankBurn, TheDashSkimsOutOfShallowSinkingSandButNotOutOfDeep) {
  struct Case {
    int sinkFrames;  // sinking at 15 a second
    bool skims;
  };
  // At 60 frames a second, 32 frames sink the tank 8 pixels, to about y 8, and 56 frames sink it
  // 14, to about y 2. The depth at which the dash no longer gets out lies between the two.
  for (const Case c : {Case{32, true}, Case{56, false}}) {
    SCOPED_TRACE(c.sinkFrames);
    // Sinking sand over columns 2 to 17 of the floor row.
    std::vector<std::string> rows(14, std::string(26, '.'));
    rows.push_back("##" + std::string(16, 's') + std::string(8, '#'));
    stage(rows);
    t->setPosition(56, 16, 0);
    t->turnTo(cActWork::kDirRight);
    equip(0, 2);
    sp() = 100;
    frames(c.sinkFrames);
    const float sunk = pos(t).y;
    ASSERT_LT(sunk, 16.0f - 6.0f) << "sunk into the sand";
    tap(kKeyAttack2);
    ASSERT_TRUE(t->hasState(cPlSMABase::kStateBurnSpark));
    // Starts above any height reached here, so the first frame replaces it. It catches a tank that
    // dips back into the sand between the start and the end of the dash.
    float lowest = 100.0f;
    for (int f = 0; f < 8; ++f) {
      frames(1);
      lowest = std::min(lowest, pos(t).y);
    }
    if (c.skims) {
      EXPECT_NEAR(pos(t).y, 16.0f, 0.5f) << "out on the sand's surface";
      EXPECT_GE(lowest, 15.5f) << "and held there";
      EXPECT_EQ(t->mSpeedY, 0.0f);
    } else {
      EXPECT_LT(pos(t).y, 16.0f - 12.0f) << "too deep to skim out";
    }
    while (t->hasState(cPlSMABase::kStateBurnSpark)) frames(1);
    // The burn and the busy time after the dash have to run out, or the next case could not start
    // its own dash.
    frames(70);
  }
}

// A gimmick of a given definition word that notes every burn that reaches it.
struct BurnedGimmick : HitRects<cGmkWork> {
  BurnedGimmick(uint32_t def, float x, float y) : HitRects<cGmkWork>(1, x, y) {
    setWorkDef(def);
    defend(0, 0, 16);
  }
  // The hit is counted before the base decides on it and the base's answer is passed on, so
  // watching does not change the outcome. The count can rise many times in one dash, and the test
  // asks just whether it is above 0.
  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override {
    if (cPshWorkS04Burn::dtiCast(attacker) != nullptr) ++burns;
    return HitRects<cGmkWork>::acceptsHit(attacker, group);
  }
  int burns = 0;
};

TEST_F(TankBurn, ADefinitionOneGimmickIsBurnedFromBesideButNotFromAbove) {
  equip(0, 2);
  sp() = 100;
  // The floor's top is at y 16: a block sunk in the floor under the dash's
  // path and one standing on the floor in it, each of definition 1 and 2.
  struct Case {
    uint32_t def;
    float y;
    bool burned;
  };
  // Definition 1 is burned at y 24 but not at y 8, and definition 2 at both, so neither the height
  // nor the definition alone decides.
  const Case cases[] = {{1, 8, false}, {1, 24, true}, {2, 8, true}, {2, 24, true}};
  std::vector<BurnedGimmick*> gimmicks;
  float x = 70;
  for (const Case& c : cases) {
    gimmicks.push_back(place(new BurnedGimmick(c.def, x, c.y), 6));
    // The gimmicks stand 24 pixels apart at x 70, 94, 118 and 142, so a single dash passes all
    // four.
    x += 24;
  }
  frames(1);
  tap(kKeyAttack2);
  frames(30);
  for (size_t i = 0; i < gimmicks.size(); ++i)
    EXPECT_EQ(gimmicks[i]->burns > 0, cases[i].burned) << "definition " << cases[i].def << " at y " << cases[i].y;
}

}  // namespace

namespace {

class TankRecoil : public TankAttack {
 protected:
  // A wall from the floor up at tiles 14 and 15 (x 224 to 256); the recoil
  // wall allowed by its flag and the ability bit.
  void wallStage() {
    std::vector<std::string> rows(14, std::string(26, '.'));
    for (std::string& r : rows) r[14] = r[15] = '#';
    rows.push_back(std::string(26, '#'));
    stage(rows);
    // With a half width of 12 the tank's front is at x 202, 22 pixels short of the wall, so it is
    // in the air when it gets there.
    t->setPosition(190, 16, 0);
    // The flag and the ability bit are set separately; the last test takes away the bit alone and
    // expects no cling.
    game->setGameFlag(cPlSMABase::kFlagRecoilWall, true);
    game->mGameRecord[cGameManager::kRecAbility] |= cPlSMABase::kAbilityRecoilWall;
    frames(2);
  }
  // Jumps while holding right into the wall; frames until the cling starts.
  int jumpIntoWall(int limit) {
    // The right key is still down when this returns, because the cling depends on it. The caller
    // has to release it.
    hold(kKeyMultiRight, true);
    tap(kKeyJump);
    // The action is checked before each step, so a cling that began during the tap returns 1. The
    // result is -1 when none starts within the limit.
    for (int n = 1; n <= limit; ++n) {
      if (t->mActionHash == hashName("co_updateRecoilWall")) return n;
      frames(1);
    }
    return -1;
  }
};

TEST_F(TankRecoil, ClingingNeedsTheKeyTowardTheWallSlidesAfterThirtyFramesAndKicksOff) {
  wallStage();
  ASSERT_GT(jumpIntoWall(40), 0) << "no cling";
  EXPECT_TRUE(t->hasState(cPlSMABase::kStateWallCling));
  EXPECT_TRUE(t->isFacingLeft()) << "turned away from the wall";
  EXPECT_EQ(t->mSpeedX, 0.0f);
  frames(31);
  EXPECT_EQ(t->mSpeedY, -60.0f) << "sliding down after 30 frames";
  // Right is still held during this jump, yet the tank has to leave to the left; the horizontal
  // lock checked below covers the first frames of the kick.
  tap(kKeyJump);
  EXPECT_FALSE(t->hasState(cPlSMABase::kStateWallCling));
  EXPECT_EQ(t->mSpeedX, -135.0f) << "kicked away from the wall";
  EXPECT_NEAR(t->mHorizontalLockTimer, 19.0f, 2.0f);
  EXPECT_GT(t->mSpeedY, 300.0f) << "346.67 up, less a frame or two of gravity";
  hold(kKeyMultiRight, false);
}

TEST_F(TankRecoil, TheAimKeyRaisesTheGunAtOnceWhileClinging) {
  wallStage();
  ASSERT_GT(jumpIntoWall(40), 0);
  ASSERT_EQ(t->mAimLevel, 0);
  hold(kKeyRotFix, true);
  frames(1);
  EXPECT_EQ(t->mAimLevel, 1) << "no 6-frame aim change";
  EXPECT_EQ(t->mTargetAimLevel, 1);
  // Six frames are the length of a normal aim change, so a gun that went on rising would show by
  // now.
  frames(6);
  EXPECT_EQ(t->getSeqHash(), hashName("R-Junp_45"));
  EXPECT_EQ(t->mAimLevel, 1) << "the wall key held: never the upright gun";
  hold(kKeyRotFix, false);
  // With the aim key up the gun goes back to level while the cling goes on, since the wall key is
  // still held.
  frames(2);
  EXPECT_EQ(t->mAimLevel, 0);
  EXPECT_EQ(t->getSeqHash(), hashName("R-Junp_00"));
  hold(kKeyMultiRight, false);
}

TEST_F(TankRecoil, LettingGoOfTheKeyEndsTheClingAndWithoutTheAbilityThereIsNone) {
  wallStage();
  ASSERT_GT(jumpIntoWall(40), 0);
  hold(kKeyMultiRight, false);
  frames(2);
  EXPECT_FALSE(t->hasState(cPlSMABase::kStateWallCling));
  EXPECT_EQ(t->mActionHash, hashName("co_updateCommonAction"));
  // The tank has to fall to the floor and finish its common action before it is placed for the
  // second try.
  frames(60);
  // The complement is an int after promotion, so it is cast back to the byte's type before the bit
  // is cleared.
  game->mGameRecord[cGameManager::kRecAbility] &= static_cast<uint8_t>(~cPlSMABase::kAbilityRecoilWall);
  t->setPosition(190, 16, 0);
  // The cling left the tank facing away from the wall, so it is turned back to give the second try
  // the same start as the first.
  t->turnTo(cActWork::kDirRight);
  frames(2);
  EXPECT_EQ(jumpIntoWall(40), -1);
  hold(kKeyMultiRight, false);
}

}  // namespace
