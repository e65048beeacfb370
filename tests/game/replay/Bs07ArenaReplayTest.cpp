// The final boss's arena from the demo save's slot 33: the tank resumes at
// the arena's west end and drives east toward the first form, which waits
// on the floor of the middle screen where its set entry put it, its hits
// off until its fight begins, and its package loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/events/cEventBossState.h"
#include "game/final_boss/BsWork07Gale.h"
#include "game/final_boss/BsWork07Rain.h"
#include "game/final_boss/cFirstForm.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoBs07Body.h"
#include "tools/demo/QelDemoBs07Stage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Two tests replay recorded logs over a demo save and judge what a watch gathered on the way. In
// each, the started callback builds the save image, puts the wanted slot in row 0, writes it and
// attaches the watch; look() then keeps facts about the form while the log plays, and the finished
// callback detaches the watch and compares them. FormWatch records how the form stands at rest,
// while FightWatch records the battle, the form's changes of action and its shells, and also adds
// the form's state to the replay's state hash.
struct FormWatch : ReplayWatch {
  void look() override {
    QelSSceneContext* scenes = QelSSceneContext::getInstance();
    QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
    cGameManager* game = getGameManager();
    if (context == nullptr || game == nullptr) return;
    area = game->getAreaCode();
    for (const auto& c : context->layerTask(6)->getChildren())
      if (const BsWork07::cFirstForm* f = BsWork07::cFirstForm::dtiCast(c.get())) {
        // seen and managers latch once set, but at and hitsOn are overwritten by each look that
        // finds the form. The test therefore judges the position and hit flag of the last such
        // look, not of the whole run.
        seen = true;
        at = f->mPlacedPos;
        hitsOn = (f->mHitFlags & cHitWork::kHitEnable) != 0;
        managers = managers || f->rainManager() != nullptr;
      }
  }
  uint32_t area = 0;
  bool seen = false, hitsOn = false, managers = false;
  QelVec3 at;
};

TEST(Bs07ArenaReplay, TheRecordedLogPasses_TheFirstFormWaitsInItsArena) {
  QelTSharedPointer<FormWatch> watch;
  GameReplaySetup setup;
  setup.name = "final-boss-arena";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    // The copy has to fall between building the image and writing it: the continue takes row 0,
    // and a copy made after the write would not reach the written save.
    data.copySlot(0, qelsave::kDemoBs07Slot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new FormWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_EQ(watch->area, qeldemo::kBs07StageArea);
    EXPECT_TRUE(watch->seen) << "the arena's set made the form";
    EXPECT_FLOAT_EQ(watch->at.x, qeldemo::kBs07HomeX);
    EXPECT_FLOAT_EQ(watch->at.y, qeldemo::kBs07HomeY);
    EXPECT_TRUE(watch->managers) << "its attack managers stand ready";
    EXPECT_FALSE(watch->hitsOn) << "no fight has begun: its hits stay off";
  };
  ::testing::internal::CaptureStderr();
  checkGameReplay("final-boss-arena.replay", setup);
  // Reading the captured text also ends the capture. Only failed loads that name the first form's
  // package fail the test here; a line about another file passes.
  for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
    EXPECT_EQ(line.find(qeldemo::kBs07FirstPackage), std::string::npos) << line;
}

}  // namespace

// A namespace of its own: the directive below stays out of the files
// compiled in one batch with this one.
namespace bs07_first_form_fight {

using namespace BsWork07::FirstForm;

BsWork07::cFirstForm* findForm() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  if (context == nullptr) return nullptr;
  for (const auto& c : context->layerTask(6)->getChildren())
    if (BsWork07::cFirstForm* f = BsWork07::cFirstForm::dtiCast(c.get()))
      if (!f->isKill()) return f;
  // Null covers three cases alike: no current scene, no form on layer 6, or a form already marked
  // killed. Callers need just the one check.
  return nullptr;
}

