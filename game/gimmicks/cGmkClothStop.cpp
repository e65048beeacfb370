/*
 * Wraps an enemy in cloth for a limited hold time. coMain counts the time down and ends the hold
 * when it runs out, when the enemy's HP is empty or when the enemy is gone. Beside it, one
 * coroutine steps the wrapping animation and its sound, and another shakes the sprite as the end
 * nears.
 */
#include "game/gimmicks/cGmkClothStop.h"

#include <cmath>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/guest/cEffSkarleFollowers.h"

QEL_DEFINE_DTI(cGmkClothStop, cGmkStopWork)

namespace {
constexpr const char* kSizes[3] = {"16_16", "32_32", "48_48"};
constexpr const char* kStages[3] = {"Start", "Moving", "Stop"};
}  // namespace

cGmkClothStop::cGmkClothStop(int32_t a, int32_t b, int32_t c, int32_t d)
    : cGmkStopWork(a, b, c, d, kWorkDef, kAttackType) {}

uint32_t cGmkClothStop::trackOf(int32_t row, Track track) {
  // Row 1 with stage index 2 gives "SilkPike_Wrap_32_32_Stop"; kStages must follow the order of
  // Track.
  const std::string name = std::string("SilkPike_Wrap_") + kSizes[row] + "_" + kStages[track];
  return hashName(name.c_str());
}

cGmkClothStop* cGmkClothStop::create(const cEmStopInfo& info) {
  cGmkClothStop* stop = new cGmkClothStop(info.mSizeClass, 0, 0, 0);
  stop->setup(info);
  return stop;
}

void cGmkClothStop::makeClothEffect(bool flyOff) {
  ++mClothEffects;
  QelVec3 drift;
  if (flyOff) drift = QelVec3((getRandom() & 1u) != 0 ? 1.0f : -1.0f, kFlyOffRise, 0.0f);
  // The struggling cloth; the RingBlade's cut is the weapon's own.
  cEffSkarle_SilkPike_Cloth::createAtClothStop(this, 0, trackRow(), drift);
}

void cGmkClothStop::release() {
  if (isKill()) return;
  mReleased = 1;
  // A zero hold time makes coMain leave its loop at its next pass, and mReleased keeps it from
  // making a second cloth effect.
  mHoldTime = 0.0f;
  makeClothEffect(false);
}

bool cGmkClothStop::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  applyHitParam();
  showSprite(kPackage, trackOf(trackRow(), kStart));
  addDispSortObjSeqLayer(this, mSeq.get(), 0.0f, kSortLayer);
  QEL_CO_END();
}

bool cGmkClothStop::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkClothStop::coUpdateObjSeq, nullptr, 0);
  startCoroutine(&cGmkClothStop::coUpdateObjSeq_Struggle, nullptr, 0);
  while (enemy() != nullptr) {
    // Time is tested before HP, so if both run out in one frame the cloth flies off instead of
    // being released.
    mHoldTime -= getDeltaTime();
    if (mHoldTime <= 0.0f) {
      mHoldTime = 0.0f;
      break;
    }
    if (enemy()->isHpEmpty()) {
      release();
      break;
    }
    QEL_CO_YIELD();
  }
  if (!mReleased) makeClothEffect(true);
  playStopSound(kEndSound);
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
  requestRemove();
  QEL_CO_END();
}

bool cGmkClothStop::coUpdateObjSeq(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float last = 0.0f;);
  QEL_CO_BEGIN();
  playStopSound(kWrapSound);
  while (!mSeq.hasPlayedOut()) {
    if (!enemyAlive()) QEL_CO_RETURN();
    QEL_CO_YIELD();
  }
  if (!enemyAlive()) QEL_CO_RETURN();
  mSeq.play(trackOf(trackRow(), mMoving ? kMoving : kStop));
  if (!mMoving) QEL_CO_RETURN();
  // The Moving loop's sound plays each time the loop wraps.
  for (;;) {
    {
      const float length = trackLength();
      const float t = length > 0.0f ? std::fmod(mSeq.getTime(), length) : 0.0f;
      // The position drops only when the loop wraps: with a length of 30, going from 29 to 31
      // gives 1, below 29.
      if (t < L.last) playStopSound(kWrapSound);
      L.last = t;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkClothStop::coUpdateObjSeq_Struggle(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float countdown = 0.0f;);
  QEL_CO_BEGIN();
  while (mHoldTime > kStruggleTime) QEL_CO_YIELD();
  mShakeX = kShake;
  for (;;) {
    // The countdown starts at 0, so the first pass flips the sign at once and the shake begins at
    // -kShake.
    if (L.countdown <= 0.0f) {
      mShakeX = -mShakeX;
      mSeq.setPos(QelVec3(mShakeX, 0.0f, 0.0f));
      L.countdown = mHoldTime <= kFastStruggleTime ? kFastShakeFrames : kShakeFrames;
    }
    L.countdown -= getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
