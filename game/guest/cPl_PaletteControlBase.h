#pragma once
// Which palette animation a pilot's body runs: each frame the rule picks a
// normal palette, and the body's palette animation is restarted only when
// that choice changes, so a running animation is never reset. The guest's
// rule: "MuzzleFlash" for a while after firing, over "ModeCantra" while the
// song mode runs, over "Wait".
#include <cstdint>

#include "engine/core/object/QelObject.h"
#include "engine/core/text/QelHashName.h"

class cWork;

class cPl_PaletteControlBase : public QelObject {
  QEL_DECLARE_DTI(cPl_PaletteControlBase)
 public:
  using SPtr = QelTSharedPointer<cPl_PaletteControlBase>;
  // The names a rule may choose: the normal one, and the damage one the
  // blink overlay switches to.
  struct Choice {
    uint32_t normal = hashName("Wait");
    uint32_t damage = hashName("Damage");
  };

  // Once a frame from the pilot's frame step.
  void update();

  virtual void preUpdate() {}
  virtual void postUpdate() {}
  // True applies the choice; the base changes nothing.
  virtual bool selectPalette(Choice& choice) {
    (void)choice;
    return false;
  }

  QelTWeakPointer<cWork> mPlayer;
  uint32_t mCurrentPalette = hashName("Wait");
};

class cPlSkarle_PaletteControl : public cPl_PaletteControlBase {
  QEL_DECLARE_DTI(cPlSkarle_PaletteControl)
 public:
  using SPtr = QelTSharedPointer<cPlSkarle_PaletteControl>;
  void postUpdate() override;
  bool selectPalette(Choice& choice) override;

  // Frames of "MuzzleFlash" left; counted down after the choice, so it may
  // end below 0.
  float mMuzzleFlashTimer = 0.0f;
  uint8_t mModeCantra = 0;
};
