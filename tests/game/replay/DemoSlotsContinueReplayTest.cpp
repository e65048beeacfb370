// Every used slot the file select shows on the demo save continues into a
// stage the demo data has: from boot, a copy of the demo save with the slot
// moved to the first row is continued as a player does it, and a few hundred
// frames after the continue the pilot stands on a running stage whose
// object set and scroll loaded; there the pause key opens the sub-screen,
// the page keys slide across every page and the pause key closes it, and
// the pilot stands on the running stage again. Every file the continue, the
// stage and the sub-screen ask for loads: any "Cannot load" line fails the
// slot. The stage's files load at the loaders' pace and no slower: each
// loader reads its file in the frame after the one that made it (a text
// table, which asks for its file in its first frame, in the second), and
// from the stage's first file to its last map a file is being read in
// every frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/menus/cHudGameMenu.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cSceneStage* demoSlotStage() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? cSceneStage::dtiCast(scenes->topScene()) : nullptr;
}

// The rows of the file select's two pages.
constexpr int32_t kShownSlots[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
// Frames played past the continue log's end before the pause key: the
// slowest slot's stage runs about 200 frames after it.
constexpr uint32_t kDemoSlotFramesToPause = 300;
// The keys of the visit to the sub-screen, this many frames apart: the
// pause key, the page keys left once and right thrice (every page from any
// first one) and the pause key again.
constexpr const char* kPauseVisitKeys[] = {"Menu", "BtnL", "BtnR", "BtnR", "BtnR", "Menu"};
constexpr uint32_t kPauseVisitStep = 40;

// Whether the stage's pause layer holds the sub-screen's host with its menu.
bool pauseScreenOpen() {
  cSceneStage* stage = demoSlotStage();
  QelSceneTaskRoot* layer = stage ? stage->context().layerTask(cSceneStage::kPauseScreenLayer) : nullptr;
  if (!layer) return false;
  for (const auto& child : layer->getChildren())
    if (cHudGameMenu* host = cHudGameMenu::castFrom(child.get()); host && host->pauseMenu()) return true;
  return false;
}

// The loaders of the continue's stage, watched frame by frame from the
// stage's first frame on top to its first running frame.
struct LoadPace {
  struct Load {
    std::string name;
    int32_t made = 0, ended = -1;
  };
  const cSceneStage* stage = nullptr;
  int32_t frame = 0;
  bool done = false;
  std::map<std::pair<const void*, std::string>, size_t> live;
  std::vector<Load> loads;

  void after() {
    cSceneStage* top = demoSlotStage();
    if (done || top == nullptr || (stage != nullptr && top != stage)) return;
    stage = top;
    ++frame;
    std::map<std::pair<const void*, std::string>, size_t> now;
    if (QelTaskNode* root = QelResUpdater::rootTask())
      for (const auto& child : root->getChildren())
        if (auto* loader = dynamic_cast<QelResUpdater*>(child.get())) {
          const std::pair<const void*, std::string> key{loader, loader->name()};
          auto seen = live.find(key);
          if (seen != live.end()) {
            now.insert(*seen);
          } else {
            now[key] = loads.size();
            loads.push_back({loader->name(), frame});
          }
        }
    for (const auto& [key, index] : live)
      if (now.count(key) == 0) loads[index].ended = frame;
    live = std::move(now);
    done = top->mRunning;
  }

  static bool isTextTable(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".tb2") == 0;
  }
  static bool isMap(const std::string& name) {
    return name.size() > 5 && name.compare(name.size() - 5, 5, ".mapb") == 0;
  }

  void check() const {
    ASSERT_TRUE(done) << "the stage did not run";
    int32_t first = -1, lastMap = -1;
    for (const Load& l : loads) {
      if (l.ended < 0) continue;
      const int32_t frames = l.ended - l.made, pace = isTextTable(l.name) ? 2 : 1;
      EXPECT_EQ(frames, pace) << "\"" << l.name << "\" took " << frames << " frames from its loader to its end";
      if (first < 0) first = l.made;
      if (isMap(l.name)) lastMap = l.ended;
    }
    ASSERT_GT(lastMap, first) << "no map was read";
    for (int32_t f = first; f < lastMap; ++f) {
      bool reading = false;
      for (const Load& l : loads) reading = reading || (l.made <= f && (l.ended < 0 || f < l.ended));
      EXPECT_TRUE(reading) << "no file was being read after the stage's frame " << f << " of its loads' "
                           << first << " to " << lastMap;
    }
  }
};

TEST(DemoSlotsContinueReplay, EachShownSlotResumesOnARunningStageWithItsSetAndScrollAndLoadsWhatItNames) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(readGameReplay("file-select-continue.replay", log, &error)) << error;
  log.checkpoints.clear();
  uint32_t at = log.frames + kDemoSlotFramesToPause;
  for (const char* key : kPauseVisitKeys) {
    log.changes.push_back({at, {key}});
    log.changes.push_back({at + 1, {}});
    at += kPauseVisitStep;
  }
  log.frames = at;
  for (int32_t slot : kShownSlots) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    bool paused = false;
    LoadPace pace;
    GameReplaySetup setup;
    setup.watch = [&](uint32_t) {
      paused = paused || pauseScreenOpen();
      pace.after();
    };
    // The first stage's arrival talk would hold the pilot when the pause
    // key comes.
    setup.talksRead = kFirstStageTalks;
    setup.name = "demo-slot-continue";
    setup.started = [slot](QelTestEngine&) {
      cDataManager data;
      qelsave::buildDemoImage(data);
      if (slot != 0) data.copySlot(0, slot);
      ASSERT_TRUE(writeBackupSave(data));
    };
    setup.finished = [](QelTestEngine&) {
      cSceneStage* stage = demoSlotStage();
      ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
      SCOPED_TRACE(testing::Message() << "area " << std::hex << stage->mAreaCode);
      EXPECT_TRUE(stage->mRunning);
      EXPECT_FALSE(stage->mScrollFailed) << "the stage's scroll did not load";
      EXPECT_FALSE(stage->mSetFailed) << "the stage's object set did not load";
      EXPECT_NE(getCurrentApplication()->getGameManager()->getPlayer(), nullptr) << "no pilot";
    };
    ::testing::internal::CaptureStderr();
    playGameReplay(log, setup);
    for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
      ADD_FAILURE() << line;
    EXPECT_TRUE(paused) << "the pause key opened no sub-screen";
    pace.check();
  }
}

}  // namespace
