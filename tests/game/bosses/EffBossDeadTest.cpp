// The boss death effect as the boss sees it: bursts of explosions from the
// first frame, spaced 48 pixels apart, the exploding flag dropping with the
// final blast and the effect ending 120 frames later.
#include <gtest/gtest.h>

#include "game/bosses/cEffBossDead.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/actor/ActActors.h"

namespace {

class EffBossDeadTest : public ActTest {
 protected:
  cEffBossDead* make(float width, float height, uint8_t finalBlast) {
    cEffBossDead::cCreateInfo info;
    info.position = {100.0f, 50.0f, 0.0f};
    info.width = width;
    info.height = height;
    // Differs from the position, so a final blast at (110, 70) shows that it uses the focus and
    // not the centre (100, 50).
    info.focus = {110.0f, 70.0f, 0.0f};
    info.finalBlast = finalBlast;
    return info.create();
  }
  // Steps until the exploding flag drops; the frame count it took.
  int runExplosions(const QelTWeakPointer<cEffBossDead>& effect) {
    int n = 0;
    // The weak pointer is tested first, since the effect may end while the loop runs. The limit of
    // 400 stops a flag that never drops.
    while (effect && effect->mExploding && n < 400) {
      frames(1);
      ++n;
    }
    return n;
  }
  void expectSpaced(size_t count) {
    // The first explosion is measured from a default vector, each later one from the explosion
    // just before it, not from all earlier ones.
    QelVec3 last;
    for (size_t i = 0; i < count; ++i) {
      const RecordingEffects::Battle& b = effects.battles[i];
      EXPECT_TRUE(b.kind == kBattleEffectBossDeath || b.kind == kBattleEffectBossDeathLarge) << i;
      EXPECT_EQ(b.layer, 23) << i;
      EXPECT_GE((b.position - last).length(), cEffBossDead::kMinSpacing - 1e-3f) << i;
      last = b.position;
    }
  }
};

TEST_F(EffBossDeadTest, BurstsFromTheFirstFrameThenFinalBlastAndTail) {
  QelTWeakPointer<cEffBossDead> effect = make(128.0f, 128.0f, 1);
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->mWorkDef, cEffBossDead::kWorkDef);
  frames(1);
  EXPECT_FALSE(effects.battles.empty()) << "the first burst comes in the first frame";
  // One frame has already run, so 180 more put the drop of the flag in frame 181, after 180 frames
  // of explosions.
  EXPECT_EQ(runExplosions(effect), 180) << "180 frames explode; the flag drops at the start of the next";
  ASSERT_TRUE(effect);
  // The final blast comes in the frame the flag drops, with the long shake.
  ASSERT_FALSE(effects.battles.empty());
  const RecordingEffects::Battle blast = effects.battles.back();
  EXPECT_EQ(blast.kind, kBattleEffectBossDeathHuge);
  EXPECT_EQ(blast.layer, 23);
  EXPECT_EQ(blast.position, (QelVec3{110.0f, 70.0f, 0.0f}));
  EXPECT_EQ(blast.owner, effect.get());
  const cTaskCamera* camera = mScene->getCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(std::abs(camera->mShakeAmplitude.x), 16.0f);
  EXPECT_FLOAT_EQ(camera->mShakeDuration.x, 100.0f);
  // The last entry is the final blast. It is left out because it sits at the focus whatever the
  // spacing, and its kind would fail expectSpaced.
  const size_t explosions = effects.battles.size() - 1;
  // Over 180 frames, 13 to 90 explosions mean one every 2 to 14 frames on average.
  EXPECT_GE(explosions, 13u);
  EXPECT_LE(explosions, 90u);
  expectSpaced(explosions);
  frames(119);
  EXPECT_TRUE(effect) << "the tail lasts 120 frames";
  frames(2);
  EXPECT_FALSE(effect);
  // Only the final blast was added to the explosions; the tail brings no more.
  EXPECT_EQ(effects.battles.size(), explosions + 1);
}

TEST_F(EffBossDeadTest, SmallRectangleStillSpacedAndNoFinalBlastWhenOff) {
  // A rectangle of 1 by 1 has no room for points 48 apart, so the spacing has to push them outside
  // it.
  QelTWeakPointer<cEffBossDead> effect = make(1.0f, 1.0f, 0);
  ASSERT_TRUE(effect);
  frames(1);
  runExplosions(effect);
  expectSpaced(effects.battles.size());
  for (const RecordingEffects::Battle& b : effects.battles) EXPECT_NE(b.kind, kBattleEffectBossDeathHuge);
  frames(125);
  EXPECT_FALSE(effect);
}

TEST_F(EffBossDeadTest, EverySecondBurstShakesTheCamera) {
  QelTWeakPointer<cEffBossDead> effect = make(128.0f, 128.0f, 0);
  const cTaskCamera* camera = mScene->getCamera();
  ASSERT_NE(camera, nullptr);
  int bursts = 0, shakes = 0;
  size_t seen = 0;
  float elapsed = camera->mShakeElapsed.x, duration = camera->mShakeDuration.x;
  // The search for shakes below relies on this: a duration of 0 means that none has started yet,
  // so the first one shows as a change from 0.
  ASSERT_EQ(duration, 0.0f);
  while (effect && effect->mExploding) {
    frames(1);
    // A longer list means a burst in this frame; several explosions in one frame still count as
    // one.
    const bool burst = effects.battles.size() > seen;
    seen = effects.battles.size();
    // A shake that starts sets the camera's shake time or resets its elapsed time.
    const bool shook = camera->mShakeDuration.x > 0.0f && (duration == 0.0f || camera->mShakeElapsed.x < elapsed);
    elapsed = camera->mShakeElapsed.x;
    duration = camera->mShakeDuration.x;
    // Counted before the shake is checked, so a shake that comes with the second burst sees 2 and
    // passes the test for even numbers.
    if (burst) ++bursts;
    if (shook) {
      ++shakes;
      EXPECT_TRUE(burst) << "a shake comes only with a burst";
      EXPECT_EQ(bursts % 2, 0) << "on every second burst, burst " << bursts;
      const float amp = std::abs(camera->mShakeAmplitude.x);
      EXPECT_TRUE(amp == 8.0f || amp == 4.0f) << amp;
      EXPECT_FLOAT_EQ(camera->mShakeDuration.x, 30.0f);
    }
  }
  EXPECT_GE(bursts, 13);
  // Integer division: 13 bursts give 6 shakes, as the odd last one has none.
  EXPECT_EQ(shakes, bursts / 2);
}

// A point too near keeps its direction from the last one and moves out to 48: (0, -3) becomes (0,
// -48). One at 60 is far enough and stays.
TEST(EffBossDeadSpacing, PushesPointsOutToFortyEightPixels) {
  struct Case {
    QelVec3 last, point, expected;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {48, 0, 0}},
      {{0, 0, 0}, {0, -3, 0}, {0, -48, 0}},
      {{5, 5, 0}, {5, 5, 0}, {53, 5, 0}},  // on the last point: along +x, never NaN
      {{0, 0, 0}, {60, 0, 0}, {60, 0, 0}},
  };
  for (const Case& c : cases) {
    const QelVec3 p = cEffBossDead::spacedFrom(c.last, c.point);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
  }
}

// A plain TEST without the fixture, so no scene is set up. create() then returns null, which a
// caller has to expect.
TEST(EffBossDeadCreate, NoCurrentSceneGivesNoEffect) {
  cEffBossDead::cCreateInfo info;
  EXPECT_EQ(info.create(), nullptr);
}

}  // namespace
