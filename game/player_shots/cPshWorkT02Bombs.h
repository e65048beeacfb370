#pragma once
// Sub-weapons 0 to 4: the thrown grenade, the search and torch bombs laid
// where the pilot stands, and the two flash shots that slide 144 pixels and
// then hold a damaging field for 180 frames. The torch's detonation spreads
// up to 21 flames in three rings, 4 frames apart, each burning 360 frames
// on an open cell; the torch and its flames hurt nothing themselves but
// give main-gun shots passing through them the flame form.
#include <cstdint>
#include <list>

#include "game/player_shots/cPshWorkT02.h"

class cEffWork02;

class cPshWorkT02Grenade : public cPshWorkT02Base {
  QEL_DECLARE_DTI(cPshWorkT02Grenade)
 public:
  static constexpr float kSpeed = 2.6f, kFlight = 20.0f, kCarryAngle = 50.0f;
  explicit cPshWorkT02Grenade(const cBootParam& block);
  static cPshWorkT02Grenade* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The sprite's height over the ground line after `t` frames of flight.
  static float arcOffset(float t);
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
  bool isEnd() override { return cPshWorkT02Base::isEnd() || mTouched != 0; }

  QelTWeakPointer<cEffWork02> mShadow;
};

class cPshWorkT02Search : public cPshWorkT02Base {
  QEL_DECLARE_DTI(cPshWorkT02Search)
 public:
  explicit cPshWorkT02Search(const cBootParam& block);
  static cPshWorkT02Search* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool coActionEndStart(QEL_CO_PARAMS) override;
  bool isEnd() override { return cPshWorkT02Base::isEnd() || mTouched != 0; }
};

class cPshWorkT02Torch_FireData : public QelObject {
  QEL_DECLARE_DTI(cPshWorkT02Torch_FireData)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT02Torch_FireData>;
  QelVec3 mPos;
  uint8_t mDone = 0;
};

class cPshWorkT02Torch : public cPshWorkT02Base {
  QEL_DECLARE_DTI(cPshWorkT02Torch)
 public:
  static constexpr float kFireLife = 360.0f, kRingWait = 4.0f, kNearDistance = 12.0f;
  static constexpr uint32_t kBlastSound = 0xed5632ccu, kFadeSound = 0x88c88888u;
  // Bit 2 of the actor status word: a torch.
  static constexpr uint32_t kTorchStatus = 0x4;
  explicit cPshWorkT02Torch(const cBootParam& block);
  ~cPshWorkT02Torch() override;
  static cPshWorkT02Torch* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool isFireNear(const QelVec3& point);
  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
  bool isEnd() override { return cPshWorkT02Base::isEnd() || mTouched != 0; }
  bool givesSeqIndex(const QelHitContact& contact) override;
  bool coExplosion(QEL_CO_PARAMS);
  struct QelCoArgscoFire : QelTask::QelCoArgs {
    explicit QelCoArgscoFire(const QelVec3& offset) : offset(offset) {}
    QelVec3 offset;
  };
  bool coFire(QEL_CO_PARAMS);

  std::list<cPshWorkT02Torch_FireData::SPtr> mFires;
  // Flames made so far.
  int32_t mFlames = 0;
};

class cPshWorkT02Torch_Explosion : public cPshWorkT02Base {
  QEL_DECLARE_DTI(cPshWorkT02Torch_Explosion)
 public:
  explicit cPshWorkT02Torch_Explosion(const cBootParam& block);
  static cPshWorkT02Torch_Explosion* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool coActionEndStart(QEL_CO_PARAMS) override;
  bool isEnd() override { return true; }
};

// The two flash shots share their field (cPshWorkT02Base::coFlashField);
// the striker's detonation marks it (mTouched) for the Stinger stabs'
// lightning, and its field closes at once after 180 frames where the
// sphere plays its closing track first.
class cPshWorkT02F_Sphere : public cPshWorkT02Base {
  QEL_DECLARE_DTI(cPshWorkT02F_Sphere)
 public:
  static constexpr uint32_t kSphereSound = 0x10b8ec06u;
  explicit cPshWorkT02F_Sphere(const cBootParam& block);
  static cPshWorkT02F_Sphere* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool coActionMainStart(QEL_CO_PARAMS) override;
};

class cPshWorkT02F_Striker : public cPshWorkT02Base {
  QEL_DECLARE_DTI(cPshWorkT02F_Striker)
 public:
  explicit cPshWorkT02F_Striker(const cBootParam& block);
  static cPshWorkT02F_Striker* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
  bool givesSeqIndex(const QelHitContact& contact) override {
    (void)contact;
    return true;
  }
  // Detonated and not ending.
  bool isActive() { return mTouched != 0 && !isEnd() && !isKill(); }
};
