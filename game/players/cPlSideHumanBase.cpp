/*
 * Runs a pilot on foot as coroutine actions: the running action sets speed and state code frame by
 * frame, while check coroutines beside it wait for the condition that switches to another action.
 * The level-0 state code is the shared result, and the terrain box, ignore flags, gravity,
 * animation speed and attack permission are all answered from it. Boarding is the one action here
 * that ends the pilot, handing play to a newly created partner player. The switch prompt is
 * refreshed apart from the actions, with the side status, and holds back charged attacks and
 * sub-weapons while it shows.
 */
#include "game/players/cPlSideHumanBase.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWorkMA.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork01.h"
#include "game/hud/cHudButton.h"
#include "game/players/cPlSMABase.h"

QEL_DEFINE_DTI_ABSTRACT(cPlSideHumanBase, cPlSideBase)

const int32_t cPlSideHumanBase::kBoxes[2][4] = {{0, 6, 8, 12}, {0, 2, 8, 4}};

namespace {

constexpr uint32_t kLadderIgnore = 0x200000u;
constexpr uint32_t kSideDoorIgnore = 16u;

}  // namespace

// Switches action and leaves the calling coroutine at once, so nothing after it in the body runs.
// The action's name is passed as text beside its member pointer.
#define PLHUMAN_SWITCH(Class, action)          \
  do {                                         \
    changeAction(&Class::action, #action);     \
    QEL_CO_RETURN();                           \
  } while (0)

cPlSideHumanBase::cPlSideHumanBase(int32_t a, int32_t b, int32_t c, int32_t d) : cPlSideBase(a, b, c, d) {}

cPlSideHumanBase::~cPlSideHumanBase() {
  // The handle is weak, so dropping it does not end the button; the end request has to be made
  // first.
  if (cHudButton* hud = prompt()) hud->mEndRequest = 1;
  mPromptHud.reset();
}

cHudButton* cPlSideHumanBase::prompt() const { return mPromptHud.get(); }

// ---- Set-up and answers by state ----

void cPlSideHumanBase::getSetupParam(cSetupParam& out) {
  // The base fills the set-up first, so the values below replace its own. The row count must match
  // kBoxes, because getHitRectIndex picks a row of that table.
  cPlSideBase::getSetupParam(out);
  out.mHitRectTable = kBoxes;
  out.mHitRectCount = 2;
  for (int32_t i = 0; i < 4; ++i) out.mBox[i] = kBoxes[0][i];
  out.mAdjustFlags = 0x18100000u;
}

int32_t cPlSideHumanBase::getHitRectIndex() {
  return mStateCode[0] == kStateCrouch || mStateCode[0] == kStateCrawl ? 1 : 0;
}

bool cPlSideHumanBase::canAttack() {
  const uint8_t s = mStateCode[0];
  return s != kStateLadder && s != kStateClimb && s != kStateBoard;
}

bool cPlSideHumanBase::canAttackHold() { return prompt() == nullptr && mSwitchPressed == 0; }

bool cPlSideHumanBase::canUseSubWeapon() { return prompt() == nullptr && mSwitchPressed == 0; }

// Hanging still freezes the animation. Climbing takes its speed from the axis, so 1 plays it
// forwards on the way up and -1 gives a negative speed on the way down.
float cPlSideHumanBase::getSeqSpeed() {
  if (mStateCode[0] == kStateLadder) return 0.0f;
  if (mStateCode[0] == kStateClimb) return axisY();
  return 1.0f;
}

// Pairs with getAdjustFlagsOff: in each state the two masks share no bit and together cover both
// ignore bits. On a ladder 0x200000 goes on and 16 off, at a side door the reverse, and elsewhere
// nothing goes on and both go off, so a bit cannot outlast its state.
uint32_t cPlSideHumanBase::getAdjustFlagsOn() {
  const uint8_t s = mStateCode[0];
  if (s == kStateLadder || s == kStateClimb) return kLadderIgnore;
  return s == kStateSideDoor ? kSideDoorIgnore : 0u;
}

uint32_t cPlSideHumanBase::getAdjustFlagsOff() {
  const uint8_t s = mStateCode[0];
  if (s == kStateLadder || s == kStateClimb) return kSideDoorIgnore;
  return s == kStateSideDoor ? kLadderIgnore : kLadderIgnore | kSideDoorIgnore;
}

// On a ladder coActionLadder sets the vertical speed itself, and gravity would work against it.
bool cPlSideHumanBase::isGravityEnabled() {
  const uint8_t s = mStateCode[0];
  return cPlSideBase::isGravityEnabled() && s != kStateLadder && s != kStateClimb;
}

// The hit points live in the game record rather than in this object. The result is null without a
// game manager, so callers must test it.
uint8_t* cPlSideHumanBase::getHpRef() {
  cGameManager* game = getGameManager();
  return game != nullptr ? &game->mGameRecord[kRecordPilotHp] : nullptr;
}

// Marks an arrival by vehicle for coMain, which reads the flag once at its start; the landing must
// therefore be set before the main coroutine first runs.
void cPlSideHumanBase::findLandingPos(const cLandingInfo& info) {
  cPlSideBase::findLandingPos(info);
  mPrevFacing = mDirection;
  // An arrival out of the vehicle: a kind divisible by 3, other than 9.
  if (info.kind != 9 && info.kind % 3 == 0) mSideStatus |= kStatusGotOff;
}

void cPlSideHumanBase::updateSideStatus() {
  cPlSideBase::updateSideStatus();
  updateSwitchPrompt();
}

// Tests the standing box whatever the current state, so a crouched pilot learns whether there is
// room to rise. Terrain the pilot currently ignores does not count as blocking; without an adjust
// control nothing is ignored.
bool cPlSideHumanBase::isStandingBoxBlocked() {
  const uint32_t mask = mAdjustControl ? mAdjustControl->mHitBox.ignoreMask() : 0;
  const IntRect box{kBoxes[0][0], kBoxes[0][1], kBoxes[0][2], kBoxes[0][3]};
  return checkRectCornersSolid(mObjController.mPosition, box, mask);
}

// ---- The main coroutine ----

bool cPlSideHumanBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The hop's rise speed is set before the main loop starts, and the flag is cleared by a
  // coroutine of its own, so the loop need not wait for it.
  if (hasSideStatus(kStatusGotOff)) {
    if (cPlSideMoveControl* control = moveControl()) control->mFallVelocity.y = control->riseSpeed(kGetOffHop);
    startCoroutine(&cPlSideHumanBase::coStateFlag_VehicleGetOff_Check, nullptr, kPriMain);
  }
  QEL_CO_CALL(coMainLoop);
  QEL_CO_END();
}

