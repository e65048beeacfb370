#pragma once
// The short-range rifle shot of the side-view pilots on foot. Placed at the
// muzzle by attachToShooter, it travels 112 pixels and rests there until
// its 30 frames of life run out, ending earlier on a contact, on terrain
// (or a kind-16 map code) or more than 32 pixels off screen; whatever the
// reason it leaves a "KeyRifle_Hit" puff where it ends and tells the pilot
// once. Its controller and terrain step run twice a frame: the inherited
// adjust step and its own, so the 112-pixel motion of 30 frames is done in 15.
#include <cstdint>

#include "game/actor/cPshWork.h"
#include "game/player_shots/cPshGunShot.h"

class cPshWorkS02 : public cPshWork, public cPshGunShotBlock {
  QEL_DECLARE_DTI(cPshWorkS02)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS02>;

  static constexpr float kRange = 112.0f;
  static constexpr float kLife = 30.0f;
  static constexpr float kScreenMargin = 32.0f;
  static constexpr int32_t kDrawLayer = 20;

  cPshWorkS02() : cPshWorkS02(0, 0, 0, 0) {}
  // The four ints are not read.
  cPshWorkS02(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPshWorkS02() override;

  static cPshWorkS02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void attachToShooter(cWork* shooter, float offsetX, float offsetY, int32_t facing);

  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  // The adjust step of the acting-work base, not the shot base's wait.
  bool coAdjust(QEL_CO_PARAMS) override;
  bool coActionNormal(QEL_CO_PARAMS);
  bool psh02coAdjust(QEL_CO_PARAMS);

  float mRange = kRange;
  float mSpare[2] = {};
  float mLife = kLife;
};
