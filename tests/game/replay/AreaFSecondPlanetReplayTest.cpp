// Replays from planet F's first large planet over the planet map, from boot
// on the demo data: a save whose first slot holds the demo save's slot 9 (the
// first set's tank), resuming on planet F's pad with the area's arrival talk
// heard, is continued from the file select. The tank takes off; on the
// planet map the ship flies east from the first planet F to the second, in
// the sixth region's part round it, and lands there. The pad sets the tank
// down on area F's side map at the shelf's start marker, where the second
// planet's arrival talk plays and Decide reads it, and that pad takes off
// again. The ship lands as well on
// medium planet F-1, which the map found on planet F brings out; and once
// the fifth boss is
// beaten the ship flies instead through the warp hole into the seventh
// region, planet G's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

// The zone of the sixth region's part round the second planet F.
constexpr int32_t kSecondPlanetFZone = 33;
constexpr uint32_t kSecondPlanetFArea = 0x600002a;

// Every frame: the areas the game was in and the events that ran, in order,
// whether the ship flew into the second planet's zone, the furthest region
// it flew in, and where the player stood.
struct SecondPlanetWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    const uint32_t area = game->getAreaCode();
    if (area != 0 && (areas.empty() || areas.back() != area)) areas.push_back(area);
    EvCmdSeq::cDemo* demo = game->peekDemo();
    const int32_t event = demo != nullptr ? EvCmdSeq::getRunningEventNo(demo) : 0;
    if (event != 0 && (events.empty() || events.back() != event)) events.push_back(event);
    cSceneStageSelect* map = cSceneStageSelect::current();
    if (map != nullptr && map->getShipZone() == kSecondPlanetFZone) secondZone = true;
    if (cWork* p = game->getPlayer()) at = p->mObjController.mPosition;
    if (event == qeldemo::kAreaFSideSecondArrivalEvent) landedAt = at;
    if (map != nullptr) cosmos = std::max(cosmos, game->mCosmosId);
    if (map != nullptr && area == kSecondPlanetFArea) backOnMap = true;
    if (backOnMap && map != nullptr)
      if (cWork* ship = game->getPlayer()) shipBack = ship->mObjController.mPosition;
  }
  std::vector<uint32_t> areas;
  std::vector<int32_t> events;
  bool secondZone = false, backOnMap = false;
  int32_t cosmos = 0;
  QelVec3 at, landedAt, shipBack;
};

// Plays the log on a save whose first slot is the demo save's slot 9
// resuming on planet F's first pad, with the sixth region reached, the
// first planet's arrival talk heard and the given flags set besides.
void playFromPlanetF(const char* log, std::vector<int32_t> flags, std::function<void(const SecondPlanetWatch&)> checks) {
  QelTSharedPointer<SecondPlanetWatch> watch;
  GameReplaySetup setup;
  setup.name = log;
  setup.started = [&watch, &flags](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoMapSlot);
    qelsave::setResume(data, 0, qelsave::kDemoAreaFSideArea, qeldemo::kAreaBStart);
    // The region reached, as the warp hole into it leaves it.
    flags.push_back(cSceneStageSelect::kFlagRegionBase + 6);
    flags.push_back(142);
    for (int32_t flag : flags) ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, flag, true)) << flag;
    ASSERT_TRUE(writeBackupSave(data));
    watch = new SecondPlanetWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch, &checks](QelTestEngine&) {
    watch->detach();
    checks(*watch);
  };
  checkGameReplay(std::string(log) + ".replay", setup);
}

TEST(AreaFSecondPlanetReplay, TheRecordedLogPasses_TheShipFliesToTheSecondPlanetFAndItsPadLandsOnTheShelf) {
  playFromPlanetF("area-f-second-planet", {}, [](const SecondPlanetWatch& w) {
    cGameManager* game = getGameManager();
    EXPECT_EQ(w.areas, (std::vector<uint32_t>{qelsave::kDemoAreaFSideArea, kSecondPlanetFArea}))
        << "from the first planet F over the map onto the second";
    EXPECT_TRUE(w.secondZone) << "the ship flew into its zone";
    EXPECT_NE(std::find(w.events.begin(), w.events.end(), qeldemo::kAreaFSideSecondArrivalEvent), w.events.end())
        << "its arrival talk's event ran";
    EXPECT_TRUE(game->isGameFlag(144)) << "and the talk was read";
    EXPECT_NEAR(w.landedAt.x, qeldemo::kAreaFSideSecondPadX, 64.0f) << "on the shelf by the second pad";
    EXPECT_NEAR(w.landedAt.y, qeldemo::kAreaFSideShelf, 24.0f);
    EXPECT_TRUE(w.backOnMap) << "the shelf's pad took off to the planet map";
    const qeldemo::MapPlanet& second = qeldemo::kMapFarPlanets[3];
    EXPECT_NEAR(w.shipBack.x, second.x, 80.0f) << "the ship came back at the second planet F, not the first";
    EXPECT_NEAR(w.shipBack.y, second.y, 80.0f);
  });
}

// With the fifth boss beaten (its end demo's flag 253, the lock of the warp
// hole into the seventh region), the ship takes off from planet F and flies
// through that hole.
TEST(AreaFSecondPlanetReplay, TheRecordedLogPasses_AfterTheFifthBossTheHoleLeadsIntoTheSeventhRegion) {
  playFromPlanetF("area-f-hole-to-g", {148, 253}, [](const SecondPlanetWatch& w) {
    cGameManager* game = getGameManager();
    EXPECT_EQ(w.cosmos, 7) << "the ship came out in the seventh region";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagRegionBase + 7));
  });
}

// F-1, out on the map once its map was found on planet F, is landed on:
// the ship flies west and down to it from the first planet F.
TEST(AreaFSecondPlanetReplay, TheRecordedLogPasses_TheShipLandsOnTheMediumPlanetF1) {
  playFromPlanetF("area-f-medium-f1", {280, cSceneStageSelect::kFlagShownBase + 18}, [](const SecondPlanetWatch& w) {
    EXPECT_EQ(w.areas, (std::vector<uint32_t>{qelsave::kDemoAreaFSideArea, 0x6000024u})) << "F-1's stage";
  });
}

}  // namespace
