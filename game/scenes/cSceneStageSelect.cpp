// The planet map's tables, its start-up and its selection loop.
#include "game/scenes/cSceneStageSelect.h"

#include <cmath>
#include <cstdio>
#include <list>

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventStateControl.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/hud/cHudButton.h"
#include "game/menus/cHudStageSelect.h"
#include "game/menus/cHudStageSelectInfo.h"
#include "game/players/cPlSpaceShip.h"
#include "game/scenes/cSceneGame.h"
#include "game/scenes/cSceneStage.h"

QEL_DEFINE_SCENE_DTI(cSceneStageSelect, cSceneSub)

namespace {

// Indexed by large planet number through largePlanetArea. The number is a position, not a region:
// entries 4 and 5 both lie in the 0x6 group, so everything after them is shifted by one, and index
// 6 gives 0x700000e. Inserting a row renumbers the planets behind it.
constexpr uint32_t kLargeAreas[cSceneStageSelect::kLargePlanets] = {0x1000002, 0x2000004, 0x3000006, 0x500000a,
                                                                    0x600000c, 0x600002a, 0x700000e, 0x8000010};

// The row order is a contract: row i goes with the game flags kFlagDueBase + i, kFlagShownBase + i
// and kFlagLandedBase + i, so a moved row would take over another planet's progress. The last row,
// index 24, lies beyond kMediumPlanets; checkNewPlanets does not reach it, and sceneSorrim takes
// its stage from it.
constexpr cSceneStageSelect::MediumRow kMedium[cSceneStageSelect::kMediumPlanets + 1] = {
    {"PLANET_A_1", 0x1000012, 1, false}, {"PLANET_A_2", 0x1000013, 1, false}, {"PLANET_A_3", 0x1000014, 1, false},
    {"PLANET_B_1", 0x2000015, 2, false}, {"PLANET_B_2", 0x2010016, 2, true},  {"PLANET_B_3", 0x2010017, 2, true},
    {"PLANET_B_4", 0x2000018, 2, false}, {"PLANET_C_1", 0x3000019, 3, false}, {"PLANET_C_2", 0x300001a, 3, false},
    {"PLANET_C_3", 0x301001b, 3, true},  {"PLANET_C_4", 0x301001c, 3, true},  {"PLANET_D_1", 0x400001d, 4, false},
    {"PLANET_D_2", 0x401001e, 4, true},  {"PLANET_D_3", 0x400001f, 4, false}, {"PLANET_D_4", 0x4010020, 4, true},
    {"PLANET_E_1", 0x5010021, 5, true},  {"PLANET_E_2", 0x5000022, 5, false}, {"PLANET_E_3", 0x5000023, 5, false},
    {"PLANET_F_1", 0x6000024, 6, false}, {"PLANET_F_2", 0x6010025, 6, true},  {"PLANET_G_1", 0x7000026, 7, false},
    {"PLANET_G_2", 0x7000027, 7, false}, {"PLANET_G_3", 0x7010028, 7, true},  {"PLANET_G_4", 0x7000029, 7, false},
    {"PLANET_SRM", 0x400002c, 0, false},
};

// Rows come in pairs, one for each direction, and both rows of a pair carry the same lock, so one
// flag opens the way there and back. Rows 2 and 3 (2 to 3 and 3 to 2) have lock 0, which is game
// flag 248. Lock 6 in rows 0 and 1 is kOpenLock and needs no flag.
constexpr cSceneStageSelect::WarpRow kWarps[cSceneStageSelect::kWarpRows] = {
    {1, 2, 0, 6, 0}, {2, 1, 0, 6, 0}, {2, 3, 0, 0, 0}, {3, 2, 0, 0, 0}, {3, 5, 0, 2, 0},
    {5, 3, 0, 2, 0}, {3, 6, 0, 3, 0}, {6, 3, 0, 3, 0}, {1, 4, 0, 1, 0}, {4, 1, 0, 1, 0},
    {4, 6, 1, 4, 0}, {6, 4, 0, 4, 0}, {6, 7, 1, 5, 0}, {7, 6, 0, 5, 0},
};

// Indexed by cosmos id. Ids 1 to 8 follow kFlagRegionBase + id (id 3 gives 41), which is the flag
// checkNewPlanets tests through a planet's letter; id 0 shares flag 39 with id 1.
constexpr int32_t kRegionFlags[9] = {39, 39, 40, 41, 42, 43, 44, 45, 46};

// The three set layers of the map, with their margins.
constexpr struct {
  const char* name;
  float spawn, despawn;
} kMapLayers[] = {{"Layer1", 32.0f, 32.0f}, {"Layer2", 32.0f, 32.0f}, {"Layer3", 10096.0f, 10096.0f}};

// Camera limits of the seven regions: left, top, right, bottom, the top and
// bottom counted down from the map's height.
constexpr float kRegionLimits[7][4] = {{1120, 1072, 1664, 480}, {3200, 1072, 3744, 480}, {5280, 1072, 5824, 480},
                                       {1120, 2512, 1664, 1920}, {3200, 2512, 3744, 1920}, {5280, 2512, 5824, 1920},
                                       {1120, 3952, 1664, 3360}};

// One list entry for loadOSBList, with the names joined by bars. The literals are glued together
// by the compiler, so the bar at the end of a line must stay or two file names would run into one.
constexpr const char* kFacePackages =
    "Window.osb|Face01_01.osb|Face01_02.osb|Face01_03.osb|Face02_01.osb|Face02_02.osb|Face02_03.osb|"
    "Face02_04.osb|Face02_05.osb|Face03_01.osb|Face04_01.osb|Face05_01.osb|Face05_02.osb|Face06_01.osb|"
    "Face07_01.osb|Face07_02.osb|Face08_01.osb|Face09_01.osb|Face10_01.osb|Face11_01.osb|Face12_01.osb";

}  // namespace

