/*
 * Drives the arm with coroutines that talk through member fields. Hit callbacks and command() only
 * record what happened; coMain reads those fields once a frame, picks the action and turns guard
 * impulses into recoil speed. The action moves the body with tweens and reports through mState,
 * while coAdjust adds the recoil on top. Two more loops watch the visible track and keep the
 * matching sound running. Each attack finishes in coActionAttackEndAfWait, which makes the arm
 * ready for the next command or for removal.
 */
#include "game/bosses/boss03/cEshBsWork03Arm.h"

#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/boss03/cBsWork03.h"
#include "game/bosses/boss03/cEshBsWork03MissileShel.h"

QEL_DEFINE_DTI(cEshBsWork03Arm, cEmWork)

namespace {

using Obj = QelObjController;
constexpr int32_t kShotGroup = 7;
constexpr float kViewBottom = 120.0f;

// A missing sequence gives hash 0 and counts as hidden, so the sound loops need no null checks of
// their own.
uint32_t trackHashOf(const cObjSeq& seq) { return seq.get() ? seq.get()->trackHash() : 0; }
bool seqVisible(const cObjSeq& seq) { return seq.get() != nullptr && seq.get()->mParams.mVisible != 0; }

}  // namespace

cEshBsWork03Arm::cEshBsWork03Arm(int32_t a, int32_t b, int32_t c, int32_t d) : cEmWork(a, b, c, d, 0) {
  const PackageRow& row = getPackageRow(d);
  cResourceDesc desc;
  desc.mOsbName = row.sprite;
  desc.mMainTrack = hashName("punch_back");
  desc.mDamageTrack = static_cast<int32_t>(hashName("punch_back"));
  desc.mPaletteGroup = static_cast<int32_t>(hashName(row.palette));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 72;
  desc.mBox[3] = 32;
  desc.mBoxFromBottom = 0;
  desc.mRectAttrs = getAttackList();
  desc.mRectAttrCount = kAttackCount;
  desc.mRectKinds = getRectKindList();
  desc.mRectKindCount = kRectKindCount;
  desc.mHitParamLabel = "BS03";
  desc.mCenterOffset = QelVec3();
  desc.mDrawLayer = 6;
  desc.mFacePlayer = 0;
  setupResource(desc);
  setLinkFlipScale(true);
  // The sprite is mirrored by the sign of the x scale. Taking the absolute value first keeps the
  // size and makes a repeated turn to the same side harmless.
  mObjController.mScale.x = std::fabs(mObjController.mScale.x) * (isFacingLeft() ? -1.0f : 1.0f);
}

cEshBsWork03Arm::~cEshBsWork03Arm() = default;

// Only the x of the home point is kept; the punch measures its reach from it. The arm is returned
// without being attached to a task group.
cEshBsWork03Arm* cEshBsWork03Arm::create(const QelVec3& position, int32_t side, cBsWork03* boss, const QelVec3& home,
                                         float floorY, int32_t variant) {
  cEshBsWork03Arm* arm = new cEshBsWork03Arm(0, 0, 0, variant);
  arm->setPosition(position.x, position.y, position.z);
  arm->mSide = side;
  arm->mHomeX = home.x;
  arm->mFloorY = floorY;
  arm->mOwner = boss;
  return arm;
}

// A command not yet taken is overwritten. With endAfterReturn set, an arm that is already ready is
// removed before coMain looks at the command; a busy one is removed once it becomes ready.
void cEshBsWork03Arm::command(int32_t command, const QelVec3& target, bool endAfterReturn) {
  mCommand = command;
  mTarget = target;
  mEndAfterReturn = endAfterReturn;
}

// ---- hits ----

bool cEshBsWork03Arm::contactDamage(const QelHitContact& contact, float& damage, QelVec3& toAttacker) {
  // The outputs are written only on success, so callers have to initialise them or check the
  // result.
  cHitWork* attacker = getContactOpponentWork(contact);
  const HitAttackData* record = getContactOpponentRect(contact);
  if (attacker == nullptr || record == nullptr) return false;
  damage = record->mPower;
  getVecTo(attacker, toAttacker);
  return true;
}

// A contact without an attack record counts as guarded; only the counter type gets through to
// onDamage.
bool cEshBsWork03Arm::isGuardEffective(const QelHitContact& guard) {
  const HitAttackData* record = getContactOpponentRect(guard);
  return record == nullptr || record->mAttackType != kCounterAttackType;
}

