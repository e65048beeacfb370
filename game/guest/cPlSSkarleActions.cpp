// The side-view guest's own ways of moving: the walk with its speed
// factor, the 80-pixel jump cut short by a release, the wall kick, the
// hover, the ground dash, crouching after a held down key, the two reloads
// and the bounce off a touched enemy, and its death. Each action runs at
// priority 128 with its checks behind it; a check that changes the action
// stops the whole bucket.
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/effects/cEffWork01.h"
#include "game/flow/cTaskCamera.h"
#include "game/guest/cEffSkarleSimple.h"
#include "game/guest/cEffSkarle_WarUrn_Side_Control.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPlSkarleInfoControl.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPsh_Skarle_S02Control.h"
#include "game/players/cPlSideWorkHit.h"

namespace {

// Arguments of coEffct_ReloadYakkyou: count is the number of bursts, interval the getDeltaTime
// wait between two of them. Since spawnCasings throws two pieces a burst, (3, 10.0f) gives six
// pieces, thrown at about 0, 10 and 20.
struct QelCoArgsCasings : QelTask::QelCoArgs {
  QelCoArgsCasings(int32_t n, float t) : count(n), interval(t) {}
  int32_t count;
  float interval;
};
// The direction may have any length, because coEffct_ReloadSmoke scales it to one before stepping
// along it.
struct QelCoArgsSmoke : QelTask::QelCoArgs {
  QelCoArgsSmoke(const QelVec3& p, const QelVec3& d) : position(p), direction(d) {}
  QelVec3 position;
  QelVec3 direction;
};
// With endOnLanding set, the dash check quits by itself at the first ground contact.
// coActionReloadCrash uses this so that a dash can break the fall but not the recovery after it.
struct QelCoArgsDash : QelTask::QelCoArgs {
  explicit QelCoArgsDash(bool e) : endOnLanding(e) {}
  bool endOnLanding;
};

// The length has to agree with partCount in spawnCasings, which hands this array over as
// partHashes.
const uint32_t kCasingTrack[1] = {hashName("Yakkyou_Side")};

}  // namespace

// The action goes in both as member pointer and as its name in text. The macro also leaves the
// coroutine, so a second SKARLE_SWITCH written below a conditional one acts as its else branch.
#define SKARLE_SWITCH(action)                     \
  do {                                            \
    changeAction(&cPlSSkarle::action, #action);   \
    QEL_CO_RETURN();                              \
  } while (0)

// ---- Check sets ----

void cPlSSkarle::startNormalChecks() {
  startCheck(&cPlSSkarle::coSubActionCheck);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Warp);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Ladder);
  startCheck(&cPlSSkarle::coSubActionNormal_Check);
  // Walking speed comes back on the ground alone, so a dash factor taken into the air by a ground
  // dash or a wall kick lasts until landing.
  startCheck(&cPlSSkarle::coSubActionNormal_MoveSpeedReset);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Underwater);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Crouch);
  // This check needs an argument, hence startCoroutine instead of startCheck. It passes false
  // because the check must go on while grounded, where it starts the ground dash.
  startCoroutine(&cPlSSkarle::coSubAction_ChangeCheck_To_Dash, new QelCoArgsDash(false), kPriAction);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Reload);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_GetOnTheVehicle);
}

// The same set as the normal one, but with the underwater check in place of the hover check, and
// without the speed reset and the change to underwater.
void cPlSSkarle::startUnderwaterChecks() {
  startCheck(&cPlSSkarle::coSubActionCheck);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Warp);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Ladder);
  startCheck(&cPlSSkarle::coSubActionUnderwater_Check);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Crouch);
  startCoroutine(&cPlSSkarle::coSubAction_ChangeCheck_To_Dash, new QelCoArgsDash(false), kPriAction);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Reload);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_GetOnTheVehicle);
}

// ---- Walking, jumping, kicking ----

void cPlSSkarle::updateMoveX(cPlSideMoveControl* control) {
  if (control == nullptr) return;
  // During the push of a wall kick updateJumpInput owns the horizontal target speed. Without this
  // return, a stick still held toward the wall could overwrite the push.
  if (mKickPushTimer > 0.0f) return;
  control->mTargetSpeed.x = clampSize(axisX() * mSpeedFactor, control->mParam.mFastThreshold);
}

