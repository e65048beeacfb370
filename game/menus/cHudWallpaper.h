#pragma once
// The full-screen backdrop behind the menu screens: one sequence of the
// variant's package on layer 0, faded in and out by its palette animations.
#include <cstdint>

#include "game/actor/cHudWork.h"

class cHudWallpaper : public cHudWork {
  QEL_DECLARE_DTI(cHudWallpaper)
 public:
  using SPtr = QelTSharedPointer<cHudWallpaper>;

  struct Variant {
    const char* package;
    const char* track;
    const char* paletteGroup;
    const char* fadeIn;
    const char* fadeOut;
  };
  static constexpr int32_t kVariantCount = 1;
  static const Variant kVariants[kVariantCount];

  cHudWallpaper() : cHudWallpaper(0, 0, 0, 0) {}
  // The first spawn integer is the variant; one without a row makes no
  // sequence (named once in the log).
  cHudWallpaper(int32_t variant, int32_t b, int32_t c, int32_t d);

  QelObjSeq* seq() const { return mSeq.get(); }

 private:
  QelTSharedPointer<QelObjSeq> mSeq;
};
