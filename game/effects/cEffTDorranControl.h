#pragma once
// Keeps the standing effects of the top-view first pilot in step with the
// pilot's state once a frame: the counter mantle, the charge shell with its
// sound and flicker, the form glows, the after-image trail, the helmet
// light, the water ripple, the pilot's palette animation, the counter
// mark's target and the dash smoke. It is no work: the pilot holds it and
// calls update after its own part of the frame.
#include <cstdint>

#include "engine/core/object/QelObject.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/effects/cEffTDorran.h"

class cEffAfterImage;
class cWork;
struct cTDorranState;

class cEffTDorranControl : public QelObject {
  QEL_DECLARE_DTI(cEffTDorranControl)
 public:
  using SPtr = QelTSharedPointer<cEffTDorranControl>;
  static constexpr float kFlashTime = 6.0f;
  static constexpr float kGlowTime = 10.0f;
  static constexpr float kReflectorTime = 16.0f;
  static constexpr float kSmokePeriod = 6.0f;
  static constexpr uint32_t kChargeSound = 0xCC9D26EEu, kFullChargeSound = 0xE42C407Fu;
  static constexpr uint32_t kMantleSound = 0xED1A4200u, kRippleSound = 0xF3A61243u;

  cEffTDorranControl() = default;
  // Ends the host and its one-shots, the sequences and the sound.
  ~cEffTDorranControl() override;

  // The pilot's set-up: a new controller with its one-shot host.
  static SPtr createFor(cWork* pilot);
  void update(cWork* pilot);
  bool isCounterOpen();
  void spawnWeaponEffect(cWork* pilot);
  void playOneShot(const cEffSimpleControl::cOneShotInfo& info);
  // The palette to show; the form's normal and damage names go out.
  uint32_t selectPalette(cWork* pilot, uint32_t& normal, uint32_t& damage);

  QelTWeakPointer<cEffSimpleControl> mSimpleControl;
  QelTWeakPointer<cEffTDorranCounter> mCounter;
  QelTWeakPointer<cEffAfterImage> mAfterImage;
  QelTWeakPointer<cEffTDorranLightHelmet> mHelmet;
  cObjSeq mMantle;
  cObjSeq mChargeShell;
  cObjSeq mFormGlow;
  cObjSeq mReflectorGlow;
  cObjSeq mRipple;
  float mFormGlowTimer = 0.0f;
  float mReflectorGlowTimer = 0.0f;
  cWorkSoundControl::SPtr mSound{new cWorkSoundControl};
  float mFlickerTimer = 0.0f;
  float mFlashTimer = 0.0f;
  float mSmokeTimer = 0.0f;
  uint32_t mPaletteAnime = 0;
  bool mFormFlag = false;
  bool mReflectorFlag = false;

 private:
  void onStateChange(cWork* pilot, const cTDorranState& s, int32_t d);
  void updateChargeShell(cWork* pilot, const cTDorranState& s, int32_t d, float dt);
  void updateRipple(cWork* pilot, const cTDorranState& s);
};
