#pragma once
// The lightning of the guest's FlintNova in both views. The support unit's
// FlintNova controller creates it at the shot point and drives it through
// three flags: lock (a lock-on target exists), hit (the lightning may now
// hurt) and release (let go: play the out track, then end). Without a lock
// it plays a short burst; with one it stretches four bolts to the four lock
// target points the controller writes, and once the hit flag is set its
// animated attack rectangles strike whatever they cover, each target again
// every 60 frame units. Hits never end it.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cPshWork.h"

class cPsh_Skarle_Stromscale : public cPshWork {
  QEL_DECLARE_DTI(cPsh_Skarle_Stromscale)
 public:
  using SPtr = QelTSharedPointer<cPsh_Skarle_Stromscale>;
  static constexpr const char* kFile = "Pl_Skarle_Effect.osb";
  static constexpr int32_t kDrawLayer = 20;
  static constexpr int32_t kShotLayer = 5;
  static constexpr int32_t kBoltCount = 4;
  static constexpr float kHitRetry = 60.0f;
  // After the actions, with the shot bases' end watchers.
  static constexpr uint32_t kOwnerWatchPriority = 272;
  enum Kind : int32_t { kSide = 0, kTop = 1 };

  // What each view's lightning plays and strikes with.
  struct Param {
    const char* mNormalIn;
    const char* mNormalLoop;
    const char* mNormalOut;
    const char* mLockIn;
    const char* mLockLoop;
    const char* mLockOut;
    const char* mBoltLoop;
    const char* mBoltOut;
    // A bolt's length in pixels at scale 1.
    float mBoltLength;
    HitAttackData mHits[2];
  };
  // Record 0 or 1; any other kind reads the side view's.
  static const Param& paramOf(int32_t kind);

  struct BootParam {
    cWork* mOwner = nullptr;
    QelVec3 mPos;
    int32_t mKind = kSide;
    // The shot in the shots' task layer.
    cPsh_Skarle_Stromscale* create() const;
  };

  cPsh_Skarle_Stromscale() : cPsh_Skarle_Stromscale(kSide) {}
  explicit cPsh_Skarle_Stromscale(int32_t kind);
  ~cPsh_Skarle_Stromscale() override;
  static cPsh_Skarle_Stromscale* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void applyBootParam(const BootParam& param);
  // Whether the attack rectangles are switched on.
  bool isHitOn() const { return (mHitFlags & kHitEnable) != 0; }

  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool onAttackGuarded(const QelHitContact& contact, uint8_t fresh) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionNormal(QEL_CO_PARAMS);
  bool coSubActionNormalCheck(QEL_CO_PARAMS);
  bool coActionLock(QEL_CO_PARAMS);
  bool coSubActionLockEle(QEL_CO_PARAMS);
  bool coSubActionLockHitRetry(QEL_CO_PARAMS);
  // Lets the lightning go the frame its owner is gone: nothing else would.
  bool coOwnerGoneRelease(QEL_CO_PARAMS);

  const Param* mParam = nullptr;
  QelTWeakPointer<cWork> mOwner;
  QelVec3 mStartPos;
  // Where the four bolts end; written by the owner's controller.
  QelVec3 mLockTargetPos[kBoltCount];
  cObjSeq mSeq;
  uint8_t mRelease = 0;
  uint8_t mLock = 0;
  uint8_t mHit = 0;
  // The bolts, while the locked lightning plays.
  cObjSeq mBolts[kBoltCount];

 private:
  void startAction(bool (cPsh_Skarle_Stromscale::*action)(QEL_CO_PARAMS), const char* name);
  void play(const char* track) { mSeq.play(hashName(track)); }
};
