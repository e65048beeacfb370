// Gimmick 27: the elemental wall breaks only under its own element's
// ailment, stops being hittable at once, blocks for 30 more frames, then
// shatters, frees the way, puffs dust, drops one item (none with the
// no-drop flag) and ends for good; running out of hit points skips the wait.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cDispSortData.h"
#include "game/gimmicks/cGmkWork27.h"
#include "tests/game/actor/EnemyActors.h"
#include "tools/demo/QelDemoTopGimmicks.h"

namespace {

using namespace enemytest;

// Walls are kept in held so that their kill, flags and track can be read after they end; TearDown
// lets them go before the base fixture does its own.
class GmkWork27Test : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    addPackage("Set27_01.osb", qeldemo::elementalWallPackage());
  }
  void TearDown() override {
    held.clear();
    EnemyTest::TearDown();
  }
  cGmkWork27* wall(int32_t variant, uint32_t statusFlags = 0) {
    cGmkWork27* w = place(new cGmkWork27(variant, 0, 0, 0, 0), 2);
    w->setPosition(200, 100, 0);
    // The extra flags are added before the first frame runs, so the wall has them from its start.
    // The two frames then bring it to its standing state before a test hits it.
    w->mStatusFlags |= statusFlags;
    held.emplace_back(w);
    frames(2);
    return w;
  }
  // Steps until the condition holds (at most `limit` frames); the frames stepped, or -1.
  template <class F>
  int until(F&& done, int limit) {
    // The condition is first tested after a frame has run, so one that already holds gives 1 and 0
    // is never returned.
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (done()) return n;
    }
    return -1;
  }
  static uint32_t track(cGmkWork27* w) { return w->mSeq.get() ? w->mSeq.get()->trackHash() : 0; }
  int dusts() const {
    int n = 0;
    // Adds 1 for each recorded battle effect of the dust's kind; other kinds add 0.
    for (const auto& b : doubles.battles) n += b.kind == kBattleEffectDashRightUp;
    return n;
  }
  std::vector<cWork::SPtr> held;
};

TEST_F(GmkWork27Test, OnlyTheWallsOwnElementBreaksIt) {
  struct Case {
    int32_t variant;
    uint32_t element;
    bool breaks;
  };
  // Variants 0, 1 and 2 break under flame, electrical and freeze in that order. Variant 5 lies
  // past the table and has to stand even against flame.
  const Case cases[] = {
      {0, HitAttackData::kFlame, true},       {0, HitAttackData::kElectrical, false},
      {0, HitAttackData::kFreeze, false},     {1, HitAttackData::kFlame, false},
      {1, HitAttackData::kElectrical, true},  {2, HitAttackData::kFlame, false},
      {2, HitAttackData::kFreeze, true},      {2, HitAttackData::kNone, false},
      {5, HitAttackData::kFlame, false},      // outside the table nothing breaks it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "variant " << c.variant << " element " << c.element);
    cGmkWork27* w = wall(c.variant);
    // The attack's power is just 1, so a wall that breaks here does so by its element and not by
    // running out of hit points.
    hit(w, typedAttack(kTypePlain, 1.0f, c.element));
    frames(1);
    EXPECT_EQ(w->mElementHit, c.breaks ? 1 : 0);
    EXPECT_EQ((w->mHitFlags & cHitWork::kHitEnable) == 0, c.breaks) << "not hittable once broken";
    // The burn is checked on walls that flame does not break: they still catch the ailment. A
    // little of its 30 frames has passed by now, hence more than 25.
    if (!c.breaks && c.element == HitAttackData::kFlame && c.variant < cGmkWork27::kVariantCount)
      EXPECT_GT(w->charaHitControl()->mFlame.mTime, 25.0f) << "a wall burns for 30 frames";
    w->setKill(true);
    frames(1);
  }
}

TEST_F(GmkWork27Test, TheAilmentCodeOfTheAppliedHitDecidesNotItsDamage) {
  cGmkWork27* w = wall(1);
  cHitResultData result;
  result.mDamage = 0;
  // Two element fields are told apart: the one inside mAttack is what the attack carries, the one
  // on the result is the ailment that took hold. Variant 1 reacts to the second alone, even with a
  // damage of 0.
  result.mAttack.mElement = HitAttackData::kElectrical;  // the attack's element is not the ailment
  EXPECT_FALSE(w->onDamageApplied(QelHitContact{}, 1, result));
  EXPECT_EQ(w->mElementHit, 0);
  result.mElement = HitAttackData::kElectrical;
  EXPECT_FALSE(w->onDamageApplied(QelHitContact{}, 1, result)) << "never made fatal here";
  EXPECT_EQ(w->mElementHit, 1);
}

