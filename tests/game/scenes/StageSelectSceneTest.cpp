// The planet map on the demo's map data over the stage fixture: the ship's
// flight, the decide and info keys on what is put under the ship, a map
// without its data, and the map's tables. The road over the map (its
// markers, its set's works, the warps and the landings) is played by the
// planet-map replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include "game/flow/cTaskCamera.h"

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/flow/cGameManager.h"
#include "game/players/cPlSpaceShip.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/scenes/cGmkWorkPlanet.h"
#include "game/scenes/cGmkWorkWarpHole.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/scenes/StageTestEnv.h"
#include "tests/support/QelTestScratch.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoPlanetSelect.h"

namespace {

using Map = cSceneStageSelect;
using Ship = cPlSpaceShip;

// The planet map's files, written once a process and copied into each case's
// data folder after the stage's own.
bool writeStageSelectMapFiles(const std::string& folder, std::string* error) {
  return qeldemo::writePlanetSelectData(qeldatatool::folderContext(folder + "/DataHash"), error);
}

class StageSelectScene : public StageTest {
 protected:
  StageSelectScene() {
    auto stage = mWriteData;
    mWriteData = [stage](const std::string& folder, std::string* error) {
      return stage(folder, error) && qelWriteCachedData(&writeStageSelectMapFiles, folder, error);
    };
  }
  // Puts the map up from a stage's exit on the planet and runs until the
  // player may fly.
  Map* openMap(int32_t planet, int32_t mode = cSceneStageSelectParams::kModeFromStage, int32_t autoSave = 0) {
    // The map's talks (the first, the closed planet's and the arrival talks)
    // have been heard: the keys fly.
    if (cGameManager* game = getGameManager())
      for (int32_t f : {104, 105, 106, 115, 124, 125, 130, 138, 152}) game->setGameFlag(f, true);
    cSceneStageSelectParams::SPtr p(new cSceneStageSelectParams);
    p->mPlanet = planet;
    p->mMode = mode;
    p->mAutoSave = autoSave;
    mMgr->changeScene("cSceneStageSelect", p.get(), 0);
    Map* map = Map::dtiCast(mMgr->topScene());
    EXPECT_NE(map, nullptr);
    if (!map) return nullptr;
    EXPECT_TRUE(mEngine->runUntil([&] { return map->ship() && !(map->mFlags & Map::kFlagSequence) && !mOwnerFading(); },
                                  1200, "the map takes keys"));
    return map;
  }
  bool mOwnerFading() { return mMgr->isFading(); }
  // A map work put under the ship (the fixture's set layers spawn nothing:
  // it draws through a view of its own).
  template <class W>
  W* underShip(Map* map, W* work) {
    QelSceneTaskRoot* layer = map->context().layerTask(6);
    layer->addChild(work);
    work->QelObjParams::mParent = &layer->mParams;
    const QelVec3 at = pos(map->ship());
    work->setPosition(at.x, at.y, 0.0f);
    frames(3);
    return work;
  }
  static QelVec3 pos(cWork* w) {
    QelVec3 p;
    w->getPosition(p);
    return p;
  }
};

TEST_F(StageSelectScene, TheShipFliesEightWaysTurnsItsBodyAndBoostsToFourPixels) {
  Map* map = openMap(1);
  ASSERT_NE(map, nullptr);
  Ship* ship = map->ship();
  struct Case {
    std::vector<int32_t> keys;
    int32_t dir;
    float dx, dy;
    const char* track;
    float angle;
  };
  const float r = 2.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {{Ship::kKeyUp, Ship::kKeyDown}, 1, 0, -2, "Cursor_Move", 3 * 3.1415927f / 2},
      {{Ship::kKeyDown, Ship::kKeyLeft}, 0, -r, -r, "Cursor_Naname_Move", 3.1415927f},
      {{Ship::kKeyRight, Ship::kKeyBoost}, 4, 4, 0, "Cursor_MoveUp", 0.0f},
      {{Ship::kKeyUp, Ship::kKeyRight}, 7, r, r, "Cursor_Naname_Move", 0.0f},
  };
  for (const Case& c : cases) {
    for (int32_t k : c.keys) press(k);
    frames(3);
    const QelVec3 before = pos(ship);
    frames(1);
    const QelVec3 after = pos(ship);
    EXPECT_EQ(ship->mMoveDir, c.dir) << c.track;
    EXPECT_NEAR(after.x - before.x, c.dx, 1e-3) << c.track;
    EXPECT_NEAR(after.y - before.y, c.dy, 1e-3) << c.track;
    EXPECT_EQ(ship->bodySeq()->trackHash(), hashName(c.track)) << c.track;
    const float* m = ship->bodySeq()->mParams.mLocalMatrix.values();
    EXPECT_NEAR(std::atan2(m[1], m[0]), std::atan2(std::sin(c.angle), std::cos(c.angle)), 1e-4) << c.track;
    for (int32_t k : c.keys) release(k);
    frames(2);
    EXPECT_EQ(ship->mMoveDir, Ship::kNoDir) << c.track;
    EXPECT_EQ(ship->mFacingDir, c.dir) << "releasing keeps the heading of " << c.track;
  }
  EXPECT_EQ(ship->bodySeq()->trackHash(), hashName("Cursor_Naname")) << "standing keeps the slanted body";
  // While a sequence runs the ship neither reads keys nor moves.
  map->mFlags |= Map::kFlagSequence;
  press(Ship::kKeyLeft);
  const QelVec3 held = pos(ship);
  frames(4);
  EXPECT_EQ(pos(ship).x, held.x);
  EXPECT_EQ(ship->mMoveDir, Ship::kNoDir);
  release(Ship::kKeyLeft);
  map->mFlags &= ~Map::kFlagSequence;
  // Scripted key mode: only the stored key steers, the held key is ignored.
  ship->mKeyMode = cWork::kKeyLocked;
  ship->mScriptedKey = Ship::kKeyDown;
  press(Ship::kKeyLeft);
  frames(3);
  EXPECT_EQ(ship->mMoveDir, 1) << "the stored down key alone";
  ship->mScriptedKey = -1;
  frames(2);
  EXPECT_EQ(ship->mMoveDir, Ship::kNoDir) << "mode 3 with no stored key refuses every key";
  release(Ship::kKeyLeft);
  ship->mKeyMode = cWork::kKeyFree;
}