void cPlSSkarle::setJumpVelocity(cPlSideMoveControl* control, int32_t kind) {
  if (control == nullptr) return;
  // A waiting reload request blocks the jump, leaving the step to the reload check.
  if (mReloadRequest) return;
  // Back to mode 0, so that letting go of the jump key cuts this rise; in mode 1 updateJumpInput
  // listens to kKey30Release instead.
  mKickMode = 0;
  if (kind == kJumpNormal || kind == kJumpWater) {
    playJumpSE();
    // The jump is defined by its height, and riseSpeed turns that into the starting upward
    // velocity. Kinds other than these two go to the base class below.
    control->mFallVelocity.y = control->riseSpeed(kJumpHeight);
    return;
  }
  cPlSideHumanBase::setJumpVelocity(control, kind);
}

// Both conditions must hold: a code of kind 16 is no wall, even when isMapAttrShape16 accepts it.
bool cPlSSkarle::isWallCode(uint32_t code) { return !matchMapCodeKind(16, code) && isMapAttrShape16(code); }

// Looks for a wall at two points level with the edges of the hit box; one hit is enough. Direction
// 0 is up, 1 down, 2 right and 3 left. The distance counts from the box centre, not its edge: a 20
// by 40 box centred on (100, 50), probed 16 to the right, tests (116, 30) and (116, 70). Without
// an adjust control there is no wall.
bool cPlSSkarle::probeWall(float distance, int32_t direction) {
  if (!mAdjustControl) return false;
  const QelAdjustHitBox& box = mAdjustControl->mHitBox;
  const QelVec3& p = mObjController.mPosition;
  const float cx = p.x + static_cast<float>(box.mOffsetX), cy = p.y + static_cast<float>(box.mOffsetY);
  const float hw = static_cast<float>(box.mWidth) * 0.5f, hh = static_cast<float>(box.mHeight) * 0.5f;
  QelVec3 points[2];
  if (direction <= 1) {
    const float y = direction == 0 ? cy + distance : cy - distance;
    points[0] = QelVec3(cx - hw, y, p.z);
    points[1] = QelVec3(cx + hw, y, p.z);
  } else {
    const float x = direction == 2 ? cx + distance : cx - distance;
    points[0] = QelVec3(x, cy - hh, p.z);
    points[1] = QelVec3(x, cy + hh, p.z);
  }
  for (const QelVec3& at : points) {
    if (isWallCode(getMapTileCodeAt(at))) return true;
    // The map tile was no wall, so the pieces of adjust objects at the same point are tried. The
    // list is new for each point, so pieces of the first point don't count for the second.
    std::list<WorkHit::cTerrainData::cObjAdjustData::SPtr> pieces;
    WorkHit::collectObjAdjustData(mAdjustControl->mObjAdjust.get(), pieces, at, 0);
    for (const auto& piece : pieces)
      if (isWallCode(piece->mCode)) return true;
  }
  return false;
}

// Launches the pilot off a wall. The direction is the sign of the push, +1 for right and -1 for
// left; the mode picks the key whose release cuts the rise, jump for 0 and kKey30 for 1.
void cPlSSkarle::kick(float height, int32_t mode, float direction) {
  cPlSideMoveControl* control = moveControl();
  // Reads the mode of the previous kick, so it has to come before the assignment below. A kick
  // that follows one of mode 1 leaves out the landing sound.
  if (mKickMode != 1) playLandSE();
  mKickMode = mode;
  if (control != nullptr) control->mFallVelocity.y = control->riseSpeed(height);
  // This timer takes the stick out of updateMoveX and also keeps coSubActionNormal_Check from
  // turning the same jump press into a hover.
  mKickPushTimer = 4.0f;
  mKickDirection = direction;
  mKickClimbWindow = 10.0f;
  mKickClimb = 1;
}

