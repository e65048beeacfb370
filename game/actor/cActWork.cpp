/*
 * Runs an actor as a set of parallel coroutines: the constructor starts the terrain step and the
 * room check, main runs coInitialize and then coMain, and switchAction swaps the current action
 * beside them. In each frame stepAdjust hands motion from the move control to the object
 * controller and then to the terrain adjustment. Placement fills mPlacedPos and mRoomRemoveEnable,
 * which the room check reads, so an actor has to be placed before that check takes its first step.
 * Hit callbacks consult mStatusFlags to decide whether a contact makes a spark. Removal paths end
 * in setKill(true), directly or through requestRemove.
 */
#include "game/actor/cActWork.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/core/kvr/QelKVREngineTypes.h"
#include "engine/core/kvr/QelKVRSharedPointer.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cKVRNodeOps.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI(cActWork, cHitWork)

namespace {

// Marks "no room" both for a position outside the rooms and for a missing game manager;
// coRemoveCheck gives up on it.
constexpr uint8_t kNoRoom = 255;
constexpr float kDegPerRad = 180.0f / std::numbers::pi_v<float>;

// The script's bool is read as one byte, and a nonzero byte turns the link on. A call without an
// object or arguments does nothing.
void setLinkFlipScaleMethod(void* object, void*, QelKVRValue* args) {
  if (object && args) static_cast<cActWork*>(object)->setLinkFlipScale(*static_cast<uint8_t*>(kvrValueAddress(*args)));
}
void getKVRInstanceMethod(void* object, void* result, QelKVRValue*) {
  if (result) *static_cast<void**>(result) = object;
}
void actWorkMembers(QelKVRTypeInfo& t) {
  t.declareMethod("void", "setLinkFlipScale", "bool bEnable", false, setLinkFlipScaleMethod);
  t.declareMethod("void*", "getKVRInstance", "void", false, getKVRInstanceMethod);
}

// Assignment copies the actor's own words; the tree links and the hit
// work's handles stay with each work.
struct cActWorkOps : cKVRNodeOps<cActWork> {
  static void assign(void* d, const void* s) {
    static_cast<cActWork*>(d)->assignFrom(*static_cast<const cActWork*>(s));
  }
};

QelTKVRTypeInfoImpl<cActWorkOps> gActWork(&cHitWork::kvrType(), "cActWork", actWorkMembers);
QelTKVRSharedPointerType<cActWork> gActWorkSPtr("cActWork::SPtr");

QelVec3 centreOf(cWork& work) {
  QelVec3 c;
  work.getCenterPos(c);
  return c;
}

}  // namespace

cActWork::cActWork(int32_t a, int32_t b, int32_t c, int32_t d) : cHitWork(a, b, c, d) {
  // Through the slots, so a subclass's coroutines are the ones that run.
  startCoroutine(&cActWork::coAdjust, nullptr, kAdjustPriority);
  startCoroutine(&cActWork::coRemoveCheck, nullptr, kRemoveCheckPriority);
}

// A key of -1 means there is nothing to unregister. The scene and the manager are both tested
// because an actor can be destroyed when either is already gone.
cActWork::~cActWork() {
  if (mManagerKey != -1 && ::getCurrentScene() != nullptr) {
    if (cGameManager* gm = getGameManager()) {
      gm->unregisterActWork(static_cast<uint32_t>(mManagerKey));
      mManagerKey = 0;
    }
  }
  mMoveControl = nullptr;
}

const QelKVRTypeInfo* cActWork::getKVRTypeInfo() const { return &gActWork; }

void cActWork::assignFrom(const cActWork& o) {
  mManagerKey = o.mManagerKey;
  mSpareWord = o.mSpareWord;
  // Copied directly, not through setDirection, so the horizontal scale is not mirrored by an
  // assignment.
  mDirection = o.mDirection;
  mSpareByte0 = o.mSpareByte0;
  mSpareByte1 = o.mSpareByte1;
  mLinkFlipScale = o.mLinkFlipScale;
  mSpareByte3 = o.mSpareByte3;
  std::copy(std::begin(o.mSpareWords), std::end(o.mSpareWords), mSpareWords);
  mPlacedPos = o.mPlacedPos;
  // Both works now hold one and the same control object, including its mActive word.
  mMoveControl = o.mMoveControl;
  mRoomRemoveEnable = o.mRoomRemoveEnable;
  mStatusFlags = o.mStatusFlags;
}

