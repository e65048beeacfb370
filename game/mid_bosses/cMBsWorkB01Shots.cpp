/*
 * Drives two enemy shots, a short-lived effect and a set of room props, each as coroutine state
 * machines. A constructor loads a sequence, places the work and starts its first coroutine; a shot
 * changes state through startShot, which ends the running action before the next begins. Hit
 * callbacks switch that coroutine, set a flag it reads later or end the shot. The boss is held by
 * a weak link and tested with lives() before it is called, so a shot can outlast it. Values that
 * must survive a yield sit in L, not in plain locals.
 */
#include "game/mid_bosses/cMBsWorkB01Shots.h"

#include <algorithm>
#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cScreenMask.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/mid_bosses/cMBsWorkB01.h"

QEL_DEFINE_DTI(cEshWorkMBsB01Bom, cEshWork)
QEL_DEFINE_DTI(cEshWorkMBsB01Sickle, cEshWork)
QEL_DEFINE_DTI(cEffWorkMBsB01Leaf, cEffWork)
QEL_DEFINE_DTI(cEffWorkMBsB01Bush, cEffWork)
QEL_DEFINE_DTI(cGmkWorkMBsB01BushManager, cGmkWork)

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int32_t kShotLayer = 7, kEffectLayer = 8;
constexpr int32_t kFlashLayer = 27;
using Tables = cMBsWorkB01Tables;
using Wait = QelWorkBase::QelCoArgswaitProc;
using Seq = cMBsWorkB01Base::cMbsB01SeqCtrl;

template <class T>
T* attach(T* work, int32_t layer) {
  work->attachToLayer(layer, nullptr);
  return work;
}

// Both action priorities are cleared before the new coroutine starts, so whatever ran beside the
// old action ends with it. The name is kept as a hash and has to match the coroutine passed in.
template <class T>
void startShot(T* shot, bool (T::*co)(QEL_CO_PARAMS), const char* name) {
  shot->stopCoroutines(cActWork::kActionPriority);
  shot->stopCoroutines(cEshWork::kSecondActionPriority);
  shot->mActionHash = hashName(name);
  shot->startCoroutine(co, nullptr, cActWork::kActionPriority);
}

// The common start of the bomb and the sickle.
void setupShot(cEshWork& shot, Seq& seq, int32_t firstId, const QelVec3& start) {
  // mHitParams is used below without a test, so it must exist by now; both callers run setWorkDef
  // first. The two counts of 5 must follow the lengths of kAttacks and kKinds.
  seq.setup(cMBsWorkB01Base::kPackage, &shot, 21, true, firstId);
  seq.update(0.0f);
  shot.mHitParams->mAttackData = Tables::kAttacks;
  shot.mHitParams->mAttackDataCount = 5;
  shot.mHitParams->mDefenceKinds = Tables::kKinds;
  shot.mHitParams->mDefenceKindCount = 5;
  shot.setHitEnable(true);
  shot.mHitFlags &= ~cHitWork::kAutoHp;
  shot.mVisible = 1;
  shot.setControllerPosition(start);
}

// A slide is over when neither axis has a tween left. A slide of no length starts no tween, so the
// loops that wait on this fall straight through.
bool moving(const cWork& w) {
  return w.hasTweenChannel(QelObjController::kPosX) || w.hasTweenChannel(QelObjController::kPosY);
}

// Each non-zero component eased out to rest over the frames.
void slideBy(cWork& w, const QelVec3& v, float frames) {
  // v is an offset from the present position, not a target. A zero component starts no channel, so
  // moving() does not wait for an axis that stays still.
  if (v.x != 0.0f) w.mObjController.tween(QelObjController::kPosX, 2, false, v.x, frames);
  if (v.y != 0.0f) w.mObjController.tween(QelObjController::kPosY, 2, false, v.y, frames);
}

// Whether the contact's attacker strikes with the reflecting attack.
bool isReflectingHit(const QelHitContact& contact) {
  // The opponent is tested before its rectangle is asked for; a contact lacking either one counts
  // as no reflection.
  if (getContactOpponentWork(contact) == nullptr) return false;
  const HitAttackData* rect = getContactOpponentRect(contact);
  return rect != nullptr && rect->mAttackType == cEshWorkMBsB01Bom::kReflectType;
}

