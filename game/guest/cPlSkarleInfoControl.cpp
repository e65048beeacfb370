/*
 * Advances the guest's shared information once per call. The base update() first lets the derived
 * class turn a shortcut key into a weapon selection, then recharges dash charges, then refills the
 * gauge of the weapon now selected. The side and top classes supply the shortcut slots and the
 * weapon-to-gauge mapping, and the top class refills a further gauge after the base step. The
 * values live in the cPlSkarleInformation singleton; the control keeps last frame's readings to
 * notice drops.
 */
#include "game/guest/cPlSkarleInfoControl.h"

#include <algorithm>

#include "game/actor/cPlShortcut.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cPlSkarleInfoControlnBase, QelObject)
QEL_DEFINE_DTI(cPlSideSkarleInfoControln, cPlSkarleInfoControlnBase)
QEL_DEFINE_DTI(cPlTopSkarleInfoControln, cPlSkarleInfoControlnBase)

void cPlSkarleInfoControlnBase::update(cWork* work) {
  cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  if (info == nullptr || work == nullptr) return;
  // Must precede getGaugeIndex(), so that a weapon picked this frame decides which gauge is
  // handled below.
  checkShortcut(work);
  const float dt = work->getDeltaTime();

  const int32_t max = getSkarleDashChargeMax();
  int32_t charges = info->mDashCharges;
  if (charges < max) {
    float timer = info->mDashTimer + dt * (mFastRecharge ? kFastRecharge : 1.0f);
    // One call grants at most one charge, and surplus time carries over unless the charges are
    // full. From 0 with the fast flag and a delta of 1, the eleventh frame reaches 550: one
    // charge, 10 left over.
    if (timer >= kRechargeTime) {
      ++charges;
      if (charges < max) {
        timer -= kRechargeTime;
      } else {
        mFastRecharge = 0;
        charges = max;
        timer = 0.0f;
      }
      info->setDashCharges(charges);
    }
    info->mDashTimer = timer;
  }
  // Also covers charges that were filled outside this timer.
  if (charges >= max) mFastRecharge = 0;

  const uint8_t g = getGaugeIndex();
  float& gauge = info->gauge(g);
  if (gauge < cPlSkarleInformation::kGaugeMax) {
    if (g != mLastGaugeIndex || gauge < mLastGaugeValue || mRestartDelay) mRegenDelay = kRegenDelay;
    if (mRegenDelay <= 0.0f) {
      gauge = std::clamp(gauge + dt, 0.0f, cPlSkarleInformation::kGaugeMax);
    } else {
      mRegenDelay -= dt;
    }
  }
  mLastGaugeIndex = g;
  // Stored after the refill, so next frame's comparison sees only changes made elsewhere.
  mLastGaugeValue = gauge;
  mRestartDelay = 0;
}

int32_t cPlSkarleInfoControlnBase::pressedShortcutSlot(cWork* work, int32_t first) {
  cPlWork* player = cPlWork::dtiCast(work);
  cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  if (player == nullptr || !player->mShortcut || info == nullptr) return -1;
  for (int32_t i = 0; i < 2; ++i) {
    // Slots hold the weapon index plus one, which leaves 0 for empty. Keys 0 and 1 serve both
    // views; `first` picks the pair.
    if (info->mShortcut[first + i] != 0 && cPlShortcut::isShortcutKeyTrigger(work, i)) return first + i;
  }
  return -1;
}

void cPlSideSkarleInfoControln::checkShortcut(cWork* work) {
  const int32_t slot = pressedShortcutSlot(work, 0);
  if (slot >= 0) cPlSkarleInformation::getInstance()->mSideWeapon = cPlSkarleInformation::getInstance()->mShortcut[slot] - 1;
}

uint8_t cPlSideSkarleInfoControln::getGaugeIndex() {
  const cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  return static_cast<uint8_t>(info != nullptr ? cPlSkarleInformation::sideGaugeOf(info->mSideWeapon) : 0);
}

void cPlTopSkarleInfoControln::checkShortcut(cWork* work) {
  const int32_t slot = pressedShortcutSlot(work, cPlSkarleInformation::kFirstTopSlot);
  if (slot >= 0) cPlSkarleInformation::getInstance()->mTopWeapon = cPlSkarleInformation::getInstance()->mShortcut[slot] - 1;
}

uint8_t cPlTopSkarleInfoControln::getGaugeIndex() {
  const cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  return static_cast<uint8_t>(info != nullptr ? cPlSkarleInformation::topGaugeOf(info->mTopWeapon) : 0);
}

void cPlTopSkarleInfoControln::update(cWork* work) {
  cPlSkarleInfoControlnBase::update(work);
  cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  if (info == nullptr || work == nullptr || getGameManager() == nullptr) return;
  const float dt = work->getDeltaTime();
  if (mLastTopGauge > info->mTopGauge) mTopDelay = kTopDelay;
  // The frame of the drop already counts: at a delta of 1 the refill starts on the 60th frame,
  // that one included.
  if (mTopDelay > 0.0f) mTopDelay -= dt;
  mTopRegenerating = mTopDelay <= 0.0f;
  if (mTopRegenerating)
    info->mTopGauge = std::clamp(info->mTopGauge + dt * kTopRegenRate, 0.0f, cPlSkarleInformation::kGaugeMax);
  mLastTopGauge = info->mTopGauge;
}
