/*
 * Moves the comets, and the barrier that can take a comet's place, with coroutines.
 * coActionMainStart starts coSubRotate to circle the shooter, then watches three flags: damage
 * dealt asks the control for a barrier and ends the comet, while a shoot or spread request hands
 * over to coActionMainShot or coActionMainSpread. Both of these start coSubRotate again with other
 * numbers. The orbit angle comes from the control's mCometAngle, which keeps the comets in step
 * until a spread gives one its own speed.
 */
#include "game/player_shots/cPshWorkT02Comets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlWork.h"
#include "game/players/cPlTDorran.h"

QEL_DEFINE_DTI_ABSTRACT(cPshWorkT02CometBase, cPshWorkT02Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT02R_Comet, cPshWorkT02CometBase)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT02A_Comet, cPshWorkT02CometBase)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT02CometBarrier, cPshWorkT02Base)

namespace {

constexpr HitAttackData kTouch = {HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0};
const HitAttackData kReactiveRecords[2] = {{HitAttackData::kAttack, 0, 15.0f, 0, 22, 2}, kTouch};
const HitAttackData kAbsoluteRecords[2] = {{HitAttackData::kAttack, 3, 15.0f, 0, 23, 2}, kTouch};
const HitAttackData kReactiveShieldRecords[2] = {{HitAttackData::kAttack, 0, 15.0f, 0, 23, 2}, kTouch};
const HitAttackData kAbsoluteShieldRecords[2] = {{HitAttackData::kAttack, 3, 15.0f, 0, 23, 2}, kTouch};
constexpr float kPi = 3.1415927f;

// fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough. An
// input of 350 gives -10, the short way round.
float wrap180(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a < -180.0f) a += 360.0f;
  return a;
}

}  // namespace

cPshWorkT02CometBase::cPshWorkT02CometBase(const cBootParam& block) : cPshWorkT02Base(block) {
  mScreenMargin = kMargin;
}

cPshWorkT02R_Comet::cPshWorkT02R_Comet(const cBootParam& block) : cPshWorkT02CometBase(block) {
  if (isOrphan()) return;
  mSeqIndex = 0;
  setupSubWeapon(hashName("ReactiveComet"), kReactiveRecords, 2, -12.0f);
}

cPshWorkT02A_Comet::cPshWorkT02A_Comet(const cBootParam& block) : cPshWorkT02CometBase(block) {
  if (isOrphan()) return;
  mSeqIndex = 3;
  setupSubWeapon(hashName("AbsoluteComet"), kAbsoluteRecords, 2, -16.0f);
}

