/*
 * Implements the shots the control creates: what each looks like, how it moves and what it does on
 * contact. The shared base loads the sequence and hit records, then each shot runs
 * coActionMainStart until it sets mEndRequest, and coActionEndStart hides and kills it. The
 * control writes direction, position and release fields between frames, and the coroutines pick
 * them up after each yield. Values needed after a yield live in members, since no local here spans
 * one. A charged KissOfCantra shell also spawns a companion shot, which it moves along and ends
 * itself.
 */
#include "game/guest/cPshWorkSkarleT02Shots.h"

#include <cmath>
#include <string>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cExtraPlayerUtility.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cScene.h"
#include "game/actor/cDirVector.h"
#include "game/guest/cEffSkarleSimple.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPshWorkSkarleT02Control.h"

QEL_DEFINE_DTI_ABSTRACT(cPshWorkSkarleT02Base, cPshWorkTopBase)
QEL_DEFINE_DTI(cPshWorkSkarleT02FlintsNovar, cPshWorkSkarleT02Base)
QEL_DEFINE_DTI(cPshWorkSkarleT02RingBlade, cPshWorkSkarleT02Base)
QEL_DEFINE_DTI(cPshWorkSkarleT02SilkPike, cPshWorkSkarleT02Base)
QEL_DEFINE_DTI(cPshWorkSkarleT02KissOfCantra, cPshWorkSkarleT02Base)
QEL_DEFINE_DTI(cPshSkarleT02KissOfCantraAtari, cPshWorkSkarleT02Base)

namespace {

// Degrees to radians; angles are kept in degrees in this code and converted only for trigonometry
// and rotations.
constexpr float kRad = 3.1415927f / 180.0f;
// Pi / 2, so a rotation by this value is 90 degrees.
constexpr float kHalfTurn = 3.1415927f / 2.0f;

// Each record table holds one attack entry followed by one trigger entry. The base constructor
// passes a fixed count of 2, so a table of another length needs that count changed too.
const HitAttackData kFlintNovaRecords[2] = {{HitAttackData::kAttack, 0, 10.0f, 1, 47, 0x31},
                                            {HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0}};
const HitAttackData kRingBladeRecords[2] = {{HitAttackData::kAttack, 0, 15.0f, 1, 48, 0x31},
                                            {HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0}};
const HitAttackData kSilkPikeRecords[2] = {{HitAttackData::kAttack, 0, 10.0f, 1, 49, 0x31},
                                           {HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0}};
const HitAttackData kShellRecords[2] = {{HitAttackData::kAttack, 0, 40.0f, 1, 50, 0},
                                        {HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0}};
const HitAttackData kAtariRecords[2] = {{HitAttackData::kAttack, 0, 350.0f, 1, 51, 0x33},
                                        {HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0}};
// Indexed by the 8-way direction number, 0 for LeftDown up to 7 for RightUp. The words are parts
// of track names, so their order and spelling both matter.
const char* const kDirWords[8] = {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "Up", "RightUp"};
// Own rectangle 1 is a sensor.
const uint32_t kSensorMarks[2] = {0, cHitParams::kSensor};

// A missing sequence or player counts as ended, so a coroutine that waits for an animation moves
// on instead of waiting forever.
bool ended(const cObjSeq& seq) {
  QelObjSeq* s = seq.get();
  return s == nullptr || s->player() == nullptr || s->player()->mEnded != 0;
}

// True only for enemies; any other kind of target, or none, gives false before the cast is tried.
bool heldInClothStop(cHitWork* work) {
  cEmWork* enemy = work != nullptr && work->getType() == kWorkKindEnemy ? cEmWork::dtiCast(work) : nullptr;
  return enemy != nullptr && enemy->mStopClothActive != 0;
}

}  // namespace

// ---- The base ----

cPshWorkSkarleT02Base::cPshWorkSkarleT02Base(const cBootParam& block, uint32_t startTrack,
                                             const HitAttackData* records)
    : cPshWorkTopBase(kShotType, block) {
  // An orphan gets no sequence at all, which is why later code checks mSeq before using it.
  if (isOrphan()) return;
  cSeqParam seq;
  initSeqParam(seq);
  seq.mFileName = kFile;
  seq.mStartTrack = startTrack;
  seq.mAttackRecords = records;
  seq.mAttackCount = 2;
  seq.mSubRecords = kSensorMarks;
  seq.mSubCount = 2;
  setupSeq(seq);
  if (cScene* scene = ::getCurrentScene())
    if (cDispSortManager* sort = scene->getDispSortManager())
      if (mSeq.get() != nullptr) sort->registObjSeqYSort(this, mSeq.get(), kSortKey, kSortLayer);
}