TEST_F(StageSelectScene, DecideOnALockedHoleRequestsNothingUntilItsLockFlagIsSet) {
  Map* map = openMap(1);
  ASSERT_NE(map, nullptr);
  map->ship()->setPosition(600, 600, 0);
  game->setGameFlag(Map::kFlagLockBase, false);
  underShip(map, new cGmkWorkWarpHoleBase(0, 2, 0x3, 0));
  tap(Map::kKeyDecide);
  frames(3);
  EXPECT_FALSE(map->mFlags & (Map::kFlagMapWarp | Map::kFlagSequence)) << "row 2's lock 0 is closed";
  EXPECT_EQ(map->mRequest, Map::kNoRequest);
  game->setGameFlag(Map::kFlagLockBase, true);
  tap(Map::kKeyDecide);
  ASSERT_TRUE(mEngine->runUntil([&] { return map->mFlags & Map::kFlagMapWarp; }, 10, "the open hole warps"));
  EXPECT_EQ(map->ship()->mSoundMute, 1) << "the ship is quiet through the warp";
  ASSERT_TRUE(mEngine->runUntil([&] { return !(map->mFlags & (Map::kFlagMapWarp | Map::kFlagSequence)); }, 900,
                                "the warp ends"));
  EXPECT_EQ(map->ship()->mSoundMute, 0);
  EXPECT_TRUE(game->isGameFlag(41)) << "row 2's arrival reaches region 3";
  EXPECT_EQ(pos(map->ship()).x, qeldemo::kMapFarHoles[1].x) << "on marker Warp3 beside row 3's hole";
  EXPECT_EQ(pos(map->ship()).y, qeldemo::kMapFarHoles[1].y + qeldemo::kMapArrivalOffsetY);
}

TEST_F(StageSelectScene, InfoOpensTheTouchedPlanetsPanelKeepsTheKeysAndInfoAgainClosesIt) {
  Map* map = openMap(1);
  ASSERT_NE(map, nullptr);
  map->ship()->setPosition(600, 600, 0);
  frames(2);
  tap(Map::kKeyInfo);
  frames(1);
  EXPECT_FALSE(map->mInfoOpen) << "info with nothing touched does nothing";
  tap(Map::kKeyDecide);
  frames(2);
  EXPECT_FALSE(map->mLanding || (map->mFlags & Map::kFlagSequence)) << "nor does decide";
  underShip(map, new cGmkWorkLargePlanet(0, 0, 0, 0));
  tap(Map::kKeyInfo);
  frames(1);
  EXPECT_TRUE(map->mInfoOpen);
  EXPECT_FALSE(map->mFlags & Map::kFlagSequence) << "the panel leaves the keys live";
  frames(30);
  tap(Map::kKeyInfo);
  ASSERT_TRUE(mEngine->runUntil([&] { return !map->mInfoOpen; }, 120, "the panel closes"));
  EXPECT_EQ(mMgr->topScene(), map) << "nothing was landed on";
}

