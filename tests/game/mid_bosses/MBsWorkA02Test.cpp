// Mid-boss A02 as the player meets it in its side-view arena: the rise,
// the figure-eight laps with their five eggs, the volley at each lap's end
// with its sink and rise, the turn that runs the next lap backwards, the
// speed-up from lost hit points, and what each variant fires.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitControl.h"
#include "game/enemy_shots/cEshWorkMBsA02.h"
#include "game/mid_bosses/cMBsWorkA02.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMidBossA.h"

namespace {

constexpr float kPi = 3.14159265f;

class MBsWorkA02Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kMbsA02Package, qeldemo::mbsA02Package());
    std::vector<std::string> rows(29, std::string(40, '.'));
    rows.push_back(std::string(40, '#'));
    stage(rows);
    setEventStateLink(&states);
    frames(1);
    player = playerAt({320.0f, 40.0f, 0.0f});
    frames(20);
  }
  void TearDown() override {
    setEventStateLink(nullptr);
    EnemySceneTest::TearDown();
  }
  cMBsWorkA02* boss(int32_t variant = 0) {
    cMBsWorkA02* b = place(new cMBsWorkA02(variant, 0, 0, 0), 6);
    b->setPosition(320.0f, 150.0f, 0.0f);
    held.push_back(b);
    return b;
  }
  void startBattle() { states.boss.mFlags |= cEventBossRecord::kAppearanceGo | cEventBossRecord::kBattleStarted; }
  static bool acting(const cWork* w, const char* action) { return w->mActionHash == hashName(action); }
  std::vector<cEshWorkMBsA02*> shots(int32_t kind) {
    std::vector<cEshWorkMBsA02*> out;
    for (cEshWorkMBsA02* s : live<cEshWorkMBsA02>(7))
      if (s->kind() == kind) out.push_back(s);
    return out;
  }
  // Shots of the kind not seen before, by their creation serial.
  std::vector<cEshWorkMBsA02*> fresh(int32_t kind) {
    std::vector<cEshWorkMBsA02*> out;
    for (cEshWorkMBsA02* s : shots(kind))
      if (seen.insert(s->hitSerial()).second) out.push_back(s);
    return out;
  }
  // Runs to the start of the path; the path's centre.
  QelVec3 toPath(cMBsWorkA02* b) {
    startBattle();
    EXPECT_GT(until([&] { return acting(b, "coChangeAction"); }, 400), 0);
    return b->mObjController.mPosition;
  }
  struct Lap {
    std::vector<float> eggX;  // |egg x - centre x|, in drop order
    std::vector<QelVec3> eggOffset;
    int framesToVolley = -1;
  };
  // Steps to the first missile sign, noting the eggs on the way.
  Lap runLap(cMBsWorkA02* b, const QelVec3& centre) {
    Lap lap;
    for (int n = 1; n <= 1200; ++n) {
      frames(1);
      const auto eggs = fresh(cEshWorkMBsA02::kEgg);
      EXPECT_LE(eggs.size(), 1u) << "frame " << n;
      for (cEshWorkMBsA02* e : eggs) {
        lap.eggX.push_back(std::fabs(e->mObjController.mPosition.x - centre.x));
        lap.eggOffset.push_back(e->mObjController.mPosition - b->mObjController.mPosition);
      }
      if (b->getCurrentTrack() == hashName("H_MissileAttack_Sign")) {
        lap.framesToVolley = n;
        break;
      }
    }
    return lap;
  }

  RecordingEventStates states;
  cTestPlayer* player = nullptr;
  std::vector<cMBsWorkA02::SPtr> held;
  std::set<uint64_t> seen;
};

TEST_F(MBsWorkA02Test, WaveLapTakesSixHundredFramesAtFactorOneAndFourHundredAtOneAndAHalf) {
  cMBsWorkA02* b = boss();
  for (float factor : {1.0f, 1.5f}) {
    float phase = 0.0f;
    b->mStateFlags = 0;
    int n = 0;
    while ((b->mStateFlags & cMBsWorkA02::kLapEnded) == 0 && n < 2000) {
      b->getWaveOffset(phase, factor * cMBsWorkA02::kPathSpeed, 168.0f, 128.0f, true);
      ++n;
    }
    EXPECT_NEAR(n, 600.0f / factor, 1.0f) << factor;
  }
  // Backwards from 0 the first step wraps to 360.
  float phase = 0.0f;
  b->mStateFlags = 0;
  const QelVec3 o = b->getWaveOffset(phase, -1.2f, 168.0f, 128.0f, true);
  EXPECT_EQ(phase, 360.0f);
  EXPECT_NE(b->mStateFlags & cMBsWorkA02::kLapEnded, 0u);
  EXPECT_NEAR(o.x, 0.0f, 1e-4f);
  EXPECT_NEAR(o.y, 0.0f, 1e-4f);
  // The offset at 90 degrees: the far end of the eight.
  phase = 90.0f;
  EXPECT_NEAR(b->getWaveOffset(phase, 0.0f, 168.0f, 128.0f, false).x, -168.0f, 1e-3f);
}

