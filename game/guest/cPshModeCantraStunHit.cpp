/*
 * Stuns by way of a shot that lives just long enough to register one rectangle. spawn places it at
 * the camera and attaches it; coMain raises the hit flag, fills mStunRects and starts
 * coRegistStunRect, which hands the rectangle over and empties the list. For contacts,
 * canHitTarget picks who may be hit and modifyDealtDamage puts a reaction in place of the damage.
 */
#include "game/guest/cPshModeCantraStunHit.h"

#include <algorithm>

#include "game/actor/cHitControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"

QEL_DEFINE_DTI(cPshModeCantraStunHit, cPshWork)

namespace {
// One attack record: power 0, the effect word set so that the enemies'
// own reactions decide.
const HitAttackData kStunRecord[1] = {{HitAttackData::kAttack, 0, 0.0f, 1, 0, 0}};
}  // namespace

cPshModeCantraStunHit::cPshModeCantraStunHit(int32_t a, int32_t b, int32_t c, int32_t d) : cPshWork(a, b, c, d) {
  mStatusFlags |= kStatusNoSparkAsAttacker;
  // Off until coMain runs, so canHitTarget refuses contacts on a shot that is attached but not
  // started.
  mHitFlags &= ~kHitEnable;
}

cPshModeCantraStunHit::~cPshModeCantraStunHit() = default;

cPshModeCantraStunHit* cPshModeCantraStunHit::spawn() {
  cPshModeCantraStunHit* hit = new cPshModeCantraStunHit;
  QelVec3 camera;
  getCameraPos(camera);
  hit->setPosition(camera.x, camera.y, camera.z);
  hit->mHitParams->mAttackData = kStunRecord;
  hit->mHitParams->mAttackDataCount = 1;
  hit->mHitParams->mShapeFlags = 0;
  hit->mLayerIndex = kLayer;
  hit->attachToLayer(kLayer, nullptr);
  return hit;
}

bool cPshModeCantraStunHit::canHitTarget(cHitWork* target, const QelHitContact&) {
  if ((mHitFlags & kHitEnable) == 0 || target == nullptr) return false;
  if (target->getType() == kWorkKindBoss) return true;
  // The spared range counts for enemies only; a boss has already passed above, whatever its
  // definition.
  return target->getType() == kWorkKindEnemy && !(target->mWorkDef >= kSparedDefFirst && target->mWorkDef <= kSparedDefLast);
}

void cPshModeCantraStunHit::modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) {
  result.mDamage = 0;
  cHitWork* target = getContactOwnWork(contact);
  cHitControl* control = target != nullptr ? target->mHitControl.get() : nullptr;
  if (control == nullptr) return;
  int32_t strongest = 0;
  for (uint32_t type = kFirstAskedType; type <= kLastAskedType; ++type)
    strongest = std::max(strongest, control->getReaction(type));
  // The threshold is also the value written: reactions of 2 and 5 give a strongest of 5, and the
  // result gets 4. Below 4 the reaction stays as it came.
  if (strongest >= kStunReaction) result.mReaction = kStunReaction;
}

bool cPshModeCantraStunHit::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mHitFlags |= kHitEnable;
  mHitRectList.mAttackRects.clear();
  mStunRects.mAttackRects.clear();
  mStunRects.mAttackRects.push_back(QelHitRect{0, 0, kWidth, kHeight, 0});
  startCoroutine(&cPshModeCantraStunHit::coRegistStunRect, nullptr, kRegistHitRectPriority);
  QEL_CO_YIELD();
  // Flag and rectangle last for one yield; a rectangle not registered by then is dropped.
  mHitFlags &= ~kHitEnable;
  mStunRects.mAttackRects.clear();
  setKill(true);
  QEL_CO_END();
}

bool cPshModeCantraStunHit::coRegistStunRect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (!mStunRects.mAttackRects.empty()) {
      mStunRects.registHitRect(*mHitParams, this);
      mStunRects.mAttackRects.clear();
      mRegistered = 1;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
