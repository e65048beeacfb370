// The top-view guest's own actions: the dash that steers with the stick and
// rams, the knock-back off what it rammed, the reload with its casings and
// the death. Each runs at priority 128 with the base's sub-action check.
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/guest/cEffSkarleSimple.h"
#include "game/guest/cPlSkarleInfoControl.h"
#include "game/guest/cEffSkarle_WarUrn_Top_Control.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPshSkarleT03Control.h"
#include "game/guest/cPshSkarleDashAtari.h"
#include "game/guest/cPshWorkSkarleT02Control.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/scenes/cSlowManager.h"

namespace {

// Arguments that coActionReload hands to coEffct_ReloadYakkyou: how many times a pair of casings
// is thrown, and the wait between two throws.
struct QelCoArgsCasings : QelTask::QelCoArgs {
  QelCoArgsCasings(int32_t n, float t) : count(n), interval(t) {}
  int32_t count;
  float interval;
};

// An array because throwCasings passes its address as partHashes; partCount there must stay equal
// to its length.
const uint32_t kCasingTrack[1] = {hashName("Yakkyou_Top")};
constexpr float kCasingSide = 6.0f;
constexpr float kCasingSpread = 60.0f;
constexpr float kCasingSpeed = 5.0f;

// Normalises in the x-y plane and drops z. A zero, infinite or NaN length gives a default vector
// instead of a division by it.
QelVec3 unit(const QelVec3& v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  return len > 0.0f && std::isfinite(len) ? QelVec3(v.x / len, v.y / len, 0.0f) : QelVec3();
}

// fmod keeps the sign of its input, so a negative angle needs one more turn: -30 stays -30 and
// becomes 330.
float positiveAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a;
}

}  // namespace