// Sets the current, controller and last positions together, so a shot moved by its owner shows no
// travel between its last and current place.
void cPshWorkSkarleT02Base::standAt(const QelVec3& at) {
  mPos = at;
  setControllerPosition(at);
  mLastPos = at;
}

// Every hit feeds the weapon gauge, but only a shot that doesn't pierce is marked as spent through
// mDamageDealt.
bool cPshWorkSkarleT02Base::onDamageDealt(const QelHitContact& contact, uint8_t) {
  cExtraPlayerUtility::addWeaponGaugeOnHit(contact, kGaugeHitKind);
  if (mPierce == 0) mDamageDealt = 1;
  return false;
}

// ---- FlintNova ----

cPshWorkSkarleT02FlintsNovar::Look cPshWorkSkarleT02FlintsNovar::lookOf(int32_t dir) {
  static const uint32_t kRightUpLoop = hashName("FlintNovar_Top_RightUp_Loop");
  static const uint32_t kRightUpOut = hashName("FlintNovar_Top_RightUp_Out");
  static const uint32_t kRightLoop = hashName("FlintNovar_Top_Right_Loop");
  static const uint32_t kRightOut = hashName("FlintNovar_Top_Right_Out");
  switch (dir) {
    case 1: return {kRightLoop, kRightOut, 1.0f, 1.0f, -kHalfTurn};
    case 2: return {kRightUpLoop, kRightUpOut, 1.0f, -1.0f, 0.0f};
    case 3: return {kRightLoop, kRightOut, -1.0f, 1.0f, 0.0f};
    case 4: return {kRightLoop, kRightOut, 1.0f, 1.0f, 0.0f};
    case 5: return {kRightUpLoop, kRightUpOut, -1.0f, 1.0f, 0.0f};
    case 6: return {kRightLoop, kRightOut, 1.0f, 1.0f, kHalfTurn};
    case 7: return {kRightUpLoop, kRightUpOut, 1.0f, 1.0f, 0.0f};
    default: return {kRightUpLoop, kRightUpOut, -1.0f, -1.0f, 0.0f};
  }
}

cPshWorkSkarleT02FlintsNovar::cPshWorkSkarleT02FlintsNovar(const cBootParam& block)
    : cPshWorkSkarleT02Base(block, lookOf(block.mDir).loop, kFlintNovaRecords) {
  if (isOrphan()) return;
  setDirection(block.mDir);
  // The base constructor has already started this loop track, so recording it keeps the coroutine
  // from starting it again.
  mCurrentTrack = mLoopTrack;
}

// Only chooses the tracks and the look; the coroutine notices that mLoopTrack differs from
// mCurrentTrack and switches the animation.
void cPshWorkSkarleT02FlintsNovar::setDirection(int32_t dir) {
  mLook = lookOf(dir);
  mLoopTrack = mLook.loop;
  mOutTrack = mLook.out;
  applyLook();
}

void cPshWorkSkarleT02FlintsNovar::applyLook() {
  if (QelObjSeq* s = mSeq.get()) {
    QelMatrix& m = s->mParams.mLocalMatrix;
    // No look combines a mirror with a rotation, so the order of these two steps would start to
    // matter only if such an entry were added.
    m.setScaling(QelVec3(mLook.scaleX, mLook.scaleY, 1.0f));
    m.rotateZ(mLook.rotation);
  }
}

// A contact further off screen than kOffScreenReach counts as a trigger contact only. Without a
// scene context the base decides alone.
bool cPshWorkSkarleT02FlintsNovar::isTriggerContact(const QelHitContact& contact) {
  QelVec3 at;
  getContactCenter(contact, at);
  const QelSSceneContext* scenes = QelSSceneContext::getInstance();
  if (scenes != nullptr && scenes->getOffScreenDistance(at) > kOffScreenReach) return true;
  return cPshWorkSkarleT02Base::isTriggerContact(contact);
}

bool cPshWorkSkarleT02FlintsNovar::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Loops for as long as the spark is kept, then plays the out track to its end before asking to
  // finish.
  while (mKeep != 0) {
    if (mLoopTrack != mCurrentTrack) {
      playSeq(mLoopTrack);
      mCurrentTrack = mLoopTrack;
    }
    applyLook();
    QEL_CO_YIELD();
  }
  if (mCurrentTrack != mOutTrack) {
    mSeq.play(mOutTrack);
    mCurrentTrack = mOutTrack;
  }
  applyLook();
  while (!ended(mSeq)) QEL_CO_YIELD();
  mEndRequest = 1;
  QEL_CO_END();
}

bool cPshWorkSkarleT02FlintsNovar::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelObjSeq* s = mSeq.get()) s->mParams.mVisible = 0;
  setKill(true);
  QEL_CO_END();
}

// ---- RingBlade ----

