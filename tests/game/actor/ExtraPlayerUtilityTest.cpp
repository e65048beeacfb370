#include <gtest/gtest.h>

#include "game/actor/cExtraPlayerUtility.h"
#include "game/actor/cHitWork.h"

namespace {

cHitWork* sPlayer = nullptr;
float sGauges[3] = {};
bool sTopView = false;
cHitWork* player() { return sPlayer; }
float* gauges() { return sGauges; }
bool topView() { return sTopView; }

struct SourcesGuard {
  ~SourcesGuard() { cExtraPlayerUtility::resetSources(); }
};

TEST(ExtraPlayerUtility, GaugeAmountsByKindAndDefeat) {
  SourcesGuard guard;
  QelTSharedPointer<cHitWork> me(new cHitWork);
  QelTSharedPointer<cHitWork> target(new cHitWork);
  target->mHitControl = new cHitControlChara;
  QelHitContact c;
  c.mOwn.mParams = target->mHitParams.get();
  struct Case {
    const char* what;
    bool havePlayer;
    uint32_t type;
    int32_t hp, kind;
    bool topView;
    float before, after;
  };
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
  cExtraPlayerUtility::addWeaponGaugeOnHit(c, 4);
  EXPECT_EQ(sGauges[cExtraPlayerUtility::kGaugeIndex], 3.0f);
  EXPECT_TRUE(target->isTargetable());
  EXPECT_TRUE(target->isLockOnTarget());
}

}  // namespace
