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

#include "game/actor/cWork.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoAreaFSide.h"
#include "tools/demo/QelDemoMidBossArenas.h"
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
    ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, cSceneStageSelect::kFlagRegionBase + stage.region, true));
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

// Back on planet E with mid-boss E01 beaten and the three fruits of area
// A-3 picked: the tank drives east to the door of E01's room, which the
// script's event 0 box stands round, and back west into the parts talks'
// box, where E-05 plays (E-04, for parts still missing, does not); its talks
// and the message of the map of E-3 are read, the tank drives back onto the
// pad and takes off, and E-3 comes out on the planet map at planet E.
TEST(FarSideStageReplay, TheRecordedLogPasses_OnPlanetEAllThreePartsBringTalkE05AndE3ComesOut) {
  QelTSharedPointer<FarStageWatch> watch;
  GameReplaySetup setup;
  setup.name = "area-e-parts-talk";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoMapSlot);
    qelsave::setResume(data, 0, kAreaESide, qeldemo::kAreaBStart);
    // Region 5 reached, the arrival talk heard, E-2's map found and E-2
    // shown, E01 beaten, the three fruits picked.
    const int32_t e2 = qeldemo::kMapFarMediums[0].index;
    for (int32_t f : {cSceneStageSelect::kFlagRegionBase + 5, 131, cSceneStageSelect::kFlagDueBase + e2,
                      cSceneStageSelect::kFlagShownBase + e2, 133, 302, 303, 304})
      ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, f, true)) << f;
    // E-3 not out yet: the slot shows it.
    const int32_t e3Shown = cSceneStageSelect::kFlagShownBase + qeldemo::kMapFarMediums[1].index;
    ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, e3Shown, false));
    ASSERT_TRUE(writeBackupSave(data));
    watch = new FarStageWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(std::count(watch->events.begin(), watch->events.end(), qeldemo::kAreaEPartsMissingEvent), 0)
        << "E-04 stayed quiet";
    EXPECT_NE(std::find(watch->events.begin(), watch->events.end(), qeldemo::kAreaEPartsFoundEvent),
              watch->events.end())
        << "E-05 ran";
    EXPECT_TRUE(game->isGameFlag(135)) << "E-05 was heard";
    const int32_t e3 = qeldemo::kMapFarMediums[1].index;
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagDueBase + e3)) << "it gave the map of E-3";
    EXPECT_TRUE(watch->onMap) << "the take-off opened the planet map";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagShownBase + e3)) << "E-3 came out on the map";
  };
  checkGameReplay("area-e-parts-talk.replay", setup);
}

// On E-2, the map of A-3 east of the pad: the tank takes it, reads its
// message, drives back onto the pad and takes off; the ship comes back at
// E-2, the appearance shows region 1 at planet A, where A-3 comes out, and
// goes back to the ship.
TEST(FarSideStageReplay, TheRecordedLogPasses_OnE2TheMapOfA3BringsItOutInRegion1) {
  QelTSharedPointer<FarStageWatch> watch;
  GameReplaySetup setup;
  setup.name = "area-e2-map-of-a3";
  static constexpr const qeldemo::MapMedium& a3 = qeldemo::kMapFarMediums[3];
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoMapSlot);
    qelsave::setResume(data, 0, qeldemo::kAreaE2Area, qeldemo::kAreaBStart);
    // Regions 5 and 1 reached, as the map sets them when it opens at planet
    // A after area A and when the ship comes into region 5.
    for (int32_t region : {cSceneStageSelect::kFlagRegionBase + 1, cSceneStageSelect::kFlagRegionBase + 5})
      ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, region, true));
    // A-3 not out yet: the slot shows it.
    ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, cSceneStageSelect::kFlagShownBase + a3.index, false));
    ASSERT_TRUE(writeBackupSave(data));
    watch = new FarStageWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagDueBase + a3.index)) << "the map of A-3 was taken";
    EXPECT_TRUE(watch->onMap) << "the take-off opened the planet map";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagShownBase + a3.index)) << "A-3 came out on the map";
    cWork* ship = game->getPlayer();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->mObjController.mPosition.x, qeldemo::kMapFarMediums[0].x) << "the ship is back at E-2";
    EXPECT_EQ(ship->mObjController.mPosition.y, qeldemo::kMapFarMediums[0].y);
  };
  checkGameReplay("area-e2-map-of-a3.replay", setup);
}

TEST(FarSideStageReplay, TheRecordedLogPasses_OnPlanetETheArrivalTalkAndTheMapOfE2BringItOut) {
  playMapItemStage({"area-e-side-map", kAreaESide, 5, qeldemo::kAreaEArrivalEvent, 131, qeldemo::kMapFarMediums[0].index});
}

TEST(FarSideStageReplay, TheRecordedLogPasses_OnPlanetFTheArrivalTalkAndTheMapOfF1BringItOut) {
  playMapItemStage({"area-f-side-map", qelsave::kDemoAreaFSideArea, 6, qeldemo::kAreaFSideArrivalEvent, 142,
                    qeldemo::kMapFarMediums[2].index});
}

}  // namespace
