#include "game/final_boss/cFirstForm.h"

#include <array>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/final_boss/BsWork07FirstForm.h"

QEL_DEFINE_DTI(BsWork07::cFirstForm, cBsWork07)

namespace BsWork07 {
namespace {

// The body deals no damage; its rectangles come from the animation.
const HitAttackData kBodyAttack[1] = {{HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0}};
const uint32_t kBodyDefence[1] = {0};

}  // namespace

cFirstForm::cFirstForm(int32_t a, int32_t b, int32_t c, int32_t d) : cBsWork07(a, b, c, d) {
  cResourceDesc desc;
  desc.mOsbName = FirstForm::kPackage;
  desc.mMainTrack = getTrackHash(kStay0);
  desc.mDamageTrack = static_cast<int32_t>(getTrackHash(kStay0));
  desc.mPaletteGroup = static_cast<int32_t>(hashName(FirstForm::kPaletteGroup));
  desc.mPaletteLabels[2] = 0;
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = kBoxWidth;
  desc.mBox[3] = kBoxHeight;
  desc.mBoxFlags = 0;
  desc.mRectAttrs = kBodyAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mDrawLayer = kBodyLayer;
  desc.mHitRectFromAnim = 1;
  desc.mBoxFromBottom = 0;
  desc.mFacePlayer = 0;
  setupResource(desc);
  const int32_t sortRect[4] = {0, 0, kBoxWidth, kBoxHeight};
  setDispSortRect(this, mSeq.get(), sortRect);
}

cFirstForm::~cFirstForm() = default;

uint32_t cFirstForm::getTrackHash(uint32_t index) {
  static const std::array<uint32_t, kTrackCount> kTable = {hashName("stay0"),  hashName("start"),
                                                           hashName("stay"),   hashName("attack"),
                                                           hashName("damage"), hashName("dead")};
  return tableAt(kTable, index);
}

}  // namespace BsWork07