float planar(const QelVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// ---- bomb ----

cEshWorkMBsB01Bom::cEshWorkMBsB01Bom(cMBsWorkB01* master, const QelVec3& position, float angle, float slideDistance,
                                     uint8_t kind)
    : cEshWork(0, 0, 0, 0), mMaster(master), mKind(kind), mSlideDistance(std::max(slideDistance, 1.0f)) {
  // slideFrames() depends on mKind, which the initialiser list has set by now. mSlideDistance is
  // held at 1 or more because the reflection divides by it.
  setWorkDef(kWorkDef);
  setupShot(*this, mSeqCtrl, kTrackBomb, position);
  mLaunch = position;
  slideBy(*this, angleToVector(angle) * mSlideDistance, slideFrames());
  startShot(this, &cEshWorkMBsB01Bom::co_updateEsh, "co_updateEsh");
}

cEshWorkMBsB01Bom* cEshWorkMBsB01Bom::create(cMBsWorkB01* master, const QelVec3& position, float angle,
                                             float slideDistance, uint8_t kind) {
  return attach(new cEshWorkMBsB01Bom(master, position, angle, slideDistance, kind), kShotLayer);
}

bool cEshWorkMBsB01Bom::co_updateEsh(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (moving(*this)) QEL_CO_YIELD();
  // The end of the slide is the fuse. A reflection replaces this coroutine, so the blast then
  // waits for the return slide instead.
  startShot(this, &cEshWorkMBsB01Bom::co_updateEshExplosion, "co_updateEshExplosion");
  QEL_CO_END();
}

void cEshWorkMBsB01Bom::onSensorHit(const QelHitContact& contact, uint8_t fresh) {
  cEshWork::onSensorHit(contact, fresh);
  // Hits are ignored once the blast has begun or the bomb is on its way back. The can-be-hit byte
  // goes off for the return, and the explosion turns it on again.
  if (mExploded || mReflected || !isReflectingHit(contact)) return;
  Tables::setCanBeHit(*this, false);
  startShot(this, &cEshWorkMBsB01Bom::co_updateEshReflection, "co_updateEshReflection");
}

bool cEshWorkMBsB01Bom::co_updateEshReflection(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mHitParams->mAttackGroup = 2;
  mHitParams->mDefenceGroup = 2;
  mReflected = true;
  {
    const QelVec3 v = mLaunch - mObjController.mPosition;
    // The way back keeps the average speed of the way out. A kind 0 bomb thrown 100 pixels and hit
    // after 40 returns in 40 / 100 * 20 = 8 frames.
    const float duration = planar(v) / mSlideDistance * slideFrames();
    // The outward tweens are stopped so that the return slide alone moves the bomb. At the launch
    // point itself duration is 0, no slide starts and the blast follows at once.
    mObjController.stopMoveTweens();
    if (duration > 0.0f) slideBy(*this, QelVec3(v.x, v.y, 0.0f), duration);
  }
  while (moving(*this)) QEL_CO_YIELD();
  startShot(this, &cEshWorkMBsB01Bom::co_updateEshExplosion, "co_updateEshExplosion");
  QEL_CO_END();
}

bool cEshWorkMBsB01Bom::co_updateEshExplosion(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  // This runs beside the blast at the same priority, so it has to start here, after startShot has
  // cleared that priority.
  if (mKind != 0) startCoroutine(&cEshWorkMBsB01Bom::co_updateEshFlashScreen, nullptr, kActionPriority);
  mExploded = true;
  Tables::setCanBeHit(*this, true);
  mSeqCtrl.request(kTrackBombStart);
  mSeqCtrl.update(0.0f);
  // The short blast of 12 frames is for a reflected kind 0 bomb; a reflected bomb of another kind
  // still burns for the full 120. mPutOut can end either one early.
  L.timer = mKind == 0 && mReflected ? 12.0f : 120.0f;
  while (L.timer > 0.0f && !mPutOut) {
    L.timer -= getDeltaTime();
    // The sound is asked for again on each pass, so it needs a living boss; without one the blast
    // goes on and just skips the call.
    if (cMBsWorkB01* m = lives(mMaster) ? mMaster.get() : nullptr) m->keepBlastSound();
    QEL_CO_YIELD();
  }
  // Hits go off before the end track plays, so the fading blast no longer strikes. The kill waits
  // until that track is done.
  setHitEnable(false);
  mSeqCtrl.request(kTrackBombEnd);
  mSeqCtrl.update(0.0f);
  while (mSeqCtrl.isBusy()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkMBsB01Bom::onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) {
  cEshWork::onDamageApplied(contact, fresh, result);
  // Electricity puts out a burning blast but does nothing to a bomb still sliding. The element may
  // stand in the attack data or in the result, so both are tested. The explosion loop sees mPutOut
  // on its next check.
  if (mExploded && (result.mAttack.mElement == HitAttackData::kElectrical ||
                    result.mElement == static_cast<int32_t>(HitAttackData::kElectrical))) {
    Tables::setCanBeHit(*this, false);
    mPutOut = true;
  }
  return false;
}

bool cEshWorkMBsB01Bom::co_updateEshFlashScreen(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cScreenMask::SPtr mask;);
  // Clean-up pass for a coroutine ended from outside, placed ahead of QEL_CO_BEGIN so that it runs
  // wherever the coroutine had stopped. Without it a bomb put out early could leave its mask on
  // the screen. The locals may not exist yet, hence the null test.
  if (coFrame->resume == -1) {
    auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    if (l != nullptr && l->mask) l->mask->setKill(true);
  }
  QEL_CO_BEGIN();
  {
    SoundSPtr sound;
    playSound(sound, kFlashSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  // Without a scene no mask is made; the later steps test L.mask and the coroutine just waits out
  // its 10 frames.
  if (cScene* scene = ::getCurrentScene()) {
    cTaskCamera* camera = scene->getCamera();
    cScreenMask::CreateParams params;
    params.owner = this;
    params.parent = camera != nullptr ? camera->mParams.mParent : nullptr;
    params.layer = kFlashLayer;
    params.taskGroup = getContextWord();
    L.mask = new cScreenMask(params);
    addChild(L.mask.get());
    L.mask->setDrawPriority(1);
    L.mask->startFadeOut(8.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  }
  while (L.mask && L.mask->isFading()) QEL_CO_YIELD();
  // The flash takes about 8 + 10 + 32 = 50 frames: fade to white, hold, fade back. That fits well
  // within a full blast of 120.
  QEL_CO_CALL_ARGS(waitProc, new Wait(10.0f));
  if (L.mask) L.mask->startFadeIn(32.0f);
  while (L.mask && L.mask->isFading()) QEL_CO_YIELD();
  if (L.mask) L.mask->setKill(true);
  QEL_CO_END();
}

// ---- sickle ----

cEshWorkMBsB01Sickle::cEshWorkMBsB01Sickle(cMBsWorkB01* master, const QelVec3& from, const QelVec3& to, int32_t kind)
    : cEshWork(0, 0, 0, 0), mMaster(master), mOrigin(from), mAimPos(to), mDir(to - from) {
  setWorkDef(kWorkDef);
  setupShot(*this, mSeqCtrl, kTrackSickle, from);
  mDir.z = 0.0f;
  // With the target on the thrower there is no direction to take, so the boss's facing is used, or
  // angle 0 without a boss. mDir otherwise keeps its full length here, because the flight
  // coroutines read the distance from it before they normalise it.
  if (planar(mDir) <= 0.0f) mDir = angleToVector(master != nullptr ? master->params().mFacing : 0.0f);
  if (kind == 1)
    startShot(this, &cEshWorkMBsB01Sickle::co_updateEshStraight, "co_updateEshStraight");
  else
    startShot(this, &cEshWorkMBsB01Sickle::co_updateEshCurve, "co_updateEshCurve");
}

cEshWorkMBsB01Sickle* cEshWorkMBsB01Sickle::create(cMBsWorkB01* master, const QelVec3& from, const QelVec3& to,
                                                   int32_t kind) {
  return attach(new cEshWorkMBsB01Sickle(master, from, to, kind), kShotLayer);
}

void cEshWorkMBsB01Sickle::computeSpeed() {
  // Up to 180 pixels the speed is 300; each further 180 adds a quarter of that, so 360 pixels give
  // 375. This must run before mDir is normalised, since a unit vector gives the base 300.
  const float l = planar(mDir) / 180.0f;
  mSpeed = l <= 1.0f ? 300.0f : 300.0f * (1.0f + 0.25f * (l - 1.0f));
}

bool cEshWorkMBsB01Sickle::straightStep(const QelVec3* goal) {
  QelVec3 p = mObjController.mPosition;
  // A long frame is cut into steps of at most one frame: a delta of 2.5 moves by 1, 1 and 0.5. At
  // speed 300 a full step is 5 pixels. mDir must have unit length and, with a goal, point at it,
  // because arrival is judged by distance alone.
  for (float s = getDeltaTime(); s > 0.0f; s -= 1.0f) {
    const QelVec3 step = mDir * (mSpeed * std::min(s, 1.0f) / 60.0f);
    if (goal != nullptr && planar(step) >= planar(*goal - p)) {
      setControllerPosition(*goal);
      return true;
    }
    p = p + step;
  }
  setControllerPosition(p);
  return false;
}

bool cEshWorkMBsB01Sickle::co_updateEshCurve(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 side; float reach = 0.0f; float duration = 1.0f; float amplitude = 0.0f;
                float remaining = 0.0f;);
  QEL_CO_BEGIN();
  {
    SoundSPtr sound;
    playSound(sound, kCurveSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  Tables::setCanBeHit(*this, false);
  L.side = rotateVectorByAngle(mDir, (::getRandom() & 1u) != 0 ? -90.0f : 90.0f);
  // Reads the distance from mDir, so it has to come before the next line makes that a unit vector.
  // The sickle overshoots its aim by 16 pixels, within limits of 32 and 512.
  L.reach = std::clamp(planar(mDir) + 16.0f, 32.0f, 512.0f);
  mDir = Tables::normalOr(mDir, QelVec3(0.0f, 1.0f, 0.0f));
  {
    // A reach of 272 is the norm and gives 120 frames. Half of it, 136, gives b = 0.75 and 90
    // frames; the longest, 512, gives b of about 1.66 and some 199 frames.
    const float w = L.reach / 272.0f;
    const float b = w > 1.0f ? 1.0f + 0.75f * (w - 1.0f) : 1.0f - 0.5f * (1.0f - w);
    L.duration = 120.0f * b;
    L.amplitude = 60.0f * b;
  }
  L.remaining = L.duration;
  for (;;) {
    L.remaining -= getDeltaTime();
    if (L.remaining <= 0.0f) break;
    {
      // t runs from 0 to 1. The forward sine peaks at t = 0.5 and is back at 0 at the end, so the
      // path closes at the throw point; the sideways sine changes sign halfway, so the way back
      // bends to the other side.
      const float t = std::clamp(1.0f - L.remaining / L.duration, 0.0f, 1.0f);
      setControllerPosition(mOrigin + mDir * (L.reach * std::sin(kPi * t)) +
                            L.side * (L.amplitude * std::sin(2.0f * kPi * t)));
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkMBsB01Sickle::co_updateEshStraight(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool leaf = false;);
  QEL_CO_BEGIN();
  {
    SoundSPtr sound;
    playSound(sound, kStraightSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  // The order matters: the speed needs the throw distance, and straightStep needs the unit vector
  // made on the next line.
  computeSpeed();
  mDir = Tables::normalOr(mDir, QelVec3(0.0f, 1.0f, 0.0f));
  L.leaf = false;
  for (;;) {
    straightStep(nullptr);
    if (cMBsWorkB01* m = lives(mMaster) ? mMaster.get() : nullptr;
        m != nullptr && !L.leaf && !m->isInsideArena(0.0f, mObjController.mPosition)) {
      // One burst for each leg, at the first position found outside the arena. Leaves fly against
      // the sickle on the way out and along with it on the way in. L.leaf is reset between the
      // legs.
      m->spawnLeafBurst(mObjController.mPosition, mDir * -1.0f);
      L.leaf = true;
    }
    if (!isNearScreen()) break;
    QEL_CO_YIELD();
  }
  Tables::setCanBeHit(*this, false);
  QEL_CO_CALL_ARGS(waitProc, new Wait(30.0f));
  // The corners are offsets from the boss's home position. If the boss is gone there is no jump,
  // and the sickle turns back from where it left the screen.
  if (cMBsWorkB01* m = lives(mMaster) ? mMaster.get() : nullptr) {
    static const QelVec3 kCorners[4] = {{210, 68, 0}, {210, -68, 0}, {-210, -68, 0}, {-210, 68, 0}};
    setControllerPosition(m->params().mHomePos + kCorners[::getRandom() & 3u]);
  }
  mDir = Tables::normalOr(mOrigin - mObjController.mPosition, QelVec3(0.0f, 1.0f, 0.0f));
  L.leaf = false;
  for (;;) {
    // The goal is the point of the throw, not the boss's present place, so the sickle ends there
    // even if the boss has moved.
    if (straightStep(&mOrigin)) break;
    if (cMBsWorkB01* m = lives(mMaster) ? mMaster.get() : nullptr;
        m != nullptr && !L.leaf && !m->isInsideArena(0.0f, mObjController.mPosition)) {
      m->spawnLeafBurst(mObjController.mPosition, mDir);
      L.leaf = true;
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

void cEshWorkMBsB01Sickle::onSensorHit(const QelHitContact& contact, uint8_t fresh) {
  cEshWork::onSensorHit(contact, fresh);
  if (mReflecting || !isReflectingHit(contact)) return;
  Tables::setCanBeHit(*this, false);
  mReflecting = true;
  startShot(this, &cEshWorkMBsB01Sickle::co_updateEshReflection, "co_updateEshReflection");
}

bool cEshWorkMBsB01Sickle::co_updateEshReflection(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Once a flight has begun mDir is already a unit vector, so this puts the speed back to 300
  // whatever the throw was.
  computeSpeed();
  mHitParams->mAttackGroup = 0;
  mHitParams->mDefenceGroup = 0;
  mDir = Tables::normalOr(mOrigin - mObjController.mPosition, QelVec3(0.0f, 1.0f, 0.0f));
  while (!straightStep(&mOrigin)) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

void cEshWorkMBsB01Sickle::modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) {
  cEshWork::modifyDealtDamage(contact, result);
  // The cast drops the fraction: 15 at a rate of 1.5 becomes 22. Without a living boss the damage
  // stays as the base class left it.
  if (cMBsWorkB01* m = lives(mMaster) ? mMaster.get() : nullptr)
    result.mDamage = static_cast<int16_t>(static_cast<float>(result.mDamage) * m->params().mDamageRate);
}

bool cEshWorkMBsB01Sickle::onDamageDealt(const QelHitContact& contact, uint8_t fresh) {
  cEshWork::onDamageDealt(contact, fresh);
  // The null test comes first so that an empty target cannot match an empty boss link.
  if (cHitWork* target = getContactOwnWork(contact); target != nullptr && target == mMaster.get()) setKill(true);
  return false;
}

// ---- leaf ----

namespace {

struct LeafRecord {
  float slide, frames, xFactor;
  int32_t track;
  int32_t mirrored;
  float life, spread;
};
constexpr LeafRecord kLeaves[4] = {{64.0f, 40.0f, 1.0f, cMBsWorkB01Base::kTrackLeafS, 0, 60.0f, 0.0f},
                                   {48.0f, 30.0f, 1.0f, cMBsWorkB01Base::kTrackLeafM, 0, 60.0f, 0.0f},
                                   {64.0f, 40.0f, 1.0f, cMBsWorkB01Base::kTrackLeafS, 1, 60.0f, 0.0f},
                                   {48.0f, 30.0f, 1.0f, cMBsWorkB01Base::kTrackLeafM, 1, 60.0f, 0.0f}};

}  // namespace

cEffWorkMBsB01Leaf::cEffWorkMBsB01Leaf(const QelVec3& position, const QelVec3& velocity, int32_t kind)
    : cEffWork(0, 0, 0, 0, 0) {
  // One of four looks is drawn: small or medium, plain or mirrored. All rows have a spread of 0
  // and an xFactor of 1, so each leaf lives 60 frames and the x slide is not scaled.
  const LeafRecord& r = kLeaves[::getRandom() & 3u];
  setControllerPosition(position);
  mSeqCtrl.setup(kPackage, this, kind == 0 ? 23 : 26, false, r.track);
  if (r.mirrored == 1) mSeqCtrl.mScale.x = -1.0f;
  mSeqCtrl.update(0.0f);
  // velocity serves as a direction with a scale: at length 1 a small leaf slides 64 pixels in 40
  // frames and a medium one 48 in 30. A zero vector leaves only the slow sinking.
  if (planar(velocity) > 0.0f) {
    const QelVec3 d = velocity * r.slide;
    mObjController.tween(QelObjController::kPosX, 2, false, d.x * r.xFactor, r.frames);
    mObjController.tween(QelObjController::kPosY, 2, false, d.y, r.frames);
  }
  mLife = r.life + ::randFloat() * r.spread;
  mActionHash = hashName("co_updateEffLife");
  startCoroutine(&cEffWorkMBsB01Leaf::co_updateEffLife, nullptr, kActionPriority);
  startCoroutine(&cEffWorkMBsB01Leaf::co_updateEffPos, nullptr, kActionPriority);
}

cEffWorkMBsB01Leaf* cEffWorkMBsB01Leaf::create(const QelVec3& position, const QelVec3& velocity, int32_t kind) {
  return attach(new cEffWorkMBsB01Leaf(position, velocity, kind), kEffectLayer);
}

bool cEffWorkMBsB01Leaf::co_updateEffLife(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  L.timer = mLife;
  while (L.timer > 20.0f) {
    L.timer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  // The last 20 frames toggle visibility on each pass, so a leaf of 60 frames shows steadily for
  // about 40 and then blinks.
  while (L.timer > 0.0f) {
    if (QelObjSeq* s = mSeqCtrl.seq()) s->mParams.mVisible = s->mParams.mVisible ? 0 : 1;
    L.timer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

bool cEffWorkMBsB01Leaf::co_updateEffPos(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Sinks 20 pixels per 60 frames on top of any slide. The loop has no end of its own; the
    // leaf's kill ends it.
    mObjController.mPosition.y -= getDeltaTime() * 20.0f / 60.0f;
    mObjController.mBasePosition = mObjController.mPosition;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- bush manager and bushes ----

namespace {

struct BushRow {
  float x, y, dx, dy;
  int32_t count;
  float angle;
};
constexpr BushRow kRows[8] = {{-144, 104, 48, 0, 7, 180},  {-144, -104, 48, 0, 7, 0}, {192, 48, 0, -48, 3, 270},
                              {-192, 48, 0, -48, 3, 90},   {-176, 88, -16, -16, 1, 135}, {-176, -88, -16, 16, 1, 45},
                              {176, 88, 16, -16, 1, 225},  {176, -88, 16, 16, 1, 315}};

}  // namespace

cGmkWorkMBsB01BushManager::cGmkWorkMBsB01BushManager(int32_t a, int32_t b, int32_t c, int32_t d)
    : cGmkWork(a, b, c, d, 0) {
  // Planting is left to the coroutine because createFromSet sets the position after the
  // constructor has returned, and the bushes are placed relative to it.
  mActionHash = hashName("co_bootBush");
  startCoroutine(&cGmkWorkMBsB01BushManager::co_bootBush, nullptr, kActionPriority);
}

QelWorkBase* cGmkWorkMBsB01BushManager::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a,
                                                      int32_t b, int32_t c, uint32_t) {
  auto* work = new cGmkWorkMBsB01BushManager(param, a, b, c);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cGmkWorkMBsB01BushManager::co_bootBush(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (const BushRow& row : kRows) {
    QelVec3 p = mObjController.mPosition + QelVec3(row.x, row.y, 0.0f);
    // The first row runs from x = -144 to 144 in steps of 48, seven bushes. The row counts 7 + 7 +
    // 3 + 3 + 1 + 1 + 1 + 1 make 24, and kBushCount has to follow any change to the table.
    for (int32_t i = 0; i < row.count; ++i) {
      attach(new cEffWorkMBsB01Bush(this, p, row.angle), kEffectLayer);
      p = p + QelVec3(row.dx, row.dy, 0.0f);
    }
  }
  QEL_CO_END();
}

cEffWorkMBsB01Bush::cEffWorkMBsB01Bush(cGmkWorkMBsB01BushManager* manager, const QelVec3& position, float angle)
    : cEffWork(0, 0, 0, 0, 0), mManager(manager), mAngle(angle), mHome(position) {
  setControllerPosition(position);
  mSeqCtrl.setup(kBushPackage, this, 26, false, kSetBush);
  mSeqCtrl.update(mAngle);
  stopCoroutines(kAdjustPriority);
  mActionHash = hashName("co_updateEffBush");
  startCoroutine(&cEffWorkMBsB01Bush::co_updateEffBush, nullptr, kActionPriority);
  startCoroutine(&cEffWorkMBsB01Bush::co_checkRemove, nullptr, kActionPriority);
}

bool cEffWorkMBsB01Bush::isBossNear() {
  cMBsWorkB01* boss = lives(mBoss) ? mBoss.get() : nullptr;
  return boss != nullptr && boss->flag(cMBsWorkB01::kWallMove) &&
         planar(mObjController.mPosition - boss->mObjController.mPosition) <= kShakeRange;
}

bool cEffWorkMBsB01Bush::co_updateEffBush(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Looks for the boss once a frame until the enemy group has one, and takes the first found. The
  // bush may therefore exist before the boss does.
  while (!mBoss) {
    if (cGameManager* game = getGameManager()) {
      if (cWorkGroup* enemies = game->getWorkGroup(cWorkGroup::kEnemies)) {
        std::vector<cMBsWorkB01*> found;
        enemies->getMBsWorkB01List(found);
        if (!found.empty()) mBoss = found.front();
      }
    }
    if (!mBoss) QEL_CO_YIELD();
  }
  for (;;) {
    // Once its boss is gone the bush rests for good; it does not look for another.
    if (!lives(mBoss)) {
      for (;;) QEL_CO_YIELD();
    }
    if (isBossNear()) {
      // One shake for each pass: after the shake track ends the bush goes back to rest, then waits
      // until the boss has left the range or the wall before it can be set off again.
      ++mShakes;
      mSeqCtrl.request(kSetBushShake);
      mSeqCtrl.update(mAngle);
      QEL_CO_YIELD();
      while (mSeqCtrl.isBusy()) QEL_CO_YIELD();
      mSeqCtrl.request(kSetBush);
      mSeqCtrl.update(mAngle);
      while (isBossNear()) QEL_CO_YIELD();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEffWorkMBsB01Bush::co_checkRemove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (lives(mManager)) QEL_CO_YIELD();
  // The bushes hold the manager by a weak link and remove themselves when it is gone, so the
  // manager keeps no list of them.
  setKill(true);
  QEL_CO_END();
}

// ---- work group ----

void cWorkGroup::getMBsWorkB01List(std::vector<cMBsWorkB01*>& out) {
  // Matches are appended and out is not cleared, so the caller passes an empty list. Works of
  // other types fail the cast and are skipped.
  forEach([&](QelWorkBase* w) {
    if (cMBsWorkB01* b = cMBsWorkB01::dtiCast(w)) out.push_back(b);
  });
}
