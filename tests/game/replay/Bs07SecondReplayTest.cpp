// The final boss's second arena from the demo save's slot 35: the tank
// drives onto fight 19's trigger box and the second form fights there,
// changing element under its background colours, sliding, warping and
// shooting, while the tank's gun brings it to its combination attack, its
// tired end and its death, under the fight check.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/events/cEventBossState.h"
#include "game/final_boss/BsWork07SecondForm.h"
#include "game/final_boss/cSecondForm.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadFight.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoBs07Stage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Replays the second form's fight and checks that it went through its main actions and elements.
// The finders search the current scene's layers for the live form and its shells; hashSecondForm
// adds their state to the replay's state hash, and SecondFightWatch collects the actions and
// elements met. The watch registers the hash field while it lives, so it is created in the started
// callback, before the log's fight plays.
BsWork07::cSecondForm* findSecondForm() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  if (context == nullptr) return nullptr;
  for (const auto& c : context->layerTask(6)->getChildren())
    if (BsWork07::cSecondForm* f = BsWork07::cSecondForm::dtiCast(c.get()))
      if (!f->isKill()) return f;
  return nullptr;
}

// A child of layer 7 counts if it is either of two work types. The second cast is tried only when
// the first fails, so a child adds at most one: one killed cEshWork beside two live cEmWork gives
// 2.
int32_t liveSecondFormShells() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  if (context == nullptr) return 0;
  int32_t n = 0;
  for (const auto& c : context->layerTask(7)->getChildren()) {
    cActWork* w = BsWork07::SecondForm::cEshWork::dtiCast(c.get());
    if (w == nullptr) w = BsWork07::SecondForm::cEmWork::dtiCast(c.get());
    if (w != nullptr && !w->isKill()) ++n;
  }
  return n;
}

// The form's action, element, hit points and place, and its live shells.
void hashSecondForm(QelStateHasher& h, void*) {
  BsWork07::cSecondForm* f = findSecondForm();
  // With no live form the shells are left out of the hash as well, even if some are still on their
  // layer.
  if (f == nullptr) return;
  h.addValue(f->mActionHash);
  h.addValue(f->mElement);
  h.addValue(f->getHp());
  h.addValue(f->mObjController.mPosition.x);
  h.addValue(f->mObjController.mPosition.y);
  h.addValue(liveSecondFormShells());
}

// The fight seen every frame.
struct SecondFightWatch : ReplayWatch {
  SecondFightWatch() { qelAddStateHashField(&hashSecondForm, nullptr); }
  ~SecondFightWatch() override { qelRemoveStateHashField(&hashSecondForm, nullptr); }
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    area = game->getAreaCode();
    if (cEventBossState* state = bossEventState())
      if (state->mStep == cEventBossState::kBattle) battle = true;
    BsWork07::cSecondForm* f = findSecondForm();
    if (f == nullptr) return;
    seenForm = true;
    // Sets drop repeats and order: elements 1, 2, 1 leave two entries, which is what lets the test
    // count distinct ones.
    actions.insert(f->mActionHash);
    elements.insert(f->mElement);
  }
  bool saw(const char* action) const { return actions.count(hashName(action)) != 0; }
  uint32_t area = 0;
  bool battle = false, seenForm = false;
  std::set<uint32_t> actions;
  std::set<int32_t> elements;
};

TEST(Bs07SecondReplay, TheRecordedLogPasses_TheSecondFormFightsThroughItsCombinationToItsDeath) {
  QelTSharedPointer<SecondFightWatch> watch;
  GameReplaySetup setup;
  setup.name = "final-boss-second-form";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoBs07SecondSlot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new SecondFightWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_EQ(watch->area, qeldemo::kBs07StageArea);
    EXPECT_TRUE(watch->seenForm) << "the second arena's set made the form";
    EXPECT_TRUE(watch->battle) << "the fight reached its battle";
    // findSecondForm passes over a killed form, so coActionDieCommon is recorded only if a look
    // meets that action before the form is marked killed.
    for (const char* a : {"coActionSlideMove", "coActionWarpMove", "coActionChangeElement", "coActionCombinationAttack",
                          "coActionCombinationAttackEnd", "coActionDieCommon"})
      EXPECT_TRUE(watch->saw(a)) << a;
    // The element held at first sight counts too, so five distinct values mean that one and at
    // least four others.
    EXPECT_GE(watch->elements.size(), 5u);
  };
  // The fight check is armed on the setup before the replay receives it, and both calls must name
  // the same log.
  armFights(setup, "final-boss-second-form.replay", {{"the final boss's second form", isWork<BsWork07::cSecondForm>}});
  checkGameReplay("final-boss-second-form.replay", setup);
}

}  // namespace