// Ends the running action: the next one is registered, then the coroutine returns, so nothing
// written after the macro runs. The method name also goes along as text.
#define TSKARLE_SWITCH(action)                                              \
  do {                                                                      \
    changeAction(static_cast<Coroutine>(&cPlTSkarle::action), #action);    \
    QEL_CO_RETURN();                                                        \
  } while (0)

// ---- Dash ----

bool cPlTSkarle::coActionDash(QEL_CO_PARAMS) {
  // Values that must survive a QEL_CO_YIELD live in L; ordinary locals sit in braces that close
  // before the yield. held starts true, so the first pass moves whatever the button does.
  QEL_CO_LOCALS(float elapsed = 0.0f; bool held = true;);
  QEL_CO_BEGIN();
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  mActionState = kDash;
  mActionStep = mPrevActionStep = kStepDash;
  mObjController.stopMoveTweens();
  {
    SoundSPtr sound;
    playSound(sound, kSoundDash, kSoundGroup, 0.0f, kSoundPriority);
    QelVec3 c;
    getCenterPos(c);
    constexpr int32_t kDashSonicTop = 17;
    cEffSkarleSimple::create(this, kDashSonicTop, c);
  }
  for (;;) {
    if (!L.held || mActionState != kDash) break;
    // Read here but tested at the top of the next pass, so the frame that sees the button released
    // still makes one last move.
    L.held = mDashHeld != 0;
    // The facing is read again each frame, which is what lets the dash be steered while it runs.
    mActionDir = safeDir(mFacingDir);
    applyMove(kDashSpeed, get8DirVector(mActionDir), 1.0f);
    L.elapsed += getDeltaTime();
    // Tested after the move and before the ram search: the frame that passes the limit still moves
    // but can no longer ram.
    if (L.elapsed > mDashTimeLimit) break;
    {
      cWork* rammed = nullptr;
      if (mSearchInfo) {
        for (const cPlTopHitData::SPtr& entry : mSearchInfo->mList) {
          cHitWork* work = entry ? entry->work() : nullptr;
          if (work == nullptr || !entry->mTargetable) continue;
          const int32_t kind = entry->mNodeType;
          // The contact effect does not depend on remaining HP and does not end the search, so
          // several entries can spawn one in the same frame.
          if (kind == kWorkKindEnemy && static_cast<uint32_t>(entry->mWorkDef) == kRamDef)
            spawnDashAtari(entry->mContactPos);
          // The first entry in list order that is an enemy, boss or gimmick with HP left ends the
          // search; one with empty HP is passed through.
          if ((kind == kWorkKindEnemy || kind == kWorkKindBoss || kind == kWorkKindGimmick) && !work->isHpEmpty()) {
            SoundSPtr sound;
            playSound(sound, kSoundRam, kSoundGroup, 0.0f, kSoundPriority);
            rammed = work;
            break;
          }
        }
      }
      if (rammed != nullptr) {
        cWork* target = nullptr;
        if (mLockOn) {
          mLockOn->lockTarget(rammed, kRamLockTime);
          // The slow and the weapon take slot 0 of the lock-on rather than rammed itself, so they
          // follow whatever the lock settled on.
          target = mLockOn->getTarget(0);
        }
        if (cScene* scene = ::getCurrentScene())
          if (cSlowManager* slow = scene->getSlowManager()) slow->setWorkSlow(target, kRamSlowHold, kRamSlowRate, 0.0f);
        if (mWeapon) mWeapon->setTarget(target);
        // Leaves from inside the loop, past the wind-down below. mActionDir therefore still holds
        // the dash direction, from which the knock-back derives its way.
        TSKARLE_SWITCH(coActionNockBack);
      }
    }
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  // Without this the guest would not be sure to end up facing the way of the last dash step.
  mFacingDir = safeDir(mActionDir);
  TSKARLE_SWITCH(coActionNormal);
  QEL_CO_END();
}

void cPlTSkarle::spawnDashAtari(const QelVec3& contact) { cPshSkarleDashAtari::create(this, contact); }

// ---- Knock-back ----

int32_t cPlTSkarle::stickDir() {
  if (isEventControlled()) return kNoDir;
  int32_t dir = kNoDir;
  // Directions are numbered in rows: 0 to 2 are down-left, down, down-right; 3 and 4 are left and
  // right; 5 to 7 are up-left, up, up-right. Down wins if up is held too.
  if (isDownKeyHold()) dir = 1;
  else if (isUpKeyHold()) dir = 6;
  // Shifts the vertical result sideways, left winning over right: up gives 6 and left turns it
  // into 5, while left alone gives 3.
  if (isLeftKeyHold()) dir = dir == 1 ? 0 : dir == 6 ? 5 : 3;
  else if (isRightKeyHold()) dir = dir == 1 ? 2 : dir == 6 ? 7 : 4;
  return dir;
}

// Probes a step without moving the guest. Returning the unchanged position means blocked or
// nowhere to go, and coActionNockBack compares for exactly that.
QelVec3 cPlTSkarle::knockBackStep(const QelVec3& direction, float distance) {
  const QelVec3 p = mObjController.mPosition;
  const QelVec3 d = unit(direction);
  if ((d.x == 0.0f && d.y == 0.0f) || !std::isfinite(distance) || distance <= 0.0f) return p;
  // Every 2 pixels of the way and its end: a long step never jumps a wall.
  for (float s = kKnockSpeed;; s += kKnockSpeed) {
    // Clamps the last sample to the end point: with samples 2 apart, a distance of 5 is tested at
    // 2, 4 and 5. One blocked sample rejects the whole step; there is no partial move up to the
    // wall.
    const float at = std::fmin(s, distance);
    if (isMapAttr10At(p + d * at)) return p;
    if (at >= distance) break;
  }
  return p + d * distance;
}

bool cPlTSkarle::coActionNockBack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float remaining = kKnockSlide; QelVec3 slide;);
  QEL_CO_BEGIN();
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  startCoroutine(&cPlWork::coSubActionInvincible, nullptr, kKeyAction);
  // The state stays kDash through the knock-back; only mActionStep tells the pause and the slide
  // from the dash.
  mActionState = kDash;
  mActionStep = kStepKnockPause;
  mPrevActionStep = kStepDash;
  mObjController.stopMoveTweens();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kKnockPause));
  mActionStep = kStepKnockSlide;
  {
    const QelVec3 back = unit(get8DirVector(safeDir(mActionDir))) * -1.0f;
    L.slide = back;
    // Read after the pause, so what counts is the stick at the moment the slide begins, not at the
    // impact.
    const int32_t stick = stickDir();
    if (stick != kNoDir) {
      const QelVec3 input = unit(get8DirVector(stick));
      // A stick pointing straight back gives the same slide, and mActionDir then keeps the dash
      // direction. Any other direction replaces both the slide and mActionDir.
      if (input.x != back.x || input.y != back.y) {
        L.slide = input;
        mActionDir = stick;
      }
    }
  }
  for (;;) {
    // Written as a negated test so that a NaN also ends the slide.
    if (!(L.remaining > 0.0f)) {
      mObjController.stopMoveTweens();
      TSKARLE_SWITCH(coActionNormal);
    }
    L.remaining -= getDeltaTime();
    L.slide = unit(L.slide);
    {
      // Looks ahead by at least one full step: with a speed of 2, a delta of 0.5 still probes 2
      // pixels and a delta of 2 probes 4.
      const float step = std::fmax(kKnockSpeed, kKnockSpeed * getDeltaTime());
      const QelVec3 next = knockBackStep(L.slide, step);
      // The probe only decides; applyMove does the moving. When blocked the guest stands still,
      // but the time runs on and the way is probed again next frame.
      if (next.x == mObjController.mPosition.x && next.y == mObjController.mPosition.y)
        mObjController.stopMoveTweens();
      else
        applyMove(kKnockSpeed, L.slide, 1.0f);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Reload ----

bool cPlTSkarle::coActionReload(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  mActionState = kReload;
  mActionStep = mPrevActionStep = 0;
  mObjController.stopMoveTweens();
  mActionDir = safeDir(mFacingDir);
  {
    SoundSPtr sound;
    playSound(sound, kSoundReload, kSoundGroup, 0.0f, kSoundPriority);
  }
  if (mInfoControl) mInfoControl->mFastRecharge = 1;
  // Runs beside this action. With 3 throws at an interval of 10, the pairs leave at about 0, 10
  // and 20, while kReloadTime alone sets how long the action lasts.
  startCoroutine(&cPlTSkarle::coEffct_ReloadYakkyou, new QelCoArgsCasings(3, 10.0f), kKeyAction);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kReloadTime));
  TSKARLE_SWITCH(coActionNormal);
  QEL_CO_END();
}

