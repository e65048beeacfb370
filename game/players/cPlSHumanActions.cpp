// The pilots' actions that replace the common one: the knock-back of a
// hit, death, boarding the parked vehicle and entering gates, the launched
// state and the switch prompt.
#include <algorithm>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlWarpController.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWorkMA.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWork01.h"
#include "game/hud/cHudButton.h"
#include "game/players/cPlSHumanBase.h"

namespace {

constexpr uint32_t kSoundDamage = 0x28fa3fc6;
constexpr uint32_t kSoundBoard = 0x4b878b73;
constexpr uint32_t kSoundGate = 0x6812892a;

constexpr float kKnockbackSpeed = 160.0f;
constexpr float kDamageRiseSpeed = 128.0f;
constexpr float kDamageBrake = 10.0f;
constexpr float kDamageTime = 16.0f;
constexpr float kLaunchTime = 15.0f;
constexpr float kDeathShake = 4.0f, kDeathShakeTime = 10.0f;
constexpr float kDeathWait = 120.0f;
constexpr float kBoardReach = 11.0f;
constexpr float kBoardHop = 80.0f;
constexpr float kPromptHeight = 30.0f;
// The event the area scripts get once the vehicle is boarded.
constexpr int32_t kBoardedEvent = 9;
constexpr int32_t kVehicleLayer = 4;
// The landing record's kind word of the boarded vehicle.
constexpr int32_t kLandingKind = 9;

}  // namespace

// ---- Damage ----

void cPlSHumanBase::onDamage(const QelHitContact& contact, uint8_t, cHitResultData& result, uint8_t killed) {
  // A filtered hit stops here: no effect, no stored points, no reaction.
  if ((result.mFlags & cHitResultData::kFiltered) != 0) return;
  playHitEffect(contact, result);
  // The points are mirrored into the game record, from which findLandingPos reads them when a
  // pilot is placed. The record holds one byte, hence the clamp to 0..255.
  if (uint8_t* hp = getHpRef()) *hp = static_cast<uint8_t>(std::clamp(getHp(), 0, 255));
  // Death is tested before the invincibility, so a hit that takes the last points during it still
  // starts the death action.
  if (killed != 0) {
    changeAction(&cPlSHumanBase::co_updateDieAction, "co_updateDieAction");
    changeAttack(&cPlSHumanBase::co_attackNone, "co_attackNone");
    return;
  }
  // During the invincibility only the hits no filter takes reach here: they
  // cost their points and nothing more.
  if (mInvincibleTime > 0.0f) return;
  // These hits leave mSpeedX alone. The hazard bit serves one hit and is cleared here, so a later
  // ordinary hit pushes again.
  if (hasStatus(kStatusHazardHit) || (result.mFlags & cHitResultData::kForcedKind2) != 0) {
    mStatus &= ~kStatusHazardHit;
  } else {
    // The push goes away from the other contact point: with mOther at 120 and mOwn at 100 the
    // speed becomes -160. Equal points also push left.
    const float direction = contact.mOther.mX >= contact.mOwn.mX ? -1.0f : 1.0f;
    mSpeedX = direction * kKnockbackSpeed;
  }
  if (result.mReaction == 1) enterSpecialState(contact);
  changeAction(&cPlSHumanBase::co_updateDamageAction, "co_updateDamageAction");
  changeAttack(&cPlSHumanBase::co_attackNone, "co_attackNone");
}

// Launches the pilot, off the ladder and upright. The ladder's ignore bit has to go with the
// ladder status, or one-way platforms would still let him through. Status and timer are set
// together because co_plBasePostProc clears the status once the timer is spent.
void cPlSHumanBase::enterSpecialState(const QelHitContact&) {
  mStatus |= kStatusLaunched;
  mStatus &= ~(kStatusCrouch | kStatusLadder);
  if (mAdjustControl) mAdjustControl->mHitBox.mIgnoreBits &= ~static_cast<int32_t>(kLadderPassBit);
  mLaunchTimer = kLaunchTime;
}

