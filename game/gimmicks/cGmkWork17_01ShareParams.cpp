/*
 * Keeps weak links to the scene's callable pad and landing pad, and hands a vehicle's escape and
 * landing to the landing pad as request flags; without a landing pad the requests are dropped.
 */
#include "game/gimmicks/cGmkWork17_01ShareParams.h"

#include "game/actor/cWorkFunctions.h"
#include "game/gimmicks/cGmkWork17.h"

QEL_DEFINE_DTI(cGmkWork17_01ShareParams, cSceneShareParams)

cGmkWork17_01ShareParams* cGmkWork17_01ShareParams::get() {
  cScene* scene = ::getCurrentScene();
  if (scene == nullptr) return nullptr;
  return dtiCast(scene->getShareParams(&sDTI, kShareKey));
}

cGmkWork17_01ShareParams* cGmkWork17_01ShareParams::find() {
  cScene* scene = ::getCurrentScene();
  if (scene == nullptr) return nullptr;
  return dtiCast(scene->getShareParams(nullptr, kShareKey));
}

void cGmkWork17_01ShareParams::registerPoint(cGmkWork17Base* pad) {
  if (pad == nullptr) return;
  if (pad->mActive != 0) {
    mSummonPad = pad;
    return;
  }
  // A pad that cannot be called must not unseat one that can: with A held and active, registering
  // inactive B keeps A. The link is cleared only once the held pad is gone or inactive.
  const cGmkWork17Base* held = mSummonPad.get();
  if (held == nullptr || held->mActive == 0) mSummonPad = nullptr;
}

void cGmkWork17_01ShareParams::requestEscape() {
  if (cGmkWork17_01* pad = mLandingPad.get()) pad->mEscapeRequest = 1;
}

void cGmkWork17_01ShareParams::requestLanding() {
  if (cGmkWork17_01* pad = mLandingPad.get()) pad->mLandingRequest = 1;
}

QelVec3 cGmkWork17_01ShareParams::getEscapePointPos() const {
  const cGmkWork17_01* pad = mLandingPad.get();
  return pad != nullptr ? pad->mObjController.mPosition : QelVec3();
}

bool cGmkWork17_01ShareParams::hasLandingPad() const { return mLandingPad.get() != nullptr; }