TEST_F(StageSelectScene, AnAppearanceZoneReplacesOnlyTheZoneWhileASequenceHoldsTheLoop) {
  Map* map = openMap(1);
  ASSERT_NE(map, nullptr);
  map->ship()->setPosition(600, 600, 0);
  frames(2);
  const int32_t id = game->mCosmosId, zone = game->mCosmosZone;
  ASSERT_NE(zone, 5);
  // The panel's sequence keeps the loop from writing the ship's region.
  underShip(map, new cGmkWorkLargePlanet(0, 0, 0, 0));
  tap(Map::kKeyInfo);
  frames(2);
  ASSERT_TRUE(map->mInfoOpen);
  game->mCosmosId = 99;
  map->mAppearZone = 5;
  frames(2);
  EXPECT_EQ(game->mCosmosZone, 5);
  EXPECT_EQ(game->mCosmosId, 99) << "the cosmos id is left alone";
  map->mAppearZone = 0;
  frames(2);
  EXPECT_EQ(game->mCosmosZone, zone);
  EXPECT_EQ(game->mCosmosId, id) << "the ship's region again";
}

TEST_F(StageSelectScene, TheFarPlanetsStageExitsPutTheShipOnTheirMarkers) {
  // The second F stands in a zone of its own inside region 6.
  const int32_t planets[] = {3, 5, 6, 33, 7}, cosmos[] = {3, 5, 6, 6, 7}, zones[] = {3, 5, 6, 33, 7};
  for (size_t i = 0; i < std::size(planets); ++i) {
    Map* map = openMap(planets[i]);
    ASSERT_NE(map, nullptr);
    const qeldemo::MapPlanet& p = qeldemo::kMapFarPlanets[i];
    EXPECT_EQ(pos(map->ship()).x, p.x) << p.marker;
    EXPECT_EQ(pos(map->ship()).y, p.y) << p.marker;
    EXPECT_EQ(game->mCosmosId, cosmos[i]) << p.marker;
    EXPECT_EQ(game->mCosmosZone, zones[i]) << p.marker;
  }
}

TEST_F(StageSelectScene, DecideOnAPlanetLandsOnItsAreaAndKeepsWhereToComeBack) {
  Map* map = openMap(1);
  ASSERT_NE(map, nullptr);
  map->ship()->setPosition(600, 600, 0);
  game->setGameFlag(Map::kFlagShownBase + 9, true);
  game->setGameFlag(Map::kFlagLandedBase + 9, false);
  underShip(map, new cGmkWorkMediumPlanet(0, 9, 0, 0));
  tap(Map::kKeyDecide);
  ASSERT_TRUE(runTo("cSceneStage", 200));
  auto* stage = dynamic_cast<cSceneStage*>(mMgr->topScene());
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->mAreaCode, 0x301001bu) << "medium planet C-3";
  EXPECT_EQ(stage->mEntryMode, cSceneStageParams::kEntryStartKeepFacing) << "a top-view medium planet";
  EXPECT_TRUE(game->isGameFlag(Map::kFlagLandedBase + 9)) << "landed on";
  EXPECT_EQ(game->mMapReturnPos[0], 600.0f);
  EXPECT_EQ(game->mMapReturnPos[1], 600.0f);
}

TEST_F(StageSelectScene, ADecideOnAnAlreadyCoveredScreenReplacesTheMapByOneStage) {
  // The screen can be black when the map takes the decide (a stage under
  // it faded out): the landing's fade then takes no frame, and the map must
  // still end there instead of reading the same decide again.
  Map* map = openMap(1);
  ASSERT_NE(map, nullptr);
  mMgr->startFadeOut(1.0f);
  ASSERT_TRUE(mEngine->runUntil([&] { return !mMgr->isFading(); }, 60, "the screen is covered"));
  ASSERT_EQ(mMgr->fadeState(), cSceneManager::kBlack);
  const size_t below = mMgr->records().size() - 1;
  map->ship()->setPosition(600, 600, 0);
  game->setGameFlag(Map::kFlagShownBase + 9, true);
  underShip(map, new cGmkWorkMediumPlanet(0, 9, 0, 0));
  tap(Map::kKeyDecide);
  cScene* stage = mMgr->topScene();
  ASSERT_NE(dynamic_cast<cSceneStage*>(stage), nullptr);
  EXPECT_EQ(mMgr->records().size(), below + 1) << "the map gave way to one stage";
  frames(5);
  EXPECT_EQ(mMgr->topScene(), stage) << "and nothing replaced it";
}

