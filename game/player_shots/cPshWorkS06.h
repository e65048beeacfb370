#pragma once
// The second pilot's side-view puff: a short slow shot released 8 pixels
// ahead of her and 11 up, which drifts about 8 pixels in its facing while it
// brakes to rest and stays there until its 60 frames are up. It pierces,
// passes guards and ignores terrain; it has no control and no count limit.
#include <cstdint>

#include "game/player_shots/cPshWorkSideBase.h"

class cPshWorkS06Base : public cPshWorkSideBase {
  QEL_DECLARE_DTI(cPshWorkS06Base)
 public:
  cPshWorkS06Base() : cPshWorkS06Base(6, cBootParam{}) {}
  cPshWorkS06Base(int32_t workDef, const cBootParam& block) : cPshWorkSideBase(workDef, block) {}
};

class cPshWorkS06I_HIX : public cPshWorkS06Base {
  QEL_DECLARE_DTI(cPshWorkS06I_HIX)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS06I_HIX>;
  static constexpr float kTimeLimit = 60.0f;
  static constexpr float kSpeed = 0.8f, kBrake = 0.04f;
  static constexpr float kForward = 8.0f, kUp = 11.0f;
  static constexpr uint32_t kSound = 0xe5d17a89u;

  cPshWorkS06I_HIX() : cPshWorkS06I_HIX(cBootParam{}) {}
  explicit cPshWorkS06I_HIX(const cBootParam& block);
  static cPshWorkS06I_HIX* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // One puff for the second pilot in the shots' task layer; null when the
  // work is not her.
  static cPshWorkS06I_HIX* create(cWork* pilot);

  bool coActionMainStart(QEL_CO_PARAMS) override;
};
