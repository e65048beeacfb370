#pragma once
// The warp table of the current map: the named door markers of its set
// layer by kind and number, the doors nearest to the player, where the next
// map places the player (the current entry), the door to come back to, and
// the request word the players' warp control raises and the warp state
// carries out. The game manager keeps one for the whole run and resets it
// for each map and game.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"
#include "engine/platform/resource/QelResSetData.h"

class cWork;

class cWarpInfo : public QelObject {
  QEL_DECLARE_DTI(cWarpInfo)
 public:
  using SPtr = QelTSharedPointer<cWarpInfo>;
  static constexpr uint32_t kFirstMap = 0x1000002;
  // Request bits of the players' warp control; any of them means a warp is
  // under way. 0x8 is not among them: the warp state turns it into its
  // Dungeon step and clears it.
  static constexpr uint32_t kBusyMask = 0x795;
  // A fight spanning several maps is on: the Boss list is filled and used,
  // and the map reset keeps this bit.
  static constexpr uint32_t kFlagMarked = 0x40;
  // Raised by the warp state when an Inner door's fade-out is complete.
  static constexpr uint32_t kFlagInnerFadedOut = 0x2;
  // A warp is being carried out (its fade-out runs).
  static constexpr uint32_t kFlagWarpRunning = 0x20;
  // The requests.
  static constexpr uint32_t kRequestInner = 0x1;
  static constexpr uint32_t kRequestDungeon = 0x4;
  static constexpr uint32_t kRequestSlot = 0x8;
  static constexpr uint32_t kRequestSide = 0x10;
  static constexpr uint32_t kRequestVehicle = 0x80;
  static constexpr uint32_t kRequestPlanetMap = 0x100;
  static constexpr uint32_t kRequestDimension = 0x200;
  static constexpr uint32_t kRequestBase = 0x400;

  // The door kinds whose nearest doors the players' warp slots 0 to 3 are.
  enum DoorKind : int32_t { kDungeon = 0, kInner = 1, kSide = 2, kDimension = 3, kDoorKindCount = 4 };
  // The marker lists: the four door kinds, then the Base and Boss markers.
  enum ListIndex : int32_t { kBaseList = 4, kBossList = 5, kListCount = 6 };
  // Entry kind 5 is a Base marker.
  static constexpr int32_t kEntryBase = 5;
  // The marker names ("Dungeon" 0 to 29 ...) and list lengths, by list.
  static const char* listName(int32_t list);
  static int32_t listLength(int32_t list);

  // The fields of mSlots.
  enum Slot : int32_t { kSlotEntryIndex = 0, kSlotEntryKind = 1, kSlotRequested = 2, kSlotBaseIndex = 3 };

  // Where the player is placed on the next map: map pixels and the facing
  // scale (1.0 right, -1.0 left).
  struct Entry {
    float x = 0.0f, y = 0.0f;
    float facing = 1.0f;
  };
  // One list: position n holds marker n, or nothing when the map lacks it.
  using MarkerList = std::vector<std::optional<QelSetMarker>>;

  // Current map 0x1000002, every slot and index -1, no flags, lists empty,
  // boss cursor 1.
  void resetAll();
  // For each new map: every request bit goes but the marked-fight one, the
  // nearest doors, the lists and the gates are forgotten; the entry, the
  // return slots, the requested slot and the boss cursor stay.
  void resetForMap();
  // resetForMap, then the lists from the current set layer's markers.
  void setupForMap();
  // Fills the lists through the lookup (the map's markers by name).
  template <class Find>
  void fillLists(Find&& find);

  // The current entry's place, or null: the marker of the entry kind and
  // index (a Dungeon entry through getDungeonEntry).
  const Entry* getCurrentEntry();
  // The Boss marker the cursor points at while a fight spans maps, else the
  // Dungeon marker of that number; null when there is none.
  const QelSetMarker* getDungeonEntry(int32_t number);

