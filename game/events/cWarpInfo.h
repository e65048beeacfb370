#pragma once
// The warp table of the current map: where the next map places the player
// (the current entry), the map it was entered from, and the request word the
// players' warp control raises and the warp state carries out. The game
// manager keeps one for the whole run and resets it for each map and game.
#include <cstdint>

#include "engine/core/object/QelObject.h"

class cWarpInfo : public QelObject {
  QEL_DECLARE_DTI(cWarpInfo)
 public:
  using SPtr = QelTSharedPointer<cWarpInfo>;
  static constexpr uint32_t kFirstMap = 0x1000002;
  // Request bits of the players' warp control; any of them means a warp is
  // under way.
  static constexpr uint32_t kBusyMask = 0x795;
  // Set with the marked position: a fight spanning several maps is on.
  static constexpr uint32_t kFlagMarked = 0x40;
  // Raised by the warp state when an Inner door's fade-out is complete.
  static constexpr uint32_t kFlagInnerFadedOut = 0x2;
  // A warp is being carried out (its fade-out runs).
  static constexpr uint32_t kFlagWarpRunning = 0x20;
  // The requests of the players' warp check.
  static constexpr uint32_t kRequestInner = 0x1;
  static constexpr uint32_t kRequestDungeon = 0x4;
  static constexpr uint32_t kRequestSide = 0x10;
  static constexpr uint32_t kRequestPlanetMap = 0x100;
  static constexpr uint32_t kRequestDimension = 0x200;

  // The door kinds whose nearest doors the players' warp slots 0 to 3 are.
  enum DoorKind : int32_t { kDungeon = 0, kInner = 1, kSide = 2, kDimension = 3, kDoorKindCount = 4 };

  // Where the player is placed on the next map: map pixels and the facing
  // scale (1.0 right, -1.0 left).
  struct Entry {
    float x = 0.0f, y = 0.0f;
    float facing = 1.0f;
  };

  // Current map 0x1000002, every slot and index -1, no entry, no flags.
  void resetAll();
  // For each new map: every request bit goes but the marked-fight one and
  // the nearest doors are forgotten; the entry and the map ids stay.
  void resetForMap() {
    mFlags &= kFlagMarked;
    clearNearest();
  }
  // The current entry, or null when the table has none.
  const Entry* getCurrentEntry() const { return mHasEntry ? &mEntry : nullptr; }
  void setCurrentEntry(const Entry& entry) {
    mEntry = entry;
    mHasEntry = true;
  }
  void clearCurrentEntry() { mHasEntry = false; }
  bool isWarpBusy() const { return (mFlags & kBusyMask) != 0; }
  bool isMarked() const { return (mFlags & kFlagMarked) != 0; }
  // Drops the marked position and its flag.
  void clearMarked() { mFlags &= ~kFlagMarked; }

  // The current warp object, the nearest Side door: the facing scale its
  // marker gives a player walking through it, or null when no Side door is
  // near.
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
  // The marked position of a fight spanning maps (valid with kFlagMarked).
  float mMarkedPos[3] = {0.0f, 0.0f, 0.0f};
  // The number of the nearest door of each kind (-1 none): the players'
  // warp slots 0 to 3.
  int32_t mNearest[kDoorKindCount] = {-1, -1, -1, -1};
  // Set while an enemy rush keeps the room's doors closed: the Inner and
  // Side doors count as closed.
  uint8_t mDoorsClosed = 0;
  // The number of the Boss marker the next Dungeon entry of a fight spanning
  // maps uses; it counts the maps of that fight (1 to 5), which the boss
  // gauge reads for the floor of its damage trail.
  int8_t mBossCursor = 0;

 private:
  Entry mEntry;
  bool mHasEntry = false;
  float mWarpObjectScale = 1.0f;
  bool mHasWarpObject = false;
};

// The game flag of the current player's character group (player kind / 3):
// flag 164 for groups 0 and 1, 429 for group 2; false for any other group
// and without a game manager.
bool isPlayerGroupFlag();