cPshWorkSkarleT02RingBlade::cPshWorkSkarleT02RingBlade(float radius, const cBootParam& block)
    : cPshWorkSkarleT02Base(block, hashName("RingBlade_In"), kRingBladeRecords), mRadius(radius) {
  // Blade 0 gets phase 0 and blade 1 gets 180, which keeps the pair on opposite sides of the
  // centre.
  mPhase = static_cast<float>(block.mCreateParam[1]) * 180.0f;
}

// Facings above 90 and up to 270 turn with rising angle, the rest with falling angle: 180 gives 1,
// while 0 and 90 give -1. The range test expects a facing within 0 to 360.
int32_t cPshWorkSkarleT02RingBlade::turnSignOf(float facing) { return facing > 90.0f && facing <= 270.0f ? 1 : -1; }

// Stretches the circle along the facing. With radius 40 and facing 0, angle 90 gives a cosine of 0
// and a distance of 40, while angle 0 gives 1 and a distance of 60. The absolute value makes the
// far side stretch equally for the other blade.
QelVec3 cPshWorkSkarleT02RingBlade::sweepPoint(const QelVec3& centre, float radius, float facing, float angle) {
  const float a = angle * kRad, f = facing * kRad;
  // Both unit vectors: the cosine of the angle between them.
  const float c = std::fabs(std::cos(a) * std::cos(f) + std::sin(a) * std::sin(f));
  const float r = radius * (1.0f + 0.5f * c);
  return centre + QelVec3(r * std::cos(a), r * std::sin(a), 0.0f);
}

// Angle from the source to the contact plus 90 degrees, brought into 0 to 360. A contact at (-1,
// 0) gives 180 + 90 = 270. If both points coincide or the distance isn't finite, the facing is
// used instead.
float cPshWorkSkarleT02RingBlade::hitEffectAngle(const QelVec3& from, const QelVec3& contact, float facing) {
  const float dx = contact.x - from.x, dy = contact.y - from.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  float a = len > 0.0f && std::isfinite(len) ? std::atan2(dy, dx) / kRad : facing;
  if (!std::isfinite(a)) a = 0.0f;
  a = std::fmod(a + 90.0f, 360.0f);
  // fmod keeps the sign of its input, so -45 has to be lifted to 315 here.
  if (a < 0.0f) a += 360.0f;
  return a;
}

void cPshWorkSkarleT02RingBlade::modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) {
  cPshWorkSkarleT02Base::modifyDealtDamage(contact, result);
  // Applied after the base has finished with the result, so the factor scales the base's final
  // figure.
  if (heldInClothStop(getContactOwnWork(contact))) result.mDamage *= kClothStopFactor;
}

bool cPshWorkSkarleT02RingBlade::onDamageDealt(const QelHitContact& contact, uint8_t fresh) {
  // The base runs first for every target, so the gauge gain doesn't depend on the enemy test
  // below, which limits only the sound and the effect.
  const bool result = cPshWorkSkarleT02Base::onDamageDealt(contact, fresh);
  cHitWork* target = getContactOwnWork(contact);
  if (target == nullptr || target->getType() != kWorkKindEnemy) return result;
  cWork::SoundSPtr sound;
  playSound(sound, heldInClothStop(target) ? kSoundClothHit : kSoundHit, kSoundGroup, 0.0f, kSoundPriority);
  // The blade's own position stands in when the shooter is gone or being killed.
  QelVec3 from = mObjController.mPosition;
  if (cWork::SPtr source = mShooter.lock(); source && !source->isKill()) source->getCenterPos(from);
  QelVec3 at;
  getContactCenter(contact, at);
  if (cEffSkarleSimple* effect = cEffSkarleSimple::create(this, kHitEffectKind, at))
    effect->mObjController.mRotation.z = hitEffectAngle(from, at, mAngle) * kRad;
  return result;
}

// Plain circle for the opening and closing stages. It joins the stretched sweep without a jump,
// because the sweep starts and ends square to the facing, where the stretch is zero.
void cPshWorkSkarleT02RingBlade::placeOnCircle() {
  standAt(mCentre + rotateVectorZDeg(QelVec3(mRadius, 0.0f, 0.0f), mCurrentAngle + mPhase));
}

