/*
 * Keeps the door markers of the current map and answers two questions from them: which doors the
 * player stands at, and where the player is placed on arrival. setupForMap clears the per-map
 * state and fills mLists by marker name; findNearest then searches those lists and the gates, and
 * getCurrentEntry turns the entry slots into a position. During a fight spanning maps, mBossCursor
 * and mFoundGate carry over from one map to the next.
 */
#include "game/events/cWarpInfo.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cPlWork.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cWarpInfo, QelObject)

namespace {

struct ListSpec {
  const char* name;
  int32_t length;
};
// The rows stand in the order of DoorKind and ListIndex, because a list number indexes this table
// directly.
constexpr ListSpec kLists[cWarpInfo::kListCount] = {
    {"Dungeon", 30}, {"Inner", 30}, {"Side", 40}, {"Dimension", 30}, {"Base", 2}, {"Boss", 8},
};

// The marker's integer direction holds the bit pattern of a float, so it is copied bit by bit and
// not converted: 0x3F800000 reads as 1.0 and 0xBF800000 as -1.0.
float facingOf(const QelSetMarker& marker) {
  const uint32_t word = static_cast<uint32_t>(marker.direction);
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

bool isZero(const QelVec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// The edges count as inside and z is ignored.
bool within(float x, float y, const QelVec3& at, float halfW, float halfH) {
  return std::fabs(x - at.x) <= halfW && std::fabs(y - at.y) <= halfH;
}

uint32_t currentAreaCode() {
  const cGameManager* game = getGameManager();
  return game ? game->getAreaCode() : 0;
}

}  // namespace

const char* cWarpInfo::listName(int32_t list) { return list >= 0 && list < kListCount ? kLists[list].name : ""; }

int32_t cWarpInfo::listLength(int32_t list) { return list >= 0 && list < kListCount ? kLists[list].length : 0; }

void cWarpInfo::resetAll() {
  mEntryMap = kFirstMap;
  mPrevEntryMap = 0;
  for (int32_t& s : mSlots) s = -1;
  mFlags = 0;
  mMarkedPos[0] = mMarkedPos[1] = mMarkedPos[2] = 0.0f;
  mReturnSlot = mPrevReturnSlot = -1;
  mWormhole = 0;
  mBossCursor = 1;
  mDoorsClosed = 0;
  mEntry6Flag = 0;
  for (MarkerList& l : mLists) l.clear();
  for (QelVec3& g : mGates) g = QelVec3();
  mFoundGate = QelVec3();
  clearNearest();
}

// mFoundGate is left alone, so getDungeonEntry can still copy the gate of the last search after
// the map has changed.
void cWarpInfo::resetForMap() {
  mFlags &= kFlagMarked;
  clearNearest();
  for (MarkerList& l : mLists) l.clear();
  for (QelVec3& g : mGates) g = QelVec3();
}

void cWarpInfo::clearNearest() {
  for (int32_t& n : mNearest) n = -1;
  for (auto& m : mNearestMarker) m.reset();
  mHasWarpObject = false;
}

void cWarpInfo::setupForMap() {
  resetForMap();
  // The reset above keeps the marked bit, which fillLists reads to decide whether to fill the Boss
  // list. A marker the map lacks leaves an empty position, so the later numbers do not shift.
  fillLists([](int32_t list, int32_t i) -> std::optional<QelSetMarker> {
    const std::string name = std::string(listName(list)) + std::to_string(i);
    QelSetMarker marker;
    if (!findCurrentSetMarker(name.c_str(), marker)) return std::nullopt;
    return marker;
  });
}

// Not a plain read: it can move the boss cursor or overwrite mMarkedPos, and getCurrentEntry
// passes that effect on. With cursor 1, a side-view map that has Boss marker 1 returns it and
// leaves the cursor at 2; a later map that is not side view then returns marker 2 and stores the
// found gate.
const QelSetMarker* cWarpInfo::getDungeonEntry(int32_t number) {
  // Bits 16 to 23 of the area code are zero for a side view, as in 0x1000002. Code 0, used without
  // a game manager, counts as one too.
  const bool sideView = ((currentAreaCode() >> 16) & 0xFFu) == 0;
  const MarkerList& bosses = mLists[kBossList];
  for (size_t count = 0; count < bosses.size(); ++count) {
    if (!bosses[count]) continue;
    if (sideView && count == 1) {
      ++mBossCursor;
      return &*bosses[count];
    }
    if (static_cast<int32_t>(count) == mBossCursor) {
      mMarkedPos[0] = mFoundGate.x;
      mMarkedPos[1] = mFoundGate.y;
      mMarkedPos[2] = mFoundGate.z;
      return &*bosses[count];
    }
  }
  const MarkerList& doors = mLists[kDungeon];
  if (number < 0 || static_cast<size_t>(number) >= doors.size() || !doors[static_cast<size_t>(number)]) return nullptr;
  return &*doors[static_cast<size_t>(number)];
}

const cWarpInfo::Entry* cWarpInfo::getCurrentEntry() {
  const int32_t index = mSlots[kSlotEntryIndex];
  const int32_t kind = mSlots[kSlotEntryKind];
  if (index < 0) return nullptr;
  const QelSetMarker* marker = nullptr;
  if (kind == kDungeon) {
    marker = getDungeonEntry(index);
  } else if (kind == kInner || kind == kSide || kind == kDimension || kind == kEntryBase) {
    // Kinds 1 to 3 are list numbers themselves, but entry kind 5 reads list 4.
    const MarkerList& list = mLists[kind == kEntryBase ? kBaseList : kind];
    if (static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)])
      marker = &*list[static_cast<size_t>(index)];
  }
  if (!marker) return nullptr;
  // The result points at this member, so the next successful call overwrites it.
  mEntry = Entry{marker->x, marker->y, facingOf(*marker)};
  return &mEntry;
}

