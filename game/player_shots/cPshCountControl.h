#pragma once
// The small reference-counted objects behind the weapons: the control base
// every weapon control derives from, the count controls that list the live
// shots of a weapon (weak handles, oldest first) and the ammunition counter.
// A handle never keeps its shot alive; its node stays in the list, counted,
// until a prune takes it out, so a weapon always prunes before it compares.
#include <cstdint>
#include <list>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"
#include "engine/core/object/QelSharedInstance.h"
#include "engine/core/task/QelWorkBase.h"

class cHitWork;
class cWork;

class cPshWorkControlBase : public QelObject {
  QEL_DECLARE_DTI(cPshWorkControlBase)
 public:
  using SPtr = QelTSharedPointer<cPshWorkControlBase>;
  int32_t mWeaponType = 0;
};

class cPshCountControl : public QelObject {
  QEL_DECLARE_DTI(cPshCountControl)
 public:
  using SPtr = QelTSharedPointer<cPshCountControl>;
  using Handle = QelTWeakPointer<QelWorkBase>;

  void removeEndedShots();
  void removeShot(QelWorkBase* shot);
  QelWorkBase::SPtr getFirstLiveShot() const;
  // The live-shot count the weapons compare with their limits: the list's
  // size, dead nodes included until the next prune.
  uint32_t count() const { return static_cast<uint32_t>(mShots.size()); }

  std::list<Handle> mShots;
};

class cPshTopCountControl : public cPshCountControl {
  QEL_DECLARE_DTI(cPshTopCountControl)
 public:
  using SPtr = QelTSharedPointer<cPshTopCountControl>;
  // Asks every live shot to end; the nodes stay until the shots are gone.
  void endAllShots();
  // Over at most `count` nodes from the front, dead ones included: each
  // live shot met is asked to end and its node goes at once.
  void endOldestShots(uint32_t count);
};

class cPshSideCountControl : public cPshCountControl {
  QEL_DECLARE_DTI(cPshSideCountControl)
 public:
  using SPtr = QelTSharedPointer<cPshSideCountControl>;
};

class cPshBulletNumControl : public QelObject {
  QEL_DECLARE_DTI(cPshBulletNumControl)
 public:
  using SPtr = QelTSharedPointer<cPshBulletNumControl>;
  // mCount += delta: a negative sum leaves 0 and is returned as it is;
  // otherwise the count is clamped to mMax and returned.
  int32_t addCount(int32_t delta);

  int32_t mCount = 0;
  int32_t mMax = 0;
};

// Sets the end request of a player shot that has one; other works are left.
void requestShotEnd(cHitWork* shot);
// The work's motion values 0 and 1, or this frame's move delta when their
// length is zero or not normal.
QelVec3 getWorkMoveVector(cWork* work);
// Appends a handle to the shot to the limiter's list (nothing without one).
void registerShotInCountControl(cPshCountControl* limiter, QelWorkBase* shot);
// Whether an event holds the shots back: the event-busy test, except while
// the demo controller steers a work.
bool isEventBlockingShots();
