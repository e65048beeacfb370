// How an enemy answers the hits its hit work resolves: which attacks may
// hit it, how its reaction code scales the damage and starts stuns, how the
// ailments start, the per-frame damage record, and the dispatcher that turns
// the record into a blink, a stop, a blow or the death.
#include <algorithm>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEmStopShake.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cQelObjSeqMatControl.h"

namespace {

// Reaction codes of the hit-parameter tables.
enum Reaction : int32_t { kHarmless = 1, kHalf = 2, kHalfStun = 3, kStun = 4, kStrongStun = 5 };
// Result flag bits: the hit extended a stun, the hit shows no spark.
constexpr uint32_t kResultStunExtended = 0x01;
constexpr uint32_t kResultNoSpark = 0x02;
// Attack types with fixed meanings for enemies.
constexpr uint32_t kTypeNoHitOnBlock = 38;
constexpr uint32_t kTypeClothRelease = 48;
// What a stun gains once when a stun of the other strength lands on it.
constexpr float kStunExtension = 120.0f;
constexpr float kElectrifiedStun = 1.5f;
constexpr float kFlameTick = 30.0f;
constexpr float kBlinkFrames = 30.0f;
// Map-code kind of the tiles that crush what stands in them.
constexpr int32_t kMapKindCrush = 20;
// Terrain result bits: pushed toward -x (tile wall or body), toward +x.
constexpr uint32_t kPushedMinusX = 0x11;
constexpr uint32_t kPushedPlusX = 0x22;

constexpr uint32_t kDieCommonHash = hashName("coActionDieCommon");
constexpr uint32_t kDamageBlowHash = hashName("coActionDamageBlow");

// The damage read as int16, scaled, truncated toward zero and stored back;
// a result past the int16 range keeps its end instead of wrapping.
int16_t scaleDamage(int16_t damage, float scale) {
  const float v = std::trunc(static_cast<float>(damage) * scale);
  if (!(v == v)) return 0;
  if (v >= 32767.0f) return INT16_MAX;
  if (v <= -32768.0f) return INT16_MIN;
  return static_cast<int16_t>(v);
}

}  // namespace

// ---- the damage record ----

uint32_t cEmWork::cEmDamageCommonInfo::attackBit(uint32_t t) {
  if (t >= 3 && t <= 11) return 1u << (t - 1);
  if (t >= 13 && t <= 15) return 1u << (t - 2);
  if (t >= 17 && t <= 34) return 1u << (t - 3);
  return 0;
}

void cEmWork::cEmDamageCommonInfo::record(cEmWork& enemy, const QelHitContact& contact, const cHitResultData& r) {
  mDamage = r.mDamage;
  getContactCenter(contact, mContactPos);
  QelVec3 centre;
  enemy.getCenterPos(centre);
  mPushDir = centre - mContactPos;
  const uint32_t t = r.mAttack.mAttackType;
  mAttackBits |= attackBit(t);
  uint32_t ex = 0;
  switch (t) {
    case 35: ex |= kType35; break;
    case 36: ex |= kPurify; break;
    case 39: ex |= kStopBlock; break;
    case 46: ex |= kCarriedBlock; break;
    case 48: ex |= kClothRelease; break;
    case 49: ex |= kCloth; break;
    case 52: ex |= kAlwaysStun; break;
    default: break;
  }
  if (r.mAttack.mKind == 1) {
    ex |= kKindOne;
    if (enemy.canBeBlownAway()) ex |= kBlowAway;
  }
  if (r.mAttack.mElement == HitAttackData::kFlame) ex |= kFlame;
  if (r.mAttack.mElement == HitAttackData::kElectrical) ex |= kElectrical;
  if (r.mAttack.mElement == HitAttackData::kFreeze) ex |= kFreeze;
  if (enemy.isAttackGroupA(t)) ex |= kGroupA;
  if (enemy.isAttackGroupB(t)) ex |= kGroupB;
  if (enemy.isAttackGroupD(t)) ex |= kGroupD;
  if (enemy.isAttackGroupE(t)) ex |= kGroupE;
  if (enemy.isAttackGroupF(t)) ex |= kGroupF;
  if (r.mFlags & kResultStunExtended) ex |= kStunExtended;
  mAttackBitsEx |= ex;
  if (r.mReaction > mMaxReaction) mMaxReaction = static_cast<uint8_t>(std::min(r.mReaction, 255));
}

void cEmWork::recordDamage(const QelHitContact& contact, const cHitResultData& result) {
  if (!mDamageInfo) mDamageInfo = new cEmDamageCommonInfo;
  mDamageInfo->record(*this, contact, result);
}