// Gives each casing a side and an angle that leads outward on that side. Facing up, casing 0
// starts at x +6 with 330 degrees and casing 1 at -6 with 210. Otherwise casing 0 starts at -6
// with 150 and casing 1 at +6 with 30.
void cPlTSkarle::casingLaunch(int32_t facing, const QelVec3& position, cCasing out[2]) {
  const bool up = facing >= 5 && facing <= 7;
  const float base = up ? 270.0f : 90.0f;
  // The sign has to flip together with the base angle, or the two casings would cross over the
  // guest.
  const QelVec3 side(up ? kCasingSide : -kCasingSide, 0.0f, 0.0f);
  out[0].position = position + side;
  out[0].direction = rotateVectorZDeg(QelVec3(1.0f, 0.0f, 0.0f), positiveAngle(base + kCasingSpread));
  out[1].position = position - side;
  out[1].direction = rotateVectorZDeg(QelVec3(1.0f, 0.0f, 0.0f), positiveAngle(base - kCasingSpread));
}

void cPlTSkarle::throwCasings() {
  cCasing casings[2];
  // Facing and position are read at each throw, so later pairs follow a guest that has moved or
  // turned.
  casingLaunch(safeDir(mFacingDir), mObjController.mPosition, casings);
  for (const cCasing& c : casings) {
    cEffBrokenPiece02::cCreateInfo info;
    info.userWord = static_cast<int32_t>(getContextWord());
    info.position = c.position;
    info.count = 1;
    info.spriteFile = kEffectFile;
    info.partCount = 1;
    info.partHashes = kCasingTrack;
    info.randomFlipX = info.randomFlipY = false;
    info.motionMode = cEffBrokenPiece02::kMotionFree;
    info.direction = c.direction;
    info.speed = kCasingSpeed;
    // No spread or variation, which keeps the pair symmetrical.
    info.angleSpread = 0.0f;
    info.speedVariation = 0.0f;
    info.lifetime = 30.0f;
    // Brakes against the launch direction: 0.1 over a lifetime of 30 takes 3 off the speed of 5,
    // so a casing slows down without turning back.
    info.accel = QelVec3(-0.1f * c.direction.x, -0.1f * c.direction.y, 0.0f);
    cEffBrokenPiece02::create(info);
  }
}

bool cPlTSkarle::coEffct_ReloadYakkyou(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t done = 0; float wait = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsCasings);
  for (L.done = 0; L.done < A.count; ++L.done) {
    throwCasings();
    // Leaves right after the last throw, with no trailing wait. A count of zero throws nothing.
    if (L.done + 1 >= A.count) break;
    L.wait = A.interval;
    while (L.wait > 0.0f) {
      QEL_CO_YIELD();
      L.wait -= getDeltaTime();
    }
  }
  QEL_CO_END();
}

// ---- Death ----