bool cEshBsWork03Arm::onGuarded(const QelHitContact& contact, uint8_t fresh) {
  float damage = 0.0f;
  QelVec3 v;
  // A zero vector gives no side to push towards, so such a hit moves nothing.
  if (contactDamage(contact, damage, v) && !(v == QelVec3())) {
    const float away = v.x > 0.0f ? -1.0f : 1.0f;
    // Hits within one frame add up. An attacker on the right with power 10 adds -4.0 to the recoil
    // impulse and -0.3 to the push that slows the punch.
    mRecoilImpulse[0] += away * kGuardRecoil * damage;
    mGuardPush += away * kGuardPush * damage;
  }
  return cEmWork::onGuarded(contact, fresh);
}

void cEshBsWork03Arm::onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) {
  cEmWork::onDamage(contact, fresh, result, killed);
  QelVec3 v;
  if (cHitWork* attacker = getContactOpponentWork(contact)) getVecTo(attacker, v);
  // Knocks the arm away from the attacker. With no attacker, or one straight above or below, the
  // facing is used, because coMain reads 0 as no knock.
  mKnockDir = v.x > 0.0f ? -1 : (v.x < 0.0f ? 1 : static_cast<int8_t>(facingSign()));
}

bool cEshBsWork03Arm::onDamageDealt(const QelHitContact& contact, uint8_t) {
  mHitSomething = true;
  // Type 0 is treated as the player, which makes the punch bounce back instead of just starting
  // again.
  if (cHitWork* target = getContactOpponentWork(contact))
    if (target->getType() == 0) mHitPlayer = true;
  return false;
}

// ---- helpers ----

void cEshBsWork03Arm::show(bool on) {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = on ? 1 : 0;
}

void cEshBsWork03Arm::playTrack(const char* name) {
  const uint32_t hash = hashName(name);
  // Plays only on a change, so coActionPunch can call this each frame without restarting the
  // track.
  if (getCurrentTrack() != hash) mSeq.play(hash);
}

void cEshBsWork03Arm::setFacingTo(int32_t facing) {
  setDirection(facing);
  mObjController.mScale.x = std::fabs(mObjController.mScale.x) * (facing == kDirLeft ? -1.0f : 1.0f);
}

// The outgoing action is checked before changeAction replaces it. Actions that need the switches
// on must therefore set them in their own body, after entry.
void cEshBsWork03Arm::enter(bool (cEshBsWork03Arm::*action)(QEL_CO_PARAMS), const char* name,
                            QelTask::QelCoArgs* args) {
  // The punch and the knock-away clear both switches however they end.
  if (mActionHash == hashName("coActionPunch") || mActionHash == hashName("coActionBlow"))
    mRecoilOn = mBlowable = false;
  changeAction(action, name, args);
}

// ---- frame loop ----

