/*
 * Runs a solid wall that stands until a hit of the right element, or the common death handling,
 * breaks it. The constructor builds the sprite and the blocking body from a table row chosen by
 * the variant. onDamageApplied only records a matching element in mElementHit; coActionStay polls
 * that flag and starts the death, and coActionDieDef does the visible breaking, the drop and the
 * removal.
 */
#include "game/gimmicks/cGmkWork27.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffCharaState.h"

QEL_DEFINE_DTI(cGmkWork27, cEmWork)

namespace {

constexpr const char* kPackage = "Set27_01.osb";
constexpr uint32_t kDefenceKinds[1] = {0};
// The dust puff the shatter throws up.
constexpr int32_t kDustKind = kBattleEffectDashRightUp;

// One row holds what differs between the variants, and the row index is the variant number. A new
// row must keep that order and go with a matching kVariantCount.
struct Variant {
  const char* label;
  uint32_t ailment;
  const char* stay;
  const char* shatter;
  int32_t sortRect[4];
};
constexpr Variant kVariants[cGmkWork27::kVariantCount] = {
    {"SET27_01", HitAttackData::kFlame, "Wall01", "Wall01_Hahen", {0, 0, 96, 48}},
    {"SET27_02", HitAttackData::kElectrical, "Wall03", "Wall03_Hahen", {0, 0, 96, 48}},
    {"SET27_03", HitAttackData::kFreeze, "Wall02", "Wall02_Hahen", {0, 0, 1, 1}},
};

}  // namespace

cGmkWork27::cGmkWork27(int32_t variant, int32_t b, int32_t c, int32_t d, int32_t extra)
    : cEmWork(variant, b, c, d, extra) {
  setWorkDef(kWorkDef);
  mElementHit = 0;
  // setupWall reaches the virtual getHitParamLabel from within the constructor, so this class's
  // version runs, even for an object of a derived class.
  setupWall();
}

QelWorkBase* cGmkWork27::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork27* work = new cGmkWork27(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

int32_t cGmkWork27::variant() const {
  // The result is either a valid row index or -1, so callers must test for -1 before indexing
  // kVariants.
  const int32_t v = mCreateArgs[0];
  return v >= 0 && v < kVariantCount ? v : -1;
}

uint32_t cGmkWork27::breakingAilment() const { return variant() < 0 ? 0 : kVariants[variant()].ailment; }

uint32_t cGmkWork27::shatterTrack() const { return variant() < 0 ? 0 : hashName(kVariants[variant()].shatter); }

bool cGmkWork27::isBlocking() const {
  const QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

// An unknown variant borrows the label of row 0, so the resource setup gets a label in every case.
const char* cGmkWork27::getHitParamLabel() { return kVariants[variant() < 0 ? 0 : variant()].label; }

void cGmkWork27::setupWall() {
  const int32_t v = variant();
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  if (v >= 0) desc.mMainTrack = hashName(kVariants[v].stay);
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Set27_01.osp"));
  desc.mRectKinds = kDefenceKinds;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mFacePlayer = 0;
  setupResource(desc);
  // A top-view actor: the ground state first, then free movement.
  setTerrainMode(0);
  setLinkFlipScale(true);
  // Taking the absolute value first makes the sign depend on the facing alone, whatever sign the
  // scale had before.
  mObjController.mScale.x = std::fabs(mObjController.mScale.x) * (isFacingLeft() ? -1.0f : 1.0f);
  if (mAdjustControl) {
    mAdjustControl->createObjAdjust(this, {0.0f, 0.0f, kBodyWidth, kBodyHeight}, kBodyCategory,
                                    mObjController.mPosition);
    mAdjustControl->setObjAdjustEnable(true);
  }
  if (v >= 0)
    if (QelObjSeq* seq = mSeq.get()) setDispSortRect(this, seq, kVariants[v].sortRect);
}

bool cGmkWork27::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData& result) {
  const uint32_t breaking = breakingAilment();
  // The test against 0 keeps a wall without a breaking element from matching a hit whose element
  // is 0. For variant 2 a freeze hit sets the flag and a flame hit leaves it alone.
  if (breaking != 0 && static_cast<uint32_t>(result.mElement) == breaking) mElementHit = 1;
  return false;
}

bool cGmkWork27::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mAttackSignHold = mAttackSignTime = 0.0f;
  // The status effect is held weakly and may be gone, in which case neither the extra effects nor
  // the larger scale are applied.
  if (cWork::SPtr status = mStatusEffect.lock()) {
    if (variant() == 0 || variant() == 1) {
      for (int32_t i = 0; i < kExtraStatusEffects; ++i) cEffCharaState::create(this);
    } else if (variant() == 2) {
      QelVec3& scale = status->mObjController.mScale;
      scale = QelVec3(scale.x * kIceEffectScale, scale.y * kIceEffectScale, scale.z * kIceEffectScale);
    }
  }
  changeAction(&cGmkWork27::coActionStay, "coActionStay", new QelCoArgscoActionStay);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork27::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionStay);
  while (mElementHit == 0) QEL_CO_YIELD();
  // Hits are switched off before the death starts, so the wall is no longer hittable during the
  // delay before the shatter.
  mHitFlags &= ~kHitEnable;
  // Hit points drop to 0, or to the maximum if that is negative, so they never end above it: a
  // maximum of 50 gives 0, one of -1 gives -1.
  if (cHitControlChara* c = charaHitControl()) c->mHp = c->mHpMax < 0 ? c->mHpMax : 0;
  startActionDieCommon();
  QEL_CO_END();
}

bool cGmkWork27::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Only an element hit waits. The body is still enabled here, so the wall goes on blocking for
  // these 30 frames.
  if (mElementHit != 0) QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kShatterDelay));
  if (variant() >= 0)
    if (QelObjSeq* seq = mSeq.get())
      if (seq->trackHash() != shatterTrack() || seq->player() == nullptr) seq->playTrack(shatterTrack(), "", true);
  stopMove();
  mHitFlags &= ~kHitEnable;
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
  {
    QelVec3 centre;
    getCenterPos(centre);
    actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this, kDustKind, 0.0f);
  }
  // Without a track player the death does not wait for the shatter.
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // The drop is spawned while the wall still exists, since it takes the wall as its source, and
  // kStatusNoDrop suppresses it.
  if (!(mStatusFlags & kStatusNoDrop)) spawnDropItem(getRandom(), this);
  mWorkFlags |= kWorkFlagDead;
  requestRemove();
  QEL_CO_END();
}