bool cPshWorkT02CometBase::coSubRotate(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float offset = 0.0f; float radius = 0.0f; float elapsed = 0.0f; float orbit = 0.0f;
                float speed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoSubRotate);
  L.offset = mAngle;
  L.radius = A.radius;
  L.speed = 10.0f;
  // Starting from the control's angle lets a comet with its own speed go on from the shared orbit
  // without a jump.
  if (cPshWorkT02Control* c = cPshWorkT02Control::dtiCast(mControl.get())) L.orbit = c->mCometAngle;
  for (;;) {
    {
      const float dt = getDeltaTime();
      if (A.duration >= 0.0f) {
        L.elapsed += dt;
        if (L.elapsed >= A.duration) break;
      }
      L.radius = std::min(L.radius + dt * A.growth, A.maxRadius);
      // The offset turns towards mAngle by at most 2 degrees a frame, so a comet whose place in
      // the ring changes slides there by the shorter way.
      L.offset += dt * std::clamp(wrap180(mAngle - L.offset), -2.0f, 2.0f);
      if (A.ownSpeed >= 0.0f) {
        // The speed eases from 10 to the requested value by 0.1 a frame; the spread's 5 is reached
        // after 50 frames.
        L.speed += std::clamp(A.ownSpeed - L.speed, -0.1f * dt, 0.1f * dt);
        L.orbit += dt * L.speed;
        if (L.orbit >= 360.0f) L.orbit -= 360.0f;
      } else if (cPshWorkT02Control* c = cPshWorkT02Control::dtiCast(mControl.get())) {
        L.orbit = c->mCometAngle;
      }
      float a = L.orbit + L.offset;
      if (a >= 360.0f) a -= 360.0f;
      a *= kPi / 180.0f;
      QelVec3 centre = mPos;
      if (cWork* owner = mShooter.get()) owner->getCenterPos(centre);
      setMoveFromVector(centre + QelVec3(std::cos(a) * L.radius, std::sin(a) * L.radius, 0.0f));
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkT02CometBase::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cPshWorkT02CometBase::coSubRotate, new QelCoArgscoSubRotate(8.0f, 0.5f, 32.0f, -1.0f, -1.0f),
                 kActionPriority);
  for (;;) {
    if (mDamageDealt != 0) {
      if (cPlTDorran* pilot = cPlTDorran::dtiCast(mShooter.get()))
        if (cPshWorkT02Control* c = pilot->subWeapon()) c->createCometBarrier(pilot, isAbsolute());
      mEndRequest = 1;
      QEL_CO_RETURN();
    }
    if (mShootRequest != 0 || mSpreadRequest != 0) {
      // A shoot request wins when both are set. The running coSubRotate is stopped before the next
      // action starts its own, or two of them would set the move in the same frame.
      const bool shot = mShootRequest != 0;
      stopCoroutines(kActionPriority);
      stopCoroutines(kActionPriority + 256);
      mActionHash = hashName(shot ? "coActionMainShot" : "coActionMainSpread");
      startCoroutine(shot ? &cPshWorkT02CometBase::coActionMainShot : &cPshWorkT02CometBase::coActionMainSpread,
                     nullptr, kActionPriority);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkT02CometBase::coActionMainShot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTask::QelCoArgs::SPtr rotate;);
  QEL_CO_BEGIN();
  L.rotate = new QelCoArgscoSubRotate(32.0f, 0.5f, 32.0f, static_cast<float>(mCometIndex) * 10.0f + 6.0f, -1.0f);
  startCoroutine(&cPshWorkT02CometBase::coSubRotate, L.rotate.get(), kActionPriority);
  // Holding the arguments in L.rotate lets this loop see when the rotation is over: comet 2
  // circles for about 26 more frames. The aim point follows the target meanwhile and stays at its
  // last place if the target goes away.
  while (!L.rotate->isEnd()) {
    if (cWork* target = mShotTarget.get()) target->getCenterPos(mShotTargetPos);
    QEL_CO_YIELD();
  }
  {
    QelVec3 c;
    getCenterPos(c);
    const QelVec3 d = mShotTargetPos - c;
    mSpeed = kShotSpeed;
    mAngle = std::atan2(d.y, d.x) * 180.0f / kPi;
    startMove();
    SoundSPtr s;
    playSound(s, kLaunchSounds[isAbsolute() ? 1 : 0], cPlWork::kSoundGroup, 0.0f, cPlWork::kSoundPriority);
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPshWorkT02CometBase::coActionMainSpread(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float wait = 0.0f;);
  QEL_CO_BEGIN();
  removeFromCountControl();
  // The radius grows by 2 a frame from 32, so 64 frames bring it to about 160, far below the 3000
  // cap; kSpreadTime is what ends the spread.
  startCoroutine(&cPshWorkT02CometBase::coSubRotate, new QelCoArgscoSubRotate(32.0f, 2.0f, 3000.0f, -1.0f, 5.0f),
                 kActionPriority);
  mScreenMargin = kSpreadMargin;
  for (L.wait = kSpreadTime; L.wait > 0.0f; L.wait -= getDeltaTime()) QEL_CO_YIELD();
  mEndRequest = 1;
  QEL_CO_END();
}

// ---- Barrier ----

cPshWorkT02CometBarrier::cPshWorkT02CometBarrier(const cBootParam& block) : cPshWorkT02Base(block) {
  if (isOrphan()) return;
  setPosition(block.mPos.x, block.mPos.y, block.mPos.z);
  mPos = block.mPos;
  mTimeLimit = kDefaultTimeLimit;
  setupSubWeapon(hashName(isAbsolute() ? "AbsoluteComet_Shield" : "ReactiveComet_Shield"),
                 isAbsolute() ? kAbsoluteShieldRecords : kReactiveShieldRecords, 2, -1.0f - block.mPos.y);
}

bool cPshWorkT02CometBarrier::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The owner's body offset is read again each frame so the barrier keeps to the body; without an
  // owner the last offset stays in use until the animation is done.
  while (!isSeqDone()) {
    if (cPlTHumanBase* owner = cPlTHumanBase::dtiCast(mShooter.get())) {
      mSeqBaseOffset = owner->getBodyOffset();
      updateSeqTransform();
    }
    QEL_CO_YIELD();
  }
  mEndRequest = 1;
  QEL_CO_END();
}
