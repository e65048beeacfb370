#pragma once
// Owned by the second pilot's vehicle: the charging aura while the vehicle
// stands where it can recharge and still has points to gain, the palette
// flash of its body while it fires, and its muzzle flash.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"

class cWork;

class cEffSMAOmelleControl : public QelObject {
  QEL_DECLARE_DTI(cEffSMAOmelleControl)
 public:
  using SPtr = QelTSharedPointer<cEffSMAOmelleControl>;
  static constexpr uint32_t kChargeSound = 0x84206029u;
  static constexpr float kFlashTime = 6.0f;

  cEffSMAOmelleControl();
  ~cEffSMAOmelleControl() override;

  // One frame of the vehicle; nothing unless it is the second pilot's.
  void update(cWork* vehicle);
  // The flash of the vehicle's aim at the shot's position.
  void fireMuzzleFlash(cWork* vehicle, const QelVec3& position);
  bool isChargeZone(cWork* vehicle);

  uint32_t mPaletteAnime = 0;
  float mFlashTime = 0.0f;
  cObjSeq mAura;
  // The vehicle sets it up with kChargeSound.
  cWorkSoundControl::SPtr mSound;
  // Cleared at the end of every update: no aura for this frame.
  bool mSuppress = false;
};