void cWarpInfo::findNearest(cWork* player) {
  if (!player) {
    clearNearest();
    mFoundGate = QelVec3();
    return;
  }
  QelVec3 anchor;
  if (cPlWork* pl = cPlWork::dtiCast(player)) pl->getAnchorPos(anchor);
  else player->getPosition(anchor);
  // Without a terrain box the size stays zero, and a door then matches only at exactly the
  // anchor's x and y.
  float w = 0.0f, h = 0.0f;
  if (auto* hit = dynamic_cast<cHitWork*>(player); hit && hit->mAdjustControl) {
    w = static_cast<float>(hit->mAdjustControl->mHitBox.mWidth);
    h = static_cast<float>(hit->mAdjustControl->mHitBox.mHeight);
  }
  const cGameManager* game = getGameManager();
  findNearestAt(anchor, w, h, game ? game->playerKind() : 0);
}

void cWarpInfo::findNearestAt(const QelVec3& anchor, float w, float h, int32_t kind) {
  const bool vehicle = kind % 3 == 0;
  if (kind % 3 == 1) {
    w *= 2.0f;
    h *= 1.5f;
  }
  // Once the Boss list is emptied here, getDungeonEntry falls back to the Dungeon markers.
  if (!vehicle && !(kind % 3 == 1 && isMarked())) mLists[kBossList].clear();
  mFoundGate = QelVec3();
  mNearest[kDungeon] = -1;
  mNearestMarker[kDungeon].reset();
  if (!vehicle) {
    bool gate = false;
    for (const QelVec3& g : mGates) {
      if (isZero(g) || !within(g.x, g.y, anchor, w / 2, h / 2)) continue;
      // A gate has no marker, so the cursor stands in as its number, and a gate that is found
      // rules out the Dungeon doors.
      mNearest[kDungeon] = mBossCursor;
      mFoundGate = g;
      gate = true;
      break;
    }
    const MarkerList& doors = mLists[kDungeon];
    for (size_t i = 0; !gate && i < doors.size(); ++i) {
      if (!doors[i] || !within(doors[i]->x, doors[i]->y, anchor, w / 2, h / 2)) continue;
      mNearest[kDungeon] = static_cast<int32_t>(i);
      mNearestMarker[kDungeon] = doors[i];
      break;
    }
  }
  for (int32_t k = kInner; k <= kDimension; ++k) {
    mNearest[k] = -1;
    mNearestMarker[k].reset();
    const MarkerList& doors = mLists[k];
    for (size_t i = 0; i < doors.size(); ++i) {
      // The full size is the reach to either side here, against half of it for Dungeon doors and
      // gates. For kind 4 a 16 by 32 box grows to 32 by 48, so Dungeon doors reach 16 across and
      // these reach 32. The first match in list order wins, not the closest.
      if (!doors[i] || !within(doors[i]->x, doors[i]->y, anchor, w, h)) continue;
      mNearest[k] = static_cast<int32_t>(i);
      mNearestMarker[k] = doors[i];
      break;
    }
  }
  if (mNearestMarker[kSide]) setWarpObjectScale(facingOf(*mNearestMarker[kSide]));
  else mHasWarpObject = false;
}

bool isPlayerGroupFlag() {
  const cGameManager* game = getGameManager();
  if (!game) return false;
  // Integer division groups the kinds by three: 0 to 5 read flag 164, 6 to 8 read flag 429.
  switch (game->playerKind() / 3) {
    case 0:
    case 1:
      return game->isGameFlag(164);
    case 2:
      return game->isGameFlag(429);
    default:
      return false;
  }
}