bool cEshBsWork03Arm::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Both sound loops are started once and run beside whatever action is current.
  startCoroutine(&cEshBsWork03Arm::coLoopSePunchAttacknCtrl, new QelCoArgsNone, kAdjustPriority);
  startCoroutine(&cEshBsWork03Arm::coLoopSeShootDownAttackCtrl, new QelCoArgsNone, kAdjustPriority);
  enter(&cEshBsWork03Arm::coActionAppear, "coActionAppear", new QelCoArgsNone);
  for (;;) {
    // Tested ahead of the command, so an arm marked to end takes no further attack once it is
    // ready.
    if (mEndAfterReturn && mState == kStateReady) {
      show(false);
      setHitEnable(false);
      setKill(true);
      QEL_CO_RETURN();
    }
    if (mCommand != kCommandNone) {
      switch (mCommand) {
        case kCommandPunch:
          mState = kStateAttacking;
          mAttackKind = kAttackPunch;
          enter(&cEshBsWork03Arm::coActionPunch, "coActionPunch", new QelCoArgsTeleport(true));
          break;
        case kCommandShootDown:
          mState = kStateAttacking;
          mAttackKind = kAttackShootDown;
          enter(&cEshBsWork03Arm::coActionShootDown, "coActionShootDown", new QelCoArgsTeleport(true));
          break;
        case kCommandReturn:
          // A return during an attack drops the arm out of the room with no sideways knock; during
          // the launch it cancels the flight. The hash tests keep a repeated return from
          // restarting the fall. A ready arm ignores it.
          if (mState == kStateAttacking) {
            if (mActionHash != hashName("coActionEndBlow"))
              enter(&cEshBsWork03Arm::coActionEndBlow, "coActionEndBlow", new QelCoArgsDirection(0));
          } else if (mState == kStateAppearing && mActionHash != hashName("coActionReturnCancel")) {
            enter(&cEshBsWork03Arm::coActionReturnCancel, "coActionReturnCancel", new QelCoArgsNone);
          }
          break;
        default: break;
      }
      // Cleared whether or not it had an effect, so a return that doesn't fit the state isn't held
      // back for later.
      mCommand = kCommandNone;
      // Knocks are counted per command: the first leads to coActionBlow, which resumes the attack
      // without a new command, and the second to coActionEndBlow.
      mBlowCount = 0;
    }
    if (mKnockDir != 0) {
      if (mBlowable) {
        ++mBlowCount;
        if (mBlowCount < 2)
          enter(&cEshBsWork03Arm::coActionBlow, "coActionBlow", new QelCoArgsDirection(mKnockDir));
        else
          enter(&cEshBsWork03Arm::coActionEndBlow, "coActionEndBlow", new QelCoArgsDirection(mKnockDir));
      }
      // Also cleared when the arm can't be knocked, so an old hit can't take effect after
      // mBlowable turns on.
      mKnockDir = 0;
    }
    if (mRecoilOn) {
      for (int32_t axis = 0; axis < 2; ++axis) {
        const float impulse = mRecoilImpulse[axis];
        if (impulse == 0.0f) continue;
        const float s = impulse > 0.0f ? 1.0f : -1.0f;
        const float size = std::fabs(impulse);
        // The impulse is a stopping distance: at a slowdown of 0.125 per frame, covering d takes
        // sqrt(16 * d) frames. Impulse 4 gives n = 8 and a start speed of 0.9375, which with
        // whole-frame steps travels 3.5 units before it stops. Tiny impulses use one frame.
        const float n = size > 0.125f ? std::max(1.0f, std::ceil(std::sqrt(16.0f * size))) : 1.0f;
        const float acceleration = -0.125f * s;
        const float velocity = acceleration * 0.5f - acceleration * n;
        (axis == 0 ? mRecoilAccX : mRecoilAccY) = acceleration;
        (axis == 0 ? mRecoilVelX : mRecoilVelY) = velocity;
      }
    } else {
      // Drops leftover speed, so an old slide doesn't carry on when recoil is switched on again.
      mRecoilVelX = mRecoilAccX = mRecoilVelY = mRecoilAccY = 0.0f;
    }
    // Impulses last one pass, even with recoil off; otherwise they would pile up and be released
    // together later.
    mRecoilImpulse[0] = mRecoilImpulse[1] = 0.0f;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshBsWork03Arm::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The tweens move first, then the recoil is added to the move delta, and the adjust control
    // runs last so that it sees the sum.
    mObjController.update();
    if (mRecoilOn) {
      const float dt = getDeltaTime();
      float* velocity[2] = {&mRecoilVelX, &mRecoilVelY};
      const float acceleration[2] = {mRecoilAccX, mRecoilAccY};
      for (int32_t axis = 0; axis < 2; ++axis) {
        float& v = *velocity[axis];
        if (v == 0.0f) continue;
        const float a = acceleration[axis];
        // Distance under constant acceleration over dt, so the slide depends little on the frame
        // rate.
        const float step = dt * v + 0.5f * dt * (dt * a);
        (axis == 0 ? mObjController.mMoveDelta.x : mObjController.mMoveDelta.y) += step;
        v += dt * a;
        // Once speed and acceleration share a sign, the slide has turned round; zeroing it here
        // keeps the arm from being pulled back to where it was hit.
        if (v * (dt * a) >= 0.0f) v = 0.0f;
      }
    }
    if (mAdjustControl) {
      QelAdjustControlResult result;
      mAdjustControl->update(result, isFacingLeft(), false, 1.0f, 1.0f);
    }
    // A guard push counts for one frame only. Left standing, it would slow the punch again on each
    // later frame.
    mGuardPush = 0.0f;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- actions ----

bool cEshBsWork03Arm::coActionAppear(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setTerrainMode(QelAdjustControl::kFree);
  setHitEnable(false);
  // The launch faces the opposite way from the attacks, where side 1 faces left.
  setFacingTo(mSide == 0 ? kDirLeft : kDirRight);
  mSeq.play(hashName("punch_start"));
  {
    const float a = getArmAngle(mSide);
    setTweenVelocity(Obj::kPosX, kLaunchSpeed * std::cos(a), Obj::kForever);
    setTweenVelocity(Obj::kPosY, kLaunchSpeed * std::sin(a), Obj::kForever);
  }
  // After the fixed flight time the arm keeps going until it is 128 units below the floor height,
  // and only then hides and reports ready.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kLaunchFrames));
  while (mObjController.mPosition.y > mFloorY - kLaunchDepth) QEL_CO_YIELD();
  mObjController.stopMoveTweens();
  show(false);
  mState = kStateReady;
  // Idles until coMain switches to another action or ends the arm.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}


// Runs in three phases: 0 starts the speed-up, 1 is gaining speed, 2 holds full speed. From rest,
// 3.6 at 0.1125 per frame is reached after 32 frames. Hits and guard pushes send it back to phase
// 0.
bool cEshBsWork03Arm::coActionPunch(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t phase = 0; float timer = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsTeleport);
  show(true);
  setTerrainMode(QelAdjustControl::kFree);
  setHitEnable(true);
  mHitParams->mAttacking = 1;
  // False when resuming after a knock-away: the arm then carries on from where it rests and keeps
  // its facing.
  if (A.teleport) {
    setControllerPosition(mTarget);
    if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kAttackLayer);
    show(true);
    setFacingTo(mSide == 1 ? kDirLeft : kDirRight);
  }
  mSeq.play(hashName("punch_attack1"));
  mHitSomething = mHitPlayer = mRecoilOn = false;
  mBlowable = true;
  L.phase = 0;
  L.timer = 0.0f;
  for (;;) {
    if (!mHitSomething) {
      // The reach is measured from home, not from the start of the punch, so pushes and bounces
      // don't lengthen it. With home at 1000 and facing left, the punch ends at x 616 or less.
      const float far = mHomeX + kPunchReach * facingSign();
      if (facingSign() > 0.0f ? mObjController.mPosition.x >= far : mObjController.mPosition.x <= far) {
        enter(&cEshBsWork03Arm::coActionAttackEndAfWait, "coActionAttackEndAfWait", new QelCoArgsNone);
        QEL_CO_RETURN();
      }
    } else {
      playTrack("punch_attack2");
      mObjController.stopMoveTweens();
      // Against the player the arm backs off 32 units in 16 frames and rests for 16 more; against
      // other targets it speeds up again from rest at once.
      if (mHitPlayer) {
        mObjController.tween(Obj::kPosX, 2, false, -kBounce * facingSign(), kBounceFrames);
        QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBounceFrames));
        mObjController.stopMoveTweens();
        QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBounceFrames));
      }
      L.phase = 0;
      L.timer = 0.0f;
      mSeq.play(hashName("punch_attack1"));
      mHitSomething = mHitPlayer = false;
    }
    {
      float restart = 0.0f;
      const float d = facingSign();
      // Only a push against the punch direction counts.
      if (mGuardPush * d < 0.0f) {
        L.timer = kBounceFrames;
        if (L.phase > 0) {
          // The push is taken off the current speed. At 3.6 facing right, a power 10 hit leaves
          // 3.3 and the arm speeds up again from there; power above 120 would reverse it, so the
          // tween stops and recoil takes over. Already in phase 0, restart stays 0.
          restart = getTweenVelocity(Obj::kPosX) + mGuardPush;
          L.phase = 0;
        }
        if (d * restart <= 0.0f) {
          mObjController.stopTween(Obj::kPosX);
          mRecoilOn = true;
        }
      }
      const char* frameTrack = "punch_attack1";
      if (L.timer > 0.0f) {
        frameTrack = "punch_attack2";
        L.timer -= getDeltaTime();
      } else {
        // Recoil ends with the 16-frame timer, which each new push refills; the phase is 0 by
        // then, so the punch starts again from rest.
        mRecoilOn = false;
      }
      if (mRecoilOn) frameTrack = "punch_attack2";
      if (!mRecoilOn) {
        if (L.phase == 0) {
          setTweenVelocityAccel(Obj::kPosX, restart, kPunchAccel * d, Obj::kForever);
          L.phase = 1;
        } else if (L.phase == 1 && getTweenVelocity(Obj::kPosX) * d >= kPunchSpeed) {
          // The speed-up tween has no end of its own, so it is replaced by a constant speed here.
          setTweenVelocity(Obj::kPosX, kPunchSpeed * d, Obj::kForever);
          L.phase = 2;
        }
      }
      playTrack(frameTrack);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshBsWork03Arm::coActionShootDown(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float frames = 0.0f; float shotTimer = 0.0f; int32_t shots = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgsTeleport);
  show(true);
  setTerrainMode(QelAdjustControl::kFree);
  setHitEnable(true);
  mHitParams->mAttacking = 1;
  if (A.teleport) {
    setControllerPosition(mTarget);
    if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kAttackLayer);
    show(true);
    setFacingTo(mSide == 1 ? kDirLeft : kDirRight);
  }
  playTrack("vulcanarm");
  // Moves in 4 * 26 = 104 units, then pauses before firing; the exit at the end backs out by the
  // same amount.
  setTweenVelocity(Obj::kPosX, kSweepSpeed * facingSign(), Obj::kForever);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSweepInFrames));
  mObjController.stopMoveTweens();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSweepPause));
  mSeq.play(hashName("vulcanarm_shoot"));
  setTweenVelocity(Obj::kPosY, -kDescent, Obj::kForever);
  // Frames needed to sink to 92 above the floor. Starting 300 above it gives floor(208 / 1.7) =
  // 122, and at one shot per 8 frames, the first at once, 16 shots. Zero or less skips the firing.
  L.frames = std::floor((mObjController.mPosition.y - mFloorY - kSweepFloor) / kDescent);
  L.shotTimer = 0.0f;
  L.shots = 0;
  while (L.frames > 0.0f) {
    if (L.shotTimer <= 0.0f) {
      const bool sign = L.shots % 2 == 0;
      const QelVec3 at = mObjController.mPosition + getVulcanMuzzleOffset(mDirection, sign, randFloat());
      // Without the task group no shell is made, but the count and the interval go on, so the
      // timing stays the same.
      if (hasSceneTaskGroup(kShotGroup))
        cEshBsWork03VulcanShel::create(at, mDirection, mHomeX, variant())->attachToLayer(kShotGroup, nullptr);
      ++L.shots;
      L.shotTimer = kShotInterval;
    }
    L.frames -= getDeltaTime();
    L.shotTimer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  {
    SoundSPtr sound;
    playSound(sound, kSweepEndSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  playTrack("vulcanarm");
  mRecoilOn = mBlowable = false;
  {
    // Slows the descent to a halt over floor(96 / 1.7) = 56 frames, though the 26-frame exit below
    // stops the tween sooner.
    const float m = std::floor(96.0f / kDescent);
    setTweenVelocityAccel(Obj::kPosY, -kDescent, kDescent / m, m);
  }
  setTweenVelocity(Obj::kPosX, -kSweepSpeed * facingSign(), Obj::kForever);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSweepInFrames));
  mObjController.stopMoveTweens();
  enter(&cEshBsWork03Arm::coActionAttackEndAfWait, "coActionAttackEndAfWait", new QelCoArgsNone);
  QEL_CO_END();
}

