#pragma once
// The small records a top-view pilot on foot keeps beside its work: a
// script's order (walk, stop, turn, then a short hold), the energy guard's
// recharge timer, and this frame's list of works that touched the pilot.
#include <cstdint>
#include <functional>
#include <list>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"

struct QelHitContact;
class cHitWork;
class cWork;

// A script's order to the pilot.
class cPlTEventData : public QelObject {
  QEL_DECLARE_DTI(cPlTEventData)
 public:
  using SPtr = QelTSharedPointer<cPlTEventData>;
  enum Mode : int32_t { kHold = 0, kWalk = 1, kStop = 2, kTurn = 3 };
  static constexpr float kHoldTime = 10.0f;

  // What the script hands in.
  struct cInput {
    int32_t mMode = kHold;
    QelVec3 mTarget;
    QelVec3 mVector;
  };

  cPlTEventData() = default;
  // Modes 1 to 3 copy the target and vector and measure the distance from
  // `from`; any other mode keeps only itself and the timer.
  cPlTEventData(const cInput& input, const QelVec3& from);

  int32_t mMode = kHold;
  float mTimer = kHoldTime;
  QelVec3 mTarget;
  QelVec3 mVector;
  float mDistance = 0.0f;
};

// While its timer is above 0 the energy guard is recharging.
class cPlTopEnergyGuardControl : public QelObject {
  QEL_DECLARE_DTI(cPlTopEnergyGuardControl)
 public:
  using SPtr = QelTSharedPointer<cPlTopEnergyGuardControl>;
  static constexpr float kRechargeTime = 240.0f;
  float mTimer = 0.0f;
};

// One work that touched the pilot's trigger rectangle this frame. Weapons
// keep these past the frame, so the work is held by a weak link: a work
// destroyed meanwhile reads as null.
class cPlTopHitData : public QelObject {
  QEL_DECLARE_DTI(cPlTopHitData)
 public:
  using SPtr = QelTSharedPointer<cPlTopHitData>;
  cHitWork* work() const { return mWork.get(); }

  QelTWeakPointer<cHitWork> mWork;
  int32_t mNodeType = 0;
  int32_t mWorkDef = 0;
  QelVec3 mContactPos;
  uint8_t mTargetable = 0;
};

class cPlTopOnSearchInfo : public QelObject {
  QEL_DECLARE_DTI(cPlTopOnSearchInfo)
 public:
  using SPtr = QelTSharedPointer<cPlTopOnSearchInfo>;
  using List = std::list<cPlTopHitData::SPtr>;
  using Predicate = std::function<bool(const cPlTopHitData&)>;

  // Appends the contact's work; a contact without a work adds nothing.
  void addContact(const QelHitContact& contact, cWork* pilot);
  // Empties `out`, then appends the entries the predicate holds for whose
  // work still lives, in the order reported; true when `out` is not empty.
  bool collectIf(List& out, const Predicate& predicate) const;
  // The counter attack's predicate: node type 1 or 2.
  static bool isSearchKind12(const cPlTopHitData& entry) { return entry.mNodeType == 1 || entry.mNodeType == 2; }

  List mList;
};
