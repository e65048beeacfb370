/*
 * Runs a pilot on foot as coroutines under separate priority keys that share status bits, speeds
 * and timers. Switching an action or attack stops what runs under its key and keeps the hash of
 * the new name, which isActionNamed compares for actions. Event steering writes an axis that
 * getMoveAxisX returns in place of the keys, so scripted and played walks share one input.
 * selectTrack turns the resulting state into a body track through virtual track numbers that the
 * characters supply.
 */
#include "game/players/cPlSHumanBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelTileLayerView.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cPlWarpController.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffPlayer.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/hud/cHudButton.h"

QEL_DEFINE_DTI_ABSTRACT(cPlSHumanBase, cPlWork)

namespace {

// Event walks arrive within this of the target when no side passage steers.
constexpr float kArriveReach = 2.0f;

// Counts a timer down by the step while it is above 0; true when it ran out
// this frame.
bool countDown(float& timer, float step) {
  // A timer already at 0 gives false, so the end is reported once: 1 with a step of 1 gives true,
  // the next call false.
  if (timer <= 0.0f) return false;
  timer -= step;
  return timer <= 0.0f;
}

}  // namespace

cPlSHumanBase::cPlSHumanBase(int32_t a, int32_t b, int32_t c, int32_t d) : cPlWork(a, b, c, d) {}

cPlSHumanBase::~cPlSHumanBase() {
  if (cHudButton* prompt = buttonPrompt()) prompt->mEndRequest = 1;
  mButtonPrompt.reset();
  mSplash.reset();
}

// ---- Placement ----

void cPlSHumanBase::findLandingPos(const cLandingInfo& info) {
  // The block's defaults have to go in before the lines below set status, jumps and fall start
  // over them. The speeds lie outside the block and are not cleared by this.
  clearBlock();
  mButtonPrompt.reset();
  mSplash.reset();
  const uint8_t* hp = getHpRef();
  setHp(hp != nullptr ? *hp : 0, getMaxHp(kOwnKind));
  // The first two creation values: made by a vehicle it left (1), and the
  // vehicle's facing.
  if (mCreateArgs[0] == 1) {
    const int32_t facing = mCreateArgs[1] == kDirLeft ? kDirLeft : kDirRight;
    turnTo(facing);
    mStatus |= kStatusGetOff;
    mSpeedX = 0.0f;
    mSpeedY = getGetOffJumpSpeed();
  } else {
    mJumpsLeft = 1;
  }
  // The cleared value 0 would read as a fall begun at height 0; -1 means no fall.
  mFallStartY = -1.0f;
  cHudButton::SPtr prompt = cHudButton::create(0);
  if (prompt) {
    prompt->mShow = 0;
    mButtonPrompt = prompt.get();
  }
  cPlWork::findLandingPos(info);
}

// ---- Coroutines ----

bool cPlSHumanBase::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startActionCoroutines();
  while (isMainActive()) QEL_CO_YIELD();
  QEL_CO_END();
}

void cPlSHumanBase::restartAt(uint32_t key, Coroutine coroutine) {
  stopCoroutines(key);
  startCoroutine(coroutine, nullptr, key);
}

// Key 384 is stopped as well, so that a companion of the old action does not run on beside the new
// one. The hash is set before the start, so the new coroutine already finds its own name.
void cPlSHumanBase::changeAction(Coroutine action, const char* name) {
  stopCoroutines(kKeyAction);
  stopCoroutines(kKeyActionCompanion);
  mActionHash = hashName(name);
  startCoroutine(action, nullptr, kKeyAction);
}

void cPlSHumanBase::changeAttack(Coroutine attack, const char* name) {
  mSubActionHash = hashName(name);
  restartAt(kKeyAttack, attack);
}

// The member pointers name this class but the calls are virtual, so a character's own co_updateSeq
// runs under key 392.
void cPlSHumanBase::startActionCoroutines() {
  restartAt(kKeyEvent, &cPlSHumanBase::co_updateDefaultInput);
  changeAction(&cPlSHumanBase::co_updateCommonAction, "co_updateCommonAction");
  restartAt(kKeyAttackInput, &cPlSHumanBase::co_updateAttackInput);
  changeAttack(&cPlSHumanBase::co_attackNone, "co_attackNone");
  restartAt(kKeyAdjust, &cPlSHumanBase::co_adjustNormal);
  restartAt(kKeySeq, &cPlSHumanBase::co_updateSeq);
  restartAt(kKeyPostProc, &cPlSHumanBase::co_plBasePostProc);
}

void cPlSHumanBase::stopActionCoroutines() {
  // The action (128), the attack (144) and the terrain step (256) are not in the list and go on.
  for (uint32_t key : {96u, 136u, 352u, 392u, 408u}) stopCoroutines(key);
}