// Handles one step of jump input: a press jumps from the ground or kicks off a wall in front, and
// otherwise a release or a ceiling cuts a rise. The push and climb timers run down afterwards, so
// a kick made here already pushes in this call.
void cPlSSkarle::updateJumpInput(cPlSideMoveControl* control) {
  if (control == nullptr) return;
  const float dt = getDeltaTime();
  if (key(Key::kJumpPress)) {
    if (isGrounded()) {
      setJumpVelocity(control, kJumpNormal);
    } else if (probeWall(kWallProbe, mDirection == kDirLeft ? 3 : 2)) {
      // The held key decides the air speed after the kick. The push itself still uses kWalkFactor,
      // so the dash factor shows once the push timer has run out.
      mSpeedFactor = key(Key::kKey30Hold) ? kDashFactor : kWalkFactor;
      // The push goes away from the wall in front: a pilot facing right gets -1.
      kick(kKickHeight, 0, -facingSign());
    }
  } else if (control->mFallVelocity.y > 0.0f) {
    // Reached while the velocity still points up. Zeroing it makes a short tap a low jump, and
    // clearing the kick values with it hands the stick back at once. A fall is left alone.
    const bool ceiling = (terrainFlags() & cPlSideMoveControl::kResultCeiling) != 0;
    const bool released = mKickMode == 1 ? key(Key::kKey30Release) : key(Key::kJumpRelease);
    if (ceiling || released) {
      control->mFallVelocity.y = 0.0f;
      mKickMode = 0;
      mKickPushTimer = 0.0f;
      mKickClimbWindow = 0.0f;
      mKickClimb = 0;
    }
  }
  if (mKickPushTimer > 0.0f) {
    // The time is taken off before the speed is written, so the last step still pushes. With a
    // delta of 1 the timer goes 4, 3, 2, 1, 0 and the push is written four times.
    mKickPushTimer -= dt;
    control->mTargetSpeed.x = clampSize(mKickDirection * kWalkFactor, control->mParam.mFastThreshold);
  }
  if (mKickClimb) {
    mKickClimbWindow -= dt;
    // The climb flag ends after its window of 10 or as soon as the pilot turns, whichever comes
    // first.
    if (mKickClimbWindow <= 0.0f || hasSideStatus(kStatusTurned)) mKickClimb = 0;
  }
}

// ---- Checks of the normal action ----

bool cPlSSkarle::coSubActionNormal_Check(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    // A press that has just become a wall kick has set mKickPushTimer to 4, so it fails the last
    // condition and does not open a hover as well.
    if (key(Key::kJumpPress) && !isGrounded() && mKickPushTimer <= 0.0f)
      SKARLE_SWITCH(coActionHovering);
  }
  QEL_CO_END();
}

bool cPlSSkarle::coSubActionNormal_MoveSpeedReset(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    if (isGrounded()) mSpeedFactor = kWalkFactor;
  }
  QEL_CO_END();
}

bool cPlSSkarle::canCrouch() {
  const cPlSideMoveControl* control = moveControl();
  // The rise test matters in the step of a jump launch, when the pilot may still count as
  // grounded. A missing move control counts as not rising.
  return key(Key::kDownHold) && (control == nullptr || !(control->mFallVelocity.y > 0.0f)) && isGrounded();
}

bool cPlSSkarle::coSubAction_ChangeCheck_To_Crouch(QEL_CO_PARAMS) {
  // The hold time must last across yields, so it lives in QEL_CO_LOCALS. It has to be unbroken:
  // one step in which canCrouch fails starts it again from zero.
  QEL_CO_LOCALS(float held = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    if (!canCrouch()) {
      L.held = 0.0f;
      continue;
    }
    L.held += getDeltaTime();
    if (L.held >= kCrouchHold) SKARLE_SWITCH(coActionCrouch);
  }
  QEL_CO_END();
}

bool cPlSSkarle::coSubActionCrouch_Check(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    // Standing up by jump or up is tried before the reload, so it wins when both are asked for in
    // one step.
    if (canStandUp(key(Key::kJumpPress) || key(Key::kUpPress))) {
      if (hasSideStatus(kStatusInWater)) SKARLE_SWITCH(coActionUnderwater);
      SKARLE_SWITCH(coActionNormal);
    }
    if (canStandUp(mReloadRequest != 0)) {
      // The reload leaves the crouch through the same canStandUp test, with ground contact
      // choosing between the two reloads.
      if (isGrounded()) SKARLE_SWITCH(coActionReload);
      SKARLE_SWITCH(coActionReloadCrash);
    }
  }
  QEL_CO_END();
}

bool cPlSSkarle::coSubAction_ChangeCheck_To_Reload(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    if (!mReloadRequest) continue;
    if (isGrounded()) SKARLE_SWITCH(coActionReload);
    SKARLE_SWITCH(coActionReloadCrash);
  }
  QEL_CO_END();
}

