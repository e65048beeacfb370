/*
 * Adds a shot, a gauge-driven special and event poses to the common pilot behaviour.
 * updateAttackInput() checks the keys and shortcuts and swaps the running action for a coroutine;
 * the attack, special and stand-up coroutines hand control back to co_updateCommonAction() when
 * done. Tracks are requested through mTracks and applied by co_updateSeq(). The pose timer and the
 * requested track double as state: inPose() and isSpecialRunning() read them to choose tracks and
 * to refuse new attacks.
 */
#include "game/players/cPlSLisme.h"

#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlShortcut.h"
#include "game/actor/cPlWarpController.h"
#include "game/effects/cEffLismeUnchainDDF.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cPauseStates.h"
#include "game/gimmicks/cGmkWork17_01ShareParams.h"
#include "game/player_shots/cPshWorkS06.h"

QEL_DEFINE_DTI(cPlSLisme, cPlSHumanBase)

// There is no swimming track: index 7 shows the landing again.
const char* const cPlSLisme::kTrackNames[cPlSHumanTrackRequest::kCount] = {
    "Wait",           "Move",   "Syagami", "SyagamiMove", "Jump",   "Fall",   "Landing",        "Landing",
    "Attack",         "UnchainDDF", "Jump_Attack", "Fall_Attack", "Landing_Attack", "Damage", "Death", "GetOff",
    "GetOff_Landing", "Climb",  "LookingBack", "Shell_NekoPunch", "FallDown", "GetUp",
};

namespace {

constexpr uint32_t kSoundSpecial = 0xfa84e97b;
constexpr uint32_t kSoundSpecialLate = 0x95dc0264;
constexpr float kSpecialLateDelay = 14.0f;
// Recovery kinds 0 to 3 also fill the special gauge.
constexpr float kRecoveryGauge[4] = {10.0f, 30.0f, 15.0f, 40.0f};
// Shortcut assignments of the pilots on foot: the attack, the special.
constexpr uint8_t kShortcutAttack = 1, kShortcutSpecial = 2;
// Event command 7's arguments 2 to 4: the markers walked to and the facing.
struct MarkerWalk {
  const char* marker;
  float facing;
};
constexpr MarkerWalk kMarkerWalks[3] = {
    {"NPC_HOBB", -1.0f}, {"DEMO_COME_LISME_TO_OMELLE", 1.0f}, {"DEMO_APPEAR_OMELLE", 1.0f}};
constexpr int32_t kCmdPlayTrack = 6, kCmdAction = 7;

// The puff places itself ahead of her and plays its own sound.
void firePuff(cPlSLisme& shooter, const QelVec3&, int32_t) { cPshWorkS06I_HIX::create(&shooter); }

// Shared by all instances and never null, since setShotMaker() turns null into the default; the
// attack calls it unchecked.
cPlSLisme::ShotMaker gShotMaker = &firePuff;

}  // namespace

void cPlSLisme::setShotMaker(ShotMaker maker) { gShotMaker = maker != nullptr ? maker : &firePuff; }

cPlSLisme::cPlSLisme(int32_t a, int32_t b, int32_t c, int32_t d)
    : cPlSHumanBase(a, b, c, d), mTracks(kTrackNames), mUnchainControl(new cEffLismeUnchainDDFControl) {
  // The current track starts as none, so this request makes the first apply() start "Wait".
  mTracks.mRequestedTrack = 0;
  setWorkDef(kPlayerKind);
  setUpPilotBody(*this, mBody, kBodyFile, kPaletteFile);
  setUpPilotShapes(*this);
  startCoroutine(&cPlSLisme::coRegistHitRect, nullptr, kPostProcPriority);
  if (cGameManager* game = getGameManager())
    mUnchainControl->mGauge = std::min<float>(game->mSpecialGauge, kGaugeMax);
}

cPlSLisme::~cPlSLisme() {
  // Coroutines stop before the control is released, because the special's action uses it.
  for (uint32_t key : {0u, 96u, 127u, 128u, 136u, 144u, 256u, 384u, 392u, 399u, 408u, 512u}) stopCoroutines(key);
  mUnchainControl.reset();
}

