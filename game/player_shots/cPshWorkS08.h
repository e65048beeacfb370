#pragma once
// The third vehicle's sub-weapon set: type 0 a volley of three missiles,
// type 1 the spark its dash attack carries, type 2 a binding shot. Each
// volley, binding shot and spark costs the vehicle one gauge point.
#include <cstdint>

#include "game/actor/cBaseAngleMoveControl.h"
#include "game/player_shots/cPshCountControl.h"
#include "game/player_shots/cPshWorkSideBase.h"

class cPlSMABase;

class cPshWorkS08Base : public cPshWorkSideBase {
  QEL_DECLARE_DTI(cPshWorkS08Base)
 public:
  cPshWorkS08Base() : cPshWorkS08Base(cBootParam{}) {}
  explicit cPshWorkS08Base(const cBootParam& block) : cPshWorkSideBase(7, block) {}
};

// The missiles' steering: the velocity approaches the speed along the
// angle by mAccel per frame and axis (or brakes to rest by mDecel), and a
// constant drift across the line of fire is added on top.
class cPshWorkS08MissileMoveControl : public cBaseAngleMoveControl {
  QEL_DECLARE_DTI(cPshWorkS08MissileMoveControl)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS08MissileMoveControl>;
  static cPshWorkS08MissileMoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool update(cWork* work) override;

  QelVec3 mDrift;
  QelVec3 mVelocity;
  float mAccel = 0.0f;
  float mDecel = 0.0f;
  uint8_t mApproach = 0;
};

// One missile of a salvo of three: index 0 flies straight, 1 and 2 drift a
// pixel a frame to either side of the line of fire.
class cPshWorkS08Missile : public cPshWorkS08Base {
  QEL_DECLARE_DTI(cPshWorkS08Missile)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS08Missile>;
  static constexpr float kSpeed = 10.0f, kAccel = 0.3f;
  static constexpr uint32_t kSound = 0x66b38005u;

  cPshWorkS08Missile() : cPshWorkS08Missile(cBootParam{}) {}
  explicit cPshWorkS08Missile(const cBootParam& block);
  static cPshWorkS08Missile* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coActionMainStart(QEL_CO_PARAMS) override;
  // The drift across the line of fire for the salvo index.
  static QelVec3 driftFor(int32_t index, float angle);

 private:
  int32_t mIndex = 0;
};

// The field the spark tackle carries: it rides the vehicle until the
// control ends it.
class cPshWorkS08Spark : public cPshWorkS08Base {
  QEL_DECLARE_DTI(cPshWorkS08Spark)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS08Spark>;
  static constexpr uint32_t kSound = 0x84755a34u;

  cPshWorkS08Spark() : cPshWorkS08Spark(cBootParam{}) {}
  explicit cPshWorkS08Spark(const cBootParam& block);
  static cPshWorkS08Spark* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void getForwardVec(QelVec3& out) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;

  cObjSeq mSubSeq;
};

// The slow binding shell, at most three alive.
class cPshWorkS08W_Bind : public cPshWorkS08Base {
  QEL_DECLARE_DTI(cPshWorkS08W_Bind)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS08W_Bind>;
  static constexpr float kSpeed = 3.0f;
  static constexpr uint32_t kSound = 0x6a9e0baau;

  cPshWorkS08W_Bind() : cPshWorkS08W_Bind(cBootParam{}) {}
  explicit cPshWorkS08W_Bind(const cBootParam& block);
  static cPshWorkS08W_Bind* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
};

class cPshWorkS08Control : public cPshWorkSideControlBase {
  QEL_DECLARE_DTI(cPshWorkS08Control)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS08Control>;
  enum Type : int32_t { kMissile = 0, kSpark = 1, kBind = 2 };
  static constexpr int32_t kVolley = 3;
  static constexpr uint32_t kMaxBinds = 3;

  cPshWorkS08Control();
  static cPshWorkS08Control* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  int32_t getType(cWork* shooter) override;
  // Fires the selected type (missiles or a binding shot); false when
  // refused. The spark is the dash's: canStartSpark, startSpark, endSpark.
  bool fire(cPlSMABase* vehicle);
  bool canStartSpark(cPlSMABase* vehicle) const;
  void startSpark(cPlSMABase* vehicle);
  void endSpark();
  // Drops ended shots; the spark counts as active until the vehicle is on
  // the ground again.
  void update(bool grounded);

  int32_t mType = kMissile;
  cPshSideCountControl::SPtr mMissiles;
  cPshSideCountControl::SPtr mBinds;
  QelTWeakPointer<QelWorkBase> mSpark;
  uint8_t mSparkActive = 0;
};

// Whether the vehicle has a gauge point to spend.
bool hasGaugePoint(cPlSMABase* vehicle);
// The sub-weapon index of a vehicle shortcut entry: 3 missiles, 4 the
// spark, 5 the binding shot; anything else 3, an index that fires nothing.
int32_t getS08WeaponIndex(int32_t entry);