// The dash key: a RiftSprint for a dash charge (none in the Cantra mode),
// toward the hooked target while the HookVertex formation runs; on the
// ground without up held, or without a charge, a ground dash. None while
// the reload's fast recharge runs.
bool cPlSSkarle::coSubAction_ChangeCheck_To_Dash(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsDash);
  for (;;) {
    QEL_CO_YIELD();
    // Ends this check alone; the running action goes on.
    if (A.endOnLanding && isGrounded()) QEL_CO_RETURN();
    if (mInfoControl && mInfoControl->mFastRecharge) continue;
    if (!key(Key::kKey30Press)) continue;
    {
      cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
      // One charge is needed in the Cantra mode too, although it is not spent there. Without the
      // information object or a charge, the direction stays -1 and the press falls through to the
      // ground dash.
      const bool charge = info != nullptr && info->mDashCharges >= 1;
      int32_t direction = -1;
      if (charge) {
        // In the air up gives 1, down 2 and neither 0, with up winning over down. On the ground up
        // alone starts a RiftSprint, so a plain press there is a ground dash even with charges
        // left.
        if (!isGrounded()) direction = key(Key::kUpHold) ? 1 : key(Key::kDownHold) ? 2 : 0;
        else if (key(Key::kUpHold)) direction = 1;
      }
      if (direction >= 0) {
        if (!isModeCantra()) info->addDashCharges(-1);
        // A hooked target overrides the direction worked out above, but the charge is spent all
        // the same.
        const bool hooked = mSupportUnit && mSupportUnit->isHookVertexActive() && mLockOn && mLockOn->getTarget(1);
        if (hooked) SKARLE_SWITCH(coActionRiftSprint_HookVertex);
        if (!hasSideStatus(kStatusInWater)) {
          // Indexed by direction, which is 0, 1 or 2 here because -1 was ruled out above.
          static constexpr int32_t kPuffs[3] = {7, 8, 9};
          if (cEffSkarleSimple* puff = cEffSkarleSimple::create(this, kPuffs[direction], mObjController.mPosition))
            puff->setScale(mObjController.mScale);
        }
        if (direction == 0) SKARLE_SWITCH(coActionRiftSprint_Straight);
        // The diagonal needs its direction as an argument, which SKARLE_SWITCH can't pass, so the
        // return has to be written out.
        startRiftSprint(&cPlSSkarle::coActionRiftSprint_Diagonal, "coActionRiftSprint_Diagonal", direction);
        QEL_CO_RETURN();
      }
    }
    // In the air a press without a charge does nothing.
    if (!isGrounded()) continue;
    {
      cEffSkarleSimple* puff = cEffSkarleSimple::create(this, 7, mObjController.mPosition);
      if (puff != nullptr) puff->setScale(mObjController.mScale);
    }
    SKARLE_SWITCH(coActionGroundDash);
  }
  QEL_CO_END();
}

void cPlSSkarle::startDashCheck(bool endOnLanding) {
  startCoroutine(&cPlSSkarle::coSubAction_ChangeCheck_To_Dash, new QelCoArgsDash(endOnLanding), kPriAction);
}

// ---- Hover ----

