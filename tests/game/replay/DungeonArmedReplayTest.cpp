// A replay of the first pilot's sub-weapons and counters in area A's
// top-view dungeon, from boot on the demo data: the save's slot 13 is
// continued from the file select's second page, straight to the dungeon's
// start armed, the entrance's T01 group moved into the start room; he
// takes the start room's SEARCH and S-ATTACKER pick-ups,
// throws the selected grenade, switches the counter field on through the
// cockpit's menu and, while it holds the group's T01s open, dashes an
// S-ATTACKER at one and chains two R-STRIKERs for nothing in its window;
// the field runs dry; then through the menu he lays, holds off and sets off
// the search and torch bombs, fires and sets off the flash sphere and,
// on the shortcut key, the flash striker, circles the reactive comets and
// ends them with absolute ones; then, the B-REFLECTOR taken from the
// counter row, he walks up through the gap and east through the gunners'
// rooms to stand under the standing T07 and raises the ring as its shell
// comes down: the ring sends it back.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/task/QelTask.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/player_shots/cPshWorkT02Bombs.h"
#include "game/player_shots/cPshWorkT02Comets.h"
#include "game/player_shots/cPshWorkT03.h"
#include "game/players/cPlTDorran.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The pilot's actions, the field and the kinds of shot seen, every frame.
struct ArmedWatch : QelTask {
  enum Shot { kGrenade, kSearch, kTorch, kSphere, kStriker, kReactive, kAbsolute, kBolt, kReflection, kStrike, kShotKinds };
  static int shotOf(QelTaskNode* w) {
    if (cPshWorkT02Grenade::dtiCast(w)) return kGrenade;
    if (cPshWorkT02Search::dtiCast(w)) return kSearch;
    if (cPshWorkT02Torch::dtiCast(w)) return kTorch;
    if (cPshWorkT02F_Sphere::dtiCast(w)) return kSphere;
    if (cPshWorkT02F_Striker::dtiCast(w)) return kStriker;
    if (cPshWorkT02R_Comet::dtiCast(w)) return kReactive;
    if (cPshWorkT02A_Comet::dtiCast(w)) return kAbsolute;
    if (cPshWorkT03R_Striker::dtiCast(w)) return kBolt;
    if (cPshWorkT03B_Reflector_Reflection::dtiCast(w)) return kReflection;
    if (cPshWorkT03S_Attacker::dtiCast(w)) return kStrike;
    return -1;
  }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      if (cGameManager* game = getGameManager())
        if (cPlTDorran* p = cPlTDorran::dtiCast(game->getPlayer())) {
          if (p->mActionState == cPlTDorran::kRStrikerState && p->mPrevActionState != p->mActionState)
            strikerGauges.push_back(p->getSpecialGauge());
          states.insert(p->mActionState);
          if (cPshWorkT02Control* s = p->subWeapon()) {
            if (s->mFieldActive != 0) fieldOn = true;
            if (fieldOn && s->mFieldActive == 0) fieldOff = true;
          }
          if (QelSceneContext* context = QelSSceneContext::getInstance()->current())
            if (QelSceneTaskRoot* task = context->layerTask(cPshWorkT02Control::kSceneLayer))
              for (const auto& n : task->getChildren())
                if (const int kind = shotOf(n.get()); kind >= 0) shots.insert(kind);
        }
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  std::set<int32_t> states, shots;
  std::vector<float> strikerGauges;
  bool fieldOn = false, fieldOff = false;
};

TEST(DungeonArmedReplay, TheArmedSlotTakesThePickUpsAndPlaysEverySubWeaponAndCounter) {
  QelTSharedPointer<ArmedWatch> watch;
  GameReplaySetup setup;
  setup.name = "pilot-dungeon-subweapons";
  setup.writeData = &writeDemoDataWithGroupAtStart;
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoArmedSlot));
    cPlTDorran* pilot = cPlTDorran::dtiCast(game->getPlayer());
    ASSERT_NE(pilot, nullptr) << "the first pilot on foot";
    // Both pick-ups, with the twins the cockpit's menu lists.
    for (const int32_t f : {318, 356, 325, 363}) EXPECT_TRUE(game->isGameFlag(f)) << "flag " << f;
    EXPECT_EQ(watch->shots.size(), size_t(ArmedWatch::kShotKinds))
        << "every sub-weapon, the bolt, the dash's strike and the reflection of a T07's shell";
    for (const int32_t s : {cPlTDorran::kRStrikerState, cPlTDorran::kSAttackerState, cPlTDorran::kBReflectorState})
      EXPECT_EQ(watch->states.count(s), 1u) << "action " << s;
    EXPECT_TRUE(watch->fieldOn && watch->fieldOff) << "the field on and run dry";
    ASSERT_EQ(watch->strikerGauges.size(), 2u);
    EXPECT_EQ(watch->strikerGauges[0], watch->strikerGauges[1]) << "the second R-STRIKER in the window is free";
    EXPECT_EQ(game->pilotSubWeapon(), cPshWorkT02Control::kAbsoluteComet);
    EXPECT_EQ(game->pilotCounter(), cPshWorkT03Control::kBReflector);
  });
  checkGameReplay("pilot-dungeon-subweapons.replay", setup);
}

}  // namespace
