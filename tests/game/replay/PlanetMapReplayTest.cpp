// Replays of the road over the planet map, from boot on the demo data: the
// demo save's slot 9 is continued from the file select, the tank on area
// A's pad 01 after its boss. The escape key takes it off and the planet map
// opens on planet A and saves. In the first the ship flies right to warp
// hole 0, takes it into region 2, flies to planet B and lands there, and
// the tank takes off back to the map; in the second it takes hole 8 down
// into region 4, where medium planet D-1 appears and then the Sorrim ship's
// ambush lands it on the guardian's stage, and the tank takes off from there back to region 4. The hash also
// takes the map's scene state: the ship's position, the selection, the
// scene's flags and the cosmos zone. A third goes back to the boot with the
// soft reset once the map has saved and continues the slot on the map. A
// fourth goes on from region 2 through hole 2 into region 3, lands on
// planet C and takes off back onto it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/core/task/QelStateHash.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventSorrimTackle.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/menus/cHudTextBase.h"
#include "game/players/cPlSpaceShip.h"
#include "game/scenes/cGmkWorkSorrim.h"
#include "game/scenes/cSceneStage.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/SaveChecks.h"
#include "tests/game/support/ToneCues.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

struct MapWatch : QelTask {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      ++frame;
      see();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void see() {
    cGameManager* game = getGameManager();
    const bool wasOnMap = onMap;
    onMap = cSceneStageSelect::current() != nullptr;
    screens.look(static_cast<uint32_t>(frame));
    // The file as the map found it, before its save.
    if (onMap && !wasOnMap && mapEntries == 0) haveBeforeMap = readSaveFileImage(beforeMap);
    if (cSceneStageSelect* map = cSceneStageSelect::current()) {
      if (!mapFrame) mapFrame = frame;
      if (!wasOnMap) ++mapEntries;
      if (map->mParams) lastMode = map->mParams->mMode;
      if (cPlSpaceShip* ship = map->ship()) {
        ship->getPosition(shipPos);
        if (game) zones |= 1u << (game->mCosmosZone & 31);
      }
      if (map->mSelectKind == cSceneStageSelect::kWarpHole) touchedHole = true;
      if (cApplication* app = getCurrentApplication(); app && app->mBgm && app->mBgm.get() != music) {
        music = app->mBgm.get();
        ++musicStarts;
      }
      if (map->mSelectKind == cSceneStageSelect::kLargePlanet) touchedPlanet |= 1u << map->mSelectIndex;
      if (game) {
        game->getStageSelectPos(savedPos);
        if (savedPos.x != 0.0f) saved = true;
      }
      // Only the Sorrim ship's contact sets the tackle's contact bit, which
      // stays set after the tackle.
      if (EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr)
        if (cEventStateControl* states = demo->getEventStates())
          if (cEventSorrimTackle* tackle = states->sorrimTackleState())
            if (tackle->mFlags & cEventSorrimTackle::kContact) sorrimSeen = true;
      const bool contact = gametest::playingCues(cGmkWorkSorrim::kContactSound) > 0;
      if (contact && !contactSounding) ++contactSounds;
      contactSounding = contact;
      if (stageAfter && game) backOnMapZone = game->mCosmosZone;
    } else if (mapFrame && !stageAfter) {
      if (cSceneStage* stage = cSceneStage::dtiCast(::getCurrentScene())) stageAfter = stage->mAreaCode;
    }
    // Talks that open on the stage the map landed on.
    EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
    const bool talking = !onMap && stageAfter && demo && demo->isTalkRunning();
    if (talking && !stageTalking) ++stageTalks;
    stageTalking = talking;
  }
  SaveScreens screens;
  cDataManager beforeMap;
  bool haveBeforeMap = false;
  int frame = 0, mapFrame = 0;
  uint32_t zones = 0, touchedPlanet = 0, stageAfter = 0;
  bool touchedHole = false, saved = false, sorrimSeen = false;
  bool onMap = false;
  int mapEntries = 0;
  bool stageTalking = false;
  int stageTalks = 0;
  int32_t lastMode = -1;
  int32_t backOnMapZone = 0;
  QelVec3 shipPos, savedPos;
  // The map music's players: one per visit while it goes on playing.
  const void* music = nullptr;
  int musicStarts = 0;
  // The Sorrim ship's contact sound: how often it began.
  bool contactSounding = false;
  int contactSounds = 0;
};

void hashMap(QelStateHasher& h, void*) {
  cSceneStageSelect* map = cSceneStageSelect::current();
  if (!map) return;
  if (cPlSpaceShip* ship = map->ship()) {
    h.addValue(ship->mObjController.mPosition.x);
    h.addValue(ship->mObjController.mPosition.y);
  }
  h.addValue(int32_t(map->mSelectKind));
  h.addValue(map->mSelectIndex);
  h.addValue(map->mFlags);
  if (cGameManager* game = getGameManager()) h.addValue(game->mCosmosZone);
}

