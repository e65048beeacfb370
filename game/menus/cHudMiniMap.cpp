/*
 * Builds and drives the map screen in its pause and warp modes. The create functions make the
 * screen, and setup builds its parts, the floor and the list of maps to browse. coMain handles
 * opening and closing and refreshes the rooms in between, while coInput reads the keys as a
 * separate action. A map change hands over from coInput to coChangeStage, which swaps the map and
 * starts coInput again. mGameMaps is the manager passed in for world positions, mOwnMaps the one
 * whose map is drawn, so browsing leaves the former alone.
 */
#include "game/menus/cHudMiniMap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWork.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cMiniMapManager.h"
#include "game/hud/cHudSeqTools.h"
#include "game/menus/cHudMiniMapFrame.h"
#include "game/menus/cHudMiniMapView.h"
#include "game/menus/cMenuSeq.h"
#include "game/scenes/cResMiniMapData.h"
#include "game/scenes/cResUpdaterLoadMap.h"

QEL_DEFINE_DTI(cHudMiniMap, cHudWork)

namespace {

constexpr uint32_t N = cHudMiniMap::kNoMap;
// Row g holds the maps whose code has g in its top byte; the low byte is the map number, so
// 0x2010005 is number 5 of group 2. Unused places come last, because buildMapList stops at the
// first one.
constexpr uint32_t kGroups[cHudMiniMap::kGroupCount][cHudMiniMap::kGroupMaps] = {
    {0x0, 0x10001, N, N, N, N},
    {0x1000002, 0x1010003, 0x1000012, 0x1000013, 0x1000014, N},
    {0x2000004, 0x2010005, 0x2000015, 0x2010016, 0x2010017, 0x2000018},
    {0x3000006, 0x3010007, 0x3000019, 0x300001a, 0x301001b, 0x301001c},
    {0x400002c, 0x4010009, 0x400001d, 0x401001e, 0x400001f, 0x4010020},
    {0x500000a, 0x501000b, 0x5010021, 0x5000022, 0x5000023, N},
    {0x600000c, 0x601000d, 0x6000024, 0x6010025, N, N},
    {0x700000e, 0x701000f, 0x7000026, 0x7000027, 0x7010028, 0x7000029},
    {0x8000010, 0x8010011, N, N, N, N},
};
// The owned-map flag of each map number.
constexpr int16_t kOwnedFlags[cHudMiniMap::kMapCount] = {
    254, 254, 254, 254, 255, 255, 256, 256, 257, 257, 258, 258, 259, 259, 260, 260, 261, 261, 254, 254, 254, 255, 255,
    255, 255, 256, 256, 256, 256, 257, 257, 257, 257, 258, 258, 258, 259, 259, 260, 260, 260, 260, 259, 259, 257};

constexpr const char* kMapPackages[] = {"Sub_Map.osb", "Sub_Map_Pl02.osb", "Sub_Map_Pl03.osb"};
constexpr const char* kResourceLists[] = {
    "Sub_Map.osb|parts.osb|Sub_MapChip.osb|Sub_Pl01_Parts.osb",
    "Sub_Map_Pl02.osb|parts.osb|Sub_MapChip_Pl02.osb|Sub_Pl02_Parts.osb",
    "Addon:1:Sub_Map_Pl03.osb|parts.osb|Addon:1:Sub_MapChip_Pl03.osb|Addon:1:Sub_Pl03_Parts.osb"};

int32_t setIndex(int32_t pilotSet) { return pilotSet >= 0 && pilotSet < 3 ? pilotSet : 0; }

// Floors kept out of normal browsing. buildMapList repeats the same two limits as f > 4 and f > 1,
// so both places must change together.
bool hiddenFloor(uint32_t map, uint32_t floor) {
  return (map == 0x2010005 && floor >= 5) || (map == 0x7010028 && floor >= 2);
}

bool gameFlag(int32_t flag) {
  const cGameManager* g = getGameManager();
  // ownedFlag gives -1 for an unknown map number, which counts as not set here.
  return flag >= 0 && g && g->isGameFlag(flag);
}

void reportBadMap(uint32_t map) {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "mini map: map 0x%x is not in the map tables; the screen stays empty\n", map);
}

}  // namespace

