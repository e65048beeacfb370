#pragma once
// The second form of the final boss: its frame (boss id 19, hit parameters
// "BS07_02") and the name tables it and its alter ego read: the element
// palettes and background sequences, their fades and its animation tracks.
#include <cstdint>

#include "game/final_boss/cBsWork07.h"

namespace BsWork07 {

class cSecondForm : public cBsWork07 {
  QEL_DECLARE_DTI(BsWork07::cSecondForm)
 public:
  using SPtr = QelTSharedPointer<cSecondForm>;
  static constexpr int32_t kBossId = 19;
  static constexpr const char* kPackage = "Bs07_02.osb";
  static constexpr const char* kPaletteGroup = "Bs07_02.osp";

  enum Element : int32_t { kNormal = 0, kRed = 1, kGreen = 2, kBlue = 3, kYellow = 4, kTired = 5 };
  enum PaletteState : int32_t { kPaletteChange = 0, kPaletteIdle = 1, kPaletteDamage = 2 };
  static constexpr uint32_t kTrackCount = 32;

  cSecondForm() : cSecondForm(0, kSecondForm, 0, 0) {}
  cSecondForm(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cSecondForm() override;
  static cSecondForm* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Name hashes of the element tables; an index outside them is out of range.
  static uint32_t getPaletteHash(uint32_t element, uint32_t state);
  static uint32_t getBgSequenceHash(uint32_t element);
  // The background fades of an element; 0 for the tired element, which has none.
  static uint32_t getBgFadeInHash(uint32_t element);
  static uint32_t getBgFadeOutHash(uint32_t element);
  static uint32_t getTrackHash(uint32_t index);

  const char* getHitParamLabel() override { return "BS07_02"; }
  int32_t getBossId() override { return kBossId; }
};

}  // namespace BsWork07