TEST_F(StageSelectScene, MediumPlanetG4ShowsUnderFlag70AndLandsOnTheMiddleAreaG4) {
  const std::vector<qelsetdata::Set> sets = qeldemo::planetMapSets();
  const auto& e = sets[0].entries;
  const auto g4 = std::find_if(e.begin(), e.end(), [](const qelsetdata::Entry& x) {
    return x.kind == 0x60101 && x.a == qeldemo::kMapPlanetG4Index;
  });
  ASSERT_NE(g4, e.end()) << "the map places it";
  Map* map = openMap(7);
  ASSERT_NE(map, nullptr);
  const int32_t shown = Map::kFlagShownBase + qeldemo::kMapPlanetG4Index;
  EXPECT_EQ(shown, 70);
  game->setGameFlag(shown, false);
  cGmkWorkMediumPlanet* hidden = underShip(map, new cGmkWorkMediumPlanet(0, qeldemo::kMapPlanetG4Index, 0, 0));
  EXPECT_FALSE(hidden->mHitFlags & cHitWork::kHitEnable) << "hidden without the flag";
  hidden->setKill(true);
  frames(2);
  game->setGameFlag(shown, true);
  cGmkWorkMediumPlanet* planet = underShip(map, new cGmkWorkMediumPlanet(0, qeldemo::kMapPlanetG4Index, 0, 0));
  EXPECT_TRUE(planet->mHitFlags & cHitWork::kHitEnable) << "shown with it";
  tap(Map::kKeyDecide);
  ASSERT_TRUE(runTo("cSceneStage", 200));
  auto* stage = dynamic_cast<cSceneStage*>(mMgr->topScene());
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->mAreaCode, 0x7000029u) << "the middle area G-4";
}

TEST_F(StageSelectScene, TheFarMediumPlanetsLieInTheirRegionsAppearOnceTheirMapIsFoundAndLandOnTheirStages) {
  struct Case {
    int32_t index, fromPlanet, region;
    uint32_t area;
    // Where the ship comes back to from the stage its map is found on.
    float backX, backY;
  };
  // E-2, mid-boss E01's hall, whose map lies on planet E; E-3, the fourth
  // boss's marsh, whose map planet E's talk E-05 gives; F-1, mid-boss F01's
  // stage, whose map lies on planet F.
  const qeldemo::MapPlanet &e = qeldemo::kMapFarPlanets[1], &f = qeldemo::kMapFarPlanets[2];
  // In region 7: G-1, whose map the guardian gives, by warp hole 13's
  // arrival, where the ship comes into the region; G-2 by G-1, whose rival
  // leaves its map; G-3 by G-2; G-4 by G-3, whose rival opens it.
  const qeldemo::MapMedium &g1 = qeldemo::kMapAreaGMediums[0], &g2 = qeldemo::kMapAreaGMediums[1],
                           &g3 = qeldemo::kMapAreaGMediums[2];
  const auto hole13 = std::find_if(std::begin(qeldemo::kMapFarHoles), std::end(qeldemo::kMapFarHoles),
                                   [](const qeldemo::MapHole& h) { return h.row == 13; });
  ASSERT_NE(hole13, std::end(qeldemo::kMapFarHoles));
  const float arrivalY = hole13->y + qeldemo::kMapArrivalOffsetY;
  const Case cases[] = {{16, 5, 5, 0x5000022u, e.x, e.y},
                        {17, 5, 5, 0x5000023u, e.x, e.y},
                        {18, 6, 6, 0x6000024u, f.x, f.y},
                        {20, 7, 7, 0x7000026u, hole13->x, arrivalY},
                        {21, 7, 7, 0x7000027u, g1.x, g1.y},
                        {22, 7, 7, 0x7010028u, g2.x, g2.y},
                        {23, 7, 7, 0x7000029u, g3.x, g3.y}};
  const std::vector<qelsetdata::Set> sets = qeldemo::planetMapSets();
  const auto& entries = sets[0].entries;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const auto placed = std::find_if(entries.begin(), entries.end(), [&](const qelsetdata::Entry& x) {
      return x.kind == 0x60101 && x.a == c.index;
    });
    ASSERT_NE(placed, entries.end()) << "the map places it";
    // Its appearance shows it only when its work is out: on the screen the
    // ship comes back to.
    EXPECT_LT(std::fabs(placed->x - c.backX), 208.0f);
    EXPECT_LT(std::fabs(placed->y - c.backY), 120.0f);
    Map* map = openMap(c.fromPlanet);
    ASSERT_NE(map, nullptr);
    const int32_t shown = Map::kFlagShownBase + c.index, due = Map::kFlagDueBase + c.index;
    game->setGameFlag(shown, false);
    game->setGameFlag(due, false);
    map->ship()->setPosition(placed->x, placed->y, 0);
    frames(2);
    EXPECT_EQ(game->mCosmosId, c.region) << "it lies in its region";
    // The map item sets the due flag; with the region reached it appears.
    game->setGameFlag(due, true);
    game->setGameFlag(Map::kFlagRegionBase + c.region, true);
    EXPECT_TRUE(map->checkNewPlanets());
    EXPECT_NE(std::find(map->mNewPlanets.begin(), map->mNewPlanets.end(), c.index), map->mNewPlanets.end());
    game->setGameFlag(due, false);
    game->setGameFlag(shown, true);
    cGmkWorkMediumPlanet* planet = underShip(map, new cGmkWorkMediumPlanet(0, c.index, 0, 0));
    EXPECT_TRUE(planet->mHitFlags & cHitWork::kHitEnable) << "shown";
    tap(Map::kKeyDecide);
    ASSERT_TRUE(runTo("cSceneStage", 200));
    auto* stage = dynamic_cast<cSceneStage*>(mMgr->topScene());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->mAreaCode, c.area);
  }
}