cEmWork::cEmDamageCommonInfo::SPtr cEmWork::getDamageCommonInfo() const { return mDamageInfo; }

void cEmWork::onDamage(const QelHitContact& contact, uint8_t, cHitResultData& result, uint8_t) {
  if ((result.mFlags & kResultNoSpark) == 0) playHitEffect(contact, result);
  recordDamage(contact, result);
  if (SPtr share = mDamageShare.lock()) share->recordDamage(contact, result);
}

void cEmWork::postHitUpdate() {
  // Dropped before the collision pass: the record a frame's coroutines see
  // holds exactly the damaging hits of the previous pass.
  mDamageInfo = nullptr;
  cActWork::postHitUpdate();
}

// ---- which hits land ----

bool cEmWork::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  const uint32_t t = contactAttackRecord(contact).mAttackType;
  if (mStopClothActive) return t == kTypeClothRelease && attacker->canHitTarget(this, contact);
  if (!cActWork::canBeHitBy(attacker, contact)) return false;
  return !(mStopBlockActive && t == kTypeNoHitOnBlock);
}

void cEmWork::scaleTakenDamage(const QelHitContact&, uint8_t, cHitResultData& r) {
  float scale = 1.0f;
  float stun = 0.0f;
  bool strong = false;
  const int32_t ailment = r.mElement;
  switch (r.mReaction) {
    case kHarmless: scale = 0.0f; break;
    case kHalf: scale = 0.5f; break;
    case kHalfStun:
      scale = 0.5f;
      stun = getStunTime();
      break;
    case kStun: stun = getStunTime(); break;
    case kStrongStun:
      scale = 2.0f;
      stun = getStrongStunTime();
      strong = true;
      break;
    default: break;
  }
  if (cHitControlChara* c = charaHitControl()) {
    cHitStunAilmentControl& s = c->mStun;
    if (stun > 0.0f) {
      if (c->mElectrical.mTime > 0.0f || ailment == HitAttackData::kElectrical) stun *= kElectrifiedStun;
      if (s.mTime > 0.0f) {
        if (!s.mExtended && (s.mStrong != 0) != strong) {
          s.mTime += kStunExtension;
          s.mExtended = 1;
          r.mFlags |= kResultStunExtended;
        }
      } else if (!(s.mCoolDown > 0.0f)) {
        s.mTime = stun;
        s.mCoolDown = getStunParam();
        s.mStrong = strong ? 1 : 0;
      }
    }
    // A new ailment starts only while none runs.
    if (c->mFlame.mTime <= 0.0f && c->mElectrical.mTime <= 0.0f && c->mFreeze.mTime <= 0.0f) {
      if (ailment == HitAttackData::kFlame) {
        c->mFlame.mTime = getFlameTime();
        c->mFlame.mTick = kFlameTick;
      } else if (ailment == HitAttackData::kElectrical) {
        c->mElectrical.mTime = getElectricTime();
      } else if (ailment == HitAttackData::kFreeze && c->mFreeze.mCoolDown <= 0.0f) {
        c->mFreeze.mTime = getFreezeTime();
        c->mFreeze.mCoolDown = getFreezeParam();
      }
    }
    // Once a stun was extended, every hit that is neither unguardable nor of
    // group E counts as the strong reaction until the stun ends.
    if (s.mExtended && !(r.mFlags & cHitResultData::kUnguardable) && !isAttackGroupE(r.mAttack.mAttackType)) {
      r.mReaction = kStrongStun;
      scale = 2.0f;
    }
  }
  startStop();
  r.mDamage = scaleDamage(r.mDamage, scale);
}

// ---- stops, blink and the dispatcher ----

bool cEmWork::isStunnedOrFrozen() {
  cHitControlChara* c = charaHitControl();
  return !isHpEmpty() && c != nullptr && (c->mStun.mTime > 0.0f || c->mFreeze.mTime > 0.0f);
}

void cEmWork::startStop() {
  if (mStopActive || mStopBlockActive || mStopClothActive || isHpEmpty()) return;
  cHitControlChara* c = charaHitControl();
  if (c == nullptr || !(c->mStun.mTime > 0.0f || c->mFreeze.mTime > 0.0f)) return;
  mStopActive = 1;
  startCoroutine(&cEmWork::coStop, nullptr, kStopPriority);
}

void cEmWork::startActionDieCommon() {
  stopCoroutines(kHitCheckPriority);
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = kDieCommonHash;
  startCoroutine(&cEmWork::coActionDieCommon, nullptr, kActionPriority);
}

