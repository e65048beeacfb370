// The actions of the newer side-view players and the check coroutines that
// switch between them. Exactly one action runs at priority 128; it appends
// its checks behind itself in the same bucket, so each frame the action
// steps first and its checks follow in the order they were started. Every
// check yields on its first call: it tests from the frame after its action
// started. A check that switches stops the whole bucket.
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlWarpController.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/players/cPlSideBase.h"

namespace {

constexpr uint8_t kFallOutCameraMode = 15;
// The fall-out line: 48 pixels below the view's bottom edge.
constexpr float kFallOutBelow = 120.0f + 48.0f;
constexpr float kShakeAmplitude = 16.0f, kShakeFrames = 10.0f;
constexpr int32_t kDeadWaitFrames = 30, kDeadPoseFrames = 60;
constexpr float kClimbOutProbe = 16.0f;

}  // namespace

// The action runs through a pointer to a virtual member, so a subclass override is the one
// started, while the stringized token gives the action's name. changeAction stops the bucket this
// coroutine runs in, so the return must follow at once.
#define PLSIDE_SWITCH(action)                          \
  do {                                                 \
    changeAction(&cPlSideBase::action, #action);       \
    QEL_CO_RETURN();                                   \
  } while (0)

// ---- Starters ----

void cPlSideBase::startNormalChecks() {
  // The order is a priority: a check that switches stops the bucket, so death and damage win over
  // entering water, and water wins over a door.
  startCheck(&cPlSideBase::coSubActionCheck);
  startCheck(&cPlSideBase::coSubAction_ChangeCheck_To_Underwater);
  startCheck(&cPlSideBase::coSubAction_ChangeCheck_To_Warp);
}

void cPlSideBase::startUnderwaterChecks() {
  // No warp check is started here, so the up key does not open a door while this action runs.
  startCheck(&cPlSideBase::coSubActionCheck);
  startCheck(&cPlSideBase::coSubActionUnderwater_Check);
}

// ---- Actions ----

bool cPlSideBase::coActionNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The checks start once, ahead of the loop. A switch stops them along with the action, so each
  // action that wants checks has to start its own.
  startNormalChecks();
  for (;;) {
    updateNormalMove(moveControl());
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSideBase::coActionUnderwater(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startUnderwaterChecks();
  // updateSideStatus clears this bit when all four box corners are dry, and
  // coSubActionUnderwater_Check clears it on a jump or climb out.
  while (hasSideStatus(kStatusInWater)) {
    updateUnderwaterMove(moveControl());
    QEL_CO_YIELD();
  }
  PLSIDE_SWITCH(coActionNormal);
  QEL_CO_END();
}

// This action starts no checks, so neither empty HP nor a further hit switches it during the stun;
// coActionNormal's checks take them up again afterwards. With a step of 1 the countdown of 30
// reaches 0 on the 30th call, which makes the switch.
bool cPlSideBase::coActionDamage(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float countdown = 0.0f;);
  QEL_CO_BEGIN();
  L.countdown = kDamageTime;
  setStateCode(kStateDamage);
  playDamageSE();
  onDamageStart();
  startKnockBack();
  for (;;) {
    L.countdown -= getDeltaTime();
    if (L.countdown <= 0.0f) PLSIDE_SWITCH(coActionNormal);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cPlSideBase::startKnockBack() {
  const WorkHit::cDamageData* damage = getDamageData();
  cPlSideMoveControl* control = moveControl();
  // setJumpVelocity accepts a null control, so it may run ahead of the test below.
  setJumpVelocity(control, kJumpHop);
  if (control == nullptr) return;
  // Without a damage record the push is 0. The limit is the one coAdjust stored last, not yet the
  // damage state's: for a player hit while swimming it is still 1, so a knock-back of 2 is cut to
  // 1.
  const float push =
      clampSize((damage != nullptr ? damage->mDirection : 0.0f) * kKnockBack, control->mParam.mFastThreshold);
  // Target and current speed are set together, so the push acts at full strength at once.
  // coActionDamage does not read the keys, so this target stands until the stun ends.
  control->mTargetSpeed.x = push;
  control->mSpeed.x = push;
}

// The four steps that start both deaths.
static void startDying(cPlSideBase& self) {
  if (cScene* scene = ::getCurrentScene())
    if (cTaskCamera* camera = scene->getCamera()) camera->shake(kShakeAmplitude, kShakeFrames);
  notifyPlayerDead();
  // coAdjust drives the body through a move control only when it finds one, and the move helpers
  // return early on null.
  self.releaseMoveControl();
  self.mHitFlags &= ~cHitWork::kHitEnable;
}

bool cPlSideBase::coActionDead(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startDying(*this);
  QEL_CO_CALL(coActionDead_Main);
  notifyPlayerDeadEnd();
  // The action stays alive here without checks, so priority 128 remains occupied after the end
  // notice.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPlSideBase::coActionDead_Main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_WAIT(kDeadWaitFrames - 1);
  // The state code changes after the first wait, so until then it keeps the value it had when the
  // player died.
  setStateCode(kStateDead);
  onDeadPose();
  QEL_CO_WAIT(kDeadPoseFrames - 1);
  QEL_CO_END();
}

bool cPlSideBase::coActionFallDead(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The forced damage need not have emptied the HP by the time this call returns, so the death
  // steps wait for isHpEmpty. If the HP is already empty, they follow without a yield.
  takeForceDamage2();
  while (!isHpEmpty()) QEL_CO_YIELD();
  startDying(*this);
  QEL_CO_CALL(coActionFallDead_Main);
  notifyPlayerDeadEnd();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPlSideBase::coActionFallDead_Main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_WAIT(kDeadWaitFrames - 1);
  setStateCode(kStateFallDead);
  onDeadPose();
  QEL_CO_WAIT(kDeadPoseFrames - 1);
  QEL_CO_END();
}

bool cPlSideBase::coAction_Warp_BackDoor(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playSideSound(kSoundDoor);
  setStateCode(kStateBackDoor);
  QEL_CO_CALL(coAction_Warp_BackDoor_Main);
  // With no warp running yet, the player waits in the door until leaveSpecialState clears
  // kStatusInDoor; isKey24Input reports true meanwhile. If a warp is already busy, this wait is
  // skipped.
  if (!isWarpBusy()) {
    mSideStatus |= kStatusInDoor;
    while (hasSideStatus(kStatusInDoor)) QEL_CO_YIELD();
  }
  mWarpStep = 2;
  // The busy test comes first, so a warp that has already ended returns to coActionNormal on this
  // call. Flag 2 ends the loop early: the player then stands while the rest of the warp runs out.
  for (;;) {
    if (!isWarpBusy()) PLSIDE_SWITCH(coActionNormal);
    if (isWarpFlag2Set()) break;
    QEL_CO_YIELD();
  }
  setStateCode(kStateStand);
  onBackDoorStand();
  while (isWarpBusy()) QEL_CO_YIELD();
  PLSIDE_SWITCH(coActionNormal);
  QEL_CO_END();
}

// Finishes on its first call, so the base action goes straight on to the warp test. An override
// that yields holds the action before that test.
bool cPlSideBase::coAction_Warp_BackDoor_Main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cPlSideBase::coAction_Warp_SideDoor(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playSideSound(kSoundDoor);
  setStateCode(kStateSideDoor);
  onSideDoorStart();
  if (!isWarpBusy()) {
    mSideStatus |= kStatusInDoor;
    while (hasSideStatus(kStatusInDoor)) QEL_CO_YIELD();
  }
  // Recording step 3 here keeps checkSideDoorWarp from starting this action again while the warp
  // reports that step, even when the loop below has changed the state to kStateStand.
  mWarpStep = 3;
  while (isWarpBusy()) {
    if (cPlSideMoveControl* control = moveControl()) {
      updateMoveX(control);
      setStateCode(std::fabs(control->mFrameMove.x) > 0.01f ? kStateSideDoor : kStateStand);
    }
    QEL_CO_YIELD();
  }
  PLSIDE_SWITCH(coActionNormal);
  QEL_CO_END();
}

// ---- Checks ----

bool cPlSideBase::coSubActionCheck(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    {
      cScene* scene = ::getCurrentScene();
      cTaskCamera* camera = scene != nullptr ? scene->getCamera() : nullptr;
      // The line lies 168 below the camera's y: with the camera at 500, a player at 331 falls out
      // and one at 332 does not. Event control or a busy event suspends the test.
      if (camera != nullptr && camera->mMode == kFallOutCameraMode && !isEventControlled() && !isEventBusy() &&
          mObjController.mPosition.y < camera->mPosition.y - kFallOutBelow) {
        changeAction(&cPlSideBase::coActionFallDead, "coActionFallDead");
        QEL_CO_RETURN();
      }
    }
    // Empty HP is tested before the damage record, so a killing blow leads to death and not to the
    // stun.
    if (isHpEmpty()) PLSIDE_SWITCH(coActionDead);
    if (const WorkHit::cDamageData* damage = getDamageData()) {
      // A launch applies even when mNoReaction suppresses the stun. When both happen,
      // startKnockBack's hop writes mFallVelocity and leaves mLaunchSpeed intact.
      if ((damage->mFlags & WorkHit::cDamageData::kFlagLaunch) != 0) setJumpVelocity(moveControl(), kJumpLaunch);
      if (damage->mNoReaction == 0) PLSIDE_SWITCH(coActionDamage);
    }
  }
  QEL_CO_END();
}

bool cPlSideBase::coSubActionUnderwater_Check(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    if (!hasSideStatus(kStatusInWater)) continue;
    if (canJumpOutOfWater()) {
      setJumpVelocity(moveControl(), kJumpWater);
      // The bit has to be cleared by hand, because corners may still be wet. If it stayed set,
      // coActionNormal's water check would switch straight back to swimming.
      mSideStatus &= ~kStatusInWater;
      PLSIDE_SWITCH(coActionNormal);
    }
    if (canClimbOutOfWater()) {
      setJumpVelocity(moveControl(), kJumpClimb);
      mSideStatus &= ~kStatusInWater;
      PLSIDE_SWITCH(coActionNormal);
    }
  }
  QEL_CO_END();
}

bool cPlSideBase::coSubAction_ChangeCheck_To_Underwater(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    if (hasSideStatus(kStatusInWater)) PLSIDE_SWITCH(coActionUnderwater);
  }
  QEL_CO_END();
}