bool cPlSSkarle::coActionHovering(QEL_CO_PARAMS) {
  // Creates the closing effect when the hover's locals are destroyed, so it doesn't matter which
  // check ended the hover. The weak pointer lets the destructor notice that the player has gone.
  struct EndPuff {
    ~EndPuff() {
      cPlSSkarle* p = self.get();
      // A player being destroyed leaves no effect behind.
      if (p == nullptr || p->mEnding) return;
      const uint32_t lower = kStatusWaterLowerLeft | kStatusWaterLowerRight;
      // Both lower corners must be in water to suppress the effect; with just the left one the
      // masked value differs from lower and the effect appears.
      if ((p->mSideStatus & lower) != lower)
        cEffSkarleSimple::create(p, 23, p->mObjController.mPosition);
    }
    QelTWeakPointer<cPlSSkarle> self;
  };
  QEL_CO_LOCALS(cWorkSoundControl sound; EndPuff puff;);
  QEL_CO_BEGIN();
  startCheck(&cPlSSkarle::coSubActionCheck);
  startCheck(&cPlSSkarle::coSubAction_BlowCancelCheck_To_Normal);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Ladder);
  startCheck(&cPlSSkarle::coSubActionHovering_Check);
  startCoroutine(&cPlSSkarle::coSubAction_ChangeCheck_To_Dash, new QelCoArgsDash(false), kPriAction);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Underwater);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Reload);
  setStateCode(kStateHover);
  // Until this is set the pointer is empty and the destructor makes no effect.
  L.puff.self = this;
  L.sound.setup(this, kSoundHover, kSoundGroup);
  L.sound.play();
  mSpeedFactor = kWalkFactor;
  // Drops what is left of a jump or fall, so the hover starts from rest and then sinks at the slow
  // target speed set below.
  if (cPlSideMoveControl* control = moveControl()) control->mFallVelocity = QelVec3();
  for (;;) {
    if (cPlSideMoveControl* control = moveControl()) {
      updateMoveX(control);
      control->mTargetSpeed.y = clampSize(-0.25f, control->mParam.mFastThreshold);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSSkarle::coSubActionHovering_Check(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    // The yield comes before the first test, so this check does not read the keys in the step that
    // starts it. That matters because a jump press both opens and closes the hover.
    if (isEventBusy() || isGrounded() || key(Key::kJumpPress)) SKARLE_SWITCH(coActionNormal);
  }
  QEL_CO_END();
}

// ---- Ground dash ----

bool cPlSSkarle::coActionGroundDash(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCheck(&cPlSSkarle::coSubActionCheck);
  startCheck(&cPlSSkarle::coSubActionUnderwater_Check);
  startCheck(&cPlSSkarle::coSubActionGroundDash_Check);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_EmemyTouch);
  startCheck(&cPlSSkarle::coSubAction_ChangeCheck_To_Reload);
  setStateCode(kStateGroundDash);
  playSideSound(kSoundGroundDash);
  // The action writes its own speed below; this factor is for what follows, as a pilot leaving the
  // ground goes on at dash speed in coActionNormal.
  mSpeedFactor = kDashFactor;
  for (;;) {
    if (cPlSideMoveControl* control = moveControl())
      control->mTargetSpeed.x = clampSize(facingSign() * kDashFactor, control->mParam.mFastThreshold);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSSkarle::coSubActionGroundDash_Check(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  L.timer = kGroundDashTime;
  for (;;) {
    QEL_CO_YIELD();
    L.timer -= getDeltaTime();
    // The dash lasts kGroundDashTime at most and stops early when the key is let go.
    if (L.timer <= 0.0f || !key(Key::kKey30Hold)) SKARLE_SWITCH(coActionNormal);
    if (!isGrounded() || key(Key::kJumpPress)) SKARLE_SWITCH(coActionNormal);
  }
  QEL_CO_END();
}

// ---- Reloads ----

void cPlSSkarle::startReloadCasings(int32_t count, float interval) {
  startCoroutine(&cPlSSkarle::coEffct_ReloadYakkyou, new QelCoArgsCasings(count, interval), kPriSubAction);
}

bool cPlSSkarle::coActionReload(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  startCheck(&cPlSSkarle::coSubActionCheck);
  startCoroutine(&cPlSSkarle::coSubAction_ChangeCheck_To_Dash, new QelCoArgsDash(false), kPriAction);
  setStateCode(kStateReload);
  // While this flag is set, coSubAction_ChangeCheck_To_Dash ignores the dash key, and a held left
  // or right key can't cut the reload short.
  if (mInfoControl) mInfoControl->mFastRecharge = 1;
  L.timer = kReloadTime;
  playSideSound(kSoundReload);
  startReloadCasings(3, 10.0f);
  for (;;) {
    QEL_CO_YIELD();
    L.timer -= getDeltaTime();
    {
      const bool fast = mInfoControl && mInfoControl->mFastRecharge;
      const bool pushing = key(Key::kLeftHold) || key(Key::kRightHold);
      // Time running out ends the reload in any case. Before that, a held side key ends it once
      // the fast recharge is over: with 5 left, pushing stays while fast is set and leaves when it
      // is not.
      if (!(L.timer > 0.0f && (fast || !pushing))) SKARLE_SWITCH(coActionNormal);
    }
  }
  QEL_CO_END();
}

bool cPlSSkarle::coActionReloadCrash(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  startCheck(&cPlSSkarle::coSubActionCheck);
  startCheck(&cPlSSkarle::coSubActionReloadCrash_Check);
  startCoroutine(&cPlSSkarle::coSubAction_ChangeCheck_To_Dash, new QelCoArgsDash(true), kPriAction);
  setStateCode(kStateReloadCrash);
  setStateCode(0, 1);
  // Tested before the first yield, so a pilot already on the ground goes straight to the landing.
  // In the air the target is a fall at 4.
  while (!isGrounded()) {
    if (cPlSideMoveControl* control = moveControl())
      control->mTargetSpeed.y = clampSize(-4.0f, control->mParam.mFastThreshold);
    QEL_CO_YIELD();
  }
  playSideSound(kSoundCrashLand);
  if (mActionNotice) mActionNotice->mNoticeKind = 0;
  shakeCamera(8.0f, 30.0f);
  // Two mirrored smoke trails, one rising to each side.
  for (const float dx : {2.0f, -2.0f})
    startCoroutine(&cPlSSkarle::coEffct_ReloadSmoke,
                   new QelCoArgsSmoke(mObjController.mPosition, QelVec3(dx, 1.0f, 0.0f)), kPriSubAction);
  startReloadCasings(3, 10.0f);
  setStateCode(1, 1);
  if (mInfoControl) mInfoControl->mFastRecharge = 1;
  L.timer = kReloadTime;
  // The full reload time is waited out here, then the rest of the fast recharge. Side keys don't
  // shorten it, unlike in coActionReload.
  while (L.timer > 0.0f) {
    QEL_CO_YIELD();
    L.timer -= getDeltaTime();
  }
  while (mInfoControl && mInfoControl->mFastRecharge) QEL_CO_YIELD();
  SKARLE_SWITCH(coActionNormal);
  QEL_CO_END();
}

bool cPlSSkarle::coSubActionReloadCrash_Check(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cPlSSkarle::spawnCasings() {
  const bool left = mDirection == kDirLeft;
  const QelVec3& p = mObjController.mPosition;
  // The wider throw goes behind the pilot: facing right the pieces leave along (1, 5) and (-2, 5),
  // facing left along (2, 5) and (-1, 5).
  const QelVec3 dirs[2] = {QelVec3(left ? 2.0f : 1.0f, 5.0f, 0.0f), QelVec3(left ? -1.0f : -2.0f, 5.0f, 0.0f)};
  for (int32_t i = 0; i < 2; ++i) {
    cEffBrokenPiece02::cCreateInfo info;
    info.position = QelVec3(p.x + (i == 0 ? 2.0f : -2.0f), p.y, p.z);
    info.count = 1;
    info.spriteFile = kEffectFile;
    info.partCount = 1;
    info.partHashes = kCasingTrack;
    info.layer = 19;
    info.randomFlipX = info.randomFlipY = false;
    info.motionMode = cEffBrokenPiece02::kMotionFree;
    // Scaled to length one so that both pieces fly at the same speed of 5. (2, 5) has length 5.39
    // and becomes about (0.37, 0.93).
    info.direction = dirs[i] * (1.0f / dirs[i].length());
    info.speed = 5.0f;
    info.angleSpread = 0.0f;
    info.speedVariation = 0.0f;
    // Sideways the acceleration works against the throw, about -0.019 for a direction of 0.37,
    // while the vertical part pulls down equally for both pieces.
    info.accel = QelVec3(-0.05f * info.direction.x, -0.05f, 0.0f);
    cEffBrokenPiece02::create(info);
  }
}

bool cPlSSkarle::coEffct_ReloadYakkyou(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t done = 0; float wait = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsCasings);
  for (L.done = 0; L.done < A.count; ++L.done) {
    spawnCasings();
    // Leaves before the wait, so the last burst is not followed by an idle interval and a count of
    // 1 ends without a yield.
    if (L.done + 1 >= A.count) break;
    L.wait = A.interval;
    while (L.wait > 0.0f) {
      QEL_CO_YIELD();
      L.wait -= getDeltaTime();
    }
  }
  QEL_CO_END();
}

bool cPlSSkarle::coEffct_ReloadSmoke(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsSmoke);
  {
    QelVec3 d = A.direction;
    // A zero direction is left as it is, which avoids a division by zero and stacks the puffs on
    // one spot.
    if (d.length() > 0.0f) d = d * (1.0f / d.length());
    QelVec3 p = A.position;
    const struct {
      float extra;
      int32_t kind;
    } puffs[3] = {{4.0f, 13}, {4.0f, 11}, {5.0f, 12}};
    for (const auto& puff : puffs) {
      // Each puff is placed from the one before it. If randFloat gave 0.5 each time, the steps
      // would be 5, 5 and 6 and the puffs would sit 5, 10 and 16 along the direction.
      p = p + d * (randFloat() * 2.0f + puff.extra);
      cEffWork01::createBattleEffect(this, puff.kind, 0.0f, p, 23, false);
    }
  }
  QEL_CO_END();
}

// ---- The bounce off an enemy ----

bool cPlSSkarle::coSubAction_ChangeCheck_To_EmemyTouch(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    {
      cWork* touched = nullptr;
      if (mHitInfo) {
        if (auto found = mHitInfo->mData.find(WorkHit::cInformation::kSearch); found != mHitInfo->mData.end()) {
          if (auto* search = WorkHit::cSearchData::castFrom(found->second.get())) {
            for (const auto& hit : search->mHits) {
              cHitWork* work = hit->mWork.get();
              // Skips hits whose work is gone or can't be targeted; the first enemy, boss or enemy
              // shot with mWorkDef 27 after that is taken.
              if (work == nullptr || !work->isTargetableEx()) continue;
              const uint32_t kind = work->getType();
              if (kind == kWorkKindEnemy || kind == kWorkKindBoss ||
                  (kind == kWorkKindEnemyShot && work->mWorkDef == 27)) {
                touched = work;
                break;
              }
            }
          }
        }
      }
      // The hooked work is a fallback, asked for when the search hits gave nothing.
      if (touched == nullptr && mSubWeapon) touched = mSubWeapon->getHookedWork();
      if (touched != nullptr) {
        if (mLockOn) mLockOn->lockTarget(touched, cPsh_Skarle_LockOnWork_Control::kTouchLockTime);
        playSideSound(kSoundTouch);
        SKARLE_SWITCH(coActionEmemyTouch);
      }
      // A hit on a moving block bounces in the same way, but without a lock-on or the touch sound.
      if (mSubWeapon && mSubWeapon->isBlockMoveHit()) SKARLE_SWITCH(coActionEmemyTouch);
    }
  }
  QEL_CO_END();
}

