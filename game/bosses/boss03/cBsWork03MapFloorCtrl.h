#pragma once
// The third boss's arena: the builder that puts up the floor blocks of a
// layout (walls and steps for the missile barrage, three long levels for
// the punch phase) and breaks them down again, and the switch of the
// room's light through the stage scroll's light sequences. Both are held by
// value in the boss and play their sounds through it.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelSharedInstance.h"
#include "game/bosses/boss03/cGmkBsWork03MapFloor.h"

class cWork;

class cBsWork03MapFloorCtrl {
 public:
  static constexpr int32_t kLayoutNone = 255, kLayoutMissile = 0, kLayoutPunch = 1;
  static constexpr uint32_t kRemoveSound = 0x38F78A1Bu, kBuildSound = 0xD85ABF8Bu;
  static constexpr int32_t kTaskGroup = 2;

  // One block of a layout: its kind, offset from the base point, size in
  // cells and the push direction of a wall (0 for none).
  struct Entry {
    int32_t kind;
    float dx, dy;
    int32_t width, height;
    float dirX;
  };
  // The entries of layout 0 or 1; an empty list for any other layout.
  static std::vector<Entry> layoutEntries(int32_t layout);

  virtual ~cBsWork03MapFloorCtrl();

  void setup(cWork* owner, const QelVec3& base, int32_t variant);
  // Removes the standing blocks, then builds those of the layout (none for
  // 255) in scene task group 2.
  void make(int32_t layout);
  // Flags every living block for removal and forgets them all; whether
  // any was flagged.
  bool removeFloors();

  int32_t mLayout = kLayoutNone;
  QelVec3 mBasePos;
  int32_t mVariant = 0;
  std::vector<QelTWeakPointer<cGmkBsWork03MapFloor>> mFloors;
  QelTWeakPointer<cWork> mOwner;
};

class cBsWork03RoomDarkCtrl {
 public:
  static constexpr uint32_t kDarkSound = 0x81D5300Au;
  virtual ~cBsWork03RoomDarkCtrl();

  void setup(cWork* owner);
  // Stops the stage scroll's "BossLightOn" and starts "BossLightOff" for
  // dark, the other way round for light; nothing when the room is already so.
  void setDark(bool dark);

  bool mDark = false;
  QelTWeakPointer<cWork> mOwner;
};
