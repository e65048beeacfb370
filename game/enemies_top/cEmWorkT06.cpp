#include "game/enemies_top/cEmWorkT06.h"

#include <cmath>
#include <numbers>

#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_top/cEmWorkT01.h"
#include "game/enemies_top/cEmWorkT06_2.h"
#include "game/enemy_shots/cEshWorkT06.h"

QEL_DEFINE_DTI(cEmWorkT06, cEmWork)

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr const char* kFile = "Emh06_01.osb";
constexpr int32_t kSortRect[4] = {0, 16, 24, 32};
constexpr float kBodySortKey = 4.0f;
constexpr float kEyeSortKey = -12.0f;
constexpr float kTentacleSortKey = -19.0f;
constexpr int32_t kMouthWait = 6;
constexpr int32_t kCloseWait = 4;
constexpr int32_t kSwellWait = 20;
const char* const kTracks[cEmWorkT06::kTrackCount] = {
    "Wait", "Blink_Open", "Blink_Close", "Attack_Open", "Attack_Close", "Eye", "Blink_Attak_Open",
    "Blink_Attak_Close", "Hard", "Hard_Wait", "Hard_Open", "Sub", "Tentacle_Straight"};

using EmWorkT05::isLive;
using EmWorkT05::playOwnSound;

}  // namespace

cEmWorkT06::cEmWorkT06(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  setupResource(EmWorkT05::eaterDesc(kFile, "Emh06_01.osp", "EMH06_01"));
  mEyeSeq.loadWithHitParams(kFile, this, kSeqLayer, true);
  mEyeSeq.play(hashName(kTracks[kEye]));
  EmWorkT05::aimEye(mEyeSeq, 0.0f, kAimY - 2.0f);
  mTentacle.setup(this, kFile, kTracks[kTentacleStraight], kSpinnerY);
  for (cObjSeq& s : mTentacle.mSegments) addDispSortObjSeqLayer(this, s.get(), kTentacleSortKey, kSeqLayer);
  createShadow(3);
  setShadowOffset(QelVec3());
  addBodyYSort(kSortRect, kBodySortKey);
  addDispSortObjSeqLayer(this, mEyeSeq.get(), kEyeSortKey, kSeqLayer);
}

cEmWorkT06::~cEmWorkT06() {
  mEyeSeq.end();
  mTentacle.end();
}

QelWorkBase* cEmWorkT06::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkT06* work = new cEmWorkT06(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cEmWorkT06::isGuardEffective(const QelHitContact& guard) {
  return (mStateFlags & kPredation) != 0 || cEmWork::isGuardEffective(guard);
}

bool cEmWorkT06::isGuardContact(const QelHitContact& contact) {
  return (mStateFlags & kPredation) != 0 || cEmWork::isGuardContact(contact);
}

void cEmWorkT06::playTrackByIndex(int32_t index) {
  if (index < 0 || index >= kTrackCount) return;
  mSeq.play(hashName(kTracks[index]));
}

void cEmWorkT06::freezeSeq() {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalTimeScale = 0.0f;
  if (QelObjSeq::QelPlayer* p = mSeq.play(hashName(kTracks[kBlinkAttakClose]))) p->setTime(4.0f);
  if (QelObjSeq* eye = mEyeSeq.get()) eye->mParams.mVisible = 0;
}

void cEmWorkT06::unfreezeSeq() {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalTimeScale = 1.0f;
  playTrackByIndex(kBlinkOpen);
  if (QelObjSeq* eye = mEyeSeq.get()) eye->mParams.mVisible = 1;
}

int32_t cEmWorkT06::countLiveShots() const {
  int32_t n = 0;
  for (const QelTWeakPointer<cWork>& s : mShots) n += isLive(s) ? 1 : 0;
  return n;
}

// ---- behaviour ----

bool cEmWorkT06::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float aim = 0.0f; bool busy = false;);
  QEL_CO_BEGIN();
  startCoroutine(&cEmWorkT06::coActionBlink, nullptr, kCounterPriority);
  while (!isHpEmpty()) {
    {
      QelVec3 target;
      getTargetPlayerPos(target, true);
      const QelVec3& p = mObjController.mPosition;
      L.aim = std::atan2(target.x - p.x, target.y - (p.y + kAimY));
      EmWorkT05::aimEye(mEyeSeq, L.aim, kAimY);
    }
    if (isPassive()) {
      QEL_CO_YIELD();
      continue;
    }
    if ((mStateFlags & kPredation) == 0 && mStopClothActive == 0)
      if (cEmWorkT01* prey = cEmWorkT05::findPrey(*this))
        changeAction(&cEmWorkT06::coActionPredation, "coActionPredation", new cEmWorkT05::QelCoArgsPrey(prey));
    if (mStopClothActive == 0) L.busy = false;
    // The damage record exists only in a frame with damage: readiness is
    // checked every frame, the cloth-stop hit only when there is one.
    if (countLiveShots() == 0) mStateFlags |= kAttackReady;
    if (const cEmDamageCommonInfo::SPtr info = getDamageCommonInfo())
      if (info->mAttackBitsEx & cEmDamageCommonInfo::kCloth) L.busy = true;
    if (!L.busy && !isStunnedOrFrozen() && (mStateFlags & kAttackReady) != 0) {
      mStateFlags &= ~kAttackReady;
      QEL_CO_CALL(coActionAttack);
    } else {
      QEL_CO_YIELD();
    }
  }
  QEL_CO_END();
}