// The cast leaves mParams null when the scene is given parameters of another type or none;
// sceneSubInit then puts default ones in their place.
cSceneStageSelect::cSceneStageSelect(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
    : cSceneSub(owner, window, params, previous), mParams(dynamic_cast<cSceneStageSelectParams*>(params)) {
  mWarpDestination.setInt64(0);
}

cSceneStageSelect::~cSceneStageSelect() = default;

cSceneStageSelect* cSceneStageSelect::current() { return dtiCast(::getCurrentScene()); }

cGameManager* cSceneStageSelect::game() const {
  cApplication* app = getApplication();
  return app ? app->getGameManager() : nullptr;
}

// Walks from the application to the game manager, its demo and the demo's states, and gives null
// as soon as one link is absent. Callers ask again after a yield instead of keeping the pointer,
// since sceneSubExit drops the demo.
cEventStateControl* cSceneStageSelect::eventStates() const {
  cGameManager* g = game();
  EvCmdSeq::cDemo* demo = g ? g->getDemo() : nullptr;
  return demo ? demo->getEventStates() : nullptr;
}

// ---- Tables ----

uint32_t cSceneStageSelect::largePlanetArea(int32_t index) {
  return index >= 0 && index < kLargePlanets ? kLargeAreas[index] : kLargeAreas[0];
}

// The upper bound is inclusive because the table has one row more than kMediumPlanets: 24 gives
// the PLANET_SRM row, 25 and -1 give null.
const cSceneStageSelect::MediumRow* cSceneStageSelect::mediumPlanet(int32_t index) {
  return index >= 0 && index <= kMediumPlanets ? &kMedium[index] : nullptr;
}

const cSceneStageSelect::WarpRow* cSceneStageSelect::warpRow(int32_t row) {
  return row >= 0 && row < kWarpRows ? &kWarps[row] : nullptr;
}

// Turns a planet or zone number into a cosmos id. Numbers up to 8 are returned unchanged, zero and
// negative ones included; 9 to 20 give 1, 21 to 24 give 2, and so on in blocks of four up to 32.
// From 33 the order is irregular (33 gives 6, 34 gives 4), hence the switch, and from 38 up the
// result is 7.
int32_t cSceneStageSelect::getCosmosId(int32_t n) {
  if (n <= 8) return n;
  if (n <= 20) return 1;
  if (n <= 24) return 2;
  if (n <= 28) return 3;
  if (n <= 32) return 4;
  switch (n) {
    case 33: return 6;
    case 34: return 4;
    case 35: return 5;
    case 36:
    case 37: return 6;
    default: return 7;
  }
}

int32_t cSceneStageSelect::regionFlag(int32_t cosmosId) {
  return cosmosId >= 0 && cosmosId < 9 ? kRegionFlags[cosmosId] : -1;
}

// A lock n below kOpenLock stands for flag kFlagLockBase + n: row 4 (3 to 5) has lock 2 and is
// open once flag 250 is set. Without a game manager even the rows with kOpenLock count as closed.
bool cSceneStageSelect::isWarpRowOpen(int32_t row, const cGameManager* g) {
  const WarpRow* r = warpRow(row);
  if (!r || !g) return false;
  return r->lock == kOpenLock || g->isGameFlag(kFlagLockBase + r->lock);
}

// Takes four bits at a time from the low end and weighs them by powers of ten: 0x105 is 5 * 1 + 0
// * 10 + 1 * 100. Digits above 9 carry over, so 0x1a gives 10 + 10 = 20. The unsigned copy makes
// the shift bring in zeros for a negative value, and eight digits of 15 still fit the result.
int32_t cSceneStageSelect::decimalFromHexDigits(int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  int32_t out = 0, scale = 1;
  for (int i = 0; i < 8 && v != 0; ++i, v >>= 4, scale *= 10) out += static_cast<int32_t>(v & 0xf) * scale;
  return out;
}

// ---- Small operations ----

cPlSpaceShip* cSceneStageSelect::ship() const { return mPlayer.get(); }

// Reports no key while kFlagSequence is set, which is how the start-up, a landing, a warp and the
// ambush shut out the player. sceneInfo is run without that flag because it reads its panel's keys
// through this same method.
bool cSceneStageSelect::isPlayerKeyTrigger(int32_t key) {
  cPlSpaceShip* s = ship();
  if (!s || (mFlags & kFlagSequence)) return false;
  return s->isKeyInput(key);
}

// Zone 1 stands in when there is no ship, so the cosmos id worked out from it is 1 as well.
int32_t cSceneStageSelect::getShipZone() {
  cPlSpaceShip* s = ship();
  return s ? s->getPlanetNo() : 1;
}

// Tests the warp row last selected, not a planet. Before a first selection the index is -1, which
// counts as closed.
bool cSceneStageSelect::isSelectedPlanetOpen() const { return isWarpRowOpen(mSelectWarpIndex, game()); }

// Rebuilds the list on each call. Planet i is new when its due flag is set, its shown flag is
// clear and its region has been reached: for index 3 (PLANET_B_1, letter 2) that is 265 set, 50
// clear and 40 set. It stays in the list until the shown flag is set, and until then the selection
// loop goes on requesting the appearance.
bool cSceneStageSelect::checkNewPlanets() {
  mNewPlanets.clear();
  const cGameManager* g = game();
  if (!g) return false;
  for (int32_t i = 0; i < kMediumPlanets; ++i)
    if (g->isGameFlag(kFlagDueBase + i) && !g->isGameFlag(kFlagShownBase + i) &&
        g->isGameFlag(kFlagRegionBase + kMedium[i].letter))
      mNewPlanets.push_back(i);
  return !mNewPlanets.empty();
}

// The ambush needs an idle event controller, flag kFlagNoAmbush clear, and the ship's centre
// within the view around the middle of region 4 but away from the Sorrim marker.
bool cSceneStageSelect::checkSorrimAmbush() {
  EvCmdSeq::cDemo* demo = EvCmdSeq::getDemo();
  cEventStateControl* states = demo ? demo->getEventStates() : nullptr;
  const cGameManager* g = game();
  if (!states || states->active() || !g || g->isGameFlag(kFlagNoAmbush)) return false;
  cPlSpaceShip* s = ship();
  if (!s) return false;
  QelVec3 p;
  s->getPosition(p);
  const QelVec3 c = p + s->getCenterOffset();
  // The bounds are strict: a centre at x 1110 is 282 from 1392 and counts as inside, one at 1104
  // is exactly 288 away and does not.
  if (!(std::fabs(c.x - kRegion4X) < kViewHalfWidth && std::fabs(c.y - kRegion4Y) < kViewHalfHeight)) return false;
  QelSetMarker marker;
  if (!findCurrentSetMarker("Sorrim", marker)) marker = QelSetMarker{};
  // Being more than 100 away on one axis is enough, so the quiet zone is a square around the
  // marker. sceneSorrim stores that marker as the return position, and a ship put back there does
  // not set off the ambush again until it leaves the square.
  return std::fabs(c.x - marker.x) > 100.0f || std::fabs(c.y - marker.y) > 100.0f;
}

// Without a demo nothing counts as running, so the waits on this method end instead of hanging.
bool cSceneStageSelect::isEventBusy() const {
  const cGameManager* g = game();
  EvCmdSeq::cDemo* demo = g ? const_cast<cGameManager*>(g)->getDemo() : nullptr;
  return demo && demo->checkFlag(EvCmdSeq::cDemo::kFlagDemoRunning);
}

// Compares the playing pair with the map's own, so music that an event has started is left alone.
void cSceneStageSelect::stopMapBGM() {
  if (isBGMPlaying() && getBGM() == BGMPair{kMusic, kMusicSub}) stopBGM(30.0f);
}

// Reads the zone once, so that the id and the zone in the game manager belong to the same ship
// position.
void cSceneStageSelect::setCosmosFromShip() {
  if (cGameManager* g = game()) {
    const int32_t zone = getShipZone();
    g->mCosmosId = getCosmosId(zone);
    g->mCosmosZone = zone;
  }
}

// Builds the ship, places it and makes it known to the layer, the player group, the game manager
// and the camera. mPlayer is a weak pointer and the local strong one ends with this function, so
// the scene itself does not keep the ship alive; other methods must expect ship() to be null.
cPlSpaceShip* cSceneStageSelect::createPlayerShip() {
  cGameManager* g = game();
  const int32_t pilotByte = g ? g->playerKind() : 0;
  if (!mParams) mParams = new cSceneStageSelectParams;
  // The player kind counts in groups of three: 7 / 3 is 2 and picks ship 1, while 4 / 3 is 1 and
  // picks ship 0.
  cPlSpaceShip::SPtr s(new cPlSpaceShip(pilotByte / 3 == 2 ? 1 : 0, 0, 0, 0));
  QelVec3 pos(mParams->mShipPos[0], mParams->mShipPos[1], mParams->mShipPos[2]);
  // The start position has three sources, each overriding the one before: the parameters, the
  // saved map position when resuming, and the set marker named after the planet.
  if (mParams->mMode == cSceneStageSelectParams::kModeResume && g) g->getStageSelectPos(pos);
  QelString name;
  getPlanetName(mParams->mPlanet, name);
  QelSetMarker marker;
  if (findCurrentSetMarker(name.c_str(), marker)) pos = QelVec3(marker.x, marker.y, 0.0f);
  s->setPosition(pos.x, pos.y, pos.z);
  QelSceneTaskRoot* layer = context().layerTask(kShipLayer);
  layer->addChild(s.get());
  s->QelObjParams::mParent = &layer->mParams;
  if (g) {
    if (cWorkGroup* players = g->getWorkGroup(cWorkGroup::kPlayers)) players->add(s.get());
    g->setPlayer(s.get());
    // Rounds the kind down to the first of its group, 7 to 6 and 5 to 3; the group, which picks
    // the ship and its sprites, stays the same.
    g->setPlayerKind(pilotByte - pilotByte % 3);
  }
  if (cTaskCamera* camera = getCamera()) {
    camera->mFollow[0] = s.get();
    camera->setPosition(pos, false);
    camera->updateTarget(1.0f);
    camera->updateViewMatrix(QelVec3());
  }
  return s.get();
}

// Both HUD parts take the camera's parent when it has one, otherwise they keep the parent that
// attachToLayer left. The button panel alone is remembered, because the loop and the sequences
// send it open and close requests.
void cSceneStageSelect::createHud() {
  cTaskCamera* camera = getCamera();
  QelObjParams* parent = camera && camera->mParams.mParent ? camera->mParams.mParent : nullptr;
  auto place = [&](cHudWork* hud) {
    hud->attachToLayer(this, kHudLayer);
    if (parent) hud->QelObjParams::mParent = parent;
  };
  place(new cHudStageSelectAreaName);
  cHudStageSelectBtnInfo* button = new cHudStageSelectBtnInfo;
  place(button);
  mButtonInfo = button;
}

// Needs mScroll and the event states, so sceneSubMain calls it after createStageScrollOn and
// startDemo. With a map height of 4000 the first region's 1072 and 480 become 2928 and 3520.
// Without a scroll the height is 0 and the limits turn negative.
void cSceneStageSelect::registerCameraLimits() {
  cEventStateControl* states = eventStates();
  const QelScroll* scroll = mScroll.get();
  if (!states) return;
  const float height = scroll ? scroll->getMapHeight() : 0.0f;
  for (const auto& r : kRegionLimits) {
    const float rect[4] = {r[0], height - r[1], r[2], height - r[3]};
    states->addCamLimitArea(rect, rect);
  }
}

// ---- Life cycle ----

bool cSceneStageSelect::sceneSubInit(QEL_CO_PARAMS) {
  // Loads in a chain: the object set names the scroll map, so the second load can't start before
  // the first has finished. Whatever is needed after a yield is kept in L.
  QEL_CO_LOCALS(cNameList sprites; cNameList tables; QelResUpdaterLoadSTB::SPtr setLoader; QelResSetData::SPtr set;
                QelResUpdaterLoadSCB::SPtr scrollLoader; QelResScroll::SPtr scroll;);
  QEL_CO_BEGIN();
  setupMapCodeTable(false);
  if (cGameManager* g = game()) g->initMap();
  if (!mParams) mParams = new cSceneStageSelectParams;
  if (cGameManager* g = game()) {
    g->mCosmosId = getCosmosId(mParams->mPlanet);
    // Starting the map at a planet marks its region as reached: planet 22 gives cosmos id 2 and
    // flag 40, which in turn lets checkNewPlanets report the region's medium planets. An id
    // outside the table gives -1 and sets nothing.
    if (const int32_t f = regionFlag(g->mCosmosId); f >= 0) g->setGameFlag(f, true);
  }
  L.setLoader = new QelResUpdaterLoadSTB("set_Space.stb");
  L.set = L.setLoader->resource();
  while (L.set && !L.set->isReady()) QEL_CO_YIELD();
  // Being ready ends the wait but doesn't prove success, so the status is tested as well. A set
  // without a scroll map name counts as failed, since the next load would have nothing to open.
  if (L.setLoader->status() != QelResUpdater::kStatusLoaded || !L.set || !L.set->data() ||
      L.set->scrollMapName().empty()) {
    std::fprintf(stderr, "Planet map: the object set \"%s\" could not be loaded\n", L.setLoader->name().c_str());
    // The scene is not left from here: sceneSubMain sees the flag and goes back to the title.
    mLoadFailed = true;
    QEL_CO_RETURN();
  }
  context().mAreaHolder = L.set;
  context().mSetState.mAreaHolder = L.set;
  L.scrollLoader = new QelResUpdaterLoadSCB(L.set->scrollMapName());
  L.scroll = L.scrollLoader->resource();
  while (L.scroll && !L.scroll->isReady()) QEL_CO_YIELD();
  if (L.scrollLoader->status() != QelResUpdater::kStatusLoaded || !L.scroll) {
    std::fprintf(stderr, "Planet map: the scroll map \"%s\" could not be loaded\n", L.scrollLoader->name().c_str());
    mLoadFailed = true;
    QEL_CO_RETURN();
  }
  {
    QelScrollArea::SPtr area(new QelScrollArea);
    area->mScroll = L.scroll;
    context().mScroll.mArea = area;
  }
  // The loaders can go now, as their resources have been handed to the scene's context.
  L.setLoader.reset();
  L.scrollLoader.reset();
  {
    const cGameManager* g = game();
    const int32_t pilotByte = g ? g->playerKind() : 0;
    L.sprites = {"Planet_Select.osb"};
    cPlSpaceShip::appendResourceList(L.sprites, pilotByte / 3);
    L.sprites.emplace_back(pilotByte / 3 == 2 ? "Item_Pl03.osb" : "Item.osb");
    L.sprites.emplace_back(
        "Sub_Pl01_Dorran.osb|Sub_Pl01_G-Vantor.osb|Sub_Pl02_Omelle.osb|Sub_Pl02_Lisme.osb|Sub_Pl01_Parts.osb|"
        "Sub_Pl02_Parts.osb|Icon_Weapon.osb|GraphicText02.osb");
    L.sprites.emplace_back("Sub_Map.osb|parts.osb|Sub_MapChip.osb|Sub_Pl01_Parts.osb");
    L.sprites.emplace_back("Planet_A.osb");
    L.sprites.emplace_back("Timer.osb");
    std::vector<QelString> button;
    cHudButton::addResources(button);
    for (QelString& n : button) L.sprites.push_back(n.toStdString());
    L.sprites.emplace_back(kFacePackages);
    L.sprites.emplace_back("Fade.osb");
    L.sprites.emplace_back("Planet_Select.osb");
    L.tables = {"sys_stage_select.tb2"};
  }
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs(L.sprites));
  QEL_CO_CALL_ARGS(loadTB2List, new NameListArgs(L.tables));
  QEL_CO_CALL_ARGS(sceneSoundLoad, new SoundLoadArgs(0));
  QEL_CO_END();
}