// Replaces the common action after a survived hit: a hop, then a braked slide. The timer is a
// coroutine local so that it survives the yields.
bool cPlSHumanBase::co_updateDamageAction(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  onActionStart();
  leaveLadder();
  // The hop, unless already falling.
  if (isGrounded() || mSpeedY >= 0.0f) mSpeedY = kDamageRiseSpeed;
  if (isInSolid()) {
    mSpeedX = 0.0f;
    mSpeedY = 0.0f;
  } else {
    requestTrack(trackDamage());
  }
  playPilotSound(kSoundDamage);
  L.timer = kDamageTime;
  for (;;) {
    checkFallDamage();
    {
      const float step = kDamageBrake * getMoveSpeed() * 60.0f;
      // With getMoveSpeed at 1/60 the step is 10, so a knock-back of 160 is down to 10 after 15
      // passes and 0 on the 16th, when the 16-frame timer runs out as well. copysign makes the
      // brake work against either direction.
      mSpeedX = std::fabs(mSpeedX) <= kDamageBrake ? 0.0f : mSpeedX - std::copysign(step, mSpeedX);
    }
    L.timer -= getDeltaTime();
    if (L.timer <= 0.0f) {
      // changeAction stops key 128, under which this coroutine itself runs, so it returns at once
      // and touches nothing more.
      changeAction(&cPlSHumanBase::co_updateCommonAction, "co_updateCommonAction");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Death ----

bool cPlSHumanBase::co_updateDieAction(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  onActionStart();
  shakeCamera(kDeathShake, kDeathShakeTime);
  notifyPlayerDead();
  mObjController.stopMoveTweens();
  // canBeHitBy refuses every attacker while this flag is off; with key 256 stopped below,
  // adjustNormal no longer runs either.
  mHitFlags &= ~kHitEnable;
  stopCoroutines(kKeyAdjust);
  requestTrack(trackDeath());
  {
    uint32_t label = 0, group = 0;
    getDeathSound(label, group);
    if (label != 0xffffffffu) {
      SoundSPtr out;
      playSound(out, label, group, 0.0f, kSoundPriority);
    }
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kDeathWait));
  notifyPlayerDeadEnd();
  // The action never returns, so nothing here leads the dead pilot back to the common action.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- Boarding ----

bool cPlSHumanBase::checkChangeAction() {
  if (isWarpBusy() || isSwimming()) return false;
  cGameManager* game = getGameManager();
  if (game == nullptr) return false;
  cEffWorkMA* parked = cEffWorkMA::dtiCast(game->getParkedVehicle());
  if (parked == nullptr || parked->checkCellAttr() || !parked->isInScreen()) return false;
  if (!isGrounded() || isInSolid()) return false;
  QelVec3 at;
  game->getParkedVehiclePos(at);
  const QelVec3 p = mObjController.mPosition;
  // The reach is 11 units to either side, on the same whole unit of height: with the vehicle at
  // 100, x 111 passes and 111.5 does not; heights 48.2 and 48.9 match, 47.9 and 48.0 do not.
  if (!(std::fabs(at.x - p.x) <= kBoardReach) || std::floor(at.y) != std::floor(p.y)) return false;
  if (!isKeyInput(kKeyRide)) return false;
  // A hit now would let onDamage replace the boarding action, so hits are switched off. The
  // boarding bit makes co_updateAttackInput skip the attack keys.
  mHitFlags &= ~kHitEnable;
  mStatus |= kStatusBoarding;
  changeAction(&cPlSHumanBase::co_updateChangeAction, "co_updateChangeAction");
  return true;
}

bool cPlSHumanBase::co_updateChangeAction(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playPilotSound(kSoundBoard);
  requestTrack(trackJump());
  mSpeedX = 0.0f;
  mSpeedY = kBoardHop;
  if (cGameManager* game = getGameManager())
    if (cEffWorkMA* parked = cEffWorkMA::dtiCast(game->getParkedVehicle()))
      if (QelObjSeq* seq = parked->mBodySeq.get()) seq->playTrack(hashName("GetOff"), "GetOff", true);
  // The loop only watches mSpeedY and relies on another coroutine to take the rise away. Meanwhile
  // both positions are held at the vehicle's x, and the height is left to the hop.
  while (mSpeedY > 0.0f) {
    if (cGameManager* game = getGameManager())
      if (cWork* parked = game->getParkedVehicle()) {
        mObjController.mPosition.x = parked->mObjController.mPosition.x;
        mObjController.mBasePosition.x = parked->mObjController.mPosition.x;
      }
    QEL_CO_YIELD();
  }
  {
    cGameManager* game = getGameManager();
    cEffWorkMA* parked = game != nullptr ? cEffWorkMA::dtiCast(game->getParkedVehicle()) : nullptr;
    cPlWork::SPtr vehicle;
    if (getApplication() != nullptr && parked != nullptr) {
      const QelVec3 at = parked->mObjController.mPosition;
      setControllerPosition(at);
      vehicle = createPartnerPlayer(playerKind(), mDirection);
    }
    if (vehicle) {
      const QelVec3 at = parked->mObjController.mPosition;
      vehicle->attachToLayer(kVehicleLayer, nullptr);
      {
        cLandingInfo info;
        info.kind = kLandingKind;
        info.position = at;
        info.direction = parked->isFacingLeft() ? -1.0f : 1.0f;
        vehicle->findLandingPos(info);
      }
      // The hit flag carries over from the parked vehicle. Like its position and facing, it is
      // read before endParkedVehicle gives the vehicle up.
      if ((parked->mHitFlags & kHitEnable) != 0) vehicle->mHitFlags |= kHitEnable;
      game->endParkedVehicle();
      if (cWorkGroup* players = game->getWorkGroup(cWorkGroup::kPlayers)) players->add(vehicle.get());
      game->setPlayer(vehicle.get());
      game->setPlayerKind(static_cast<int32_t>(vehicle->mWorkDef & 0xff));
      if (cScene* scene = ::getCurrentScene())
        if (cTaskCamera* camera = scene->getCamera()) camera->mFollow[0] = vehicle.get();
      hideBody();
      EvCmdSeq::requestEvent(EvCmdSeq::getDemo(), kBoardedEvent);
    }
    if (cHudButton* prompt = buttonPrompt()) prompt->mEndRequest = 1;
    mButtonPrompt.reset();
    // Boarding is final: the pilot ends whether or not a vehicle came.
    setKill(true);
  }
  QEL_CO_END();
}

// ---- Gates and side passages ----

bool cPlSHumanBase::isKey24Input() {
  if (!canStartWarp(this) || !isGrounded()) return false;
  // isActionNamed compares name hashes, so this text must stay the same as the one onDamage hands
  // to changeAction.
  if (isEventControlled() || isCrouching() || isActionNamed("co_updateDamageAction")) return false;
  // Two ways lead to true. A side passage (slot 2) commits as soon as its direction is held. A
  // gate (slot 1 or 0) waits: the up key starts the entering track, and the answer turns true once
  // that track has ended.
  bool commit = false;
  if (isWarpSlot2Open()) {
    if (mJumpsLeft == 0) return false;
    if (getWarpScaleState() ? isKeyHold(kKeyMultiLeft) : isKeyHold(kKeyMultiRight)) {
      commit = true;
      playPilotSound(kSoundGate);
    }
  }
  if (!commit && (isWarpSlot1Open() || hasWarpSlot0()) && isKeyInput(kKeyMultiUp)) {
    if (cGameManager* game = getGameManager()) game->mMultilayerFlag.setFlag("cEventWarpState");
    mStatus |= kStatusGate;
    requestTrack(trackGateEnter());
    mHitFlags &= ~kHitEnable;
    if (isWarpSlot1Open()) playPilotSound(kSoundGate);
    mSpeedX = 0.0f;
  }
  if (!commit && getTrackIndex() == trackGateEnter() && hasStatus(kStatusGate) && isTrackEnded()) commit = true;
  if (!commit) return false;
  mSpeedX = 0.0f;
  mHitFlags &= ~kHitEnable;
  return true;
}

// ---- The switch prompt ----

void cPlSHumanBase::updateSwitchPrompt() {
  cScene* scene = ::getCurrentScene();
  cGmkWork01_ShareParams* share =
      scene != nullptr
          ? cGmkWork01_ShareParams::dtiCast(scene->getShareParams(&cGmkWork01_ShareParams::sDTI, cGmkWork01_ShareParams::kShareKey))
          : nullptr;
  cHudButton* prompt = buttonPrompt();
  // The prompt is hidden on every call and shown again further down, so it vanishes by itself once
  // no switch is near or the button is pressed.
  if (prompt != nullptr) {
    prompt->mShow = 0;
    prompt->setControllerPosition(QelVec3());
  }
  if (share == nullptr || share->mSwitch.get() == nullptr) return;
  if (isKeyInput(kKeyBtnB)) {
    share->pressSwitch();
  } else if (prompt != nullptr) {
    QelVec3 at = mObjController.mPosition;
    at.y += kPromptHeight;
    prompt->setControllerPosition(at);
    prompt->mShow = 1;
    prompt->mRequestedButton = cHudButton::kA;
  }
}