// In top view the answer is negative y whatever mDirection says; only side view follows the
// facing.
void cActWork::getForwardVec(QelVec3& out) {
  if (getViewType() == kViewTop)
    out = QelVec3(0.0f, -1.0f, 0.0f);
  else
    out = QelVec3(isFacingLeft() ? -1.0f : 1.0f, 0.0f, 0.0f);
}

void cActWork::clearHitHistory() {
  if (!mHitParams) return;
  mHitParams->mPartners.clear();
  mHitParams->mMinCount = 0;
}

// Starts from the current position, so a command for one axis keeps the other coordinates. The
// words carry float bit patterns: 0x3f800000 in `a` sets x to 1.0.
void cActWork::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  QelVec3 pos = mObjController.mPosition;
  switch (command) {
    case kCmdSetX:
      pos.x = std::bit_cast<float>(a);
      setControllerPosition(pos);
      break;
    case kCmdSetY:
      // The y value comes in the second word even when it is the only one used.
      pos.y = std::bit_cast<float>(b);
      setControllerPosition(pos);
      break;
    case kCmdSetXY:
      pos.x = std::bit_cast<float>(a);
      pos.y = std::bit_cast<float>(b);
      setControllerPosition(pos);
      break;
    case kCmdSetDirection:
      // The script's coding differs from the Direction enum: 1 means right here, and every other
      // value means left.
      setDirection(static_cast<int32_t>(a) == 1 ? kDirRight : kDirLeft);
      break;
    case kCmdEnd:
    case kCmdEndToo:
      setKill(true);
      break;
    default:
      break;
  }
}

// Looks at the kStatusTargetable bit, not at isTargetable(), which reads a different bit. The
// limit is strict: with mDistance 5, a candidate offset by (3, 4, 0) is exactly 5 away and is
// refused, so in a nearest search the earlier of two equals stays.
bool cActWork::canTarget(cWork* candidate, const TargetRange& range) {
  cActWork* other = dtiCast(candidate);
  if (other == nullptr || (other->mStatusFlags & kStatusTargetable) == 0) return false;
  if (range.mLimit == 0) return true;
  const QelVec3 d = centreOf(*other) - centreOf(*this);
  return range.mDistance > std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void cActWork::playHitEffect(const QelHitContact& contact, const cHitResultData& result) {
  cHitWork* attacker = getContactOpponentWork(contact);
  if (cActWork* actor = dtiCast(attacker)) {
    // Either side can suppress the spark: the one hit by its target flag, the one hitting by its
    // attacker flag.
    if ((mStatusFlags & kStatusNoSparkAsTarget) != 0 || (actor->mStatusFlags & kStatusNoSparkAsAttacker) != 0) return;
    QelVec3 at;
    getContactCenter(contact, at);
    int32_t kind = kBattleEffectDamage;
    float angle = 0.0f;
    if (getViewType() == kViewTop && result.mAttack.mEffect == 1) {
      kind = kBattleEffectDamageTurned;
      // The angle runs from the actor's centre to the contact point, in degrees: an offset of (10,
      // 10) gives 45.
      const QelVec3 d = at - centreOf(*this);
      // atan2 of a zero vector is 0: a contact at the centre is not turned.
      angle = std::atan2(d.y, d.x) * kDegPerRad;
    }
    // Reached only when the opponent is not an acting work. Such force damage draws its effect at
    // the actor's centre, not at the contact point.
    actEffects().createBattleEffect(at, cActEffects::kBattleLayer, 1, this, kind, angle);
  } else if (cHitForceDamage::dtiCast(attacker) != nullptr && result.mAttack.mEffect == 2) {
    playDamageEffect();
  }
}

void cActWork::playDamageEffect() {
  actEffects().createBattleEffect(centreOf(*this), cActEffects::kBattleLayer, 1, this, kBattleEffectDamage, 0.0f);
}

// The default lets everything trigger it. isTriggerContact asks this of the contact's own work, so
// an override there can refuse a toucher.
bool cActWork::acceptsTriggerFrom(const QelHitContact&, cHitWork*) { return true; }

bool cActWork::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Writes the next state back unchanged; the point is the top-view ground state that
  // setTerrainMode registers on the way. It belongs here and not in the constructor, where the
  // virtual getViewType would still answer for cActWork instead of the subclass. It also precedes
  // coInitialize, so a mode chosen there is not overwritten.
  setTerrainMode(mAdjustControl->mNextState);
  QEL_CO_CALL(coInitialize);
  QEL_CO_CALL(coMain);
  QEL_CO_END();
}