bool cPlSHumanBase::co_updateDefaultInput(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateEventControl();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSHumanBase::co_updateAttackInput(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (!hasStatus(kStatusBoarding)) updateAttackInput();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSHumanBase::co_attackNone(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPlSHumanBase::co_adjustNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    adjustNormal();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cPlSHumanBase::adjustNormal() {
  adjustMove();
  adjustHazard();
  adjustLand();
}

bool cPlSHumanBase::co_postAttackNone(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cPlSHumanBase::co_updateSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPlSHumanBase::co_plBasePostProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      const float d = getDeltaTime();
      countDown(mLandTimer, d);
      countDown(mPoseTimer, d);
      countDown(mLadderBlockTimer, d);
      countDown(mLaunchTimer, d);
      countDown(mFlashTimer, d);
      if (mLaunchTimer <= 0.0f) mStatus &= ~kStatusLaunched;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPlSHumanBase::coRegistHitRect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mHitRects.registHitRect(*mHitParams, this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Event steering ----

void cPlSHumanBase::setEventData(const cPlEventData& data) {
  // Empty data does not cancel a steering already under way.
  if (data.mType == kEventNone) return;
  mEventMode = data.mType;
  mEventTarget[0] = data.mPosition.x;
  mEventTarget[1] = data.mPosition.y;
  mEventTarget[2] = data.mPosition.z;
  mEventKind = data.mKind;
}

void cPlSHumanBase::updateEventControl() {
  if (!isEventControlled()) return;
  // A stop or downed mode lasts only until this pass, which halts the pilot and gives control
  // back.
  if (mEventMode != kEventWalk) {
    mEventMode = kEventNone;
    mSpeedX = 0.0f;
    return;
  }
  cScene* scene = ::getCurrentScene();
  cTaskCamera* camera = scene != nullptr ? scene->getCamera() : nullptr;
  if (camera != nullptr && camera->mRoomMove) {
    // The walk keeps its target while the view moves between rooms.
    mEventAxis = 0.0f;
    mStatus |= kStatusWalkPaused;
    return;
  }
  mStatus &= ~kStatusWalkPaused;
  if (isGrounded()) {
    mStatus |= kStatusNoGravity | kStatusAdjustFree;
    mSpeedY = 0.0f;
  }
  const float target = mEventTarget[0];
  // A warp walk goes even to x 0; the other kinds that walk read 0 as no target. Kind 1 with
  // target 0 therefore ends in this same pass, without a step.
  const bool walks = mEventKind == kWalkWarp || (mEventKind != kWalkNone && target != 0.0f);
  if (walks) {
    const float x = mObjController.mPosition.x;
    float direction = 0.0f;
    bool arrived = false;
    // A side passage fixes the direction, whichever side the target is on, and ends once the
    // target is passed: walking right to 200, x 200 goes on and 200.5 arrives. Without one, 198.5
    // is near enough, and the direction is chosen anew each pass, so a larger overshoot turns the
    // walk back.
    if (isWarpSlot2Open()) {
      direction = getWarpScaleState() ? -1.0f : 1.0f;
      arrived = direction < 0.0f ? x < target : x > target;
    } else if (std::fabs(x - target) < kArriveReach) {
      arrived = true;
    } else {
      direction = target >= x ? 1.0f : -1.0f;
      arrived = direction > 0.0f ? x > target : x < target;
    }
    if (!arrived) {
      mEventAxis = direction;
      return;
    }
    mObjController.mPosition.x = target;
    mObjController.mBasePosition.x = target;
    mSpeedX = 0.0f;
  }
  if (mEventKind == kWalkWarp) mSpeedX = 0.0f;
  mStatus &= ~(kStatusNoGravity | kStatusAdjustFree);
  mEventTarget[0] = mEventTarget[1] = mEventTarget[2] = 0.0f;
  mEventAxis = 0.0f;
  mEventMode = kEventNone;
  // isKey24Input takes this flag away on entering; without this line the pilot could not be hit
  // after the walk.
  mHitFlags |= kHitEnable;
}

float cPlSHumanBase::getMoveAxisX() {
  if (isEventControlled()) return mEventAxis;
  // Left wins when both directions are held.
  if (isKeyHold(kKeyMultiLeft)) return -1.0f;
  if (isKeyHold(kKeyMultiRight)) return 1.0f;
  return 0.0f;
}

// ---- The body track ----

void cPlSHumanBase::requestTrack(int32_t, bool, float, bool) {}

void cPlSHumanBase::selectTrack() {
  if (isOnLadder()) {
    requestTrack(trackClimb(), false, 0.0f, mSpeedY == 0.0f);
    return;
  }
  if (isSwimming()) {
    requestTrack(trackSwim());
    return;
  }
  int32_t track = trackStand();
  const bool grounded = isGrounded();
  if (!isEventControlled()) {
    if (!grounded) {
      if (hasStatus(kStatusGetOff)) track = trackGetOff();
      else track = mSpeedY > 0.0f ? trackJump() : trackFall();
    } else if (mSpeedX != 0.0f) {
      track = isCrouching() ? trackCrawl() : trackWalk();
      // Moving cuts the landing pose short, so it does not come back if the pilot stops before its
      // time is up.
      mLandTimer = 0.0f;
    } else if (mLandTimer <= 0.0f) {
      track = isCrouching() ? trackCrouch() : trackStand();
    } else if (isCrouching()) {
      track = trackCrouch();
    } else {
      // The choice looks at the track still playing. For cPlSDorran the get-off track 18 leads to
      // 19, which itself counts as a get-off track and so stays until the timer ends; a plain
      // landing gives 6.
      track = isGetOffTrack() ? trackGetOffLanding() : trackLanding();
    }
  } else if (mEventMode == kEventWalk) {
    track = isCrouching() ? trackCrawl() : trackWalk();
  }
  requestTrack(track);
}

// ---- The hit filter ----

bool cPlSHumanBase::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  if ((mHitFlags & kHitEnable) == 0 || attacker == nullptr) return false;
  if (!attacker->canHitTarget(this, contact) || isWarpBusy()) return false;
  switch (attacker->getType()) {
    case kWorkKindPlayer:
    case kWorkKindPlayerShot:
    case kWorkKindItem:
      // These never go through isDamageAccepted, so an item still reaches a pilot who refuses
      // damage.
      return true;
    case kWorkKindGimmick:
      if (isPlayerSideGimmick(attacker)) return true;
      return isDamageAccepted();
    default:
      return isDamageAccepted();
  }
}

// ---- Small queries ----

bool cPlSHumanBase::isGrounded() {
  // Without an adjust control the bits are 0 and the pilot counts as airborne.
  return (contactBits() & (QelAdjustControlResult::kOnTiles | QelAdjustControlResult::kOnBody)) != 0;
}

bool cPlSHumanBase::isActionNamed(const char* name) const { return mActionHash == hashName(name); }

uint32_t cPlSHumanBase::mapCodeAt(float x, float y) {
  const QelVec3 at(x, y, 0.0f);
  // Beyond the grid the cells are empty: the scroll would answer its edge
  // cells there. The solid bodies still count.
  uint32_t tile = 0;
  if (const QelScroll* scroll = QelAdjustControl::stageScroll()) {
    const QelTileLayerView& grid = scroll->terrain();
    const float width = static_cast<float>(grid.mColumns) * static_cast<float>(grid.mTileWidth);
    const float height = static_cast<float>(grid.mRows) * static_cast<float>(grid.mTileHeight);
    // The far edges are exclusive: 40 columns of 16 are 640 wide, so x 639.9 reads a cell and 640
    // leaves tile at 0.
    if (x >= 0.0f && y >= 0.0f && x < width && y < height) tile = getMapTileCodeAt(at);
  }
  // Bodies are asked only when the tile has no shape of its own; the tile's other bits are kept in
  // the result.
  return (tile & kMapShapeMask) != 0 ? tile : tile | getObjAdjustCodeAt(at, mAdjustControl.get());
}

bool cPlSHumanBase::isClass(uint32_t kind, uint32_t code) { return matchMapCodeKind(kind, code); }

uint32_t cPlSHumanBase::contactBits() const { return mAdjustControl ? mAdjustControl->mResult.flags : 0; }

void cPlSHumanBase::turnTo(int32_t direction) {
  // Without this return, a repeated call with the same direction would mirror the sprite back.
  if (direction == mDirection) return;
  if (mLinkFlipScale) mObjController.mScale.x = -mObjController.mScale.x;
  mDirection = direction;
}

void cPlSHumanBase::playPilotSound(uint32_t label) {
  SoundSPtr out;
  playSound(out, label, kSoundGroup, 0.0f, kSoundPriority);
}

cHudButton* cPlSHumanBase::buttonPrompt() const { return mButtonPrompt.get(); }

uint8_t* cPlSHumanBase::getHpRef() {
  cGameManager* game = getGameManager();
  // Points straight into the game record, so a write through it changes the stored points. Callers
  // must test for null.
  return game != nullptr ? &game->mGameRecord[kRecordPilotHp] : nullptr;
}

bool cPlSHumanBase::isAttackKeyPressed() { return isKeyInput(kKeyAttack1); }

// The base getMaxShots gives 0, so this test fails for a class that overrides neither method.
bool cPlSHumanBase::canAttack() { return !isOnLadder() && mShotCount < getMaxShots(); }