// Keeps the soft reset off from the first layer to the last, across all the frames the loads take,
// so both ends of that span must be reached.
bool cSceneStageSelect::initSceneLayerLoad(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelSetLayer> layer; size_t i = 0;);
  QEL_CO_BEGIN_ARGS(cSceneStage::LayerListArgs);
  if (cApplication* app = getApplication()) app->setSoftResetAllowed(false);
  for (L.i = 0; L.i < std::size(kMapLayers); ++L.i) {
    // Cleared before each load; otherwise a layer that failed to load would leave the previous one
    // here and it would be added twice.
    L.layer.reset();
    QEL_CO_CALL_ARGS(sceneLayerLoad, new LayerLoadArgs(kMapLayers[L.i].name, &L.layer, kMapLayers[L.i].spawn,
                                                       kMapLayers[L.i].despawn, 0));
    if (L.layer && A.layers) A.layers->push_back(L.layer);
  }
  if (cApplication* app = getApplication()) app->setSoftResetAllowed(true);
  QEL_CO_END();
}

// Runs beside the selection loop and does not end by itself, so the zone stays current during
// sequences too. A non-zero mAppearZone replaces the ship's zone, and the cosmos id is then left
// as it was.
bool cSceneStageSelect::updateCosmosId(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (cGameManager* g = game()) {
      if (mAppearZone != 0) g->mCosmosZone = mAppearZone;
      else setCosmosFromShip();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Acts on what the ship has touched since the loop last cleared mSelectKind. Decide goes before
// info, and since request() keeps the first request, an appearance or ambush noted earlier in the
// same pass wins over both keys.
void cSceneStageSelect::readSelectionKeys() {
  if (isPlayerKeyTrigger(kKeyDecide)) {
    if (mSelectKind == kWarpHole) {
      // Played for closed warp holes too. No sound is played for a planet here because sceneLand
      // plays it.
      playSE(kDecideSound, kSoundWord);
      if (isSelectedPlanetOpen()) request(kMapWarp);
      else requestEvent(EvCmdSeq::getDemo(), kEventClosed);
    } else if (mSelectKind == kLargePlanet || mSelectKind == kMediumPlanet) {
      request(kLand);
    }
  } else if (isPlayerKeyTrigger(kKeyInfo) && mSelectKind != kNothing) {
    request(kInfo);
  }
}

// Sets the map up, then passes through the selection loop until a landing or the ambush. The order
// of the set-up matters: the scroll and the demo come before the camera limits, and the ship
// before its zone is read.
bool cSceneStageSelect::sceneSubMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(std::list<QelTSharedPointer<QelSetLayer>> layers; QelCoArgs::SPtr autoSave; QelCoArgs::SPtr cosmos;);
  QEL_CO_BEGIN();
  if (mLoadFailed) {
    if (mOwner) mOwner->popSceneTo(QelDTI::findByName("cSceneTitle"));
    for (;;) QEL_CO_YIELD();
  }
  mScroll = cSceneStage::createStageScrollOn(*this);
  QEL_CO_CALL_ARGS(startDemo, new StartDemoArgs(0x900002f, false, false, false));
  QEL_CO_CALL_ARGS(initSceneLayerLoad, new cSceneStage::LayerListArgs(&L.layers));
  // Keeps the keys shut until the fade-in and any opening event are over.
  mFlags |= kFlagSequence;
  mPlayer = createPlayerShip();
  if (cGameManager* g = game()) {
    g->mWarp->mWormhole = 0;
    g->mCosmosZone = getShipZone();
  }
  createHud();
  registerCameraLimits();
  playBGM(0.0f, kMusic, kMusicSub);
  if (mParams && (mParams->mAutoSave & 0xff)) {
    if (cGameManager* g = game()) {
      QelVec3 p;
      if (cPlSpaceShip* s = ship()) s->getPosition(p);
      g->setStageSelectPoint(static_cast<uint32_t>(mParams->mPlanet), p.x, p.y, p.z);
    }
    L.autoSave = new AutoSaveArgs(true, true, false);
    startCoroutine(&cSceneSub::sceneAutoSave, L.autoSave.get(), kAutoSavePriority);
    while (!L.autoSave->isEnd()) QEL_CO_YIELD();
    // Clears the low byte that asked for the save and keeps the upper bits, 0x101 becoming 0x100,
    // so the same parameters don't cause a second save.
    mParams->mAutoSave &= ~0xff;
  }
  QEL_CO_CALL(sceneSubFadeIn);
  L.cosmos = new QelCoArgs;
  startCoroutine(&cSceneStageSelect::updateCosmosId, L.cosmos.get(), kCosmosPriority);
  while (isEventBusy()) QEL_CO_YIELD();
  // Forgets what the ship touched during the start-up, so the first pass doesn't act on it.
  mSelectKind = kNothing;
  mFlags &= ~kFlagSequence;
  mAppearZone = 0;
  for (;;) {
    setCosmosFromShip();
    if (checkNewPlanets()) {
      // The appearance is run after one frame, in the pass that frame goes on with.
      request(kAppearance);
      QEL_CO_YIELD();
      setCosmosFromShip();
    }
    if (checkSorrimAmbush()) request(kAmbush);
    readSelectionKeys();
    if (cHudStageSelectBtnInfo* button = mButtonInfo.get()) {
      using Info = cHudStageSelectInfoBase;
      if (mRequest == kAppearance) {
        if (button->mPanelFlags & Info::kOpening) button->mPanelFlags |= Info::kCloseRequest;
      } else if (mSelectKind != kNothing && (button->mPanelFlags & Info::kClosing)) {
        button->mPanelFlags |= Info::kOpenRequest;
      } else if (mSelectKind == kNothing && (button->mPanelFlags & Info::kOpening)) {
        button->mPanelFlags |= Info::kCloseRequest;
      }
    }
    if (mRequest == kNoRequest) {
      mInfoOpen = false;
      // The selection lasts one frame: the ship has to write it again before the next pass. Passes
      // with a request skip this, so the sequences still find the kind and index they were asked
      // for.
      mSelectKind = kNothing;
      QEL_CO_YIELD();
      continue;
    }
    if (mRequest == kInfo) {
      // Must be cleared before the call, because sceneInfo leaves its own landing or warp request
      // through request(), which accepts one only when none is pending. The next pass then picks
      // it up without a frame in between.
      mRequest = kNoRequest;
      QEL_CO_CALL(sceneInfo);
      continue;
    }
    // Set after the info branch, so that the panel can read keys. It is cleared again after an
    // appearance or a warp; a landing and the ambush leave the loop with it still set.
    mFlags |= kFlagSequence;
    if (mRequest == kAppearance) {
      mRequest = kNoRequest;
      QEL_CO_CALL(scenePlanetAppearance);
    } else if (mRequest == kMapWarp) {
      mRequest = kNoRequest;
      QEL_CO_CALL(scenePlWarp);
    } else if (mRequest == kLand) {
      mRequest = kNoRequest;
      QEL_CO_CALL(sceneLand);
      break;
    } else {
      mRequest = kNoRequest;
      QEL_CO_CALL(sceneSorrim);
      break;
    }
    mFlags &= ~kFlagSequence;
  }
  // A landing and the ambush have replaced the map by a stage: the map is
  // ending and takes no key again. Looping on would read this frame's
  // decide once more when the screen was already covered, so that the
  // landing took no frame, and replace each new stage by another.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Shuts the demo down in order: it is told of the exit and ends its events while it still knows
// the scene, then it is detached and marked for removal, and the game manager lets go of it last.
bool cSceneStageSelect::sceneSubExit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelSSceneContext* scenes = QelSSceneContext::getInstance()) scenes->resetScene();
  if (cGameManager* g = game()) {
    if (EvCmdSeq::cDemo* demo = g->getDemo()) {
      demo->broadcastEventNotice(EvCmdSeq::cDemo::kNoticeSceneExit);
      demo->endEvents();
      demo->setScene(nullptr);
      demo->setKill(true);
      g->dropDemo();
    }
  }
  QEL_CO_END();
}