bool cEmWorkT06::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playTrackByIndex(kAttackOpen + mTrackOffset);
  mStateFlags |= kMouthOpen;
  QEL_CO_WAIT(kMouthWait);
  mCounterTime = cEmWorkT05::kCounterWindow;
  {
    const QelVec3& p = mObjController.mPosition;
    for (int32_t i = 0; i < kShotCount; ++i)
      if (!isLive(mShots[i]))
        mShots[i] = cEshWorkT06::create(QelVec3(p.x, p.y + kSpinnerY, p.z), static_cast<float>(i) * kPhaseSpacing);
  }
  playTrackByIndex(kAttackClose + mTrackOffset);
  mStateFlags &= ~kMouthOpen;
  QEL_CO_WAIT(kCloseWait);
  QEL_CO_END();
}

bool cEmWorkT06::coActionBlink(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while ((mStateFlags & kPredation) == 0) {
    if (isStunnedOrFrozen()) {
      QEL_CO_WAIT(cEmWorkT05::kBlinkPeriod);
      continue;
    }
    while ((mStateFlags & kMouthOpen) != 0) QEL_CO_YIELD();
    playTrackByIndex(kBlinkClose);
    if (QelObjSeq* eye = mEyeSeq.get()) eye->mParams.mVisible = 0;
    mTrackOffset = 3;
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    while ((mStateFlags & kMouthOpen) != 0) QEL_CO_YIELD();
    playTrackByIndex(kBlinkOpen);
    if (QelObjSeq* eye = mEyeSeq.get()) eye->mParams.mVisible = 1;
    mTrackOffset = 0;
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    QEL_CO_WAIT(cEmWorkT05::kBlinkPeriod);
  }
  QEL_CO_END();
}

bool cEmWorkT06::coActionPredation(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(cEmWorkT05::QelCoArgsPrey);
  mStateFlags |= kPredation;
  playTrackByIndex(kAttackOpen);
  QEL_CO_WAIT(kMouthWait);
  mTentacle.show(true);
  mTentacle.mTip = QelVec3();
  mTentacle.mVelocity = QelVec3();
  {
    // The straight segments lie along the line to the prey.
    QelVec3 d;
    if (EmWorkT05::isPreyAlive(A.prey)) {
      QelVec3 c;
      A.prey->getCenterPos(c);
      d = c - mTentacle.root(mObjController.mPosition);
    }
    mTentacle.setRotation(-(std::atan2(d.x, d.y) + kHalfPi));
  }
  playOwnSound(*this, kShootSound);
  for (;;) {
    if (!EmWorkT05::isPreyAlive(A.prey)) break;
    {
      QelVec3 c;
      A.prey->getCenterPos(c);
      if (mTentacle.reachStep(mObjController.mPosition, c)) break;
    }
    QEL_CO_YIELD();
  }
  mTentacle.mVelocity = mTentacle.mVelocity * -1.0f;
  if (EmWorkT05::isPreyAlive(A.prey))
    EmWorkT05::startEaten(*A.prey.get(), *this, mTentacle, mTentacle.mVelocity * kPullFactor);
  QEL_CO_YIELD();
  playOwnSound(*this, kCatchSound);
  for (;;) {
    if (!EmWorkT05::isPreyAlive(A.prey)) {
      mStateFlags |= kPreyLost;
      break;
    }
    {
      QelVec3 c;
      A.prey->getCenterPos(c);
      if (mTentacle.pullStep(mObjController.mPosition, c)) break;
    }
    QEL_CO_YIELD();
  }
  if ((mStateFlags & kPreyLost) != 0) {
    mStateFlags &= ~kPreyLost;
    mTentacle.startRetract();
    while (!mTentacle.retractStep()) QEL_CO_YIELD();
  }
  mTentacle.show(false);
  playTrackByIndex(kAttackClose);
  QEL_CO_WAIT(kCloseWait);
  if (EmWorkT05::isPreyAlive(A.prey)) {
    EmWorkT05::swallow(*A.prey.get());
    changeAction(&cEmWorkT06::coActionShotSpiner, "coActionShotSpiner");
  } else {
    mStateFlags &= ~kPredation;
  }
  QEL_CO_END();
}

bool cEmWorkT06::coActionShotSpiner(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelObjSeq* eye = mEyeSeq.get()) eye->mParams.mVisible = 0;
  QEL_CO_WAIT(kSwellWait);
  playOwnSound(*this, kSwellSound);
  playTrackByIndex(kHard);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setHitEnable(false);
  QEL_CO_WAIT(kSwellWait);
  playOwnSound(*this, kOpenSound);
  playTrackByIndex(kHardOpen);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  {
    QelVec3 centre, target;
    getCenterPos(centre);
    getTargetPlayerPos(target, true);
    cEmWorkT06_2::create(centre, std::atan2(target.x - centre.x, target.y - centre.y));
  }
  QEL_CO_WAIT(kAfterBallWait);
  changeAction(&cEmWorkT06::coActionDieCommon, "coActionDieCommon");
  QEL_CO_END();
}

bool cEmWorkT06::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  {
    QelVec3 centre;
    getCenterPos(centre);
    actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this, kBattleEffectDeath, 0.0f);
  }
  if ((mStateFlags & kPredation) == 0 && !(mStatusFlags & kStatusNoDrop)) spawnDropItem(getRandom(), this);
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}
