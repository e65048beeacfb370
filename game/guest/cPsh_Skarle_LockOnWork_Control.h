#pragma once
// The guest's lock-on: one work locked for a while (a dash that touches
// it locks it) and, in search mode, the nearest enemy near the screen. The
// photon laser, the RiftSprint and the support unit aim at it. Both links
// are weak: a target that ends reads empty at once, and the marker shown
// on the locked target goes with the lock.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"

#include "game/guest/cEffSkarleFollowers.h"
class cWork;

class cPsh_Skarle_LockOnWork_Control : public QelObject {
  QEL_DECLARE_DTI(cPsh_Skarle_LockOnWork_Control)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_LockOnWork_Control>;
  // How far outside the visible screen a target may lie.
  static constexpr float kScreenReach = 64.0f;
  // The lock of a dash touch.
  static constexpr float kTouchLockTime = 300.0f;
  // Set, the lock runs down at half speed.
  static constexpr int32_t kLongLockFlag = 358;
  static constexpr uint32_t kLockSound = 0x3af49c07u;
  // Modes: 1 searches the nearest target, 0 and 2 do not.
  enum Mode : int32_t { kModeNone = 0, kModeSearch = 1, kModeOff = 2 };

  // Once a frame from the player's status step.
  void update(cWork* player);
  // Locks the work for the time when it is one of the game's damageable
  // works and lockable; otherwise nothing changes.
  void lockTarget(cWork* work, float lockTime);
  // The locked target, else with which = 1 the nearest one, else null.
  cWork* getTarget(int32_t which) const;
  // The target point of getTarget(which); zero without a target.
  QelVec3 getTargetPos(int32_t which) const;
  bool hasTarget() const { return getTarget(1) != nullptr; }
  // True for null; otherwise targetable, visible and near the screen.
  static bool isLockable(cWork* work);
  // The targetable enemy near the screen closest to the position; the first
  // found wins a tie.
  static cWork* findNearestTarget(const QelVec3& position);

  QelTWeakPointer<cWork> mLocked;
  float mLockTime = 0.0f;
  QelTWeakPointer<cEffSkarleLockOn> mMarker;
  int32_t mMode = kModeNone;
  QelTWeakPointer<cWork> mNearest;
};