bool cPlSideBase::coSubAction_ChangeCheck_To_Warp(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    if (!canStartWarp(this) || !isGrounded()) continue;
    // The back door is tested first and wins over a side door available in the same frame. It
    // needs a fresh press of up, while the side door below accepts a held key.
    if (key(Key::kUpPress) && (hasWarpSlot0() || isWarpSlot1Open())) {
      stopMove();
      PLSIDE_SWITCH(coAction_Warp_BackDoor);
    }
    {
      const bool towardFacing = mDirection == kDirLeft ? key(Key::kLeftHold) : key(Key::kRightHold);
      const int32_t doorFacing = getWarpScaleState() ? kDirLeft : kDirRight;
      if (!(isWarpSlot2Open() && towardFacing && doorFacing == mDirection)) continue;
    }
    // The warp action does not reset the speeds when it starts, so the walk is stopped before the
    // switch.
    stopMove();
    PLSIDE_SWITCH(coAction_Warp_SideDoor);
  }
  QEL_CO_END();
}

bool cPlSideBase::coSubAction_BlowCancelCheck_To_Normal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    // Both a kind 5 jump and onHitImpulse raise mLaunchSpeed, so either can cut short the action
    // this check runs behind.
    if (const cPlSideMoveControl* control = moveControl(); control != nullptr && control->mLaunchSpeed > 0.0f)
      PLSIDE_SWITCH(coActionNormal);
  }
  QEL_CO_END();
}