float cPlSLisme::specialGauge() const { return mUnchainControl ? mUnchainControl->mGauge : 0.0f; }

bool cPlSLisme::isMainActive() {
  // Asking this question also advances the special's control, so an extra call is not free of
  // effects.
  mUnchainControl->update(this);
  return true;
}

void cPlSLisme::applyRecovery(uint32_t kind) {
  // Other kinds leave the gauge alone. Kind 1 at a gauge of 85 would give 115 and is capped at
  // 100.
  if (kind < 4)
    mUnchainControl->mGauge = std::clamp(mUnchainControl->mGauge + kRecoveryGauge[kind], 0.0f, kGaugeMax);
  cPlSHumanBase::applyRecovery(kind);
}

// The exemption follows the requested track: it ends as soon as a track other than the special's
// is requested.
bool cPlSLisme::isHazardCode(uint32_t code) { return !isSpecialRunning() && cPlSHumanBase::isHazardCode(code); }

bool cPlSLisme::isKey24Input() {
  if (isSpecialRunning() || inPose()) return false;
  return cPlSHumanBase::isKey24Input();
}

bool cPlSLisme::canAttack() {
  if (isOnLadder()) return false;
  cGameManager* game = getGameManager();
  return mShotCount < kMaxShots && game != nullptr && game->isGameFlag(kFlagAttack) && !hasStatus(kStatusGetOff) &&
         !isGetOffTrack();
}

bool cPlSLisme::isSpecialKeyPressed() { return isKeyInput(kKeyRide); }

uint8_t cPlSLisme::pressedShortcut() {
  cGameManager* game = getGameManager();
  if (game == nullptr) return 0;
  for (int32_t which = 0; which < 2; ++which)
    if (cPlShortcut::isShortcutKeyTrigger(this, which)) return game->mGameRecord[kShortcutTable + which];
  return 0;
}

void cPlSLisme::updateAttackInput() {
  if (isKill() || getHp() <= 0 || hasStatus(kStatusBoarding) || isWarpBusy() || isEventControlled() || !canAttack())
    return;
  const uint8_t shortcut = pressedShortcut();
  if (isAttackKeyPressed() || shortcut == kShortcutAttack) {
    // An attack press that is refused still ends here, so it cannot turn into the special.
    if (isSpecialRunning() || inPose() || isCrouching()) return;
    changeAction(static_cast<Coroutine>(&cPlSLisme::coActionI_HIX), "coActionI_HIX");
    return;
  }
  if (!isSpecialKeyPressed() && shortcut != kShortcutSpecial) return;
  const cGmkWork17_01ShareParams* share = cGmkWork17_01ShareParams::find();
  // The gauge is only compared here, not spent: 20 is enough, 19.9 is not.
  if ((share != nullptr && share->mSummoned != 0) || isSpecialRunning() || isCrouching() || inPose() ||
      specialGauge() < kSpecialCost)
    return;
  // The timer is set before the action changes, so inPose() already holds when the new action
  // starts.
  mPoseTimer = kSpecialPose;
  changeAction(static_cast<Coroutine>(&cPlSLisme::coActionUnchainDDF), "coActionUnchainDDF");
}

bool cPlSLisme::coActionI_HIX(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Must precede selectTrack(): with the pose timer running, standing gives track 8 instead of 0
  // and jumping 10 instead of 4.
  mPoseTimer = kAttackPose;
  selectTrack();
  {
    QelVec3 at = mObjController.mPosition;
    // At x = 100 the shot starts at 92 facing left and at 108 facing right.
    at.x += isFacingLeft() ? -kShotForward : kShotForward;
    at.y += kShotUp;
    gShotMaker(*this, at, mDirection);
  }
  while (mPoseTimer > 0.0f) {
    // On the ground the attack roots her to the spot; in the air she can still steer.
    if (isGrounded()) {
      mSpeedX = 0.0f;
      mSpeedY = 0.0f;
    } else {
      moveHorizontal();
    }
    QEL_CO_YIELD();
  }
  changeAction(&cPlSHumanBase::co_updateCommonAction, "co_updateCommonAction");
  QEL_CO_END();
}

