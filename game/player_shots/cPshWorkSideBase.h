#pragma once
// The base of the side-view player shots fired through a shot-set control.
// A boot block places, registers and counts the shot; a sprite-setup record
// gives it its sprite, hit records and terrain box. Its life: placed on its
// first frame, one main action at key 128 while end watchers at key 272
// raise its end flags (request, time, terrain, damage dealt, guarded), then
// one end action; a shot removed off screen skips the end action. Every
// link it keeps is weak: a control, limiter, shooter or origin that ended
// reads as null.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cPshWork.h"
#include "game/player_shots/cPshCountControl.h"

struct HitAttackData;
class cPshWorkSideControlBase;

class cPshWorkSideBase : public cPshWork {
  QEL_DECLARE_DTI(cPshWorkSideBase)
 public:
  using SPtr = QelTSharedPointer<cPshWorkSideBase>;

  static constexpr uint32_t kEndWatchPriority = 272;
  static constexpr float kDefaultTimeLimit = 10800.0f;
  // A shot moves at most this far per axis in one terrain step.
  static constexpr float kMoveLimit = 32.0f;

  // Filled by the caller before construction; initBootParam sets defaults.
  struct cBootParam {
    cPshWorkSideControlBase* mControl = nullptr;
    cPshSideCountControl* mCountControl = nullptr;
    cWork* mShooter = nullptr;
    cWork* mOrigin = nullptr;
    QelVec3 mPos;
    QelVec3 mScale{1.0f, 1.0f, 1.0f};
    QelVec3 mShooterVelocity;
    // The shooter's id: its task node's context word, which the shot's
    // node and sprites carry as well.
    uint32_t mIdText = 0;
    int32_t mCreateParam[4] = {};
    // Frames; 0 or less: no limit.
    float mTimeLimit = kDefaultTimeLimit;
    float mSpeed = 0.0f;
    float mAngle = 0.0f;
    uint8_t mIgnoreTerrain = 0;
    uint8_t mPierce = 0;
    uint8_t mPassGuard = 0;
    uint8_t mEndOffScreen = 1;
    // The vehicle's aim: 0 forward, 1 diagonal, 2 up.
    uint8_t mAimIndex = 0;
  };

  struct cSeqParam {
    const char* mFileName = nullptr;
    uint32_t mStartTrack = 0;
    int32_t mLayer = 20;
    int32_t mTerrainBox[4] = {0, 0, 4, 4};
    uint32_t mTerrainFlags = 0x08910000u;
    const HitAttackData* mAttackRecords = nullptr;
    uint32_t mAttackCount = 0;
    const uint32_t* mSubRecords = nullptr;
    uint32_t mSubCount = 0;
    uint8_t mOneShot = 0;
  };

  static void initBootParam(cBootParam& block) { block = cBootParam{}; }
  static void initSeqParam(cSeqParam& param) { param = cSeqParam{}; }

  cPshWorkSideBase(int32_t workDef, const cBootParam& block);
  ~cPshWorkSideBase() override;

  static cPshWorkSideBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void setupSeq(const cSeqParam& param);
  // The sprite's local matrix from mSeqAngle and mSeqOffset.
  void updateSeqTransform();

  // Own virtual operations, in slot order.
  virtual bool coTimerEnd(QEL_CO_PARAMS);
  virtual bool coAdjustEnd(QEL_CO_PARAMS);
  virtual bool coScreenOutEnd(QEL_CO_PARAMS);
  virtual bool coActionMainStart(QEL_CO_PARAMS);
  virtual bool coActionEndStart(QEL_CO_PARAMS);
  virtual bool isEnd();
  virtual bool isContactEnd();

  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool onAttackGuarded(const QelHitContact& contact, uint8_t fresh) override;
  bool coAdjust(QEL_CO_PARAMS) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;

  QelTWeakPointer<cPshWorkSideControlBase> mControl;
  QelTWeakPointer<cPshSideCountControl> mCountControl;
  QelTWeakPointer<cWork> mShooter;
  int32_t mShooterKind = -1;
  int32_t mShooterDef = -1;
  QelTWeakPointer<cWork> mOrigin;
  cObjSeq mSeq;
  uint8_t mIgnoreTerrain = 0;
  uint8_t mPierce = 0;
  uint8_t mPassGuard = 0;
  uint8_t mEndOffScreen = 1;
  QelVec3 mPos;
  float mTimeLimit = kDefaultTimeLimit;
  float mSpeed = 0.0f;
  float mAngle = 0.0f;
  float mSeqAngle = 0.0f;
  QelVec3 mSeqOffset;
  uint8_t mEndRequest = 0;
  uint8_t mTimedOut = 0;
  uint8_t mTerrainHit = 0;
  uint8_t mDamageDealt = 0;
  uint8_t mGuarded = 0;
};

// The base of the side-view shot-set controls: it fills boot blocks from
// the firing player, or from a vehicle with its aim.
class cPshWorkSideControlBase : public cPshWorkControlBase {
  QEL_DECLARE_DTI(cPshWorkSideControlBase)
 public:
  using SPtr = QelTSharedPointer<cPshWorkSideControlBase>;

  static cPshWorkSideControlBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // False, the block untouched, when the shooter is not a player work.
  virtual bool prepareShot(cWork* shooter, cPshWorkSideBase::cBootParam& block);
  // prepareShot, then the vehicle's muzzle and aim; false when the shooter
  // is not a side-view vehicle.
  virtual bool prepareShotEx(cWork* shooter, cPshWorkSideBase::cBootParam& block);
  virtual int32_t getType(cWork* shooter);
};