TEST_F(MBsWorkA02Test, RisesThenDropsFiveEggsALapAndFiresSixMissilesFromTheSink) {
  cMBsWorkA02* b = boss();
  const float startY = b->mObjController.mPosition.y;
  const QelVec3 centre = toPath(b);
  EXPECT_NEAR(centre.y - startY, 150.0f, 0.5f);
  const Lap lap = runLap(b, centre);
  ASSERT_EQ(lap.eggX.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(lap.eggX[i], 168.0f * std::fabs(std::sin(cMBsWorkA02::kEggPhases[i] * kPi / 180.0f)), 2.5f) << i;
    EXPECT_NEAR(lap.eggOffset[i].y, -59.0f, 1.0f);
    EXPECT_NEAR(lap.eggOffset[i].x, 0.0f, 0.5f);
  }
  // The lap (600 frames) plus the five egg drops that pause it, after the
  // sink of 100 pixels in 50 frames.
  EXPECT_EQ(b->mEggMask, 0) << "cleared when the volley starts";
  // The lap's end lies within a step of the centre's height.
  EXPECT_NEAR(b->mObjController.mPosition.y, centre.y - 100.0f, 2.0f);
  EXPECT_GT(lap.framesToVolley, 600 + 50);
  ASSERT_GT(until([&] { return b->getCurrentTrack() == hashName("H_MissileAttack"); }, 200), 0);
  const QelVec3 at = b->mObjController.mPosition;
  auto missiles = fresh(cEshWorkMBsA02::kMissile);
  ASSERT_EQ(missiles.size(), 6u);
  std::sort(missiles.begin(), missiles.end(), [](auto* l, auto* r) { return l->mAngle < r->mAngle; });
  for (size_t i = 0; i < 6; ++i) {
    const float a = (30.0f + 60.0f * static_cast<float>(i)) * kPi / 180.0f;
    EXPECT_NEAR(missiles[i]->mAngle, a, 1e-5f);
    const QelVec3 d = missiles[i]->mObjController.mPosition - at;
    EXPECT_NEAR(d.x, 34.0f * std::sin(a), 1.5f) << i;
    EXPECT_NEAR(d.y, 34.0f * std::cos(a) - 26.0f, 1.5f) << i;
  }
  // Back to the height it left, turned, and the next lap runs the other way.
  ASSERT_GT(until([&] { return (b->mStateFlags & cMBsWorkA02::kAttacking) == 0; }, 200), 0);
  EXPECT_NEAR(b->mObjController.mPosition.y, at.y + 100.0f, 0.5f);
  EXPECT_EQ(b->mDirection, cActWork::kDirLeft);
  const Lap back = runLap(b, centre);
  ASSERT_EQ(back.eggX.size(), 5u);
  // Within the two steps by which the phase passes a point from either side.
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(back.eggX[i], lap.eggX[4 - i], 3.6f) << "the same places, reversed";
}

TEST_F(MBsWorkA02Test, PathStartedFacingLeftWrapsWithoutAVolley) {
  cMBsWorkA02* b = boss();
  b->setDirection(cActWork::kDirLeft);
  const QelVec3 centre = toPath(b);
  frames(3);
  EXPECT_EQ(b->mStateFlags & cMBsWorkA02::kAttacking, 0u) << "no sink at the first wrap";
  const Lap lap = runLap(b, centre);
  EXPECT_EQ(lap.eggX.size(), 5u);
}

TEST_F(MBsWorkA02Test, FasterVolleySinksAndRisesThreePixelsAFrame) {
  cMBsWorkA02* b = boss();
  const QelVec3 centre = toPath(b);
  b->mSpeedFactor = 1.5f;
  ASSERT_GT(until([&] { return b->getCurrentTrack() == hashName("H_MissileAttack_Sign"); }, 800), 0);
  EXPECT_NEAR(centre.y - b->mObjController.mPosition.y, 102.0f, 2.0f);
  b->mSpeedFactor = 1.0f;  // a hit now does not change this volley's step
  ASSERT_GT(until([&] { return b->getCurrentTrack() == hashName("H_Wait"); }, 400), 0);
  const float low = b->mObjController.mPosition.y;
  EXPECT_NEAR(until([&] { return (b->mStateFlags & cMBsWorkA02::kAttacking) == 0; }, 100), 34, 1);
  EXPECT_NEAR(b->mObjController.mPosition.y - low, 102.0f, 0.5f);
}

TEST_F(MBsWorkA02Test, LostHitPointsSpeedItUpToHalfAgain) {
  cMBsWorkA02* b = boss();
  QelHitContact contact;
  cHitResultData result;
  struct Case {
    int16_t max, hp;
    float want;
  };
  for (const Case& c : {Case{100, 100, 1.0f}, Case{100, 50, 1.25f}, Case{100, 1, 1.495f}}) {
    b->useCharaHitControl(c.max);
    b->setHp(c.hp);
    EXPECT_FALSE(b->onDamageApplied(contact, 1, result));
    EXPECT_NEAR(b->mSpeedFactor, c.want, 1e-4f) << c.hp;
  }
  b->useNoHitControl();
  b->onDamageApplied(contact, 1, result);
  EXPECT_FLOAT_EQ(b->mSpeedFactor, 1.5f) << "no positive maximum";
}

TEST_F(MBsWorkA02Test, VariantsPickTheirLabelsTracksIdsAndEightMissiles) {
  struct Case {
    int32_t variant;
    const char* label;
    int32_t id, missiles, trackSet;
  };
  for (const Case& c : {Case{0, "MBS_A02_01", 4, 6, 0}, Case{1, "MBS_A02_02", 20, 8, 6}, Case{2, "MBS_A02_02", 32, 8, 6}}) {
    cMBsWorkA02* b = boss(c.variant);
    EXPECT_STREQ(b->getHitParamLabel(), c.label);
    EXPECT_EQ(b->getBossId(), c.id);
    EXPECT_EQ(b->mTrackSet, c.trackSet);
    float angles[8];
    ASSERT_EQ(b->missileAngles(angles), c.missiles);
    if (c.missiles == 8)
      for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(angles[i], 45.0f * static_cast<float>(i));
    b->setKill(true);
  }
}

}  // namespace