bool cPlSLisme::coActionUnchainDDF(QEL_CO_PARAMS) {
  // The pause lives with the action: a damage or death that replaces the
  // action during it ends the pause with the locals.
  QEL_CO_LOCALS(cPauseControl<cPausePlSpecialAttackState> pause;);
  QEL_CO_BEGIN();
  mSpeedX = 0.0f;
  mSpeedY = 0.0f;
  // Requesting this track is what makes isSpecialRunning() true, which turns off damage and hazard
  // tiles.
  requestTrack(kTrackSpecial, false, 0.0f, false);
  playPilotSound(kSoundSpecial);
  startDelayedSound(kSoundSpecialLate, kSoundGroup, 1.0f, 1.0f, kSpecialLateDelay, kSoundPriority, true);
  // With both speeds at zero and no gravity she hangs in place when the special is used in the
  // air.
  mStatus |= kStatusNoGravity;
  L.pause.start();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPauseTime));
  // The pause is released before the control starts; gravity stays off for another 20 frames.
  L.pause.state()->mActive = false;
  mUnchainControl->start(this);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAfterPauseTime));
  mStatus &= ~kStatusNoGravity;
  changeAction(&cPlSHumanBase::co_updateCommonAction, "co_updateCommonAction");
  QEL_CO_END();
}

bool cPlSLisme::coActionDowned(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Ends without going back to the common action, so she stays down until another action is set,
  // such as coActionStandUp().
  requestTrack(kTrackFallDown, false, 0.0f, false);
  QEL_CO_END();
}

bool cPlSLisme::coActionStandUp(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  requestTrack(kTrackGetUp, false, 0.0f, false);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kStandUpTime));
  changeAction(&cPlSHumanBase::co_updateCommonAction, "co_updateCommonAction");
  QEL_CO_END();
}

void cPlSLisme::updateEventControl() {
  if (isEventControlled() && mEventMode == kEventDowned) {
    changeAction(static_cast<Coroutine>(&cPlSLisme::coActionDowned), "coActionDowned");
    return;
  }
  cPlSHumanBase::updateEventControl();
}

void cPlSLisme::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  if (command == kCmdPlayTrack) {
    // Plays the track by its hash directly on the sequence; mTracks does not learn of it and keeps
    // its old current index.
    if (QelObjSeq* seq = mBody.get()) seq->playTrack(a, "", true);
    return;
  }
  if (command != kCmdAction) {
    cPlSHumanBase::onEventCommand(command, a, b);
    return;
  }
  if (a == 0) {
    changeAction(static_cast<Coroutine>(&cPlSLisme::coActionDowned), "coActionDowned");
  } else if (a == 1) {
    changeAction(static_cast<Coroutine>(&cPlSLisme::coActionStandUp), "coActionStandUp");
  } else if (a <= 4) {
    // Arguments 2 to 4 map to entries 0 to 2; larger ones do nothing.
    const MarkerWalk& walk = kMarkerWalks[a - 2];
    QelVec3 at;
    bool facesLeft = false;
    // A marker that is not found leaves the default position as the target, and the walk is still
    // issued.
    if (!findSetMarker(at, facesLeft, walk.marker)) at = QelVec3();
    cPlEventData data;
    data.mType = kEventWalk;
    data.mPosition = at;
    data.mFacing = walk.facing;
    data.mKind = 0;
    setEventData(data);
  }
}

bool cPlSLisme::co_updateSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    applyTrackRequest();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cPlSLisme::applyTrackRequest() {
  onSeqUpdate();
  mTracks.apply(mBody);
}

void cPlSLisme::requestTrack(int32_t index, bool restart, float startTime, bool hold) {
  mTracks.request(index, restart, startTime, hold);
}