bool cEshBsWork03Arm::coActionBlow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsDirection);
  show(true);
  setHitEnable(true);
  // The attack switch is off while the arm is knocked back and resting, and is turned on again
  // before the attack resumes.
  mHitParams->mAttacking = 0;
  mObjController.stopMoveTweens();
  mSeq.play(hashName(mAttackKind == kAttackShootDown ? "vulcanarm" : "punch_attack2"));
  // Set after enter() has run its clearing. Staying blowable lets a second counter hit during the
  // rest reach coActionEndBlow.
  mRecoilOn = mBlowable = true;
  // Slides 80 units in 32 frames along the hit direction.
  mObjController.tween(Obj::kPosX, 2, false, kBlowDistance * static_cast<float>(A.direction), kBlowFrames);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBlowFrames));
  mObjController.stopMoveTweens();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBlowRest));
  mHitParams->mAttacking = 1;
  if (mAttackKind == kAttackPunch) {
    enter(&cEshBsWork03Arm::coActionPunch, "coActionPunch", new QelCoArgsTeleport(false));
  } else if (mAttackKind == kAttackShootDown) {
    enter(&cEshBsWork03Arm::coActionShootDown, "coActionShootDown", new QelCoArgsTeleport(false));
  } else {
    mState = kStateReady;
    enter(&cEshBsWork03Arm::coActionEndBlow, "coActionEndBlow", new QelCoArgsDirection(0));
  }
  QEL_CO_END();
}

