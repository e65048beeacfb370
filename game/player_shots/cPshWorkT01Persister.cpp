/*
 * Steers a piercing shot in two phases joined by mTarget: it weaves until checkDestroyOnHit()
 * locks a target, and the main coroutine then hands over to the tracking one. Counted hits change
 * the heading, the turn rate and the hit count, and tracking works on from those values. It
 * finishes through mEndRequest, and the end coroutine plays a closing track and kills the shot.
 */
#include "game/player_shots/cPshWorkT01Persister.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "game/actor/cHitParams.h"

QEL_DEFINE_DTI_ABSTRACT(cPshWorkT01Persister, cPshWorkT01Base)

namespace {

constexpr HitAttackData row(uint32_t element) { return {HitAttackData::kAttack, element, 10.0f, 1, 28, 16}; }
const HitAttackData kRecords[4] = {row(0), row(1), row(2), row(3)};
constexpr float kDegPerRad = 180.0f / kQelPi;
// Shorter than this, a vector has no direction.
constexpr float kTiny = 1.0e-4f;

const uint32_t* tracks() {
  static const uint32_t t[4] = {hashName("Lv4_Right"), hashName("Lv4_Right"), hashName("Lv4_Right"),
                                hashName("Lv4_Right_I")};
  return t;
}

bool hasDirection(const QelVec3& v) {
  const float l = v.length();
  return std::isfinite(l) && l > kTiny;
}

}  // namespace

cPshWorkT01Persister::cPshWorkT01Persister(const cBootParam& block) : cPshWorkT01Base(block) {
  if (isOrphan()) return;
  if (mSeqIndex < 0 || mSeqIndex > 3) mSeqIndex = 0;
  mMaxHits = mCreateArgs[3] == 1 ? 8 : 5;
  setupShell(tracks(), tracks(), kRecords, 0);
  const QelObjSeq* seq = mSeq.get();
  // The closing track follows the track that is really playing, not mSeqIndex; without a sprite it
  // is the plain one.
  const bool ice = seq != nullptr && seq->trackHash() == hashName("Lv4_Right_I");
  mEndTrack = hashName(ice ? "Lv4_Right_I_End" : "Lv4_Right_End");
}

// The signed angle from the away direction to the heading is halved and added to the away
// direction, so the result lies on the short way between them. With away at 90 degrees and a
// heading of 0, the angle is -90 and the result 45.
float cPshWorkT01Persister::bounceAngle(float angle, const QelVec3& position, const QelVec3& centre) {
  const QelVec3 away = position - centre;
  if (!std::isfinite(angle)) angle = 0.0f;
  if (!hasDirection(away)) return wrap360(angle);
  const QelVec3 d = away.normalized();
  const QelVec3 v = makeAngleVectorDeg(angle);
  const float between = std::atan2(d.x * v.y - d.y * v.x, d.x * v.x + d.y * v.y);
  return wrap360((std::atan2(d.y, d.x) + between * 0.5f) * kDegPerRad);
}

cPshWorkT01Persister::cChase cPshWorkT01Persister::chase(float angle, float turnRate, const QelVec3& position,
                                                         const QelVec3& aim) {
  if (!std::isfinite(angle)) angle = 0.0f;
  const QelVec3 to = aim - position;
  const float a = hasDirection(to) ? getAngleBetweenDeg(to, makeAngleVectorDeg(angle)) : 0.0f;
  // std::clamp needs ordered bounds, so a negative or non-finite rate becomes 0. The speed uses
  // the whole angle, not the clamped turn: an aim 60 degrees off at a rate of 3 turns the shot by
  // 3 and gives 2.0 + 4.5 * 0.5 = 4.25.
  const float rate = std::isfinite(turnRate) ? std::max(turnRate, 0.0f) : 0.0f;
  return {wrap360(angle + std::clamp(a, -rate, rate)), 2.0f + 4.5f * std::fabs(std::cos(a / kDegPerRad))};
}