bool cPlSideBase::canJumpOutOfWater() {
  if (!key(Key::kJumpPress) || !isGrounded() || !mHitInfo) return false;
  // A cell that cannot be found does not block the jump. The pieces are tested as well, at a point
  // 16 above the position, since water can come from a piece as well as from a tile.
  WorkHit::cTerrainData::cScrollCellData::SPtr above = mHitInfo->mTerrain->getCellAbove();
  if (above && isMapCodeKind(kKindWater, above->mCode)) return false;
  std::list<WorkHit::cTerrainData::cObjAdjustData::SPtr> pieces;
  const QelVec3& p = mObjController.mPosition;
  const QelObjAdjust* own = mAdjustControl ? mAdjustControl->mObjAdjust.get() : nullptr;
  WorkHit::collectObjAdjustData(own, pieces, QelVec3(p.x, p.y + 16.0f, p.z), 0);
  for (const auto& piece : pieces)
    if (isMapCodeKind(kKindWater, piece->mCode)) return false;
  return true;
}

bool cPlSideBase::canClimbOutOfWater() {
  // The swimmer must be off the floor with both upper corners dry, so the head is out of the
  // water, and must hold the key towards a wall touched on that side.
  if (isGrounded() || hasSideStatus(kStatusWaterUpperLeft | kStatusWaterUpperRight) || !mHitInfo) return false;
  const uint32_t flags = terrainFlags();
  const bool pushing = (key(Key::kLeftHold) && (flags & cPlSideMoveControl::kResultWallLeft) != 0) ||
                       (key(Key::kRightHold) && (flags & cPlSideMoveControl::kResultWallRight) != 0);
  if (!pushing) return false;
  const QelVec3& p = mObjController.mPosition;
  // Two cells must be free of code 16: the one diagonally ahead and the one overhead. Facing left
  // at (100, 50), the probes are (84, 66) and (100, 66).
  const float ahead = mDirection == kDirLeft ? -kClimbOutProbe : kClimbOutProbe;
  for (const QelVec3& at : {QelVec3(p.x + ahead, p.y + kClimbOutProbe, 0.0f), QelVec3(p.x, p.y + kClimbOutProbe, 0.0f)}) {
    WorkHit::cTerrainData::cScrollCellData::SPtr cell = mHitInfo->mTerrain->getCellAt(at.x, at.y);
    if (cell && (cell->mCode & 0xffu) == 16u) return false;
  }
  return true;
}

void cPlSideBase::checkSideDoorWarp() {
  const int32_t step = getWarpStateStep();
  // Acts on a change of the warp step, not on its value, so a step already handled does not
  // restart the walk.
  if (step == mWarpStep) return;
  if (step != 3) {
    mWarpStep = step;
    return;
  }
  // Returning without recording the step is deliberate in effect: for a player still in the air,
  // the change is seen again next frame and the walk starts on landing.
  if (mStateCode[0] == kStateSideDoor || !isGrounded()) return;
  mWarpStep = 3;
  stopMove();
  changeAction(&cPlSideBase::coAction_Warp_SideDoor, "coAction_Warp_SideDoor");
}