TEST_F(StageSelectScene, TheAmbushWaitsForRegionFourAwayFromItsMarkerAndNeverStartsAfterFlag10) {
  Map* map = openMap(1);
  ASSERT_NE(map, nullptr);
  // Asked between frames, so the map's own loop never sees the ship there.
  EXPECT_FALSE(map->checkSorrimAmbush()) << "region 1";
  map->ship()->setPosition(Map::kRegion4X, Map::kRegion4Y, 0);
  EXPECT_TRUE(map->checkSorrimAmbush());
  map->ship()->setPosition(qeldemo::kMapSorrim[0] + 50, qeldemo::kMapSorrim[1] + 50, 0);
  EXPECT_FALSE(map->checkSorrimAmbush()) << "within 100 of the marker Sorrim";
  map->ship()->setPosition(Map::kRegion4X, Map::kRegion4Y, 0);
  game->setGameFlag(Map::kFlagNoAmbush, true);
  EXPECT_FALSE(map->checkSorrimAmbush()) << "flag 10";
  game->setGameFlag(Map::kFlagNoAmbush, false);
  map->ship()->setPosition(100, 100, 0);
  frames(1);
}

TEST_F(StageSelectScene, APlanetDueToAppearTakesTheFrameOfADecideWhichIsDropped) {
  Map* map = openMap(1);
  ASSERT_NE(map, nullptr);
  map->ship()->setPosition(600, 600, 0);
  underShip(map, new cGmkWorkLargePlanet(0, 0, 0, 0));
  game->setGameFlag(Map::kFlagShownBase + 0, false);
  game->setGameFlag(Map::kFlagDueBase + 0, true);
  press(Map::kKeyDecide);
  frames(1);
  release(Map::kKeyDecide);
  EXPECT_EQ(map->mRequest, Map::kAppearance);
  frames(30);
  EXPECT_EQ(mMgr->topScene(), map) << "the decide was not taken";
  // Medium planet A-1 has no work on this map, so it stays due: once it is
  // not, the map takes keys again.
  game->setGameFlag(Map::kFlagDueBase + 0, false);
  ASSERT_TRUE(mEngine->runUntil([&] { return map->mRequest == Map::kNoRequest && !(map->mFlags & Map::kFlagSequence); },
                                300, "the appearance ends"));
}

// The stage fixture alone carries no planet map.
using StageSelectWithoutData = StageTest;

