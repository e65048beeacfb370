// A replay of the way from mid-boss O01's rooms to the final boss's finale,
// from boot on the demo data: a save whose first slot resumes in the final
// area just east of O01's rooms is continued from the file select. The tank
// drives into the trigger of the meeting with Hobb, whose talks are read
// with Decide, takes the door beyond him into the first form's hall, drives into
// the trigger of the waking talk, read with Decide, and on onto fight 18's
// box, whose start demo plays its talks; once the battle runs a scripted
// blow takes the form's last hit points. Its end demo sets the tank down in
// the room below the second form's arena, where the room's trigger starts
// the finale.
#include <gtest/gtest.h>

#include <set>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cHitWork.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/final_boss/cFirstForm.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoMbsO01Stage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

BsWork07::cFirstForm* finalFirstForm() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  if (context == nullptr) return nullptr;
  for (int32_t layer = 0; layer < 32; ++layer)
    for (const auto& c : context->layerTask(layer)->getChildren())
      if (BsWork07::cFirstForm* f = BsWork07::cFirstForm::dtiCast(c.get()))
        if (!f->isKill()) return f;
  return nullptr;
}

// The hall, the fight and the finale's start as the player meets them; the
// tank kept from harm and the scripted blow.
struct FirstFormWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr || game->getAreaCode() != qeldemo::kMbsO01Area) return;
    QelVec3 at;
    if (cWork* player = game->getPlayer()) {
      at = player->mObjController.mPosition;
      if (at.y > qeldemo::kOmegaHallFloor && at.x < qeldemo::kOmegaFirstEast) inHall = true;
      if (cHitWork* tank = cHitWork::dtiCast(player)) tank->mInvincibleTime = 2.0f;
    }
    EvCmdSeq::cDemo* demo = game->peekDemo();
    const int32_t event = EvCmdSeq::getRunningEventNo(demo);
    if (event >= 0) events.insert(event);
    if (event == qeldemo::kOmegaFinaleEvent && at.y < qeldemo::kOmegaChangeCeiling) finaleBelow = true;
    if (game->isGameFlag(28)) firstBeaten = true;
    if (game->isGameFlag(166)) wakeTalk = true;
    if (game->isGameFlag(164) && game->isSystemFlag(qeldemo::kOmegaHobbEvent)) metHobb = true;
    cEventBossState* state = demo != nullptr && demo->getEventStates() ? demo->getEventStates()->bossState() : nullptr;
    if (state == nullptr || state->mStep != cEventBossState::kBattle || struck) return;
    BsWork07::cFirstForm* form = finalFirstForm();
    if (form == nullptr || form->getHp() <= 0) return;
    if (cHitControlChara* chara = form->charaHitControl()) {
      chara->mHp = 0;
      form->startActionDieCommon();
      struck = true;
    }
  }
  bool metHobb = false, inHall = false, wakeTalk = false, struck = false, firstBeaten = false, finaleBelow = false;
  std::set<int32_t> events;
};

TEST(FinalBossFirstFormReplay, TheRecordedLogPasses_HobbAndTheDoorLeadToTheFirstFormWhoseEndStartsTheFinale) {
  QelTSharedPointer<FirstFormWatch> watch;
  GameReplaySetup setup;
  setup.name = "final-boss-first-form";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    const float start[2] = {qeldemo::kOmegaHobbTriggerX - 48.0f, qeldemo::kMbsO01Floor + 8.0f};
    ASSERT_TRUE(qelsave::setUsedSlot(data, 0, {0, 8, 100, 8, 0, 0, 8, 0, 0, 60.0f * 60 * 74, {248, 160, 305}}));
    qelsave::setResume(data, 0, qeldemo::kMbsO01Area, start);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new FirstFormWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_TRUE(watch->metHobb) << "the meeting with Hobb played to its end";
    EXPECT_TRUE(watch->inHall) << "the door led into the first form's hall";
    EXPECT_TRUE(watch->wakeTalk) << "the waking talk played";
    EXPECT_TRUE(watch->events.count(qeldemo::kOmegaWakeEvent)) << "event 71 ran";
    EXPECT_TRUE(watch->events.count(70)) << "the first form's start demo ran";
    EXPECT_TRUE(watch->struck) << "the battle began";
    EXPECT_TRUE(watch->firstBeaten) << "the first form is recorded beaten";
    EXPECT_TRUE(watch->finaleBelow) << "the finale started in the room below";
  };
  checkGameReplay("final-boss-first-form.replay", setup);
}

}  // namespace
