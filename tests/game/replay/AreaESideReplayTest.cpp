// A replay from planet E's side stage onto the planet map, from boot on the
// demo data: a save whose first slot holds the demo save's slot 9 (the first
// set's tank), resuming on planet E's pad, is continued from the file
// select. The area's arrival talk plays where the tank comes down and
// Decide reads it; the tank drives east onto the map of E-2, whose message
// Decide reads, drives back onto the pad and takes off with the take-off key; the
// planet map opens on planet E, where medium planet E-2 comes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

constexpr uint32_t kAreaESide = 0x500000a;
constexpr int32_t kAreaEArrivalHeard = 131;

// Every frame: the events that ran, in order, and whether the planet map
// was up.
struct AreaEWatch : ReplayWatch {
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

TEST(AreaESideReplay, TheRecordedLogPasses_TheArrivalTalkAndTheMapOfE2BringItOutOnThePlanetMap) {
  QelTSharedPointer<AreaEWatch> watch;
  GameReplaySetup setup;
  setup.name = "area-e-side-map";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoMapSlot);
    qelsave::setResume(data, 0, kAreaESide, qeldemo::kAreaBStart);
    // Region 5 reached, as the warp hole into it leaves it.
    const cSaveBlock flags = data.slotBlock(0, cDataManager::kGameFlags);
    constexpr int32_t kRegionFive = cSceneStageSelect::kFlagRegionBase + 5;
    ASSERT_TRUE(flags && kRegionFive / 8 < int32_t(flags.size));
    flags.data[kRegionFive / 8] |= uint8_t(1u << (kRegionFive % 8));
    ASSERT_TRUE(writeBackupSave(data));
    watch = new AreaEWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(std::find(watch->events.begin(), watch->events.end(), qeldemo::kAreaEArrivalEvent), watch->events.end())
        << "the arrival talk's event ran";
    EXPECT_TRUE(game->isGameFlag(kAreaEArrivalHeard)) << "and its talk was read";
    const int32_t e2 = qeldemo::kMapFarMediums[0].index;
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagDueBase + e2)) << "the map of E-2 was taken";
    EXPECT_TRUE(watch->onMap) << "the take-off opened the planet map";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagShownBase + e2)) << "E-2 came out on the map";
  };
  checkGameReplay("area-e-side-map.replay", setup);
}

}  // namespace
