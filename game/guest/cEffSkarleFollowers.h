#pragma once
// The guest's effects that live past one track: the HookVertex thread and
// its marker, the SilkPike cloth left at a cloth stop, the lock-on marker,
// the Cantra-mode aura and the top-view water ripple. Each hangs in scene
// task group 8 and ends itself through its finish flag; one that follows a
// work holds it by weak link and ends once the link reads empty.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cObjSeq.h"

class cLineObjSeq;

// The thread from the start point to the end point, which its creator
// writes every frame; the sprite is 64 pixels long at scale 1.
class cEffSkarle_HookVertex_Thread : public cEffWork {
  QEL_DECLARE_DTI(cEffSkarle_HookVertex_Thread)
 public:
  using SPtr = QelTSharedPointer<cEffSkarle_HookVertex_Thread>;
  cEffSkarle_HookVertex_Thread() : cEffSkarle_HookVertex_Thread(0, 0, 0, 0) {}
  cEffSkarle_HookVertex_Thread(int32_t a, int32_t b, int32_t c, int32_t d);
  static cEffSkarle_HookVertex_Thread* create();
  bool coMain(QEL_CO_PARAMS) override;

  QelVec3 mStart;
  QelVec3 mEnd;
  uint8_t mFinish = 0;
  cObjSeq mSeq;
};

// The marker on the thread's target: in, a 30-frame loop, out.
class cEffSkarle_HookVertex_Marker : public cEffWork {
  QEL_DECLARE_DTI(cEffSkarle_HookVertex_Marker)
 public:
  using SPtr = QelTSharedPointer<cEffSkarle_HookVertex_Marker>;
  static constexpr float kLoopTime = 30.0f;
  cEffSkarle_HookVertex_Marker() : cEffSkarle_HookVertex_Marker(0, 0, 0, 0) {}
  cEffSkarle_HookVertex_Marker(int32_t a, int32_t b, int32_t c, int32_t d);
  static cEffSkarle_HookVertex_Marker* create(cWork* target);
  void setTarget(cWork* target);
  bool coMain(QEL_CO_PARAMS) override;
  // Keeps the marker on the target; the target gone sets the finish flag.
  bool coLockWorkSetPos(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mTarget;
  cObjSeq mSeq;
  uint8_t mFinish = 0;
};

// The cloth a stop leaves: creation value 0 the kind (1 cut by the
// RingBlade into four pieces, else a struggling cloth drifting away),
// value 1 the size (0 S, 1 M, 2 L).
class cEffSkarle_SilkPike_Cloth : public cEffWork {
  QEL_DECLARE_DTI(cEffSkarle_SilkPike_Cloth)
 public:
  using SPtr = QelTSharedPointer<cEffSkarle_SilkPike_Cloth>;
  static constexpr int32_t kKindCut = 1;
  static constexpr float kStruggleTime = 80.0f, kStruggleSpeed = 0.6f;
  static constexpr float kCutFastTime = 14.0f, kCutDriftTime = 20.0f, kCutDrift = 0.2f;
  cEffSkarle_SilkPike_Cloth() : cEffSkarle_SilkPike_Cloth(0, 0, 0, 0) {}
  cEffSkarle_SilkPike_Cloth(int32_t a, int32_t b, int32_t c, int32_t d);
  // At the stop's centre.
  static cEffSkarle_SilkPike_Cloth* createAtClothStop(cWork* stop, int32_t kind, int32_t size, const QelVec3& drift);
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStruggle(QEL_CO_PARAMS);
  bool coActionRingBladeHit(QEL_CO_PARAMS);

  QelVec3 mDrift;
  uint8_t mFinish = 0;
  // The struggling cloth uses piece 0.
  cObjSeq mPieces[4];
  QelVec3 mOffsets[4];
  float mElapsed = 0.0f;
};

// The lock-on marker on a target while both it and the owner live.
class cEffSkarleLockOn : public cEffWork {
  QEL_DECLARE_DTI(cEffSkarleLockOn)
 public:
  using SPtr = QelTSharedPointer<cEffSkarleLockOn>;
  cEffSkarleLockOn() : cEffSkarleLockOn(0, 0, 0, 0) {}
  cEffSkarleLockOn(int32_t a, int32_t b, int32_t c, int32_t d);
  static cEffSkarleLockOn* create(cWork* owner, cWork* target);
  bool coMain(QEL_CO_PARAMS) override;

  QelTWeakPointer<cWork> mTarget;
  cObjSeq mSeq;
  QelTWeakPointer<cWork> mOwner;
  uint8_t mFinish = 0;
};

// The photon laser's curved lock-on line: it sweeps along a curve from the
// start point, bent by the bend angle, to the effect's position (the
// target), fading out over 26 frames. The laser sets the three.
class cEffSkarle_LockOnWork_Line : public cEffWork {
  QEL_DECLARE_DTI(cEffSkarle_LockOnWork_Line)
 public:
  using SPtr = QelTSharedPointer<cEffSkarle_LockOnWork_Line>;
  static constexpr float kLife = 26.0f;
  static constexpr uint32_t kPoints = 101;
  cEffSkarle_LockOnWork_Line() : cEffSkarle_LockOnWork_Line(0, 0, 0, 0) {}
  cEffSkarle_LockOnWork_Line(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEffSkarle_LockOnWork_Line() override;
  static cEffSkarle_LockOnWork_Line* create(const QelVec3& start, const QelVec3& end, float bendDegrees);
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;

  QelVec3 mStart;
  float mBend = 0.0f;
  float mLineValue = 10.0f;
  QelTSharedPointer<cLineObjSeq> mLine;
  QelVec3 mControl;
  float mElapsed = 0.0f;
};

// The aura around the pilot while the Cantra mode runs; creation value 0
// is 1 for the top view.
class cEffSkarleModeCantra : public cEffWork {
  QEL_DECLARE_DTI(cEffSkarleModeCantra)
 public:
  using SPtr = QelTSharedPointer<cEffSkarleModeCantra>;
  cEffSkarleModeCantra() : cEffSkarleModeCantra(0, 0, 0, 0) {}
  cEffSkarleModeCantra(int32_t a, int32_t b, int32_t c, int32_t d);
  static cEffSkarleModeCantra* create(cWork* owner, bool top);
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStart(QEL_CO_PARAMS);
  bool isTop() const { return mCreateArgs[0] != 0; }

  QelTWeakPointer<cWork> mOwner;
  cObjSeq mSeq;
  uint8_t mFinish = 0;
};

// The ripple under the top-view pilot on a water floor; the pilot drives
// it every frame and sets the finish flag to end it.
class cEffSkarleWaterFloor : public cEffWork {
  QEL_DECLARE_DTI(cEffSkarleWaterFloor)
 public:
  using SPtr = QelTSharedPointer<cEffSkarleWaterFloor>;
  cEffSkarleWaterFloor() : cEffSkarleWaterFloor(0, 0, 0, 0) {}
  cEffSkarleWaterFloor(int32_t a, int32_t b, int32_t c, int32_t d);
  static cEffSkarleWaterFloor* create(cWork* player);
  // The pilot's step; the task's own update stays as it is.
  void update(cWork* player, bool moving);
  using cEffWork::update;
  bool coMain(QEL_CO_PARAMS) override;

  cObjSeq mSeq;
  uint8_t mFinish = 0;
  uint8_t mStarted = 0;
};
