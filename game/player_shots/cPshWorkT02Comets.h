#pragma once
// Sub-weapons 5 and 6: up to four comets of one kind circle the pilot at
// their list's spacing and the control's shared angle. A circling comet
// that deals damage or is triggered becomes a short-lived barrier around
// the pilot; the counters can launch them all at one target (each after
// its own 6 + 10 k frames) or fling them outward. The two kinds differ in
// sprite, record and sounds only.
#include <cstdint>

#include "game/player_shots/cPshWorkT02.h"

class cPshWorkT02CometBase : public cPshWorkT02Base {
  QEL_DECLARE_DTI(cPshWorkT02CometBase)
 public:
  static constexpr float kMargin = 64.0f, kSpreadMargin = 1000.0f;
  static constexpr float kShotSpeed = 8.0f, kSpreadTime = 64.0f;
  static constexpr uint32_t kLaunchSounds[2] = {0x7089b2adu, 0xc412164du};
  explicit cPshWorkT02CometBase(const cBootParam& block);
  static cPshWorkT02CometBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool isAbsolute() const { return mCreateArgs[0] == cPshWorkT02Control::kAbsoluteComet; }

  bool coActionMainStart(QEL_CO_PARAMS) override;
  // The damage flag is the trigger, not an end.
  bool isEnd() override { return mEndRequest != 0 || mTimedOut != 0 || mTerrainHit != 0 || mGuarded != 0; }
  virtual bool coActionMainShot(QEL_CO_PARAMS);
  virtual bool coActionMainSpread(QEL_CO_PARAMS);
  struct QelCoArgscoSubRotate : QelTask::QelCoArgs {
    QelCoArgscoSubRotate(float radius, float growth, float maxRadius, float duration, float ownSpeed)
        : radius(radius), growth(growth), maxRadius(maxRadius), duration(duration), ownSpeed(ownSpeed) {}
    float radius, growth, maxRadius;
    // Frames, or -1 for no end.
    float duration;
    // Degrees a frame, or -1 to follow the control.
    float ownSpeed;
  };
  bool coSubRotate(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mShotTarget;
  QelVec3 mShotTargetPos;
  uint8_t mCometIndex = 0;
  uint8_t mShootRequest = 0;
  uint8_t mSpreadRequest = 0;
};

class cPshWorkT02R_Comet : public cPshWorkT02CometBase {
  QEL_DECLARE_DTI(cPshWorkT02R_Comet)
 public:
  explicit cPshWorkT02R_Comet(const cBootParam& block);
  static cPshWorkT02R_Comet* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
};

class cPshWorkT02A_Comet : public cPshWorkT02CometBase {
  QEL_DECLARE_DTI(cPshWorkT02A_Comet)
 public:
  explicit cPshWorkT02A_Comet(const cBootParam& block);
  static cPshWorkT02A_Comet* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool givesSeqIndex(const QelHitContact& contact) override {
    (void)contact;
    return true;
  }
};

// A child of the pilot at (0, 16); its animation sets its life.
class cPshWorkT02CometBarrier : public cPshWorkT02Base {
  QEL_DECLARE_DTI(cPshWorkT02CometBarrier)
 public:
  explicit cPshWorkT02CometBarrier(const cBootParam& block);
  static cPshWorkT02CometBarrier* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool isAbsolute() const { return mCreateArgs[0] == 1; }
  bool coActionMainStart(QEL_CO_PARAMS) override;
};