bool cPlSideHumanBase::coStateFlag_VehicleGetOff_Check(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!hasSideStatus(kStatusHasLeftGround)) QEL_CO_YIELD();
  // Cleared only once the pilot has left the ground, so the flag still stands during the frames
  // before the hop lifts off.
  mSideStatus &= ~kStatusGotOff;
  QEL_CO_END();
}

// ---- Crouching ----

bool cPlSideHumanBase::canCrouch() {
  // Needs a fresh press, so holding down through a landing does not crouch. The speed test refuses
  // a pilot who is already rising though still reported as grounded; a missing control counts as
  // not rising.
  const cPlSideMoveControl* control = moveControl();
  return key(Key::kDownPress) && (control == nullptr || !(control->mFallVelocity.y > 0.0f)) && isGrounded();
}

bool cPlSideHumanBase::coSubAction_ChangeCheck_To_Crouch(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Yielding before the test means the condition is first looked at when the check is resumed,
    // not in the call that starts it. The other checks here follow the same pattern.
    QEL_CO_YIELD();
    if (canCrouch()) PLHUMAN_SWITCH(cPlSideHumanBase, coActionCrouch);
  }
  QEL_CO_END();
}

void cPlSideHumanBase::startCrouchChecks() {
  startCheck(&cPlSideHumanBase::coSubActionCheck);
  startCheck(&cPlSideHumanBase::coSubActionUnderwater_Check);
  startCheck(&cPlSideHumanBase::coSubActionCrouch_Check);
}