// Opens, sweeps half a turn and closes. Facing 0 gives sign -1, so blade 0 goes from 90 down to
// -90 through the front while blade 1 covers the back. The control renews mCentre each frame, so
// the whole path follows it.
bool cPshWorkSkarleT02RingBlade::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mTurnSign = turnSignOf(mAngle);
  mCurrentAngle = mAngle + 90.0f;
  mEndAngle = mCurrentAngle + 180.0f * static_cast<float>(mTurnSign);
  mSeq.play(hashName("RingBlade_In"));
  while (!ended(mSeq)) {
    placeOnCircle();
    QEL_CO_YIELD();
  }
  mSeq.play(hashName("RingBlade_Loop"));
  for (;;) {
    if ((mTurnSign == 1 && mCurrentAngle >= mEndAngle) || (mTurnSign == -1 && mCurrentAngle <= mEndAngle)) break;
    standAt(sweepPoint(mCentre, mRadius, mAngle, mCurrentAngle + mPhase));
    mCurrentAngle += getDeltaTime() * kSweepRate * static_cast<float>(mTurnSign);
    QEL_CO_YIELD();
  }
  // The last step can overshoot, so the angle is set to the exact end before the closing stage.
  mCurrentAngle = mEndAngle;
  mSeq.play(hashName("RingBlade_Out"));
  mEndTimer = kEndTime;
  for (;;) {
    placeOnCircle();
    // The end timer starts to run only once the closing animation is over, so the blade stays for
    // kEndTime after it.
    if (ended(mSeq)) {
      mEndTimer -= getDeltaTime();
      if (mEndTimer <= 0.0f) break;
    }
    QEL_CO_YIELD();
  }
  mEndRequest = 1;
  QEL_CO_END();
}

bool cPshWorkSkarleT02RingBlade::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelObjSeq* s = mSeq.get()) s->mParams.mVisible = 0;
  setKill(true);
  QEL_CO_END();
}

// Shared contact rule of the lance, the shell and its companion: the contact is a mere trigger
// when it lies too far off screen or while the shooter is in the TwinRuin state.
bool isSkarleT02TouchOnly(cHitWork* shot, cWork* source, const QelHitContact& contact) {
  (void)shot;
  QelVec3 at;
  getContactCenter(contact, at);
  const QelSSceneContext* scenes = QelSSceneContext::getInstance();
  if (scenes != nullptr && scenes->getOffScreenDistance(at) > cPshWorkSkarleT02FlintsNovar::kOffScreenReach)
    return true;
  const cPlTSkarle* guest = cPlTSkarle::dtiCast(source);
  return guest != nullptr && guest->mActionState == cPlTSkarle::kTwinRuin;
}

// ---- SilkPike ----

cPshWorkSkarleT02SilkPike::Tracks cPshWorkSkarleT02SilkPike::tracksOf(int32_t dir) {
  // An out-of-range direction uses entry 0. The suffixes mix upper and lower case and are hashed
  // exactly as written.
  const std::string word = std::string("SilkPike_") + kDirWords[dir >= 0 && dir < 8 ? dir : 0];
  return {hashName((word + "_firing").c_str()), hashName((word + "_Loop").c_str()),
          hashName((word + "_Before_Loop").c_str()), hashName((word + "_HIt").c_str())};
}

cPshWorkSkarleT02SilkPike::cPshWorkSkarleT02SilkPike(float angle, const cBootParam& block)
    : cPshWorkSkarleT02Base(block, tracksOf(getNearest8DirFromAngle(angle)).firing, kSilkPikeRecords) {
  mLanceAngle = angle;
  mHoldPos = block.mPos;
  // Harmless while it waits on the bit; the main coroutine turns attacking on at launch.
  mHitParams->mAttacking = 0;
  setDirection(getNearest8DirFromAngle(angle));
  mCurrentTrack = mTracks.firing;
}

void cPshWorkSkarleT02SilkPike::setDirection(int32_t dir) {
  mTracks = tracksOf(dir);
  // Each direction has a track of its own, so the scale stays at 1 and no mirroring is involved.
  mObjController.mScale.x = mObjController.mScale.y = 1.0f;
}

bool cPshWorkSkarleT02SilkPike::isTriggerContact(const QelHitContact& contact) {
  if (isSkarleT02TouchOnly(this, mShooter.get(), contact)) return true;
  return cPshWorkSkarleT02Base::isTriggerContact(contact);
}

// Polled only before launch. It ends the lance directly when the control has raised mCancel, and a
// lance whose control is gone carries on.
bool cPshWorkSkarleT02SilkPike::cancelled() {
  cPshWorkSkarleT02Control* control = cPshWorkSkarleT02Control::castFrom(mControl.get());
  if (control == nullptr || control->mCancel == 0) return false;
  mEndRequest = 1;
  setKill(true);
  return true;
}

