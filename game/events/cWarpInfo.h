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

  // Where the player is placed on the next map: map pixels and the facing
  // scale (1.0 right, -1.0 left).
  struct Entry {
    float x = 0.0f, y = 0.0f;
    float facing = 1.0f;
  };

  // Current map 0x1000002, every slot and index -1, no entry, no flags.
  void resetAll();
  // For each new map: every request bit goes but the marked-fight one;
  // the entry and the map ids stay.
  void resetForMap() { mFlags &= kFlagMarked; }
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

  // Area code of the map the current entry leads to, and the one before.
  uint32_t mEntryMap = kFirstMap;
  uint32_t mPrevEntryMap = 0;
  // Entry index, entry kind, requested slot and base index (-1 none).
  int32_t mSlots[4] = {-1, -1, -1, -1};
  uint32_t mFlags = 0;
  // The marked position of a fight spanning maps (valid with kFlagMarked).
  float mMarkedPos[3] = {0.0f, 0.0f, 0.0f};

 private:
  Entry mEntry;
  bool mHasEntry = false;
};