bool cPlSideHumanBase::coActionCrouch(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCrouchChecks();
  for (;;) {
    if (cPlSideMoveControl* control = moveControl()) {
      control->mTargetSpeed.x = clampSize(axisX() * getCrawlSpeed(), control->mParam.mFastThreshold);
      // The state follows the distance really moved, not the stick: pushing against a wall gives a
      // target speed but no movement, so the pilot stays in the crouch state.
      setStateCode(std::fabs(control->mFrameMove.x) <= 0.01f ? kStateCrouch : kStateCrawl);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Off the ground the crouch ends without a request or a ceiling test. On the ground it takes both
// a key press and room for the standing box.
bool cPlSideHumanBase::canStandUp(bool requested) {
  if (!isGrounded()) return true;
  return requested && !isStandingBoxBlocked();
}

bool cPlSideHumanBase::coSubActionCrouch_Check(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    if (!canStandUp(key(Key::kJumpPress) || key(Key::kUpPress))) continue;
    if (hasSideStatus(kStatusInWater)) PLHUMAN_SWITCH(cPlSideHumanBase, coActionUnderwater);
    PLHUMAN_SWITCH(cPlSideHumanBase, coActionNormal);
  }
  QEL_CO_END();
}

// ---- Ladders ----

bool cPlSideHumanBase::isLadderAt(bool includeTop) {
  QelVec3 centre;
  getCenterPos(centre);
  // Either point is enough, so a ladder still counts when it reaches only the pilot's position or
  // only the centre.
  for (const uint32_t code : {mapCodeAt(mObjController.mPosition), mapCodeAt(centre)}) {
    if (isMapCodeKind(kKindLadder, code)) return true;
    if (includeTop && isMapCodeKind(kKindLadderTop, code)) return true;
  }
  return false;
}

bool cPlSideHumanBase::canGrabLadder() {
  // Mode 1 grabs a ladder at the position or centre, mode 2 climbs down from a ladder top at the
  // position. On the ground up wins over down and jump does nothing here; in the air up or jump
  // grabs, and down is not considered.
  int32_t mode = 0;
  if (isGrounded()) mode = key(Key::kUpPress) ? 1 : key(Key::kDownPress) ? 2 : 0;
  else if (key(Key::kUpPress) || key(Key::kJumpPress)) mode = 1;
  if (mode == 1) return isLadderAt(false);
  if (mode == 2) return isMapCodeKind(kKindLadderTop, mapCodeAt(mObjController.mPosition));
  return false;
}

bool cPlSideHumanBase::coSubAction_ChangeCheck_To_Ladder(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    if (canGrabLadder()) PLHUMAN_SWITCH(cPlSideHumanBase, coActionLadder);
  }
  QEL_CO_END();
}

bool cPlSideHumanBase::coActionLadder(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCheck(&cPlSideHumanBase::coSubActionCheck);
  startCheck(&cPlSideHumanBase::coSubAction_BlowCancelCheck_To_Normal);
  startCheck(&cPlSideHumanBase::coSubActionLadder_Check);
  for (;;) {
    if (cPlSideMoveControl* control = moveControl()) {
      const float limit = control->mParam.mFastThreshold;
      const float vy = clampSize(axisY() * kLadderSpeed, limit);
      control->mTargetSpeed.y = vy;
      // The current speed is written along with its target, so climbing starts and stops without
      // building up; releasing the key sets both to 0.
      control->mSpeed.y = vy;
      setStateCode(std::fabs(control->mFrameMove.y) <= 0.01f ? kStateLadder : kStateClimb);
      // The climber is pulled onto the middle of the ladder's column.
      const float x = mObjController.mPosition.x;
      // Columns are 16 wide with their middle at 8. At x = 37 the middle is 2 * 16 + 8 = 40, so d
      // is 3 and the pull is to the right. floor keeps this right below zero: x = -3 gives -8, not
      // 8.
      const float d = std::floor(x * 0.0625f) * 16.0f + 8.0f - x;
      if (std::fabs(d) >= 1.0f) {
        control->mTargetSpeed.x = clampSize(d, limit);
        control->mSpeed.x = clampSize(d, limit);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSideHumanBase::coSubActionLadder_Check(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    {
      const bool down = axisY() < 0.0f;
      // A ladder top counts as ladder only while going down. Climbing up out of the last ladder
      // cell therefore ends the action, while a descent begun from the top carries on.
      if (!((down && isGrounded()) || key(Key::kJumpPress) || !isLadderAt(down))) continue;
      // Jump alone leaps off the ladder; with down held the pilot just lets go and falls.
      if (key(Key::kJumpPress) && !key(Key::kDownHold)) setJumpVelocity(moveControl(), kJumpNormal);
    }
    PLHUMAN_SWITCH(cPlSideHumanBase, coActionNormal);
  }
  QEL_CO_END();
}

// ---- Boarding ----

bool cPlSideHumanBase::canGetOnVehicle() {
  if (!key(Key::kRide)) return false;
  cGameManager* game = getGameManager();
  cEffWorkMA* parked = game != nullptr ? cEffWorkMA::dtiCast(game->getParkedVehicle()) : nullptr;
  if (parked == nullptr) return false;
  QelVec3 at;
  game->getParkedVehiclePos(at);
  const QelVec3& p = mObjController.mPosition;
  // Both limits are strict: with the default reach of 11, a pilot exactly 11 away cannot board.
  // The height must agree to under a quarter of a unit, which in effect means standing on the same
  // floor.
  if (!(std::fabs(at.y - p.y) < 0.25f) || !(std::fabs(at.x - p.x) < mVehicleReach)) return false;
  return !parked->checkCellAttr() && parked->isInScreen();
}

bool cPlSideHumanBase::coSubAction_ChangeCheck_To_GetOnTheVehicle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    QEL_CO_YIELD();
    if (canGetOnVehicle()) PLHUMAN_SWITCH(cPlSideHumanBase, coActionGetOnTheVehicle);
  }
  QEL_CO_END();
}

bool cPlSideHumanBase::coActionGetOnTheVehicle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mHitFlags &= ~kHitEnable;
  setStateCode(kStateBoard);
  playSideSound(kSoundBoard);
  if (cGameManager* game = getGameManager())
    if (cEffWorkMA* parked = cEffWorkMA::dtiCast(game->getParkedVehicle()))
      if (QelObjSeq* seq = parked->mBodySeq.get()) seq->playTrack(hashName("GetOff"), "GetOff", true);
  // Must be set before the loop below, which runs only while this speed is positive and would
  // otherwise end on its first test.
  if (cPlSideMoveControl* control = moveControl()) control->mFallVelocity.y = control->riseSpeed(kBoardHop);
  for (;;) {
    {
      const cPlSideMoveControl* control = moveControl();
      // Ends at the top of the hop, when the rise is spent. Until then x is pinned to the vehicle
      // each frame, in the base position as well as the current one.
      if (control == nullptr || !(control->mFallVelocity.y > 0.0f)) break;
      if (cGameManager* game = getGameManager()) {
        QelVec3 at;
        game->getParkedVehiclePos(at);
        mObjController.mPosition.x = at.x;
        mObjController.mBasePosition.x = at.x;
      }
    }
    QEL_CO_YIELD();
  }
  {
    cGameManager* game = getGameManager();
    cEffWorkMA* parked = game != nullptr ? cEffWorkMA::dtiCast(game->getParkedVehicle()) : nullptr;
    // Copied by value, because the landing needs the spot and the parked vehicle is ended further
    // down.
    const QelVec3 at = parked != nullptr ? parked->mObjController.mPosition : mObjController.mPosition;
    cPlWork::SPtr vehicle = game != nullptr && getApplication() != nullptr
                                ? createPartnerPlayer(static_cast<int32_t>(mWorkDef & 0xff), mDirection)
                                : cPlWork::SPtr();
    if (vehicle) {
      cLandingInfo info;
      info.kind = static_cast<int32_t>(mWorkDef);
      info.position = at;
      info.direction = game->mGameRecord[cGameManager::kRecParkLeft] == 1 ? -1.0f : 1.0f;
      vehicle->findLandingPos(info);
      // The parked vehicle's exhausted mark goes over to the one boarded.
      cPlSMABase* driven = cPlSMABase::dtiCast(vehicle.get());
      if (parked != nullptr && parked->mSystemCrash && driven != nullptr)
        driven->mStateFlags |= cPlSMABase::kStateSpExhausted;
      // Comes after the parked vehicle's position and crash mark have been read, and before the
      // new vehicle takes over.
      game->endParkedVehicle();
      takeOver(*game, *vehicle, static_cast<int32_t>(vehicle->mWorkDef & 0xff));
      EvCmdSeq::requestEvent(EvCmdSeq::getDemo(), kBoardedEvent);
    }
  }
  setKill(true);
  QEL_CO_END();
}

// ---- Damage and doors ----

bool cPlSideHumanBase::coActionDamage(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float countdown = 0.0f; bool crouched = false;);
  QEL_CO_BEGIN();
  L.countdown = kDamageTime;
  // Must be read before the state changes to damage, since getHitRectIndex answers from the state
  // code and would then return 0. A crouched pilot with headroom counts as standing and is knocked
  // back; one under a low ceiling stays put and returns to the crouch afterwards.
  L.crouched = getHitRectIndex() == 1 && isStandingBoxBlocked();
  setStateCode(kStateDamage);
  playDamageSE();
  onDamageStart();
  if (!L.crouched) startKnockBack();
  for (;;) {
    L.countdown -= getDeltaTime();
    if (L.countdown <= 0.0f) {
      if (L.crouched) PLHUMAN_SWITCH(cPlSideHumanBase, coActionCrouch);
      PLHUMAN_SWITCH(cPlSideHumanBase, coActionNormal);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSideHumanBase::coAction_Warp_BackDoor_Main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_WAIT(kBackDoorFrames - 1);
  QEL_CO_END();
}

// ---- The switch prompt ----

void cPlSideHumanBase::updateSwitchPrompt() {
  // A switch press lasts while the sub-weapon key is held. Without that key, the mark set below is
  // cleared by the next update.
  if (!key(Key::kSubHold)) mSwitchPressed = 0;
  cScene* scene = ::getCurrentScene();
  auto* share = scene != nullptr ? cGmkWork01_ShareParams::dtiCast(scene->getShareParams(
                                       &cGmkWork01_ShareParams::sDTI, cGmkWork01_ShareParams::kShareKey))
                                 : nullptr;
  if (share != nullptr && share->mSwitch.get() != nullptr) {
    if (!key(Key::kSwitch)) {
      cHudButton* hud = prompt();
      if (hud == nullptr) {
        // The local handle keeps the new button alive until the weak member points to it; the
        // member itself does not own it.
        cHudButton::SPtr created = cHudButton::create(kPromptKind);
        hud = created.get();
        mPromptHud = hud;
      }
      if (hud != nullptr) {
        const QelVec3& p = mObjController.mPosition;
        hud->mRequestedButton = kPromptKind;
        hud->mShow = 1;
        hud->setControllerPosition(QelVec3(p.x, p.y + kPromptHeight, p.z));
      }
      return;
    }
    // A press does not return, so it falls through to the code that ends the prompt in the same
    // update. Having no switch in reach takes the same way out.
    share->pressSwitch();
    mSwitchPressed = 1;
  }
  if (cHudButton* hud = prompt()) {
    hud->mEndRequest = 1;
    mPromptHud.reset();
  }
}
