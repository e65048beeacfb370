/*
 * Checks how a hit fills the weapon gauge, by the kind of hit, what was hit, whether it was
 * defeated, and the view. The first test calls addWeaponGaugeOnHit directly with replaced sources
 * for player, gauge and view. The last goes the whole way in a running scene, from a forced laser
 * hit through the hit resolution to the guest's gauge.
 */
#include <gtest/gtest.h>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cExtraPlayerUtility.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cGameManager.h"
#include "tests/game/actor/HitActors.h"

namespace {

// The sources are plain functions without arguments, so the values a case needs are passed to them
// through these variables.
cHitWork* sPlayer = nullptr;
float sGauges[3] = {};
bool sTopView = false;
cHitWork* player() { return sPlayer; }
float* gauges() { return sGauges; }
bool topView() { return sTopView; }

// Resetting in a destructor restores the default sources however the test is left, so the tests
// after it do not see these functions.
struct SourcesGuard {
  ~SourcesGuard() { cExtraPlayerUtility::resetSources(); }
};

TEST(ExtraPlayerUtility, GaugeAmountsByKindAndDefeat) {
  SourcesGuard guard;
  QelTSharedPointer<cHitWork> me(new cHitWork);
  QelTSharedPointer<cHitWork> target(new cHitWork);
  target->mHitControl = new cHitControlChara;
  QelHitContact c;
  // The contact is seen from the side that was hit: its own parameters are the target's.
  c.mOwn.mParams = target->mHitParams.get();
  struct Case {
    const char* what;
    bool havePlayer;
    uint32_t type;
    int32_t hp, kind;
    bool topView;
    float before, after;
  };
  // Targets of types 1 and 2 fill the gauge and type 6 does not. At 0 hit points the hit counts as
  // a defeat: kind 2 then adds 5 in the air in side view instead of 1.5, and kind 0 adds 2.5 in
  // top view instead of 0.05.
  const Case cases[] = {
      {"light hit", true, 1, 5, 0, false, 10.0f, 10.05f},
      {"kind 2 on a boss", true, 2, 5, 2, false, 10.0f, 11.5f},
      {"kind 2 defeats, side view, in the air", true, 1, 0, 2, false, 10.0f, 15.0f},
      {"kind 0 defeats in a top-view area", true, 1, 0, 0, true, 10.0f, 12.5f},
      {"clamped at 100", true, 1, 5, 4, false, 98.0f, 100.0f},
      {"a gimmick", true, 6, 5, 4, false, 10.0f, 10.0f},
      {"unknown kind", true, 1, 5, 5, false, 10.0f, 10.0f},
      {"no player", false, 1, 5, 4, false, 10.0f, 10.0f},
  };
  cExtraPlayerUtility::setSources({player, gauges, topView});
  for (const Case& k : cases) {
    sPlayer = k.havePlayer ? me.get() : nullptr;
    target->setType(k.type);
    // The gauge is worked out after the damage, so the hit points set here are those left by the
    // hit.
    target->charaHitControl()->mHp = k.hp;
    sTopView = k.topView;
    sGauges[cExtraPlayerUtility::kGaugeIndex] = k.before;
    cExtraPlayerUtility::addWeaponGaugeOnHit(c, k.kind);
    EXPECT_FLOAT_EQ(sGauges[cExtraPlayerUtility::kGaugeIndex], k.after) << k.what;
  }
  target->mHitControl = nullptr;
}

TEST(ExtraPlayerUtility, WithoutAGameManagerNothingHappens) {
  QelTSharedPointer<cHitWork> target(new cHitWork);
  target->setType(1);
  QelHitContact c;
  c.mOwn.mParams = target->mHitParams.get();
  sGauges[cExtraPlayerUtility::kGaugeIndex] = 3.0f;
  // Kind 4 does add to the gauge when there is a player, so the unchanged 3 comes from the missing
  // game.
  cExtraPlayerUtility::addWeaponGaugeOnHit(c, 4);
  EXPECT_EQ(sGauges[cExtraPlayerUtility::kGaugeIndex], 3.0f);
  EXPECT_TRUE(target->isTargetable());
  EXPECT_TRUE(target->isLockOnTarget());
}

// The guest's laser lands through the forced-damage source in a running
// scene; the player, the guest's gauge and the view come from the game.
TEST_F(HitTest, GuestLaserHitsFillTheGuestsGaugeByWhatTheyHitAndWhere) {
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(getForceDamageSource(), nullptr);
  // The player stands 400 away from the receivers at the origin, so it takes no part in their
  // hits.
  HitActor* player = place(new HitActor(&log, "P", 0, 0.0f, 400.0f), 5);
  game->setPlayer(player);
  struct Case {
    const char* what;
    int32_t kind;  // the player kind: 6 to 8 carry the guest's information
    uint32_t type;
    int16_t hp;
    uint32_t area;
    bool grounded;
    float before, after;
  };
  constexpr uint32_t kSide = 0x5000022, kTop = 0x501000b;
  // The laser costs 10 hit points, so a receiver with 30 survives and one with 10 is defeated. A
  // survivor adds 0.2; a defeat adds 5 in the air in side view, and 2.5 on the ground or in top
  // view.
  const Case cases[] = {
      {"an enemy survives", 7, 1, 30, kSide, false, 10.0f, 10.2f},
      {"a boss survives", 7, 2, 30, kSide, false, 10.0f, 10.2f},
      {"defeated, side view, in the air", 7, 1, 10, kSide, false, 10.0f, 15.0f},
      {"defeated, side view, on the ground", 7, 1, 10, kSide, true, 10.0f, 12.5f},
      {"defeated in a top-view area", 8, 1, 10, kTop, false, 10.0f, 12.5f},
      {"never past 100", 7, 1, 10, kSide, false, 99.0f, 100.0f},
      {"a gimmick", 7, 6, 30, kSide, false, 10.0f, 10.0f},
  };
  for (const Case& c : cases) {
    game->setGuestInfo(c.kind);
    // The instance depends on the player kind just set, so it is fetched anew for each case.
    cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
    ASSERT_NE(guest, nullptr) << c.what;
    guest->mWeaponGauge[cExtraPlayerUtility::kGaugeIndex] = c.before;
    game->mAreaCode = c.area;
    // Flag 0x100 marks the player as grounded; it is the player's footing that counts, not the
    // receiver's.
    player->mAdjustControl->mResult.flags = c.grounded ? 0x100u : 0u;
    HitActor* r = receiver(c.hp, 0.0f, 0.0f);
    r->setType(c.type);
    applyForceDamage(r, cHitForceDamage::kGuestLaser);
    frames(1);
    EXPECT_LT(r->getHp(), c.hp) << c.what;
    EXPECT_FLOAT_EQ(guest->mWeaponGauge[cExtraPlayerUtility::kGaugeIndex], c.after) << c.what;
    r->setKill(true);
    frames(1);
  }
  // Without the guest's information there is no gauge to fill.
  game->setGuestInfo(1);
  ASSERT_EQ(cPlSkarleInformation::getInstance(), nullptr);
  HitActor* r = receiver(30);
  // Without a gauge the hit itself still lands and takes its 10 hit points.
  applyForceDamage(r, cHitForceDamage::kGuestLaser2);
  frames(1);
  EXPECT_EQ(r->getHp(), 20);
}

}  // namespace