bool cActWork::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    stepAdjust();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// The order matters: the control acts first, then the object controller advances, then the terrain
// adjustment works on the outcome. isActive is asked last and overwrites the answer update gave,
// so mActive reflects the state after the terrain step.
void cActWork::stepAdjust() {
  // Each call holds its own handle: the control's update and the terrain
  // callbacks may replace the actor's control while it runs.
  if (cBaseWorkMoveControl::SPtr control = mMoveControl) control->mActive = control->update(this);
  mObjController.update();
  QelAdjustControlResult result;
  mAdjustControl->update(result, isFacingLeft(), false, 1.0f, 1.0f);
  if (cBaseWorkMoveControl::SPtr control = mMoveControl) control->mActive = control->isActive(this);
}

// Overwrites the current movement delta and runs only the terrain part of stepAdjust; neither the
// move control nor the object controller advances.
void cActWork::moveByDelta(float dx, float dy, float dz) {
  mObjController.mMoveDelta = QelVec3(dx, dy, dz);
  QelAdjustControlResult result;
  mAdjustControl->update(result, isFacingLeft(), false, 1.0f, 1.0f);
}

int32_t returnOneInt() { return 1; }

void cActWork::switchAction(Coroutine action, const char* name, QelCoArgs* args) {
  // Both keys are stopped before the start, since the new action uses kActionPriority itself and
  // would otherwise be ended at once.
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionKey);
  mActionHash = hashName(name);
  startCoroutine(action, args, kActionPriority);
}

// The default finishes immediately, so main goes straight on to coMain.
bool cActWork::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

// The default idles for ever, which keeps main from running to its end.
bool cActWork::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cActWork::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  releaseMoveControl();
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}