bool cPlTSkarle::coActionDead(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Unlike the other actions here, this one does not start coSubActionCheck.
  mActionState = kDead;
  mActionStep = mPrevActionStep = 0;
  shakeCamera(kDeathShake, kDeathShakeTime);
  notifyPlayerDead();
  mObjController.stopMoveTweens();
  // Clears this one bit and leaves the other hit flags as they were.
  mHitFlags &= ~kHitEnable;
  {
    SoundSPtr sound;
    playSound(sound, kSoundDeath, kSoundGroup, 0.0f, kSoundPriority);
  }
  // The death effect plays the late sound and the rumble itself.
  cEffSkarleSimple::create(this, 0, mObjController.mPosition);
  // The two waits add up to 90 between the death notice and its end notice.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  notifyPlayerDeadEnd();
  // Never returns to coActionNormal; the guest stays in this action until something outside
  // replaces it.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- TwinRuin ----

namespace {

// Held by the TwinRuin action for as long as it runs: however it ends (its
// own end, the pilot's death or fall, another action stopping it), the
// support unit leaves its light mode and the song-mode aura comes back to
// the pilot.
struct cTwinRuinRestore {
  // Weak links, because the destructor may run after the pilot or the unit is gone.
  QelTWeakPointer<cWork> pilot;
  QelTWeakPointer<cEffSkarle_WarUrn_Top_Control> unit;
  bool armed = false;
  void end() {
    // Makes end() harmless to repeat: the action calls it on several paths and the destructor
    // calls it once more.
    if (!armed) return;
    armed = false;
    cWork* p = pilot.get();
    cEffSkarle_WarUrn_Top_Control* u = unit.get();
    if (p == nullptr || u == nullptr) return;
    u->endLightPibBo(p);
    u->relinkModeCantraEffect(p);
  }
  ~cTwinRuinRestore() { end(); }
};

// False without a unit, or with one that has no top-view controller, so the take-off wait is then
// skipped.
bool takingOff(cEffSkarle_WarUrn_Top_Control* unit) {
  const cEffSkarle_WarUrn_Top_Control::cMoveController_Top_PibBo* pibbo =
      unit != nullptr ? unit->asTopPibBo() : nullptr;
  return pibbo != nullptr && pibbo->mLight != 0 && pibbo->mLightState < 2;
}

void slowWorld(float rate) {
  if (cScene* scene = ::getCurrentScene())
    if (cSlowManager* slow = scene->getSlowManager())
      slow->addTaskSlow(1.0f, rate, cPlTSkarle::kTwinRuinSlowChannels, cPlTSkarle::kTwinRuinSlowRecovery);
}

}  // namespace

bool cPlTSkarle::coActionTwinRuin(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cTwinRuinRestore restore;);
  QEL_CO_BEGIN();
  startCoroutine(&cPlTHumanBase::coSubActionCheck, nullptr, kKeyAction);
  mActionState = kTwinRuin;
  mActionStep = mPrevActionStep = 0;
  mActionDir = safeDir(mFacingDir);
  mObjController.stopMoveTweens();
  L.restore.pilot = this;
  L.restore.unit = mSupportUnit.get();
  // Armed before the light mode starts, so that every later exit undoes it.
  L.restore.armed = true;
  if (mSupportUnit) mSupportUnit->startLightPibBo(this);
  {
    SoundSPtr sound;
    playSound(sound, kSoundTwinRuinStart, kSoundGroup, 0.0f, kSoundPriority);
    SoundSPtr light;
    playSound(light, kSoundTwinRuinLight, kSoundGroup, 0.0f, kSoundPriority);
  }
  while (takingOff(mSupportUnit.get())) {
    slowWorld(0.0f);
    QEL_CO_YIELD();
  }
  {
    // Looked up only after the take-off, during which the target may have died or vanished.
    cEmWork* target = mTwinRuinTarget.get();
    const bool alive = target != nullptr && !target->isKill() && !target->isHpEmpty();
    if (!alive || !mTwinRuin) {
      L.restore.end();
      TSKARLE_SWITCH(coActionNormal);
    }
    mActionStep = 3;
    mTwinRuin->launch(this);
    // If the launch yields no shot, the aura stays where it is and the loop below is skipped.
    if (mTwinRuin->getShot() != nullptr) {
      if (mSupportUnit) mSupportUnit->relinkModeCantraEffect(mTwinRuin->getShot());
      target->getCenterPos(mTwinRuin->mTargetPos);
      mTwinRuin->setTarget(target);
      target->mCounterTime = 0.0f;
      target->mAttackSignTime = cPshSkarleT03TwinRuin::kCounterMarkTime;
    }
  }
  while (mTwinRuin && mTwinRuin->getShot() != nullptr) {
    slowWorld(kTwinRuinSlowRate);
    // Step 4 doubles as a latch: the aura returns once, as soon as the shot is finished, while the
    // action goes on until the shot object is gone.
    if (mTwinRuin->isShotFinished() && mActionStep != 4) {
      mActionStep = 4;
      L.restore.end();
    }
    QEL_CO_YIELD();
  }
  {
    SoundSPtr sound;
    playSound(sound, kSoundTwinRuinEnd, kSoundGroup, 0.0f, kSoundPriority);
  }
  // Covers a shot that vanished before it was seen finished, or was never made; otherwise it does
  // nothing.
  L.restore.end();
  TSKARLE_SWITCH(coActionNormal);
  QEL_CO_END();
}