bool cPshWorkSkarleT02SilkPike::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A lock-on lance can be created and launched in the same control step; it then skips the
  // waiting stage and goes straight to the launch animation.
  if (mLaunch == 0) {
    playSeq(mTracks.firing);
    mCurrentTrack = mTracks.firing;
    while (!ended(mSeq)) {
      if (cancelled()) QEL_CO_RETURN();
      standAt(mHoldPos);
      QEL_CO_YIELD();
    }
    while (mLaunch == 0) {
      if (cancelled()) QEL_CO_RETURN();
      // The control may turn the waiting lance at any time, which changes mTracks; comparing with
      // mCurrentTrack restarts the animation only on such a change.
      if (mCurrentTrack != mTracks.beforeLoop) {
        playSeq(mTracks.beforeLoop);
        mCurrentTrack = mTracks.beforeLoop;
      }
      standAt(mHoldPos);
      QEL_CO_YIELD();
    }
  }
  // Launched: the firing animation once more, held in place.
  mSeq.play(mTracks.firing);
  mCurrentTrack = mTracks.firing;
  while (!ended(mSeq)) {
    setControllerPosition(mHoldPos);
    QEL_CO_YIELD();
  }
  mSeq.play(mTracks.beforeLoop);
  mCurrentTrack = mTracks.beforeLoop;
  // Tells the control to let go of the slot, so it stops moving this lance and can fill the slot
  // again.
  mWaiting = 0;
  mHitParams->mAttacking = 1;
  {
    // Along the pilot's facing, or at the target of a lock-on volley.
    const cPlTHumanBase* pilot = cPlTHumanBase::dtiCast(mShooter.get());
    // The facing is read now and not when the lance was created, so a pilot who turned while it
    // waited sends it the new way. The lance's own angle serves only when there is no pilot.
    float a = (pilot != nullptr ? const_cast<cPlTHumanBase*>(pilot)->getFacingAngle() : mLanceAngle) * kRad;
    if (cWork* target = mTarget.get(); mLock != 0 && target != nullptr && !target->isKill()) {
      QelVec3 from, to;
      getCenterPos(from);
      target->getCenterPos(to);
      const float dx = to.x - from.x, dy = to.y - from.y;
      // A target on the lance's centre leaves the facing.
      if ((dx != 0.0f || dy != 0.0f) && std::isfinite(dx) && std::isfinite(dy)) a = std::atan2(dy, dx);
    }
    mVelocity = QelVec3(kSpeed * std::cos(a), kSpeed * std::sin(a), 0.0f);
  }
  mLaunchPos = mObjController.mPosition;
  mStopped = 0;
  if (cWork::SPtr source = mShooter.lock(); source && !source->isKill()) {
    cWork::SoundSPtr sound;
    source->playSound(sound, kSoundLaunch, kSoundGroup, 0.0f, kSoundPriority);
  }
  for (;;) {
    // Within kWallGrace of the launch point neither walls nor the screen edge can end the flight.
    if (std::hypot(mObjController.mPosition.x - mLaunchPos.x, mObjController.mPosition.y - mLaunchPos.y) >= kWallGrace) {
      if (mTerrainOn == 0) {
        static const QelVec3 kCorners[4] = {
            {kCorner, -kCorner, 0.0f}, {-kCorner, -kCorner, 0.0f}, {kCorner, kCorner, 0.0f}, {-kCorner, kCorner, 0.0f}};
        // Terrain is switched on only if all four corners are free. A blocked corner sets
        // mCornerBlocked, which this coroutine doesn't clear, so that lance flies on without
        // terrain.
        for (const QelVec3& c : kCorners)
          if (isSolidAt(mObjController.mPosition + mPosOffset + c)) mCornerBlocked = 1;
        if (mCornerBlocked == 0) {
          setTerrainMode(1);
          mTerrainOn = 1;
        }
      }
      if (!isNearScreen()) {
        mObjController.stopMoveTweens();
        mEndRequest = 1;
        QEL_CO_RETURN();
      }
    }
    // Only the low byte of the result flags is tested. mStopped then makes the end coroutine play
    // the hit animation.
    if (mTerrainOn != 0 && (mAdjustControl->mResult.flags & 0xffu) != 0) {
      mStopped = 1;
      mObjController.stopMoveTweens();
      mEndRequest = 1;
      QEL_CO_RETURN();
    }
    setMoveValue(mVelocity.x, mVelocity.y);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkSkarleT02SilkPike::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    cWork::SoundSPtr sound;
    playSound(sound, kSoundEnd, kSoundGroup, 0.0f, kSoundPriority);
  }
  // Leaving the screen sets none of these flags, so such a lance goes without the hit animation
  // and the wait after it.
  if (mTerrainHit != 0 || mGuarded != 0 || mStopped != 0) {
    if (mStopped != 0) setControllerPosition(mObjController.mPosition + mPosOffset);
    mObjController.stopMoveTweens();
    QEL_CO_CALL_ARGS(coSeqOneShot, new QelCoArgscoSeqOneShot(mTracks.hit));
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kHitTime));
  }
  if (QelObjSeq* s = mSeq.get()) s->mParams.mVisible = 0;
  setKill(true);
  QEL_CO_END();
}

