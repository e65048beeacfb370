#pragma once
// The third vehicle's sub-weapon set: type 0 a volley of three missiles,
// type 1 the spark its dash attack carries, type 2 a binding shot. Each
// volley, binding shot and spark costs the vehicle one gauge point.
#include <cstdint>

#include "game/player_shots/cPshCountControl.h"
#include "game/player_shots/cPshWorkSideBase.h"

class cPlSMABase;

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
