// A replay of the final boss's end and the true ending, from boot on the
// demo data: a save whose first slot resumes in the final area with the
// first form beaten (game flag 28) is continued from the file select. The
// stage sets the tank down in the room under the first form's hall, whose
// trigger plays the finale: its talks are read with Decide, the special
// attack's cut-in is charged by pressing A, and the finale leaves the tank
// on the door of the second form's arena while its room is still the one
// below; the tank takes the door down and up again into the arena's room,
// where fight 19 begins. The tank's gun wins it under the fight check:
// every hit point the form loses comes from the tank's shots met on the
// screen, its gauge following. Its end marks the last fight, the stage
// starts the true ending, whose talks are read, then the staff roll to its
// thank-you picture, the epilogue and its auto-save, and the title; Decide
// there opens the file select on the slot, now shown cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/final_boss/cSecondForm.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadFight.h"
#include "tests/game/replay/SaveChecks.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoMbsO01Stage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

std::string trueEndingShownTalk(const EvCmdSeq::cDemo* demo) {
  const HudWorkTalk::cHudWorkTalk* talk = demo ? demo->getTalk() : nullptr;
  for (int32_t slot : {0, 1})
    if (cHudTextBase* t = talk ? talk->text(slot) : nullptr)
      if (t->textSprite()->mText.charCount() > 0) return t->textSprite()->mText.c_str();
  return "";
}

// What the road showed, seen every frame.
struct TrueEndingWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    const std::string scene = topSceneName();
    // The file as the ending's auto-save found it.
    if (scene == "cSceneDemoAutoSave" && !haveBeforeSave) haveBeforeSave = readSaveFileImage(beforeSave);
    if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
    screens.look(++frame);
    if (scene == "cSceneStage") area = game->getAreaCode();
    EvCmdSeq::cDemo* demo = game->peekDemo();
    if (demo != nullptr && demo->checkFlagBit(2)) endingBit = true;
    if (scene == "cSceneStage" && game->isGameFlag(29)) secondBeaten = true;
    cEventBossState* state = demo != nullptr && demo->getEventStates() ? demo->getEventStates()->bossState() : nullptr;
    if (state != nullptr && state->mStep == cEventBossState::kBattle) battle = true;
    const std::string shown = trueEndingShownTalk(demo);
    if (!shown.empty() && (talks.empty() || shown.rfind(talks.back(), 0) != 0)) {
      talks.push_back(shown);
    } else if (!shown.empty()) {
      talks.back() = shown;
    }
    if (const std::optional<bool> clear = fileSelectShowsClear()) {
      sawFileSelect = true;
      shownClear = *clear;
    }
  }
  SaveScreens screens;
  cDataManager beforeSave;
  bool haveBeforeSave = false;
  uint32_t area = 0, frame = 0;
  bool battle = false, endingBit = false, secondBeaten = false, shownClear = false, sawFileSelect = false;
  std::vector<std::string> scenes, talks;
};

TEST(TrueEndingReplay, TheRecordedLogPasses_TheFinalBosssEndLeadsThroughTheTrueEndingToAClearedSlot) {
  QelTSharedPointer<TrueEndingWatch> watch;
  GameReplaySetup setup;
  setup.name = "true-ending";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    const float start[2] = {qeldemo::kOmegaChangeX, qeldemo::kOmegaChangeY};
    ASSERT_TRUE(qelsave::setUsedSlot(data, 0, {0, 8, 100, 8, 0, 0, 8, 0, 0, 60.0f * 60 * 75, {248, 160, 305, 28, 165, 166}}));
    qelsave::setResume(data, 0, qeldemo::kMbsO01Area, start);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new TrueEndingWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_EQ(watch->area, qeldemo::kMbsO01Area);
    EXPECT_TRUE(watch->battle) << "the second form's battle began";
    EXPECT_TRUE(watch->endingBit) << "its end marked the last fight";
    EXPECT_TRUE(watch->secondBeaten) << "the second form is recorded beaten";
    const std::vector<std::string>& sc = watch->scenes;
    const auto stage = std::find(sc.begin(), sc.end(), "cSceneStage");
    ASSERT_NE(stage, sc.end());
    EXPECT_EQ(std::vector<std::string>(stage, sc.end()),
              (std::vector<std::string>{"cSceneStage", "cSceneEDTrueDemo", "cSceneStaffRoll", "cSceneEDTrueDemo",
                                        "cSceneOmakeDemo", "cSceneDemoAutoSave", "cSceneOmakeDemo", "cSceneTitle",
                                        "cSceneFileSelect"}));
    // The finale's first and last pages, the true ending's first and the
    // epilogue's first, in that order, in the Japanese the demo save is set
    // to.
    std::vector<std::string> marks;
    for (const char* start : {"まだ立っている！", "砕けた…", "聞いて。", "オメル：守り手たちは"})
      for (const std::string& t : watch->talks)
        if (t.rfind(start, 0) == 0) {
          marks.push_back(start);
          break;
        }
    EXPECT_EQ(marks.size(), 4u);
    for (size_t i = 1; i < marks.size(); ++i) {
      auto at = [&](const std::string& m) {
        return std::find_if(watch->talks.begin(), watch->talks.end(), [&](const std::string& t) { return t.rfind(m, 0) == 0; });
      };
      EXPECT_LT(at(marks[i - 1]), at(marks[i])) << marks[i];
    }
    EXPECT_TRUE(watch->sawFileSelect);
    EXPECT_TRUE(watch->shownClear) << "the file select shows the slot cleared";
    // The ending's save wrote the slot and the system part, and the file
    // select showed the slot with the play time the file holds.
    cDataManager file;
    ASSERT_TRUE(watch->haveBeforeSave && readSaveFileImage(file));
    for (const std::string& block : imageDifferences(watch->beforeSave, file))
      EXPECT_TRUE(block.rfind("slot 0 ", 0) == 0 || block == "system flags") << block << " changed";
    const cSaveBlock summary = file.slotBlock(0, cDataManager::kSummary);
    EXPECT_EQ(summary.data[0], 1) << "the slot stays used";
    EXPECT_EQ(summary.data[2], 1) << "the ending's mark";
    float frames = 0.0f;
    std::memcpy(&frames, summary.data + 4, 4);
    ASSERT_FALSE(watch->screens.panels.empty());
    EXPECT_EQ(watch->screens.panels.back().slot, 0);
    EXPECT_EQ(watch->screens.panels.back().time, makeTimeText(frames).c_str());
  };
  armFights(setup, "true-ending.replay", {{"the final boss's second form", isWork<BsWork07::cSecondForm>}});
  checkGameReplay("true-ending.replay", setup);
}

}  // namespace