TEST_F(GmkWork27Test, ItBlocksForThirtyFramesThenShattersFreesTheWayAndDrops) {
  cGmkWork27* w = wall(0);
  EXPECT_EQ(track(w), hashName("Wall01"));
  ASSERT_TRUE(w->isBlocking());
  hit(w, typedAttack(kTypePlain, 1.0f, HitAttackData::kFlame));
  // The hit lands in that frame; the stay sees it in the next.
  int blocked = 0;
  // The cap of 60 ends the loop should the wall never open. In every frame that it still blocks it
  // must already be unhittable, so a second hit cannot land during the wait.
  while (w->isBlocking() && blocked < 60) {
    frames(1);
    ++blocked;
    if (w->isBlocking()) EXPECT_EQ(w->mHitFlags & cHitWork::kHitEnable, 0u);
  }
  EXPECT_EQ(blocked, 31) << "30 frames of the wait, freed in the frame the shatter starts";
  EXPECT_EQ(track(w), hashName("Wall01_Hahen"));
  EXPECT_EQ(dusts(), 1);
  EXPECT_TRUE(items.empty()) << "the drop waits for the shatter";
  // Counted from the frame the way is freed. The wall lives on for its shatter track, give or take
  // a frame, and the single item is there once it is killed.
  const int shatter = until([&] { return w->isKill(); }, 60);
  EXPECT_NEAR(shatter, int(qeldemo::kWallShatterFrames), 1);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NE(w->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u) << "not placed again";
}

TEST_F(GmkWork27Test, TheNoDropFlagDropsNothing) {
  cGmkWork27* w = wall(2, cActWork::kStatusNoDrop);
  hit(w, typedAttack(kTypePlain, 1.0f, HitAttackData::kFreeze));
  ASSERT_GT(until([&] { return w->isKill(); }, 120), 0);
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(track(w), hashName("Wall02_Hahen"));
}

TEST_F(GmkWork27Test, RunningOutOfHitPointsShattersWithoutTheWait) {
  cGmkWork27* w = wall(1);
  // Damage of 500 with no element empties the hit points. mElementHit stays 0 and the way is free
  // within 3 frames, where the elemental break takes 31.
  hit(w, typedAttack(kTypePlain, 500.0f));
  EXPECT_EQ(w->mElementHit, 0);
  ASSERT_LE(until([&] { return !w->isBlocking(); }, 10), 3);
  EXPECT_EQ(track(w), hashName("Wall03_Hahen"));
}

TEST_F(GmkWork27Test, DisplayRectanglesAndTheBodyFollowTheVariant) {
  struct Case {
    int32_t variant;
    int32_t width, height;
    const char* stay;
  };
  // Track numbers do not follow the variants: 1 shows Wall03 and 2 shows Wall02. Variant 2 also
  // has a display rectangle of only 1 by 1, while its solid body is 96 by 48 like the others.
  for (const Case& c : {Case{0, 96, 48, "Wall01"}, Case{1, 96, 48, "Wall03"}, Case{2, 1, 1, "Wall02"}}) {
    SCOPED_TRACE(c.variant);
    cGmkWork27* w = wall(c.variant);
    std::vector<cDispRectData*> rects;
    getDispRectList(w, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->mRect[2], c.width);
    EXPECT_EQ(rects[0]->mRect[3], c.height);
    EXPECT_EQ(track(w), hashName(c.stay));
    const QelObjAdjust::SPtr body = w->mAdjustControl->getObjAdjust();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->mBox.width, 96.0f);
    EXPECT_EQ(body->mBox.height, 48.0f);
    EXPECT_EQ(body->mAttributes, cGmkWork27::kBodyCategory);
    EXPECT_EQ(w->getViewType(), cActWork::kViewTop);
    EXPECT_EQ(w->mWorkDef, cGmkWork27::kWorkDef);
    w->setKill(true);
    frames(1);
  }
}

}  // namespace
