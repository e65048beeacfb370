// A replay of the road to the bad ending, from boot on the demo data: a
// save whose first slot holds the demo save's slot 34 is continued from the
// file select. The tank drives off the ledge of the middle area G-4 onto
// the sixth boss's floor; once the battle begins it climbs the girders east
// of the boss and drops from the highest onto its floor until the hard
// landings have taken all its hit points. Its end demo plays its two
// talks, read with Decide, and sets demo flag 2, because the save lacks
// game flags 296 to 298: the stage scene starts the bad ending, whose scene
// asks for event 64; its talks are read to their end and the scene makes
// way for the auto-save, which writes the slot as the ending leaves it, and
// the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventStateControl.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/replay/Bs06Fight.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The text in the talk window, as far as it is shown.
std::string shownTalk(const EvCmdSeq::cDemo* demo) {
  const HudWorkTalk::cHudWorkTalk* talk = demo ? demo->getTalk() : nullptr;
  for (int32_t slot : {0, 1})
    if (cHudTextBase* t = talk ? talk->text(slot) : nullptr)
      if (t->textSprite()->mText.charCount() > 0) return t->textSprite()->mText.c_str();
  return "";
}

// What the road showed, seen every frame.
struct EndingWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    const std::string scene = topSceneName();
    if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
    EvCmdSeq::cDemo* demo = game->peekDemo();
    if (demo != nullptr && demo->checkFlagBit(2)) endingBit = true;
    const std::string shown = shownTalk(demo);
    if (!shown.empty() && (talks.empty() || shown.rfind(talks.back(), 0) != 0)) {
      talks.push_back(shown);
    } else if (!shown.empty()) {
      talks.back() = shown;
    }
  }
  bool endingBit = false;
  std::vector<std::string> scenes, talks;
};

TEST(BadEndingReplay, TheRecordedLogPasses_BossSixsEndLeadsToTheBadEndingAndOnToTheNextScene) {
  QelTSharedPointer<EndingWatch> watch;
  GameReplaySetup setup;
  setup.name = "bad-ending";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoBadEndingSlot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new EndingWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_TRUE(watch->endingBit) << "the end demo's branch chose the ending";
    const std::vector<std::string>& sc = watch->scenes;
    const auto stage = std::find(sc.begin(), sc.end(), "cSceneStage");
    ASSERT_NE(stage, sc.end());
    EXPECT_EQ(std::vector<std::string>(stage, sc.end()),
              (std::vector<std::string>{"cSceneStage", "cSceneEDBadDemo", "cSceneDemoAutoSave", "cSceneEDBadDemo",
                                        "cSceneTitle"}));
    // The end demo's three pages, then the bad ending's six, each begun, in
    // the Japanese the demo save is set to.
    ASSERT_EQ(watch->talks.size(), 9u);
    EXPECT_EQ(watch->talks[0].rfind("終わったわ。", 0), 0u) << watch->talks[0];
    EXPECT_EQ(watch->talks[3].rfind("七つのゲートが灯った。", 0), 0u) << watch->talks[3];
    EXPECT_EQ(watch->talks[8].rfind("世界は救われた、今のところは。", 0), 0u) << watch->talks[8];
    // The auto-save wrote the slot as the bad ending leaves it: resuming on
    // the planet map by G-4, the sixth boss's flags cleared so it can be
    // fought again, and no clear mark for the file select to show, which
    // only the true ending gives.
    cDataManager* data = getCurrentApplication()->getDataManager();
    ASSERT_NE(data, nullptr);
    const cSaveBlock resume = data->slotBlock(0, cDataManager::kResume);
    ASSERT_TRUE(resume && resume.size >= cGameManager::kResStageValue + 4);
    int32_t planet = 0;
    std::memcpy(&planet, resume.data + cGameManager::kResStageValue, 4);
    EXPECT_EQ(planet, 32) << "G-4's planet";
    for (int32_t f : {157, 158, 159}) EXPECT_FALSE(qelsave::gameFlagBit(*data, 0, f)) << f;
    const cSaveBlock summary = data->slotBlock(0, cDataManager::kSummary);
    ASSERT_TRUE(summary && summary.size > 2);
    EXPECT_EQ(summary.data[2], 0u) << "no clear mark";
  };
  armFights(setup, "bad-ending.replay", {sixthBossFighter()});
  checkGameReplay("bad-ending.replay", setup);
}

}  // namespace