// The home room is looked up once, from mPlacedPos on the first step, and kept in L across yields;
// moving the actor later does not change it. If no room is found the check ends for good.
// mRoomRemoveEnable is read again every frame, so it may be switched on later.
bool cActWork::coRemoveCheck(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint8_t room = kNoRoom;);
  QEL_CO_BEGIN();
  if (cGameManager* gm = getGameManager()) L.room = gm->getRoomId(mPlacedPos);
  if (L.room == kNoRoom) QEL_CO_RETURN();
  for (;;) {
    if (hasLeftRoom(L.room)) {
      setKill(true);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cActWork::hasLeftRoom(uint8_t room) {
  if (mRoomRemoveEnable == 0) return false;
  cScene* scene = ::getCurrentScene();
  // During a room change the answer is held back, so actors stay until the camera has arrived. For
  // a home room 3, a camera that has settled in room 4 gives true.
  if (scene != nullptr && scene->getCamera() != nullptr && scene->getCamera()->mRoomMove) return false;
  cGameManager* gm = getGameManager();
  if (gm == nullptr) return false;
  QelVec3 pos;
  gm->getRoomPos(pos);
  return gm->getRoomId(pos) != room;
}

// Actors from the two listed layers survive a room change unless something else enables removal.
// The flag is only ever raised here, never cleared.
void cActWork::applySetParams(const QelSetPlacement& placement) {
  static constexpr uint32_t kKeptLayers[] = {hashName("Layer3"), hashName("Layer4")};
  if (std::find(std::begin(kKeptLayers), std::end(kKeptLayers), placement.setName) == std::end(kKeptLayers))
    mRoomRemoveEnable = 1;
}

// The contact's own work decides, with this work passed as the toucher; an own work that is not an
// acting work cannot object.
bool cActWork::isTriggerContact(const QelHitContact& contact) {
  if (!isContactRectKind2(contact)) return false;
  if (cActWork* own = dtiCast(getContactOwnWork(contact))) return own->acceptsTriggerFrom(contact, this);
  return true;
}

int32_t cActWork::getHitReaction(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) {
  if (result.mAttack.mAttackType == kAttackTypeStun) return kReactionStun;
  return cHitWork::getHitReaction(contact, fresh, result);
}

void cActWork::onDamage(const QelHitContact& contact, uint8_t, cHitResultData& result, uint8_t) {
  if ((result.mFlags & 0x02) == 0) playHitEffect(contact, result);
}

// Returns false on every path; the guard spark is the only effect, held back by the same two flags
// as in playHitEffect.
bool cActWork::onGuarded(const QelHitContact& contact, uint8_t) {
  if (isPickupContact(contact)) return false;
  if ((mStatusFlags & kStatusNoSparkAsTarget) != 0) return false;
  if (cActWork* attacker = dtiCast(getContactOpponentWork(contact));
      attacker != nullptr && (attacker->mStatusFlags & kStatusNoSparkAsAttacker) != 0)
    return false;
  QelVec3 at;
  getContactCenter(contact, at);
  actEffects().createBattleEffect(at, cActEffects::kBattleLayer, 1, this, kBattleEffectGuard, 0.0f);
  return false;
}

void cActWork::onKilled(cHitLastHit&) {
  // Gives 0 for any maximum of 0 or more; a negative maximum is kept, so -1 yields -1.
  if (cHitControlChara* c = charaHitControl()) c->mHp = std::min(0, c->mHpMax);
}

void cActWork::setPosition(float x, float y, float z) {
  const QelVec3 p(x, y, z);
  setControllerPosition(p);
  // mPlacedPos is the point from which coRemoveCheck finds the home room.
  mPlacedPos = p;
  mLastPos = p;
}

// Only the low four bits select the ground search: 0x21 uses it, 0x10 does not. putOnGround moves
// the actor itself, so the result is read back and passed to setPosition, which brings the placed
// and last positions into line.
void cActWork::placeAt(cActWork* actor, const QelVec3& position, uint32_t mode) {
  if (actor == nullptr) return;
  QelVec3 p = position;
  // Without ground in range the actor goes where it was asked to.
  if ((mode & 0xf) == kPlaceOnGround && actor->mAdjustControl->putOnGround(position))
    p = actor->mObjController.mPosition;
  actor->setPosition(p.x, p.y, p.z);
}

void cActWork::setDirection(int32_t direction) {
  // Negates the scale instead of setting its sign, so it relies on the scale already matching the
  // facing, which setLinkFlipScale establishes. The comparison keeps a repeated call from flipping
  // back: turning left takes 1 to -1, and a second left leaves -1.
  if (mLinkFlipScale && direction != mDirection) mObjController.mScale.x = -mObjController.mScale.x;
  mDirection = direction;
}

void cActWork::setLinkFlipScale(bool enable) {
  mLinkFlipScale = enable;
  if (!enable) return;
  // Taking the magnitude first makes repeated calls harmless: -2 becomes 2 when facing right and
  // stays 2. Turning the link off leaves the scale as it is.
  const float s = std::fabs(mObjController.mScale.x);
  mObjController.mScale.x = isFacingLeft() ? -s : s;
}

void cActWork::setTerrainMode(int32_t mode) {
  if (getViewType() == kViewTop) {
    const QelDTI* top = cTRV2TopAdjustControlGround::staticDTI();
    QelAdjustControlState* ground = mAdjustControl->getState(QelAdjustControl::kGround);
    // A ground state already of that class is kept, so a live state is not swapped.
    if (ground == nullptr || ground->getDTI() != top) mAdjustControl->registerState(QelAdjustControl::kGround, top, true);
  }
  mAdjustControl->mNextState = mode;
}

// The shared pointer takes hold of the raw control. Passing null also stops the running move
// tweens, while replacing one control by another leaves them going.
void cActWork::setMoveControl(cBaseWorkMoveControl* control) {
  if (control == nullptr) {
    releaseMoveControl();
    return;
  }
  mMoveControl = control;
}

void cActWork::releaseMoveControl() {
  mMoveControl = nullptr;
  mObjController.stopMoveTweens();
}

void cActWork::startBossDeadRemove() { startCoroutine(&cActWork::coBossDeadRemove, nullptr, kMainPriority); }

// Registers only with a demo that exists at the time of the call; otherwise the name is dropped,
// not kept for later.
void cActWork::registerDemoName(const char* name) {
  cGameManager* gm = getGameManager();
  if (gm == nullptr || name == nullptr) return;
  if (EvCmdSeq::cDemo* demo = gm->getDemo()) demo->registWork(hashName(name), this);
}

// Tests before its first yield, so a boss already beaten removes the actor on the first step.
// requestRemove is virtual, which lets a subclass leave in its own way.
bool cActWork::coBossDeadRemove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isBossDefeated()) QEL_CO_YIELD();
  requestRemove();
  QEL_CO_END();
}

