#pragma once
// The land mine of the orbiting mid-boss A01: a top-view enemy that blinks
// while it arms (10 frames still, then 120 blinking), waits with its sensor
// armed and detonates once something touches its trigger. The search bomb
// (kind 0) only explodes; the torch bomb (kind 1) also leaves two rings of
// flames burning for 240 frames. The boss sets the trigger itself when it
// detonates its mines: then its fire flag says whether a torch bomb lights
// its flames, and with the own-sound flag cleared the boss plays the
// explosion's first sound for all of them.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cObjSeq.h"
#include "game/enemy_shots/cEshMasterLink.h"

class cEmWorkMBsA01 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkMBsA01)
 public:
  using SPtr = QelTSharedPointer<cEmWorkMBsA01>;
  enum Kind : int32_t { kSearchBomb = 0, kTorchBomb = 1 };
  static constexpr int32_t kLayer = 17, kBombLayer = 23, kFlameLayer = 20;
  static constexpr float kArmDelay = 10.0f, kArmTime = 120.0f, kBlinkPeriod = 5.0f;
  static constexpr float kTriggerDelay = 10.0f, kRingDelay = 4.0f, kFlameLife = 240.0f;
  static constexpr uint32_t kTriggerSound = 0x433a0c42u, kExplodeSound = 0xba53d584u;

  struct QelCoArgscoFire : QelTask::QelCoArgs {
    explicit QelCoArgscoFire(const QelVec3& offset = QelVec3()) : offset(offset) {}
    QelVec3 offset;
  };

  cEmWorkMBsA01() : cEmWorkMBsA01(0, 0, 0, 0) {}
  cEmWorkMBsA01(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEmWorkMBsA01() override;

  static cEmWorkMBsA01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Builds the mine of the kind at the position, linked to the master, on
  // scene layer 6; null when it cannot be attached.
  static cEmWorkMBsA01* create(cWork* master, int32_t kind, const QelVec3& position);

  const char* getHitParamLabel() override { return "MBS_A01_03"; }
  bool isSensorContact(const QelHitContact& contact) override;
  bool checkDestroyOnHit(cHitWork*, uint8_t) override { return false; }
  void onTriggerTouched(const QelHitContact&, uint8_t) override { mTriggered = 1; }
  int32_t getViewType() override { return kViewTop; }
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool canStopCloth() override { return false; }

  bool coActionWait(QEL_CO_PARAMS);
  bool coAsyncBaseMine(QEL_CO_PARAMS);
  bool coSubOutScreenEnd(QEL_CO_PARAMS);
  bool coActionEnd(QEL_CO_PARAMS);
  bool coFire(QEL_CO_PARAMS);

  int32_t kind() const { return mCreateArgs[0] == kTorchBomb ? kTorchBomb : kSearchBomb; }
  bool isArmed() const { return mSensorOff == 0; }

  cEshMasterLink mMasterLink;
  cObjSeq mBodySeq;
  uint8_t mTriggered = 0;
  uint8_t mSensorOff = 1;
  // What the boss sets with the trigger (both stay 1 for a touch).
  uint8_t mFire = 1;
  uint8_t mOwnSound = 1;

 private:
  void playOneShot(uint32_t label);
  void setBodyVisible(bool visible);
};