// The answer is false on every path, so the shot pierces. A target can be locked only before the
// first counted hit; later hits count for that target alone, and none count once it is gone.
bool cPshWorkT01Persister::checkDestroyOnHit(cHitWork* target, uint8_t fresh) {
  (void)fresh;
  if (target == nullptr) return false;
  if (mHitCount == 0 && isTouchTarget(target)) {
    mTarget = target;
    // It goes on from where its sprite was drawn.
    const QelVec3 p = mObjController.mPosition + mSeqOffset;
    setControllerPosition(p);
    mSeqOffset = QelVec3();
    updateSeqTransform();
  }
  if (target != mTarget.get()) return false;
  ++mHitCount;
  // The turn rate restarts from 0 at each counted hit, so the shot flies clear before it curves
  // back.
  mTurnRate = 0.0f;
  QelVec3 centre;
  target->getCenterPos(centre);
  mAngle = bounceAngle(mAngle, mObjController.mPosition, centre);
  cWork::SoundSPtr s;
  playSound(s, kBounceSound, kSoundGroup, 0.0f, kSoundPriority);
  return false;
}

bool cPshWorkT01Persister::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float phase = 0.0f;);
  QEL_CO_BEGIN();
  // Arguments 0 and 1 start half a wave apart, so such shots weave to opposite sides. At 24
  // degrees a frame one wave takes 15 frames.
  L.phase = static_cast<float>(mCreateArgs[1]) * 180.0f;
  for (;;) {
    if (mTarget.get() != nullptr) {
      stopCoroutines(kActionPriority);
      stopCoroutines(kActionPriority + 256);
      mActionHash = hashName("coActionTargetTracking");
      startCoroutine(&cPshWorkT01Persister::coActionTargetTracking, nullptr, kActionPriority);
      QEL_CO_RETURN();
    }
    L.phase += getDeltaTime() * kWeaveRate;
    if (L.phase > 360.0f) L.phase -= 360.0f;
    // Only the sprite is shifted, across the heading, while the controller keeps to the straight
    // path. That is why the lock has to move the controller to the drawn place.
    mSeqOffset = rotateVectorZDeg(QelVec3(0.0f, kWeaveAmplitude * std::sin(L.phase / kDegPerRad), 0.0f), mAngle);
    updateSeqTransform();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkT01Persister::coActionTargetTracking(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float baseSpeed = 0.0f; float timer = 0.0f;);
  QEL_CO_BEGIN();
  if (getViewType() == kViewTop) {
    mAdjustControl->registerState(QelAdjustControl::kGround, cTRV2TopAdjustControlGround::staticDTI(), true);
    mAdjustControl->mResult = QelAdjustControlResult{};
  }
  mScreenMargin = kChaseMargin;
  L.baseSpeed = mSpeed;
  L.timer = 0.0f;
  for (;;) {
    if (mHitCount >= mMaxHits) {
      mEndRequest = 1;
      QEL_CO_RETURN();
    }
    L.timer += getDeltaTime();
    if (L.timer > kChaseTime) {
      mEndRequest = 1;
      QEL_CO_RETURN();
    }
    if (cWork* target = mTarget.get()) {
      QelVec3 aim;
      if (cActWork::dtiCast(target) != nullptr) target->getTargetPos(aim);
      else target->getCenterPos(aim);
      mTurnRate = std::min(mTurnRate + getDeltaTime(), kMaxTurnRate);
      const cChase c = chase(mAngle, mTurnRate, mObjController.mPosition, aim);
      mAngle = c.angle;
      mSpeed = c.speed;
    } else if (mSpeed > L.baseSpeed) {
      // With the target gone the heading stays, and the speed returns to its first value by 0.1 a
      // pass. The clamp keeps it from swinging around that value.
      mSpeed = std::max(mSpeed - kSpeedReturn, L.baseSpeed);
    } else {
      mSpeed = std::min(mSpeed + kSpeedReturn, L.baseSpeed);
    }
    startMove();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkT01Persister::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  if (isContactEnd())
    QEL_CO_CALL_ARGS(coSeqOneShot, new QelCoArgscoSeqOneShot(hashName(mSeqIndex == 3 ? "Lv1_I_Hit" : "Lv7_01_Hit")));
  else
    QEL_CO_CALL_ARGS(coSeqOneShot, new QelCoArgscoSeqOneShot(mEndTrack));
  setKill(true);
  QEL_CO_END();
}