  // Nearest doors around a player's anchor with its terrain box w by h;
  // kind is the player kind (kind % 3 == 0 a vehicle). Without a player
  // every nearest door is forgotten.
  void findNearest(cWork* player);
  void findNearestAt(const QelVec3& anchor, float w, float h, int32_t kind);

  bool isWarpBusy() const { return (mFlags & kBusyMask) != 0; }
  bool isMarked() const { return (mFlags & kFlagMarked) != 0; }
  // Drops the marked position's flag.
  void clearMarked() { mFlags &= ~kFlagMarked; }

  // The nearest Side door's facing scale for a player walking through it,
  // or null when no Side door is near.
  const float* getWarpObjectScale() const { return mHasWarpObject ? &mWarpObjectScale : nullptr; }
  void setWarpObjectScale(float scale) {
    mWarpObjectScale = scale;
    mHasWarpObject = true;
  }
  // Forgets every nearest door.
  void clearNearest();
  // Inner door 4 of a planet-8 area needs the player group's game flag.
  bool isPlanet8InnerDoor4(uint32_t areaCode) const {
    return (areaCode >> 24) == 8 && mNearest[kInner] == 4;
  }

  // Area code of the map the current entry leads to, and the one before.
  uint32_t mEntryMap = kFirstMap;
  uint32_t mPrevEntryMap = 0;
  // Entry index, entry kind, requested slot and base index (-1 none).
  int32_t mSlots[4] = {-1, -1, -1, -1};
  uint32_t mFlags = 0;
  // The boss position: a copy of the found gate taken when a Boss marker
  // becomes the entry; side-view maps of a fight spanning maps start there.
  float mMarkedPos[3] = {0.0f, 0.0f, 0.0f};
  // The number of the nearest door of each kind (-1 none): the players'
  // warp slots 0 to 3; and the nearest markers (none for a gate).
  int32_t mNearest[kDoorKindCount] = {-1, -1, -1, -1};
  std::optional<QelSetMarker> mNearestMarker[kDoorKindCount];
  // The Dungeon number to come back to from a top-view map, and the one
  // before the last warp (-1 none).
  int32_t mReturnSlot = -1;
  int32_t mPrevReturnSlot = -1;
  MarkerList mLists[kListCount];
  // Set to 1 by the wormhole state with its warp request, to 0 when a
  // wormhole gimmick is made.
  uint8_t mWormhole = 0;
  // Gates other Parts register (zero = empty); a gate near the player
  // counts as a Dungeon door. The last search's gate, zero when none.
  QelVec3 mGates[4];
  // The flag byte of table entry 6: the second boss sets it when its fight
  // starts without a saved record and when it dies. A map reset keeps it;
  // only the reset for a new game clears it.
  uint8_t mEntry6Flag = 0;
  QelVec3 mFoundGate;
  // Set while an enemy rush keeps the room's doors closed: the Inner and
  // Side doors count as closed.
  uint8_t mDoorsClosed = 0;
  // The number of the Boss marker the next Dungeon entry of a fight spanning
  // maps uses; it counts the maps of that fight (1 to 5), which the boss
  // gauge reads for the floor of its damage trail.
  int8_t mBossCursor = 0;

 private:
  Entry mEntry;
  float mWarpObjectScale = 1.0f;
  bool mHasWarpObject = false;
};

template <class Find>
void cWarpInfo::fillLists(Find&& find) {
  for (int32_t list = 0; list < kListCount; ++list) {
    mLists[list].clear();
    if (list == kBossList && !isMarked()) continue;
    const int32_t n = listLength(list);
    mLists[list].resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) mLists[list][static_cast<size_t>(i)] = find(list, i);
  }
}

// The game flag of the current player's character group (player kind / 3):
// flag 164 for groups 0 and 1, 429 for group 2; false for any other group
// and without a game manager.
bool isPlayerGroupFlag();