bool cEshBsWork03Arm::coActionEndBlow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsDirection);
  mObjController.stopMoveTweens();
  mRecoilOn = mBlowable = false;
  show(true);
  setTerrainMode(QelAdjustControl::kFree);
  setHitEnable(false);
  {
    SoundSPtr sound;
    playSound(sound, kKnockOutSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  playTrack(mAttackKind == kAttackShootDown ? "vulcanarm" : "punch_stop");
  if (A.direction != 0)
    setTweenVelocity(Obj::kPosX, 2.0f * static_cast<float>(A.direction), Obj::kForever);
  // A small hop, then a fall: 3 up against 0.375 per frame peaks after 8 frames, 12 units higher.
  setTweenVelocityAccel(Obj::kPosY, 3.0f, -kFall, Obj::kForever);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  for (;;) {
    {
      QelVec3 camera;
      getCameraPos(camera);
      // Waits until the arm is 32 below the lower view edge. With the camera at y 500 the edge is
      // 380, so the arm must be at 348 or lower before it hides.
      if (camera.y - kViewBottom >= mObjController.mPosition.y + 32.0f) break;
    }
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  enter(&cEshBsWork03Arm::coActionAttackEndAfWait, "coActionAttackEndAfWait", new QelCoArgsNone);
  QEL_CO_END();
}

bool cEshBsWork03Arm::coActionReturnCancel(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  mRecoilOn = mBlowable = false;
  setTerrainMode(QelAdjustControl::kFree);
  setHitEnable(false);
  // Falls from rest without the hop and checks the view at once, with a wider margin of 64. mState
  // stays at appearing until the final action sets it to ready.
  setTweenVelocityAccel(Obj::kPosY, 0.0f, -kFall, Obj::kForever);
  for (;;) {
    {
      QelVec3 camera;
      getCameraPos(camera);
      if (camera.y - kViewBottom >= mObjController.mPosition.y + 64.0f) break;
    }
    QEL_CO_YIELD();
  }
  enter(&cEshBsWork03Arm::coActionAttackEndAfWait, "coActionAttackEndAfWait", new QelCoArgsNone);
  QEL_CO_END();
}

bool cEshBsWork03Arm::coActionAttackEndAfWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Hiding also silences the arm, since the sound loops follow visibility.
  show(false);
  setTerrainMode(QelAdjustControl::kFree);
  setHitEnable(false);
  mState = kStateReady;
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEshBsWork03Arm::coLoopSePunchAttacknCtrl(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl sound; uint32_t last = 0;);
  QEL_CO_BEGIN();
  for (;;) {
    {
      uint32_t wanted = 0;
      if (seqVisible(mSeq)) {
        if (trackHashOf(mSeq) == hashName("punch_attack1")) wanted = kPunchSound1;
        else if (trackHashOf(mSeq) == hashName("punch_attack2")) wanted = kPunchSound2;
      }
      // Acts on changes only. Going from one punch track to the other cuts the old sound at once;
      // going to none passes 30 to stop() instead of 0.
      if (wanted != L.last) {
        if (wanted != 0) {
          L.sound.stop(0.0f);
          L.sound.setup(this, wanted, kSoundGroup);
          L.sound.play();
        } else {
          L.sound.stop(30.0f);
        }
      }
      L.last = wanted;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshBsWork03Arm::coLoopSeShootDownAttackCtrl(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl sound;);
  QEL_CO_BEGIN();
  for (;;) {
    // Both vulcan tracks count as one state, so switching from aiming to shooting and back doesn't
    // restart the loop sound.
    while (!(seqVisible(mSeq) &&
             (trackHashOf(mSeq) == hashName("vulcanarm") || trackHashOf(mSeq) == hashName("vulcanarm_shoot"))))
      QEL_CO_YIELD();
    L.sound.setup(this, kVulcanLoopSound, kSoundGroup);
    L.sound.play();
    while (seqVisible(mSeq) &&
           (trackHashOf(mSeq) == hashName("vulcanarm") || trackHashOf(mSeq) == hashName("vulcanarm_shoot")))
      QEL_CO_YIELD();
    L.sound.stop(30.0f);
  }
  QEL_CO_END();
}