// Plays the log from the demo save's slot with the map's state in the hash;
// `check` runs once the run is over.
void checkMapReplay(const char* name, QelTSharedPointer<MapWatch>& watch, const std::function<void()>& check) {
  GameReplaySetup setup;
  setup.name = name;
  setup.talksRead = kFirstStageTalks;
  watchDemoSaveReplay(setup, watch, [&] {
    qelRemoveStateHashField(&hashMap, nullptr);
    check();
  });
  const auto started = setup.started;
  setup.started = [started](QelTestEngine& engine) {
    started(engine);
    qelAddStateHashField(&hashMap, nullptr);
  };
  checkGameReplay(std::string(name) + ".replay", setup);
}

TEST(PlanetMapReplay, TheRecordedLogPasses_TheTankTakesOffToTheMapWhichWarpsAndLandsOnPlanetB) {
  QelTSharedPointer<MapWatch> watch;
  checkMapReplay("planet-map-road", watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoMapSlot));
    EXPECT_GT(watch->mapFrame, 0) << "the take-off opened the planet map";
    EXPECT_TRUE(watch->saved) << "the map recorded its resume point";
    EXPECT_TRUE(watch->touchedHole) << "the ship touched warp hole 0";
    EXPECT_EQ(watch->zones & 0x6u, 0x6u) << "the ship flew in regions 1 and 2";
    EXPECT_EQ(watch->stageAfter, 0x2000004u) << "landing on planet B entered its side stage";
    EXPECT_TRUE(game->isGameFlag(107)) << "the landing played planet B's arrival talk";
    EXPECT_EQ(watch->stageTalks, 1) << "the arrival talk opened once";
    EXPECT_EQ(watch->musicStarts, watch->mapEntries) << "the warp left the playing map music as it was";
  });
}

TEST(PlanetMapReplay, TheRecordedLogPasses_HoleEightLeadsIntoTheAmbushAndTheGuardiansStage) {
  QelTSharedPointer<MapWatch> watch;
  checkMapReplay("planet-map-ambush", watch, [&] {
    EXPECT_TRUE(watch->touchedHole) << "the ship touched warp hole 8";
    EXPECT_TRUE(watch->zones & (1u << 4)) << "the ship flew in region 4";
    EXPECT_TRUE(getGameManager()->isGameFlag(47 + 11)) << "medium planet D-1 appeared on the arrival in region 4";
    EXPECT_TRUE(watch->sorrimSeen) << "the Sorrim ship came in and met the ship";
    EXPECT_EQ(watch->contactSounds, 1) << "its contact sounded once, though the contact went on";
    EXPECT_EQ(watch->stageAfter, 0x400002cu) << "the ambush landed on the guardian's stage";
    EXPECT_EQ(watch->backOnMapZone, 4) << "the take-off from there came back to region 4";
  });
}

TEST(PlanetMapReplay, TheRecordedLogPasses_AfterTheMapsSaveContinueResumesOnTheMap) {
  QelTSharedPointer<MapWatch> watch;
  checkMapReplay("planet-map-continue", watch, [&] {
    EXPECT_EQ(watch->mapEntries, 2) << "the take-off's map, then the continued one";
    EXPECT_EQ(watch->lastMode, cSceneStageSelectParams::kModeResume) << "the slot resumed on the map";
    EXPECT_EQ(watch->shipPos.x, qeldemo::kMapPlanetA[0]) << "on the saved planet's marker";
    EXPECT_EQ(watch->shipPos.y, qeldemo::kMapPlanetA[1]);
    // The file select came back on the slot the map saved, as the file
    // holds it, and the map's save wrote that slot, the system part and the
    // slot played last only.
    cDataManager file;
    ASSERT_TRUE(watch->haveBeforeMap && readSaveFileImage(file));
    ASSERT_FALSE(watch->screens.panels.empty());
    const FileSelectPanel& shown = watch->screens.panels.back();
    EXPECT_EQ(shown.slot, qelsave::kDemoMapSlot);
    EXPECT_FALSE(shown.empty);
    float frames = 0.0f;
    std::memcpy(&frames, file.slotBlock(qelsave::kDemoMapSlot, cDataManager::kSummary).data + 4, 4);
    EXPECT_EQ(shown.time, makeTimeText(frames).c_str());
    const std::string slot = "slot " + std::to_string(qelsave::kDemoMapSlot) + " ";
    for (const std::string& block : imageDifferences(watch->beforeMap, file))
      EXPECT_TRUE(block.rfind(slot, 0) == 0 || block == "system flags" || block == "last slot") << block << " changed";
  });
}

TEST(PlanetMapReplay, TheRecordedLogPasses_HoleTwoLeadsOnToPlanetCWhoseTakeOffComesBackOnIt) {
  QelTSharedPointer<MapWatch> watch;
  checkMapReplay("planet-map-far", watch, [&] {
    EXPECT_EQ(watch->zones & 0xEu, 0xEu) << "the ship flew in regions 1, 2 and 3";
    EXPECT_EQ(watch->stageAfter, 0x3000006u) << "landing on planet C entered its side stage";
    EXPECT_EQ(watch->mapEntries, 2) << "the take-off came back to the map";
    EXPECT_EQ(watch->shipPos.x, qeldemo::kMapFarPlanets[0].x) << "on marker PlanetC";
    EXPECT_EQ(watch->shipPos.y, qeldemo::kMapFarPlanets[0].y);
  });
}

}  // namespace