// ---- KissOfCantra ----

namespace {
const char* dirWord(int32_t dir) { return kDirWords[dir >= 0 && dir < 8 ? dir : 0]; }
}  // namespace

cPshWorkSkarleT02KissOfCantra::Tracks cPshWorkSkarleT02KissOfCantra::tracksOf(int32_t dir) {
  const std::string word = dirWord(dir);
  return {hashName(("KissOfCantra_Normal_Shell_" + word).c_str()),
          hashName(("KissOfCantra_Charge_Shell_" + word).c_str()), hashName(("KissOfCantra_Charging_" + word).c_str())};
}

// Kind 0 gives the charge start, 2 the move, and any other value the charge attack. The move
// tracks need a word table of their own because they spell UP and RightUP differently.
uint32_t cPshWorkSkarleT02KissOfCantra::robotTrack(int32_t kind, int32_t dir) {
  const int32_t d = dir >= 0 && dir < 8 ? dir : 0;
  if (kind == 2) {
    static const char* const kMove[8] = {"LeftDown", "Down", "RightDown", "Left", "Right", "LeftUp", "UP", "RightUP"};
    return hashName((std::string("PibBo_Move_") + kMove[d]).c_str());
  }
  return hashName((std::string(kind == 0 ? "PibBo_KCantra_ChargeStart_" : "PibBo_KCantra_ChargeAttack_") + dirWord(d)).c_str());
}

cPshWorkSkarleT02KissOfCantra::cPshWorkSkarleT02KissOfCantra(float angle, const cBootParam& block)
    : cPshWorkSkarleT02Base(block, tracksOf(getNearest8DirFromAngle(angle)).charging, kShellRecords) {
  mShellAngle = angle;
  // The shell can't hurt anything while held; attacking is turned on after release.
  mHitParams->mAttacking = 0;
  setDirection(getNearest8DirFromAngle(angle));
  mCurrentTrack = mTracks.charging;
}

// Stops the charging loop even when the shell is removed without its coroutines reaching their own
// stop.
cPshWorkSkarleT02KissOfCantra::~cPshWorkSkarleT02KissOfCantra() { mLoopSound.stop(0.0f); }

void cPshWorkSkarleT02KissOfCantra::setDirection(int32_t dir) {
  mTracks = tracksOf(dir);
  mObjController.mScale.x = mObjController.mScale.y = 1.0f;
}

bool cPshWorkSkarleT02KissOfCantra::isTriggerContact(const QelHitContact& contact) {
  if (isSkarleT02TouchOnly(this, mShooter.get(), contact)) return true;
  return cPshWorkSkarleT02Base::isTriggerContact(contact);
}

// Tried on every flight frame of an uncharged shell until the four points 4 units off its centre
// are all free. A shell released inside a wall can thus leave it before terrain counts. A charged
// shell never gets terrain here.
void cPshWorkSkarleT02KissOfCantra::checkTerrainClear() {
  if (mTerrainOn != 0 || mCharged != 0) return;
  QelVec3 c;
  getCenterPos(c);
  for (float dx : {-4.0f, 4.0f})
    for (float dy : {-4.0f, 4.0f})
      if (isSolidAt(c + QelVec3(dx, dy, 0.0f))) return;
  setTerrainMode(1);
  mTerrainOn = 1;
}

