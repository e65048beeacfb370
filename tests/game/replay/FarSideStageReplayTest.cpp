// A replay from planet E's side stage onto the planet map, from boot on the
// demo data: a save whose first slot holds the demo save's slot 9 (the first
// set's tank), resuming on planet E's pad, is continued from the file
// select. The area's arrival talk plays where the tank comes down and
// Decide reads it; the tank drives east onto the map of E-2, whose message
// Decide reads, drives back onto the pad and takes off with the take-off key; the
// planet map opens on planet E, where medium planet E-2 comes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoAreaFSide.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

constexpr uint32_t kAreaESide = 0x500000a;

// Every frame: the events that ran, in order, and whether the planet map
// was up.
struct FarStageWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    EvCmdSeq::cDemo* demo = game->peekDemo();
    const int32_t event = demo != nullptr ? EvCmdSeq::getRunningEventNo(demo) : 0;
    if (event != 0 && (events.empty() || events.back() != event)) events.push_back(event);
    cSceneStageSelect* map = cSceneStageSelect::current();
    if (map != nullptr) onMap = true;
  }
  std::vector<int32_t> events;
  bool onMap = false;
};

// One far planet's side stage: where the slot resumes, the region the ship
// comes back to, the arrival talk's event and heard flag, and the medium
// planet whose map lies there.
struct MapItemStage {
  const char* log;
  uint32_t area;
  int32_t region, arrivalEvent, arrivalHeard, medium;
};

void playMapItemStage(const MapItemStage& stage) {
  QelTSharedPointer<FarStageWatch> watch;
  GameReplaySetup setup;
  setup.name = stage.log;
  setup.started = [&watch, &stage](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoMapSlot);
    qelsave::setResume(data, 0, stage.area, qeldemo::kAreaBStart);
    // The region reached, as the warp hole into it leaves it.
    const cSaveBlock flags = data.slotBlock(0, cDataManager::kGameFlags);
    const int32_t reached = cSceneStageSelect::kFlagRegionBase + stage.region;
    ASSERT_TRUE(flags && reached / 8 < int32_t(flags.size));
    flags.data[reached / 8] |= uint8_t(1u << (reached % 8));
    ASSERT_TRUE(writeBackupSave(data));
    watch = new FarStageWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch, &stage](QelTestEngine&) {
    watch->detach();
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(std::find(watch->events.begin(), watch->events.end(), stage.arrivalEvent), watch->events.end())
        << "the arrival talk's event ran";
    EXPECT_TRUE(game->isGameFlag(stage.arrivalHeard)) << "and its talk was read";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagDueBase + stage.medium)) << "its map was taken";
    EXPECT_TRUE(watch->onMap) << "the take-off opened the planet map";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagShownBase + stage.medium)) << "it came out on the map";
  };
  checkGameReplay(std::string(stage.log) + ".replay", setup);
}

TEST(FarSideStageReplay, TheRecordedLogPasses_OnPlanetETheArrivalTalkAndTheMapOfE2BringItOut) {
  playMapItemStage({"area-e-side-map", kAreaESide, 5, qeldemo::kAreaEArrivalEvent, 131, qeldemo::kMapFarMediums[0].index});
}

TEST(FarSideStageReplay, TheRecordedLogPasses_OnPlanetFTheArrivalTalkAndTheMapOfF1BringItOut) {
  playMapItemStage({"area-f-side-map", qelsave::kDemoAreaFSideArea, 6, qeldemo::kAreaFSideArrivalEvent, 142,
                    qeldemo::kMapFarMediums[2].index});
}

}  // namespace
