#pragma once
// The vehicles' homing missiles and the shot-set control that fires them.
// The control runs a lock-on: a tap fires a single volley of six missiles,
// 4 frames apart, at the nearest enemy (or free, each then searching on its
// own); a 20-frame hold locks up to six enemies and fires one missile per
// live lock on release. A new volley waits until every shot of the control
// has ended. Missiles launch backwards, turn to a random forward heading
// within 30 degrees, then home with a growing turn rate; every link they
// and the control hold is weak.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/player_shots/cPshWorkSideBase.h"

class cEffWork00;
class cEmWork;
class cPlSMABase;

class cPshWorkS04Base : public cPshWorkSideBase {
  QEL_DECLARE_DTI(cPshWorkS04Base)
 public:
  cPshWorkS04Base(int32_t workDef, const cBootParam& block) : cPshWorkSideBase(workDef, block) {}
};

class cPshWorkS04H_Missile : public cPshWorkS04Base {
  QEL_DECLARE_DTI(cPshWorkS04H_Missile)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS04H_Missile>;
  enum LockKind : int32_t { kSingleLock = 0, kMultiLock = 1 };

  explicit cPshWorkS04H_Missile(const cBootParam& block);
  ~cPshWorkS04H_Missile() override;

  static cPshWorkS04H_Missile* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
  bool coSpeedChange(QEL_CO_PARAMS);
  bool coTargetSearch(QEL_CO_PARAMS);

  int32_t lockKind() const { return mLockKind; }

  float mLaunchOffset = 0.0f;
  QelTWeakPointer<cWork> mTarget;
  int32_t mHoming = 0;
  QelTWeakPointer<cEffWork00> mMarker;
  float mTurnRate = 0.0f;

 private:
  // Turns mAngle toward `aim` by at most `step` degrees, wrapped to [0, 360);
  // true when it arrived.
  bool turnToward(float aim, float step);
  int32_t mLockKind = kSingleLock;
};

// The burn dash's spark, carried by the vehicle: it starts, burns while its
// vehicle lives, and ends on request with its closing track. It pierces,
// passes guards and ignores terrain; every enemy it damages returns SP.
class cPshWorkS04Burn : public cPshWorkS04Base {
  QEL_DECLARE_DTI(cPshWorkS04Burn)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS04Burn>;
  enum State : uint32_t { kStarting = 0, kBurning = 1, kEnding = 2, kGone = 3 };

  explicit cPshWorkS04Burn(const cBootParam& block);
  static cPshWorkS04Burn* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  uint32_t getState();
  bool canHitTarget(cHitWork* target, const QelHitContact& contact) override;
  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
  // The sequence has no player left or its player has finished.
  bool isSeqDone();
};

// An ember the burn drops on the ground; it ends with its track.
class cPshWorkS04Burn_Fire : public cPshWorkS04Base {
  QEL_DECLARE_DTI(cPshWorkS04Burn_Fire)
 public:
  explicit cPshWorkS04Burn_Fire(const cBootParam& block);
  static cPshWorkS04Burn_Fire* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool coActionMainStart(QEL_CO_PARAMS) override;
};

class cPshWorkS04Control : public cPshWorkSideControlBase {
  QEL_DECLARE_DTI(cPshWorkS04Control)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS04Control>;
  static constexpr int32_t kLockSlots = 6;
  static constexpr int32_t kHomingIndex = 1;
  static constexpr float kScreenReach = 64.0f;
  static constexpr float kNoDistance = 3000.0f;

  // The search result: the nearest enemies first.
  struct TargetList {
    cEmWork* mTargets[kLockSlots] = {};
    float mDistances[kLockSlots] = {kNoDistance, kNoDistance, kNoDistance, kNoDistance, kNoDistance, kNoDistance};
  };

  cPshWorkS04Control();
  ~cPshWorkS04Control() override;

  static cPshWorkS04Control* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Once per vehicle frame, with the selected sub weapon.
  void update(cWork* vehicle, int32_t selected);
  void updateLockOn(cPlSMABase& vehicle, int32_t selected);
  // 3 without a held burn, else the burn's state.
  uint32_t getShotState() const;
  bool isBusy() const { return mBusyTimer > 0.0f || getShotState() != 3; }
  // Ends a held burn, then makes a new one on the vehicle.
  cPshWorkS04Burn* setShot(cWork* vehicle);
  // Asks a held burn to end; the vehicle is invincible for a frame.
  void endShot(cWork* vehicle);
  cPshWorkS04Burn* createBurn(cWork* vehicle);
  void spawnBurnFire(cWork* vehicle);
  static void findNearestEnemies(TargetList& list, const QelVec3& point);
  cEffWork00* createLockMarker(cWork* target, const char* track, int32_t group);
  void createHomingMissile(cWork* vehicle, cWork* target, int32_t lockKind);
  void endMarkers();

  cPshSideCountControl::SPtr mCountControl;
  QelTWeakPointer<cPshWorkS04Burn> mShot;
  QelTWeakPointer<cWork> mLock[kLockSlots];
  QelTWeakPointer<cEffWork00> mLockMarker[kLockSlots];
  float mBusyTimer = 0.0f;
  float mFireTimer = 0.0f;
  float mLockTimer = 0.0f;
  uint8_t mFireCount = 0;
  uint8_t mLockState = 0;
  uint8_t mLockInput = 0;
  uint8_t mLockInputPrev = 0;
};