bool cPshWorkSkarleT02KissOfCantra::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSlowTimer = kSlowTime;
  mDirIndex = getNearest8DirFromAngle(mShellAngle);
  mSecondSeq.loadWithHitParams(kFile, this, 20, false);
  if (cWork::SPtr source = mShooter.lock()) {
    mLoopSound.setup(source.get(), kSoundCharge, kSoundGroup);
    mLoopSound.play();
  }
  // Held.
  while (mReleased == 0) {
    // A cancelled shell is killed before the release part, so it makes no shot sound and never
    // flies.
    if (mCancel != 0) {
      mLoopSound.stop(0.0f);
      setKill(true);
      mEndRequest = 1;
      QEL_CO_RETURN();
    }
    if (mCharged == 0) {
      // Counts passes of the coroutine and not elapsed time, so the effect appears on every
      // kRingEvery-th pass.
      if (++mRing >= kRingEvery) {
        QelVec3 at;
        getOffsetPos(at);
        cEffSkarleSimple::create(this, 18, at);
        mRing = 0;
      }
      if (mCurrentTrack != mTracks.charging) {
        playSeq(mTracks.charging);
        mCurrentTrack = mTracks.charging;
      }
    } else if (mChargedStage == 0) {
      mSeq.loadWithHitParams("Pl_Skarle_WarUrn.osb", this, 20, true);
      if (QelObjSeq* body = mSeq.get()) {
        body->clonePalette();
        body->playPaletteAnime(hashName("Pl_Skarle_WarUrn.osp"), hashName("PibBo_KCantra_ChargeStart"));
      }
      mDirIndex = getNearest8DirFromAngle(mShellAngle);
      mRobotTrack = robotTrack(0, mDirIndex);
      mSeq.play(mRobotTrack);
      if (cWork::SPtr source = mShooter.lock()) {
        cWork::SoundSPtr sound;
        source->playSound(sound, kSoundCharged, kSoundGroup, 0.0f, kSoundPriority);
      }
      cEffSkarleSimple::create(this, 19, mObjController.mPosition);
      mSecondSeq.play(mTracks.charged);
      // Records that the swap has taken place; the release and flight code require it together
      // with mCharged.
      mChargedStart = 1;
      mChargedStage = 1;
    } else {
      const uint32_t track = robotTrack(0, getNearest8DirFromAngle(mShellAngle));
      if (track != mRobotTrack) {
        QelObjSeq* body = mSeq.get();
        // The play time is carried over to the track of the new direction, so turning doesn't
        // restart the charging animation.
        const float at = body != nullptr && body->player() != nullptr ? body->player()->mTime : 0.0f;
        mSeq.play(track);
        if (body != nullptr && body->player() != nullptr) body->player()->mTime = at;
        mRobotTrack = track;
      }
    }
    QEL_CO_YIELD();
  }
  // Released.
  mLoopSound.stop(0.0f);
  // mCharged alone isn't enough: a shell released before the swap above has run is fired as a
  // normal one.
  if (mCharged != 0 && mChargedStart != 0) {
    // From here on hits no longer set mDamageDealt, so the charged shell isn't spent by its first
    // target.
    mPierce = 1;
    mPassGuard = 1;
    if (cWork::SPtr source = mShooter.lock()) {
      cWork::SoundSPtr sound;
      source->playSound(sound, kSoundChargedShot, kSoundGroup, 0.0f, kSoundPriority);
    }
    {
      QelVec3 c;
      getCenterPos(c);
      cEffSkarleSimple::create(this, 21, c);
    }
    if (QelObjSeq* body = mSeq.get()) {
      body->clonePalette();
      body->playPaletteAnime(hashName("Pl_Skarle_WarUrn.osp"), hashName("PibBo_KCantra_ChargeAttack"));
    }
    mRobotTrack = robotTrack(1, getNearest8DirFromAngle(mShellAngle));
    mSeq.play(mRobotTrack);
  } else {
    if (cWork::SPtr source = mShooter.lock()) {
      cWork::SoundSPtr sound;
      source->playSound(sound, kSoundShot, kSoundGroup, 0.0f, kSoundPriority);
    }
    {
      QelVec3 c;
      getCenterPos(c);
      cEffSkarleSimple::create(this, 20, c);
    }
    playSeq(mTracks.normal);
    mCurrentTrack = mTracks.normal;
  }
  mFlightSpeed = kSpeed;
  mVelocity = QelVec3(kSpeed * std::cos(mShellAngle * kRad), kSpeed * std::sin(mShellAngle * kRad), 0.0f);
  mDirIndex = getNearest8DirFromAngle(mShellAngle);
  mHitParams->mAttacking = 1;
  mLaunchPos = mObjController.mPosition;
  // A normal shell keeps a constant speed until terrain or the screen edge ends it. A charged one
  // first slows down, then moves off at full speed with its companion.
  for (;;) {
    if (mCharged == 0) checkTerrainClear();
    if (mTerrainOn != 0 && (mAdjustControl->mResult.flags & 0xffu) != 0) {
      mTerrainHitFlag = 1;
      break;
    }
    if (std::hypot(mObjController.mPosition.x - mLaunchPos.x, mObjController.mPosition.y - mLaunchPos.y) >=
            kScreenGrace &&
        !isNearScreen())
      break;
    if (mCharged != 0 && mChargedStart != 0) {
      if (mSlowTimer > 0.0f) {
        // Falls in a straight line from kSpeed towards 0 over kSlowTime; halfway through, the
        // speed is half of kSpeed.
        mFlightSpeed -= getDeltaTime() * kSpeed / kSlowTime;
        mSlowTimer -= getDeltaTime();
      } else {
        mSlowTimer = 0.0f;
        mFlightSpeed = kSpeed;
        const uint32_t move = robotTrack(2, mDirIndex);
        // mDirIndex is fixed at release, so the track differs only once and the companion is
        // spawned a single time, just as the shell speeds up again.
        if (move != mRobotTrack) {
          mSeq.play(move);
          mRobotTrack = move;
          if (cWork* source = mShooter.get()) mAtari = spawnKissOfCantraAtari(mObjController.mPosition, source);
        }
      }
      // The companion has no movement of its own, so it is sent to the shell's position each
      // frame.
      if (cPshSkarleT02KissOfCantraAtari* atari = mAtari.get()) atari->setMoveFromVector(mObjController.mPosition);
      mVelocity = QelVec3(mFlightSpeed * std::cos(mShellAngle * kRad), mFlightSpeed * std::sin(mShellAngle * kRad),
                          0.0f);
    }
    setMoveValue(mVelocity.x, mVelocity.y);
    QEL_CO_YIELD();
  }
  if (cPshSkarleT02KissOfCantraAtari* atari = mAtari.get()) atari->mEnd = 1;
  mObjController.stopMoveTweens();
  mEndRequest = 1;
  QEL_CO_END();
}