// Runs in two phases, whitening and then fading, with the timer and effect in L because plain
// locals do not survive a yield. The effect is held weakly and looked up at each use, as it may
// end before the actor does.
bool cActWork::coActionDiePurification(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; QelTWeakPointer<QelWorkBase> effect;);
  QEL_CO_BEGIN();
  onPurifyStart();
  {
    cSeqEffectInfo info;
    info.mOwner = this;
    info.mFile = "Battle.osb";
    info.mSequence = hashName(getViewType() == kViewTop ? "Purify_T" : "Purify_S");
    info.mTaskGroup = mLayerIndex;
    info.mFollow = cSeqEffectInfo::kFollowPosition | cSeqEffectInfo::kFollowFacing;
    L.effect = actEffects().createSeqEffect(info);
    SoundSPtr sound;
    playSound(sound, kPurifySound, kSoundGroup, 0.0f, kSoundPriority);
  }
  // Whiten over 30 units of application time.
  for (;;) {
    L.timer += qelFrameStep();
    // At 15 units the added colour is 0.5. The clamp makes the last step write exactly 1 before
    // the loop ends, even if the timer overshoots.
    for (int i = 0; i < 3; ++i) mObjController.mAddColor[i] = std::min(1.0f, L.timer / kPurifyWhitenTime);
    if (L.timer >= kPurifyWhitenTime) break;
    QEL_CO_YIELD();
  }
  onPurifyEnd();
  // The fade runs beside this coroutine under the action key, so a switchAction would stop it.
  // From full alpha it needs 20 units, well inside the 60 waited below when both clocks run alike.
  startCoroutine(&cActWork::coSubActionAlphaReduce, nullptr, kActionPriority);
  if (QelWorkBase* effect = L.effect.get()) actEffects().detachEffect(effect);
  L.timer = 0.0f;
  while (L.timer < kPurifyEndTime) {
    QEL_CO_YIELD();
    // This wait counts getDeltaTime(), while the whitening and the fade count qelFrameStep().
    L.timer += getDeltaTime();
  }
  if (QelWorkBase* effect = L.effect.get()) actEffects().finishEffect(effect);
  setKill(true);
  QEL_CO_END();
}

bool cActWork::coSubActionAlphaReduce(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Scaled by the frame step, so the fade takes the same time at any frame rate: 0.05 per unit
    // empties an alpha of 1 in 20 units. The clamp below stops it at exactly 0.
    mObjController.mColor[3] -= kAlphaReducePerUnit * qelFrameStep();
    if (mObjController.mColor[3] <= 0.0f) {
      mObjController.mColor[3] = 0.0f;
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Small members built once here rather than in every file that includes the
// class (the virtual ones come with each subclass's table of them).
int32_t cActWork::getViewType() { return kViewSide; }
void cActWork::requestRemove() { setKill(true); }
void cActWork::onGeneratorRelease(int32_t reason) { (void)reason; }
void cActWork::onPurifyStart() {}
void cActWork::onPurifyEnd() {}
// isTargetable and isLockOnTarget are derived from this answer, so overriding it changes all
// three; canTarget does not ask it.
bool cActWork::isUntargetable() { return (mStatusFlags & kStatusUntargetable) != 0; }
bool cActWork::isTargetable() { return !isUntargetable(); }
bool cActWork::isLockOnTarget() { return isTargetable(); }