cHudMiniMap::cHudMiniMap() : cHudMiniMap(0, 0, 0, 0) {}
cHudMiniMap::cHudMiniMap(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {}

cHudMiniMap::~cHudMiniMap() = default;

const uint32_t* cHudMiniMap::groupMaps(uint32_t group) { return group < kGroupCount ? kGroups[group] : nullptr; }

int32_t cHudMiniMap::ownedFlag(uint32_t mapNumber) { return mapNumber < kMapCount ? kOwnedFlags[mapNumber] : -1; }

// Numbers 18 to 41 are listed apart from the other maps of their group: 0x1000012 is number 18 and
// counts, 0x400002c is number 44 and does not.
bool cHudMiniMap::isMiddleMap(uint32_t map) {
  const uint32_t number = map & 0xff;
  return number >= 18 && number <= 41;
}

bool cHudMiniMap::isKnownMap(uint32_t map) { return (map >> 24) < kGroupCount && (map & 0xff) < kMapCount; }

uint32_t* cHudMiniMap::visitedRecord(uint32_t mapNumber) {
  cGameManager* g = getGameManager();
  uint8_t* record = g ? g->getAreaMapData(mapNumber) : nullptr;
  // The record's bytes are its words in native order (see bindAreaMap).
  return reinterpret_cast<uint32_t*>(record);
}

// Characters 0 to 2 use set 0, 3 to 5 set 1 and 6 to 8 set 2; higher ones fall back to set 0.
QelString cHudMiniMap::getResourceList(int32_t character) { return kResourceLists[setIndex(character / 3)]; }

cHudMiniMapView* cHudMiniMap::view() const { return mViewWork.get(); }
cHudMiniMapBg* cHudMiniMap::background() const { return mBackground.get(); }
cHudMiniMapFrame* cHudMiniMap::frame() const { return mFrame.get(); }
cHudMiniMap::cHudMiniMapArea* cHudMiniMap::area() const { return mArea.get(); }
cMiniMapManager* cHudMiniMap::ownMaps() const { return mOwnMaps.get(); }

void cHudMiniMap::attachChild(cHudWork* child) {
  child->setContextWord(getContextWord());
  child->mLayerIndex = mLayerIndex;
  addChild(child);
  child->QelObjParams::mParent = this;
}

cHudMiniMap::SPtr cHudMiniMap::create(int32_t mode, int32_t baseLayer) {
  cGameManager* g = getGameManager();
  if (!g) return SPtr();
  SPtr screen(new cHudMiniMap(mode, g->playerKind() / 3, 0, 0));
  const uint32_t map = g->getAreaCode();
  const uint32_t number = map & 0xff;
  screen->mFloorFilter = 1;
  screen->setup(g->getMiniMap(), visitedRecord(number), map, gameFlag(ownedFlag(number)), baseLayer);
  screen->mViewWork->centerOnRooms();
  return screen;
}

cHudMiniMap::SPtr cHudMiniMap::createForPause() {
  SPtr screen = create(kPause, 28);
  if (!screen) return screen;
  // A non-null screen means create found the game manager, so it is used here without a check.
  if (cWork* player = getGameManager()->getPlayer()) {
    QelVec3 at;
    player->getPosition(at);
    screen->mViewWork->setPlayerPos(at);
    screen->followPlayer();
  }
  return screen;
}

cHudMiniMap::SPtr cHudMiniMap::createForWarp() {
  SPtr screen = create(kWarp, 24);
  if (!screen) return screen;
  // The cursor starts on the first visited warp point.
  screen->mViewWork->selectWarp(0);
  screen->mViewWork->keepInView(screen->mViewWork->getWarpCursorPos());
  return screen;
}

void cHudMiniMap::setup(cMiniMapManager* gameMaps, uint32_t* visited, uint32_t map, bool owned, int32_t baseLayer) {
  const int32_t set = setIndex(pilotSet());
  mPackage = kMapPackages[set];
  mBaseLayer = baseLayer;
  mOwned = owned ? 1 : 0;
  // mInitialMap stays as it is from here on while changeMap moves mMap; comparing the two tells
  // the view whether the starting map is shown.
  mMap = mInitialMap = map;
  mView = (map >> 16) & 0xff;
  mGroup = map >> 24;
  mGameMaps = gameMaps;

  cGameManager* g = getGameManager();
  uint32_t nameHash = 0;
  // kNoMap stands in for the current area. An unknown map leaves the hash at 0, so setMap is
  // skipped below.
  if (map == kNoMap) nameHash = g ? getMapFileHash(g->getAreaCode()) : 0;
  else if (isKnownMap(map)) nameHash = getMapFileHash(map);
  else reportBadMap(map);
  mOwnMaps = new cMiniMapManager;
  if (nameHash) mOwnMaps->setMap(nameHash, visited);

  mBackground = new cHudMiniMapBg(0, set, 0, 0);
  attachChild(mBackground.get());
  mBackground->setup(map, baseLayer);
  mFrame = new cHudMiniMapFrame(mode(), set, baseLayer + 3, baseLayer + 5);
  attachChild(mFrame.get());
  mAreaSeq = createObjSeq(mPackage.c_str(), nullptr, false);
  mAreaSeq->playTrack(hashName("Area"), mTrackName.c_str(), true);
  mAreaSeq->setLayer(baseLayer + 6);
  setHudSeqVisible(mAreaSeq.get(), false);
  mArea = new cHudMiniMapArea(mCreateArgs[0], mCreateArgs[1], mCreateArgs[2], mCreateArgs[3]);
  attachChild(mArea.get());
  mArea->setMap(map, baseLayer + 6);
  mArea->mVisible = 1;
  mViewWork = new cHudMiniMapView(set, 0, 0, 0);
  attachChild(mViewWork.get());
  mViewWork->setup(map, mOwnMaps.get(), 0, 0, baseLayer + 1, true);

  mFloor = 1;
  cWork* player = g ? g->getPlayer() : nullptr;
  // Only when the player stands on this map does the room at that position give the floor. The
  // index runs row by row: in a grid 8 wide, 19 is column 3, row 2.
  if (g && player && g->getAreaCode() == map && gameMaps && gameMaps->gridWidth()) {
    QelVec3 at;
    player->getPosition(at);
    const uint32_t index = gameMaps->posToRoomIndex(at);
    const uint32_t width = gameMaps->gridWidth();
    mFloor = gameMaps->getRoomCell(int32_t(index % width), int32_t(index / width)).mMark;
    if (mFloor == 0) mFloor = 1;
  }
  mArea->setAreaName(map, mFloor);
  if (mode() == kWarp || !buildMapList(map, mFloor)) {
    setHudSeqVisible(mArea->markZL(), false);
    setHudSeqVisible(mArea->markZR(), false);
  }
  mViewWork->computeExtents(mOwnMaps.get(), mFloor);
  mViewWork->centerOnRooms();
  refreshIcons();
}

bool cHudMiniMap::isFloorAvailable(uint32_t map, uint32_t floor) const {
  if (map == 0x4010009 || map == 0x701000f || !isKnownMap(map)) return false;
  const uint32_t number = map & 0xff;
  // Past the check above, an owned map opens all its floors; otherwise one visited room on the
  // floor is enough.
  if (gameFlag(ownedFlag(number))) return true;
  const cResMiniMapData* data = cResMiniMapData::find(getMapFileHash(map));
  const uint32_t* visited = visitedRecord(number);
  if (!data || !visited) return false;
  // Limits the loop to the bits the visited record has, even if the map data lists more cells.
  const uint64_t cells = std::min<uint64_t>(data->cellCount(), cMiniMapManager::kVisitedBits);
  // The top byte of a cell word is its floor. Cell 70 has its visited bit in word 2, bit 6.
  for (uint32_t n = 0; n < cells; ++n)
    if ((data->cellWord(n) >> 24) == floor && ((visited[n >> 5] >> (n & 31)) & 1)) return true;
  return false;
}

bool cHudMiniMap::buildMapList(uint32_t map, uint32_t floor) {
  mMapList.clear();
  const uint32_t* maps = groupMaps(map >> 24);
  if (!maps || !isKnownMap(map)) return false;
  // A middle map, or 0x400002c, lists just its own floors; others list the non-middle maps of
  // their group. From 0x2000004 the candidates are 0x2000004 and 0x2010005.
  const bool alone = isMiddleMap(map) || map == 0x400002c;
  // Starting on a hidden floor, the list can hold that floor alone, so the function returns false.
  const bool hidden = hiddenFloor(map, floor);
  for (uint32_t i = 0; i < kGroupMaps && maps[i] != kNoMap; ++i) {
    const uint32_t candidate = maps[i];
    if (alone ? candidate != map : isMiddleMap(candidate)) continue;
    const uint32_t highest = cMiniMapManager::getMaxGroup(getMapFileHash(candidate));
    for (uint32_t f = 1; f <= highest; ++f) {
      if (!isFloorAvailable(candidate, f)) continue;
      if (hidden) {
        if (candidate != map || f != floor) continue;
      } else if ((candidate == 0x2010005 && f > 4) || (candidate == 0x7010028 && f > 1)) {
        continue;
      }
      mMapList.push_back({candidate, f});
    }
  }
  return mMapList.size() >= 2;
}

// mFloor has to be set before the call, as the area name is made from it. The browse list is not
// rebuilt, so it stays the one of the starting map.
void cHudMiniMap::changeMap(cMiniMapManager* manager, uint32_t map, bool owned, int32_t baseLayer) {
  mMap = map;
  mBaseLayer = baseLayer;
  mOwned = owned ? 1 : 0;
  mOwnMaps = manager;
  if (mArea) mArea->setAreaName(map, mFloor);
  if (mViewWork) mViewWork->setup(map, manager, 0, 0, baseLayer + 1, map == mInitialMap);
  refreshIcons();
}

void cHudMiniMap::refreshIcons() {
  if (!mViewWork || !mOwnMaps) return;
  mViewWork->removeSlotIcons();
  for (const cMiniMapIcon& icon : mOwnMaps->icons())
    mViewWork->addIcon(mOwnMaps.get(), icon.mX, icon.mY, icon.mKind, icon.mValue, icon.mIndex, icon.mWord);
  cGameManager* g = getGameManager();
  const uint32_t width = mOwnMaps->gridWidth(), height = mOwnMaps->gridHeight();
  if (!g || !width || !height) return;
  uint32_t parkedArea = 0;
  std::memcpy(&parkedArea, g->mGameRecord + cGameManager::kRecParkArea, sizeof parkedArea);
  // The parked vehicle gets no icon on other maps, nor for player kinds divisible by three, such
  // as 0, 3 and 6.
  if (parkedArea != mMap || g->playerKind() % 3 == 0) return;
  QelVec3 at;
  g->getParkedVehiclePos(at);
  int32_t column = 0, row = 0;
  mOwnMaps->posToCell(at, column, row);
  mViewWork->addIcon(mOwnMaps.get(), column, row, cHudMiniMapIcon::kParkedVehicle, 0, 0, 0);
}

void cHudMiniMap::followPlayer() {
  if (!mViewWork) return;
  cGameManager* g = getGameManager();
  cWork* player = g ? g->getPlayer() : nullptr;
  if (!player) {
    mViewWork->keepInView(QelVec3());
    return;
  }
  QelVec3 at;
  player->getPosition(at);
  // The player's position belongs to the game's running map, so it is converted with mGameMaps
  // rather than with the map being browsed.
  mViewWork->keepInView(cHudMiniMapView::worldToMapPos(mGameMaps.get(), at));
}

// Called on each resume of coMain until the screen has closed, since the Area tracks can move the
// node that the name sits on.
void cHudMiniMap::placeArea() {
  if (!mAreaSeq || !mArea) return;
  QelVec3 at;
  if (getNodeLocalPos(mAreaSeq.get(), hashName("Area"), at)) mArea->setControllerPosition(at);
}

void cHudMiniMap::updateRooms() {
  cGameManager* g = getGameManager();
  if (g && mViewWork)
    if (cWork* player = g->getPlayer()) {
      QelVec3 at;
      player->getPosition(at);
      mViewWork->setPlayerPos(at);
    }
  if (mOwnMaps && mViewWork)
    mViewWork->refreshRooms(mOwnMaps.get(), mOwned != 0, mFloorFilter != 0, mFloor, mMap == mInitialMap);
}

bool cHudMiniMap::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The view stays hidden while the background opens, and shows afterwards only if input is on.
  if (mViewWork) mViewWork->mVisible = 0;
  playHudTrack(mAreaSeq.get(), hashName("Area_In"));
  if (mFrame) mFrame->open();
  while (mBackground && mBackground->isBusy()) {
    placeArea();
    QEL_CO_YIELD();
  }
  if (mViewWork && mInputActive) mViewWork->mVisible = 1;
  mViewInput = mInputActive;
  changeAction(&cHudMiniMap::coInput, hashName("coInput"));
  while (!mCloseRequest) {
    // The owner's input switch shows and hides the view as well: a pause
    // menu opened on another page turns it on when the map slides in.
    if (mViewWork && mInputActive != mViewInput) mViewWork->mVisible = mInputActive;
    mViewInput = mInputActive;
    updateRooms();
    placeArea();
    QEL_CO_YIELD();
  }
  // Stops whichever action is running, so a close request also cuts a map change short.
  stopAction();
  if (mViewWork) mViewWork->mVisible = 0;
  playHudTrack(mAreaSeq.get(), hashName("Area_Out"));
  if (mBackground) mBackground->startClose();
  if (mFrame) mFrame->close();
  while (mBackground && mBackground->isBusy()) {
    placeArea();
    QEL_CO_YIELD();
  }
  // The screen does not remove itself: it sets mClosed and then idles.
  mClosed = 1;
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudMiniMap::coInput(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (mCloseRequest) break;
    if (mVisible && mInputActive) {
      // browse returns true once it has started coChangeStage; this loop then ends, and
      // coChangeStage starts coInput anew.
      if (mode() == kWarp) selectWarp();
      else if (browse()) break;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudMiniMap::browse() {
  int32_t direction = 0;
  if (isKeyInput(kKeyPrevious)) direction = -1;
  else if (isKeyInput(kKeyNext)) direction = 1;
  if (direction == 0) {
    if (!mViewWork) return false;
    QelVec3 at = mViewWork->position();
    // The map moves against the key: left shifts it right, which brings what lies to the left into
    // view.
    if (isKeyRepeat(kKeyLeft)) at.x += kScrollStep;
    if (isKeyRepeat(kKeyRight)) at.x -= kScrollStep;
    if (isKeyRepeat(kKeyUp)) at.y -= kScrollStep;
    if (isKeyRepeat(kKeyDown)) at.y += kScrollStep;
    mViewWork->setPosition(at);
    mViewWork->clampScroll();
    return false;
  }
  if (mMapList.size() < 2) return false;
  const int32_t count = int32_t(mMapList.size());
  int32_t index = 0;
  // If the current map and floor are not in the list, index stays 0 and the step counts from the
  // first entry.
  for (int32_t i = 0; i < count; ++i)
    if (mMapList[size_t(i)] == MapEntry{mMap, mFloor}) index = i;
  // Adding count keeps the left operand from going negative: with three entries, (0 - 1 + 3) % 3
  // is 2.
  const int32_t next = (index + direction + count) % count;
  if (next == index) return false;
  if (mArea) {
    if (direction < 0) playHudTrack(mArea->markZL(), hashName("Button_ZL_Select"));
    else playHudTrack(mArea->markZR(), hashName("Button_ZR_Select"));
  }
  SoundSPtr sound;
  playSound(sound, kChangeSound, kMenuSoundGroup, 0.0f, kSoundPriority);
  startChange(mMapList[size_t(next)]);
  return true;
}

void cHudMiniMap::startChange(const MapEntry& to) {
  mTarget = to;
  changeAction(&cHudMiniMap::coChangeStage, hashName("coChangeStage"));
}

void cHudMiniMap::selectWarp() {
  if (!mViewWork || mViewWork->warpCount() <= 1) return;
  const uint32_t count = mViewWork->warpCount();
  uint32_t selected = mViewWork->selectedWarp();
  if (selected >= count) selected = 0;
  // selected is unsigned, so count is added before 1 is taken off: with four points, 0 goes to 3.
  if (isKeyInput(kKeyLeft)) selected = (selected + count - 1) % count;
  else if (isKeyInput(kKeyRight)) selected = (selected + 1) % count;
  else return;
  SoundSPtr sound;
  playSound(sound, kWarpSound, kMenuSoundGroup, 0.0f, kSoundPriority);
  mViewWork->selectWarp(selected);
  mViewWork->keepInView(mViewWork->getWarpCursorPos());
}

bool cHudMiniMap::coChangeStage(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mViewWork) mViewWork->startSwitchMapOut();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSwitchFrames));
  if (mLoadBeforeSwitch) {
    // Without a file name, or with mLoadBeforeSwitch off, mLoader stays null and the map is set up
    // straight away.
    if (const char* file = getMapFileName(mTarget.map & 0xff)) mLoader = new cResUpdaterLoadMap(file, cResUpdaterLoadMap::kAsTask);
    while (mLoader && !mLoader->isDone()) QEL_CO_YIELD();
  }
  // A failed load skips the swap, floor included, yet still goes on to startSwitchMapIn and
  // coInput, so browsing can continue.
  if (mLoader && (mLoader->statusWord() != 0 || !mLoader->result())) {
    // The map stays as it is: nothing loaded to show.
    std::fprintf(stderr, "mini map: %s could not be loaded\n", mLoader->mPath.c_str());
  } else if (getGameManager()) {
    cMiniMapManager::SPtr maps(new cMiniMapManager);
    maps->setMap(getMapFileHash(mTarget.map), visitedRecord(mTarget.map & 0xff));
    mFloor = mTarget.floor;
    changeMap(maps.get(), mTarget.map, gameFlag(ownedFlag(mTarget.map & 0xff)), mBaseLayer);
    if (mViewWork) {
      // Target floor 4 on a map whose highest is 2 becomes 2; a highest of 0 counts as 1, so the
      // limit does not drop to 0.
      mFloor = std::min(mFloor, std::max<uint32_t>(mViewWork->highestFloor(), 1));
      mViewWork->computeExtents(mOwnMaps.get(), mFloor);
      updateRooms();
      mViewWork->centerOnRooms();
    }
  }
  // Cleared so that the next change does not take this finished loader for its own.
  mLoader.reset();
  if (mViewWork) mViewWork->startSwitchMapIn();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSwitchFrames));
  changeAction(&cHudMiniMap::coInput, hashName("coInput"));
  QEL_CO_END();
}