TEST_F(StageSelectWithoutData, AMapWithoutItsObjectSetGoesBackToTheTitle) {
  mMgr->pushScene("cSceneTitle", nullptr, true, false);
  frames(2);
  mMgr->pushScene("cSceneStageSelect", nullptr, false, false);
  Map* map = Map::dtiCast(mMgr->topScene());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getShipZone(), 1) << "no ship: zone 1";
  EXPECT_FALSE(map->isPlayerKeyTrigger(Map::kKeyDecide)) << "no ship: no keys";
  frames(2);
  ASSERT_TRUE(map->mParams) << "missing parameters get the defaults";
  EXPECT_EQ(map->mParams->mPlanet, 1);
  EXPECT_TRUE(runTo("cSceneTitle", 300));
}

// The demo's map whose set lacks the marker "Sorrim".
class StageSelectWithoutSorrimMarker : public StageSelectScene {
 protected:
  StageSelectWithoutSorrimMarker() {
    auto map = mWriteData;
    mWriteData = [map](const std::string& folder, std::string* error) {
      std::vector<qelsetdata::Marker> markers = qeldemo::planetMapMarkers();
      std::erase_if(markers, [](const qelsetdata::Marker& m) { return m.name == "Sorrim"; });
      const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
      return map(folder, error) && stb &&
             qeldatatool::writeDataFile(qeldatatool::folderContext(folder + "/DataHash"), "set_Space.stb", stb->mode,
                                        qelsetdata::writeSetData(qeldemo::planetMapSets(), markers, "Space.scb"),
                                        stb->flags, stb->key, error);
    };
  }
};

TEST_F(StageSelectWithoutSorrimMarker, TheAmbushLandsOnTheGuardiansStageAndComesBackToTheOrigin) {
  Map* map = openMap(1);
  ASSERT_NE(map, nullptr);
  game->mMapReturnPos[0] = game->mMapReturnPos[1] = game->mMapReturnPos[2] = 7.0f;
  map->ship()->setPosition(Map::kRegion4X, Map::kRegion4Y, 0);
  ASSERT_TRUE(runTo("cSceneStage", 900)) << "the Sorrim ship comes in and the ambush lands";
  auto* stage = dynamic_cast<cSceneStage*>(mMgr->topScene());
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->mAreaCode, 0x400002cu) << "the guardian's stage";
  for (float v : game->mMapReturnPos) EXPECT_EQ(v, 0.0f) << "no marker: the map's origin";
}

TEST(StageSelectTables, CosmosIdsHoleDestinationsRoadBarsAndLocks) {
  const int32_t cosmos[][2] = {{0, 0}, {8, 8}, {9, 1}, {20, 1}, {21, 2}, {25, 3}, {32, 4}, {33, 6},
                               {34, 4}, {35, 5}, {36, 6}, {37, 6}, {38, 7}, {99, 7}};
  for (const auto& c : cosmos) EXPECT_EQ(Map::getCosmosId(c[0]), c[1]) << "n " << c[0];
  EXPECT_EQ(Map::decimalFromHexDigits(0x105), 105);
  EXPECT_EQ(Map::decimalFromHexDigits(0), 0);
  EXPECT_EQ(Map::decimalFromHexDigits(0x23), 23);
  struct Bar {
    int32_t length;
    float bar[4];
  };
  const Bar bars[] = {{0, {0, 8, 16, 16}}, {1, {0, 8, 16, 16}}, {3, {16, 8, 48, 16}}, {16, {120, 8, 256, 16}}};
  for (const Bar& b : bars) {
    float out[4];
    ASSERT_TRUE(cGmkWorkNarrowRoad::barOf(b.length, out)) << b.length;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], b.bar[i]) << "length " << b.length << " field " << i;
  }
  float out[4];
  EXPECT_FALSE(cGmkWorkNarrowRoad::barOf(17, out));
  EXPECT_FALSE(cGmkWorkNarrowRoad::barOf(-1, out));
  EXPECT_EQ(Map::warpRow(14), nullptr);
  EXPECT_EQ(Map::mediumPlanet(25), nullptr);
  EXPECT_EQ(Map::largePlanetArea(8), 0x1000002u) << "a large index beyond the table reads planet A's area";
  EXPECT_EQ(Map::regionFlag(9), -1);
  EXPECT_EQ(Ship::planetNoOfAttr(0x400000), 33);
  EXPECT_EQ(Ship::planetNoOfAttr(0x10000), 1);
  EXPECT_EQ(Ship::planetNoOfAttr(0x30000), 1) << "no listed bit alone answers planet 1";
}

}  // namespace