// Collects the shells on the kShotGroup layer that are not marked killed. The pointers are plain
// and own nothing, so use the list at once and don't keep it across frames.
std::vector<cGaleShell*> liveShells() {
  std::vector<cGaleShell*> out;
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  if (context == nullptr) return out;
  for (const auto& c : context->layerTask(kShotGroup)->getChildren())
    if (cGaleShell* s = cGaleShell::dtiCast(c.get()))
      if (!s->isKill()) out.push_back(s);
  return out;
}

// The form's action, counts and hit points, and where its radiators and
// gales are.
void hashBs07(QelStateHasher& h, void*) {
  BsWork07::cFirstForm* f = findForm();
  // Without a live form nothing is added, so frames before it appears or after it is killed
  // contribute no values from here.
  if (f == nullptr) return;
  h.addValue(f->mActionHash);
  h.addValue(f->mHitCount);
  h.addValue(f->mDamageCount);
  h.addValue(f->getHp());
  // Either manager may be null, and so may single entries in their lists; those are skipped, so
  // the number of values added varies with what exists.
  if (cRainManager* rain = f->rainManager())
    for (const auto& r : rain->mRadiators)
      if (r) {
        h.addValue(r->mObjController.mPosition.x);
        h.addValue(r->mObjController.mPosition.y);
      }
  if (cGaleManager* gales = f->galeManager())
    for (const auto& g : gales->gales())
      if (g) {
        h.addValue(g->mObjController.mPosition.x);
        h.addValue(g->mObjController.mPosition.y);
      }
}

// The fight seen every frame. The arena's script has no start demo for the
// fight, so the watch plays its part.
struct FightWatch : ReplayWatch {
  // The constructor and destructor must name the same function and context, so that the field is
  // gone when the watch is destroyed and does not carry over into a later test.
  FightWatch() { qelAddStateHashField(&hashBs07, nullptr); }
  ~FightWatch() override { qelRemoveStateHashField(&hashBs07, nullptr); }
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    area = game->getAreaCode();
    // This stands before the form lookup on purpose of order: the start demo's steps are asked for
    // even on looks that find no live form, where the function returns early below.
    if (cEventBossState* state = endBossStartDemoSteps())
      if (state->mStep == cEventBossState::kBattle) battle = true;
    BsWork07::cFirstForm* f = findForm();
    if (f == nullptr) return;
    // An entry is added only when the action changes, so a run of A, A, B, B, A is kept as A, B, A
    // and a long action costs one entry.
    if (actions.empty() || actions.back() != f->mActionHash) actions.push_back(f->mActionHash);
    // Once a shell has been seen the short circuit skips the layer scan for the rest of the fight.
    shells = shells || !liveShells().empty();
  }
  bool saw(const char* action) const {
    // The form keeps its action as a hash, so the name is hashed for the comparison; a renamed
    // action coroutine needs its new name in the test's list too.
    return std::find(actions.begin(), actions.end(), hashName(action)) != actions.end();
  }
  uint32_t area = 0;
  bool battle = false, shells = false;
  std::vector<uint32_t> actions;
};

TEST(Bs07ArenaReplay, TheRecordedLogPasses_TheTankMeetsTheFirstFormThroughItsRainAndGales) {
  QelTSharedPointer<FightWatch> watch;
  GameReplaySetup setup;
  setup.name = "final-boss-fight";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoBs07Slot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new FightWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_EQ(watch->area, qeldemo::kBs07StageArea);
    EXPECT_TRUE(watch->battle) << "the fight reached its battle";
    // Each name is searched for in the whole list, so this proves that the actions happened, not
    // the order they came in.
    for (const char* a : {"coActionRainB", "coActionWaitEndRainB", "coActionGale"}) EXPECT_TRUE(watch->saw(a)) << a;
    EXPECT_TRUE(watch->shells) << "its gales dropped their shells";
  };
  checkGameReplay("final-boss-fight.replay", setup);
}

}  // namespace bs07_first_form_fight
