#pragma once
// The first form of the final boss: a large side-view body that never moves
// of its own accord and alternates its rain and gale attacks, each run by a
// manager it creates when its battle starts. It accepts hits only from the
// hidden attacks its own shells turn into when the player throws them back;
// every third such hit throws it into a damage reaction, after which its
// attacks grow fiercer, and the ninth starts its scripted death. Damage never
// takes its hit points below half their maximum, and it slowly heals.
//
// Event scripts find it under the demo name "BS07_FIRST_FORM" and hand
// control back with command 7: value 0 ends the wait after the first
// reaction's event 71, value 1 cues the white fade of the death's event 72.
#include <cstdint>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/final_boss/cBsWork07.h"

namespace BsWork07 {

class cFirstForm : public cBsWork07 {
  QEL_DECLARE_DTI(BsWork07::cFirstForm)
 public:
  using SPtr = QelTSharedPointer<cFirstForm>;
  static constexpr int32_t kBossId = 18;
  static constexpr const char* kDemoName = "BS07_FIRST_FORM";
  static constexpr int32_t kBoxWidth = 176, kBoxHeight = 128;
  static constexpr int32_t kBodyLayer = 18;
  enum Track : uint32_t { kStay0 = 0, kStart, kStay, kAttack, kDamage, kDead, kTrackCount };

  cFirstForm() : cFirstForm(0, kFirstForm, 0, 0) {}
  cFirstForm(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cFirstForm() override;
  static cFirstForm* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The state track of the index; 6 or more is out of range.
  static uint32_t getTrackHash(uint32_t index);

  const char* getHitParamLabel() override { return "BS07_01"; }
  int32_t getBossId() override { return kBossId; }

  // Read by the attack managers through their weak link to the form.
  uint32_t mDamageCount = 0;
  uint32_t mHitCount = 0;
  // The attack begun last: 0 rain, 1 gale.
  int32_t mLastAttack = 0;
  uint8_t mDamageDemoEnded = 0;
  uint8_t mDeathDemoCue = 0;
};

}  // namespace BsWork07