bool cEmWork::coHitActionCheck(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (cEmDamageCommonInfo::SPtr info = mDamageInfo) {
      stopCoroutines(kBlinkPriority);
      const int32_t kind = info->mMaxReaction == kStrongStun ? kBlinkCritical : kBlinkDamage;
      startCoroutine(&cEmWork::coDamageBlink, new QelCoArgscoDamageBlink(kind), kBlinkPriority);
      if (isHpEmpty()) {
        stopCoroutines(kActionPriority);
        stopCoroutines(kSecondActionPriority);
        mActionHash = kDieCommonHash;
        startCoroutine(&cEmWork::coActionDieCommon, nullptr, kActionPriority);
        QEL_CO_RETURN();
      }
      const bool stopping = mStopActive || mStopBlockActive || mStopClothActive;
      const uint32_t ex = info->mAttackBitsEx;
      if (getViewType() == kViewTop) {
        if (!stopping && canStopCloth() && (ex & cEmDamageCommonInfo::kCloth)) {
          mStopClothActive = 1;
          startCoroutine(&cEmWork::coActionStopCloth, nullptr, kStopPriority);
        }
      } else if (!stopping) {
        if (canStopBlock() && (ex & (cEmDamageCommonInfo::kStopBlock | cEmDamageCommonInfo::kCarriedBlock))) {
          mStopBlockActive = 1;
          onStopBlockStart();
          const int32_t carried = (ex & cEmDamageCommonInfo::kCarriedBlock) ? 1 : 0;
          startCoroutine(&cEmWork::coActionStopBlock, new QelCoArgscoActionStopBlock(carried), kStopPriority);
        } else if (ex & cEmDamageCommonInfo::kBlowAway) {
          stopCoroutines(kActionPriority);
          stopCoroutines(kSecondActionPriority);
          mActionHash = kDamageBlowHash;
          startCoroutine(&cEmWork::coActionDamageBlow, nullptr, kActionPriority);
        }
      }
    }
    if ((adjustFlagWord() & kAdjustFloorDamage) && isRectOnMapClass(kMapKindCrush))
      applyForceDamage(this, cHitForceDamage::kFall);
    if (mCrushCheck) {
      const uint32_t f = mAdjustControl->mResult.flags;
      if ((f & kPushedMinusX) && (f & kPushedPlusX)) applyForceDamage(this, cHitForceDamage::kFall);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWork::coDamageBlink(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoDamageBlink);
  {
    cHitControlChara* c = charaHitControl();
    const bool stunned = c != nullptr && c->mStun.mTime > 0.0f;
    const int32_t kind = A.kind == kBlinkCritical ? kBlinkCritical : kBlinkDamage;
    if (!(stunned && kind < mDamageBlink->mBlinkLevel)) showBlinkLevel(kind);
  }
  // The blink colour stays on a dying enemy unless it asks for the full blink.
  if (!(mStatusFlags & kStatusBlinkWhileEmpty)) {
    while (isHpEmpty()) QEL_CO_YIELD();
  }
  L.timer = 0.0f;
  for (;;) {
    {
      cHitControlChara* c = charaHitControl();
      if (c != nullptr && c->mStun.mTime > 0.0f) L.timer = 0.0f;
      else L.timer += getDeltaTime();
    }
    if (L.timer >= kBlinkFrames) break;
    QEL_CO_YIELD();
  }
  showBlinkLevel(kBlinkNone);
  QEL_CO_END();
}

bool cEmWork::coStop(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cQelObjSeqMatControl::SPtr shake; float timer = 0.0f; bool shaking = false; bool holding = false;);
  if (coFrame->resume == -1) {
    // Stopped from outside: the stop is over all the same.
    auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    if (l != nullptr && l->holding) {
      l->shake = nullptr;
      if (mSeqMatControl) mSeqMatControl->updateMatrix(mSeq.get());
      holdForStop(false);
    }
    mStopActive = 0;
  }
  QEL_CO_BEGIN();
  QEL_CO_YIELD();
  L.shake = new cQelObjSeqMatControl;
  mSeqMatControl->linkLast(L.shake.get());
  L.shaking = false;
  L.timer = 0.0f;
  holdForStop(true);
  L.holding = true;
  while (isStunnedOrFrozen()) {
    setStopTarget(L.shake.get(), stepEmStopShake(*charaHitControl(), getDeltaTime(), L.timer, L.shaking));
    mSeqMatControl->updateMatrix(mSeq.get());
    QEL_CO_YIELD();
  }
  mStopActive = 0;
  L.shake = nullptr;
  mSeqMatControl->updateMatrix(mSeq.get());
  L.holding = false;
  holdForStop(false);
  QEL_CO_END();
}
