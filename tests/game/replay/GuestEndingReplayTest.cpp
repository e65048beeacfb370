// The guest pilot's ending, from boot on the demo data: the demo save's
// guest file (File 11, slot 10: her vehicle, her game cleared) is moved to
// the first row and its resume point into the final area, in the room under
// the first form's hall with the first form beaten, and continued from the
// file select. There the guest's finale flashes white and leaves her where
// she was set down; her door a few steps east takes her up to the second
// form's arena, where fight 19 begins, and a scripted blow takes the form's
// last hit points. Its end marks the last fight, and the stage starts the
// guest's ending: her credits with the giant vehicle, the pilot and her
// support unit riding beside it, their thank-you picture over her backdrop,
// which Decide passes, the auto-save and the title; Decide there opens the
// file select on the slot, shown cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/scenes/cSceneStaffRollSkarle.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/TalkPages.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoMbsO01Stage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cSceneStaffRoll* staffRoll() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? dynamic_cast<cSceneStaffRoll*>(scenes->topScene()) : nullptr;
}

// The credit lines rising on the screen.
std::vector<cSceneStaffRoll::cHudStaffText*> staffLines() {
  std::vector<cSceneStaffRoll::cHudStaffText*> lines;
  QelSSceneContext* contexts = QelSSceneContext::getInstance();
  QelSceneContext* context = contexts != nullptr ? contexts->current() : nullptr;
  if (context == nullptr) return lines;
  for (const auto& c : context->layerTask(cSceneStaffRoll::kHudLayer)->getChildren())
    if (auto* line = dynamic_cast<cSceneStaffRoll::cHudStaffText*>(c.get()); line && !line->isKill()) lines.push_back(line);
  return lines;
}

// What the ending showed, seen every frame; the guest kept from harm in the
// fight and the scripted blow.
struct GuestEndingWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    ++frame;
    const std::string scene = topSceneName();
    if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
    if (scene == "cSceneStage") {
      area = game->getAreaCode();
      kinds.insert(game->playerKind());
    }
    if (cHitWork* player = scene == "cSceneStage" ? cHitWork::dtiCast(game->getPlayer()) : nullptr) {
      player->mInvincibleTime = 2.0f;
      if (player->mObjController.mPosition.y >= qeldemo::kOmegaHallFloor) upInTheArena = true;
    }
    EvCmdSeq::cDemo* demo = game->peekDemo();
    if (demo != nullptr && demo->checkFlagBit(2)) endingBit = true;
    cEventBossState* state = demo != nullptr && demo->getEventStates() ? demo->getEventStates()->bossState() : nullptr;
    if (state != nullptr && state->mStep == cEventBossState::kBattle && !struck) struck = strikeSecondFormDown();
    if (cSceneStaffRoll* roll = staffRoll()) {
      guestRoll |= dynamic_cast<cSceneStaffRollSkarle*>(roll) != nullptr;
      lineCount = roll->mLineCount;
      readLines();
    }
    if (const std::optional<bool> clear = fileSelectShowsClear()) {
      sawFileSelect = true;
      shownClear = *clear;
    }
  }
  // Each line once it has risen to the middle of the screen: its text lies
  // inside the screen.
  void readLines() {
    for (cSceneStaffRoll::cHudStaffText* line : staffLines()) {
      if (line->mObjController.mPosition.y < 0.0f || !read.insert(line).second) continue;
      const std::string name = "credit line " + std::to_string(read.size());
      const Shown shown{"line", kRoadPictureScreen, line};
      checkShown(name, frame, {shown});
      lines.push_back(textOf(shown));
    }
  }
  uint32_t frame = 0, area = 0;
  int32_t lineCount = 0;
  bool struck = false, endingBit = false, upInTheArena = false, guestRoll = false;
  bool shownClear = false, sawFileSelect = false;
  std::set<int32_t> kinds;
  std::set<const void*> read;
  std::vector<std::string> scenes, lines;
};

TEST(GuestEndingReplay, TheRecordedLogPasses_TheGuestsEndingRunsHerCreditsToTheTitle) {
  QelTSharedPointer<GuestEndingWatch> watch;
  GameReplaySetup setup;
  setup.name = "guest-ending";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoGuestClearedSlot);
    const float start[2] = {qeldemo::kOmegaChangeX, qeldemo::kOmegaChangeY};
    qelsave::setResume(data, 0, qeldemo::kMbsO01Area, start);
    // The arrival seen, the first match behind, the first form beaten and
    // its waking talk heard.
    for (int32_t flag : {160, 305, 28, 165, 166}) ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, flag, true));
    ASSERT_TRUE(writeBackupSave(data));
    watch = new GuestEndingWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_EQ(watch->area, qeldemo::kMbsO01Area);
    EXPECT_EQ(watch->kinds, (std::set<int32_t>{6})) << "the guest's vehicle plays the final area throughout";
    EXPECT_TRUE(watch->upInTheArena) << "the guest's door took her up to the second form's arena";
    EXPECT_TRUE(watch->struck) << "the second form's battle began";
    EXPECT_TRUE(watch->endingBit) << "its end marked the last fight";
    EXPECT_TRUE(watch->guestRoll) << "the guest's own credits ran";
    const std::vector<std::string>& sc = watch->scenes;
    const auto stage = std::find(sc.begin(), sc.end(), "cSceneStage");
    ASSERT_NE(stage, sc.end());
    EXPECT_EQ(std::vector<std::string>(stage, sc.end()),
              (std::vector<std::string>{"cSceneStage", "cSceneExPlayerEndingDemo", "cSceneStaffRollSkarle",
                                        "cSceneExPlayerEndingDemo", "cSceneDemoAutoSave", "cSceneExPlayerEndingDemo",
                                        "cSceneTitle", "cSceneFileSelect"}));
    // Every line of her credits rose through the screen, in the Japanese the
    // demo save is set to, her name among them.
    EXPECT_GT(watch->lineCount, 0);
    EXPECT_EQ(watch->lines.size(), size_t(watch->lineCount));
    for (const std::string& line : watch->lines) EXPECT_TRUE(roadPictureBeyondAscii(line)) << line;
    EXPECT_NE(std::find(watch->lines.begin(), watch->lines.end(), "スカール"), watch->lines.end());
    EXPECT_TRUE(watch->sawFileSelect);
    EXPECT_TRUE(watch->shownClear) << "the file select shows the slot cleared";
  };
  checkGameReplay("guest-ending.replay", setup);
}

}  // namespace