bool cPlSSkarle::coActionEmemyTouch(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool diving = false; float direction = 0.0f; float wait = 0.0f;);
  QEL_CO_BEGIN();
  // Has to be read before setStateCode below replaces the state. Sub-state 2 is a RiftSprint going
  // down.
  L.diving = mStateCode[0] == kStateRiftSprint && mStateCode[1] == 2;
  startCheck(&cPlSSkarle::coSubActionCheck);
  startCheck(&cPlSSkarle::coSubActionInvincible);
  startReloadCasings(1, 0.0f);
  if (cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) info->addDashCharges(1);
  setStateCode(kStateEnemyTouch);
  // A short pause before the bounce. The forward key is read after it, so the player can still
  // choose the direction during these 6 units.
  L.wait = 6.0f;
  while (L.wait > 0.0f) {
    QEL_CO_YIELD();
    L.wait -= getDeltaTime();
  }
  {
    const bool holdingForward = mDirection == kDirLeft ? key(Key::kLeftHold) : key(Key::kRightHold);
    // Going on forward takes both a dive and the held key. Facing right, that gives +1; every
    // other case gives -1, back the way the pilot came.
    if (L.diving && holdingForward) {
      setStateCode(1, 1);
      L.direction = facingSign();
    } else {
      setStateCode(2, 1);
      L.direction = -facingSign();
    }
    if (cPlSideMoveControl* control = moveControl()) control->mFallVelocity.y = control->riseSpeed(kTouchHop);
    mSpeedFactor = kWalkFactor;
  }
  for (;;) {
    {
      cPlSideMoveControl* control = moveControl();
      // The bounce becomes a hover once the hop stops rising. This also covers a missing move
      // control, so the pointer is valid below.
      if (control == nullptr || control->mFallVelocity.y <= 0.0f) SKARLE_SWITCH(coActionHovering);
      control->mTargetSpeed.x = clampSize(L.direction * kWalkFactor, control->mParam.mFastThreshold);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Death ----

bool cPlSSkarle::coActionDead_Main(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float wait = 0.0f;);
  QEL_CO_BEGIN();
  setStateCode(kStateDead);
  playSideSound(kSoundDeath);
  // The death effect plays the late sound and the rumble itself.
  cEffSkarleSimple::create(this, 0, mObjController.mPosition);
  // No checks are started in this action, so it simply waits 90 units and ends without choosing a
  // next one.
  L.wait = 30.0f + 60.0f;
  while (L.wait > 0.0f) {
    QEL_CO_YIELD();
    L.wait -= getDeltaTime();
  }
  QEL_CO_END();
}
