// A replay of the first set's tank with its special weapons from boot on
// the demo data: the demo's save continues its slot 3 at the start of area
// A's first stage. The tank charges a FullAB ball from the second shortcut
// key, feeds it with Crush shots fired straight up and releases it; throws
// a Repulsion bomb standing and one driving; drills with the Spiral on the
// ground and dives with it from a jump; then cycles to the Impact.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/player_shots/cPshWorkS05.h"
#include "game/players/cPlSMATerrun.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

using S = cPshWorkS05;

// Watches the tank and its special shots every frame.
struct SpWeaponsWatch : QelTask {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      if (cGameManager* game = getGameManager())
        if (cPlSMATerrun* t = cPlSMATerrun::dtiCast(game->getPlayer())) see(*game, *t);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void see(cGameManager& game, cPlSMATerrun& t) {
    seen = true;
    int repulsions = 0;
    for (QelWorkBase* w : game.getWorkGroup(cWorkGroup::kPlayerShots)->members()) {
      S* s = S::dtiCast(w);
      if (s == nullptr || s->isKill()) continue;
      kinds |= 1u << s->kind();
      repulsions += s->kind() == S::kRepulsion ? 1 : 0;
      if (s->kind() == S::kFullAb) {
        if (s->mActionHash == hashName("coActionFullABShot")) released = true;
        else if (s->mChargeValue - lastCharge >= 3.0f) fed = true;
        lastCharge = s->mChargeValue;
      }
    }
    bombs = std::max(bombs, repulsions);
    if (t.hasState(cPlSMABase::kStateSpiral)) {
      if (t.isGrounded() && t.getSeqIndex() == 18) drilled = true;
      if (!t.isGrounded() && t.mSpeedY < -400.0f) dived = true;
    }
  }
  bool seen = false, released = false, fed = false, drilled = false, dived = false;
  float lastCharge = 0.0f;
  uint32_t kinds = 0;
  int bombs = 0;
};

TEST(TankSpWeaponsReplay, TheRecordedLogPasses_SlotThreeUsesEverySpecialWeapon) {
  QelTSharedPointer<SpWeaponsWatch> watch;
  GameReplaySetup setup;
  setup.name = "tank-sp-weapons";
  setup.talksRead = kFirstStageTalks;
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoSpWeaponsSlot));
    ASSERT_TRUE(watch->seen) << "the slot continues as the tank";
    EXPECT_TRUE(watch->fed) << "a Crush shot fed the FullAB ball";
    EXPECT_TRUE(watch->released) << "and the ball was fired";
    EXPECT_EQ(watch->bombs, 2) << "two Repulsion bombs at once";
    EXPECT_TRUE(watch->drilled) << "the Spiral drilled on the ground";
    EXPECT_TRUE(watch->dived) << "and dived in the air";
    EXPECT_NE(watch->kinds & (1u << S::kImpact), 0u) << "the Impact after the weapon key";
    EXPECT_NE(watch->kinds & (1u << S::kSpiralParts), 0u) << "the drill threw debris";
  });
  checkGameReplay("tank-sp-weapons.replay", setup);
}

}  // namespace