bool cPshWorkSkarleT02KissOfCantra::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mLoopSound.stop(0.0f);
  // Set here as well because this step also serves endings by hit or guard, which the flight loop
  // doesn't test. Setting it twice changes nothing, and the weak link may already be empty.
  if (cPshSkarleT02KissOfCantraAtari* atari = mAtari.get()) atari->mEnd = 1;
  // A shell that left the screen has none of these flags from its flight and disappears without
  // the hit sound and animation.
  if (mTerrainHit != 0 || mGuarded != 0 || mDamageDealt != 0 || mTerrainHitFlag != 0) {
    if (mTerrainHitFlag != 0) mLastPos = mObjController.mPosition;
    mObjController.stopMoveTweens();
    {
      cWork::SoundSPtr sound;
      playSound(sound, kSoundHit, kSoundGroup, 0.0f, kSoundPriority);
    }
    QEL_CO_CALL_ARGS(coSeqOneShot, new QelCoArgscoSeqOneShot(hashName("KissOfCantra_Normal_Hit")));
  }
  if (QelObjSeq* s = mSeq.get()) s->mParams.mVisible = 0;
  setKill(true);
  QEL_CO_END();
}

cPshSkarleT02KissOfCantraAtari::cPshSkarleT02KissOfCantraAtari(const cBootParam& block)
    : cPshWorkSkarleT02Base(block, hashName("KissOfCantra_Charge_Shell_Atari"), kAtariRecords) {}

// Returns null without a live source or a scene context; the caller keeps the result in a weak
// link and tests it before each use.
cPshSkarleT02KissOfCantraAtari* spawnKissOfCantraAtari(const QelVec3& position, cWork* source) {
  if (source == nullptr || source->isKill() || QelSSceneContext::getInstance() == nullptr) return nullptr;
  cPshWorkTopBase::cBootParam block;
  cPshWorkTopBase::initBootParam(block);
  block.mPos = position;
  block.mShooter = source;
  // The companion must last as long as its shell, so terrain is ignored and hits don't spend it.
  block.mIgnoreTerrain = 1;
  block.mPierce = 1;
  block.mPassGuard = 1;
  return cPshWorkSkarleT02Base::place(new cPshSkarleT02KissOfCantraAtari(block));
}

bool cPshSkarleT02KissOfCantraAtari::isTriggerContact(const QelHitContact& contact) {
  if (isSkarleT02TouchOnly(this, mShooter.get(), contact)) return true;
  return cPshWorkSkarleT02Base::isTriggerContact(contact);
}

void cPshSkarleT02KissOfCantraAtari::modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) {
  cPshWorkSkarleT02Base::modifyDealtDamage(contact, result);
  const cHitWork* target = getContactOwnWork(contact);
  // Doubles the damage against one particular boss definition, after the base has finished with
  // the result.
  if (target != nullptr && target->getType() == kWorkKindBoss && target->mWorkDef == kD02Def) result.mDamage *= 2;
}

bool cPshSkarleT02KissOfCantraAtari::onDamageDealt(const QelHitContact& contact, uint8_t fresh) {
  // Unlike RingBlade's version, the sound and effect follow for any kind of target.
  const bool result = cPshWorkSkarleT02Base::onDamageDealt(contact, fresh);
  {
    cWork::SoundSPtr sound;
    playSound(sound, kSoundHit, kSoundGroup, 0.0f, kSoundPriority);
  }
  QelVec3 at;
  getContactCenter(contact, at);
  cEffSkarleSimple::create(this, kHitEffectKind, at);
  return result;
}

// Has no timer or range of its own: it waits until the shell that spawned it sets mEnd.
bool cPshSkarleT02KissOfCantraAtari::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mEnd == 0) QEL_CO_YIELD();
  mEndRequest = 1;
  QEL_CO_END();
}

bool cPshSkarleT02KissOfCantraAtari::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelObjSeq* s = mSeq.get()) s->mParams.mVisible = 0;
  setKill(true);
  QEL_CO_END();
}
