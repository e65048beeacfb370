/*
 * Runs the walker as a chain of coroutine actions: waiting leads to rising, rising to walking, and
 * walking to a jump, a stand or sinking, which returns to waiting. Each action names its successor
 * through changeAction, while coMain goes on beside them and sets the front flower's layer.
 * Rising, landing and sinking share coBodySteps, which reads an offset table and shifts the drawn
 * body against the controller's origin. A hit can cut into the chain through onDamageApplied, so
 * an action must not count on reaching its last line.
 */
#include "game/gimmicks/cGmkWork21.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkHitCell.h"

QEL_DEFINE_DTI(cGmkWork21, cGmkWork)

namespace {

constexpr const char* kPackage = "Set21_01.osb";
constexpr uint32_t kBodyCategory = 0x80000010u;
constexpr uint32_t kOrdinaryKind = 0;

struct LookTracks {
  const char* body;
  const char* back;
  const char* front;
};
// Indexed by the Look enum, so the rows must keep its order.
const LookTracks kLooks[] = {
    {"Wait", "Flower_back", "Flower_front"},
    {"Extend", "Extend_flower_back", "Extend_flower_front"},
    {"Walk", "Flower_back", "Flower_front"},
    {"Extend", "Flower_back", "Flower_front"},
    {"Jump", "Jump_flower_back", "Jump_flower_front"},
    {"Landing", "Landing_flower_back", "Landing_flower_front"},
    {"Buried", "Buried_flower_back", "Buried_flower_front"},
};

// The body's offsets and the timer values they are reached at; the entry
// step starts from a fixed offset.
constexpr float kRiseOffsets[] = {-24, -40, -56, -72, -83, -81, -79, -80};
constexpr float kRiseTimes[] = {0, 6, 10, 11, 12, 24, 30, 38};
constexpr float kLandOffsets[] = {-81, -79, -80};
constexpr float kLandTimes[] = {0, 6, 14};
constexpr float kSinkOffsets[] = {-81, -83, -67, -51, -40, -16, -16};
constexpr float kSinkTimes[] = {0, 4, 14, 15, 16, 21, 29};
// The steps of a table add up to the origin's whole move: kRise goes from -16 to -80 and lifts it
// 64 pixels, kSink lowers it by the same 64, and kLand starts and ends at -80 for a net move of
// zero. The last number must match the length of both arrays.
const cGmkWork21::OffsetSteps kRise{-16, kRiseOffsets, kRiseTimes, 8};
const cGmkWork21::OffsetSteps kLand{-80, kLandOffsets, kLandTimes, 3};
const cGmkWork21::OffsetSteps kSink{-80, kSinkOffsets, kSinkTimes, 7};

// The handle is dropped on return, so such a sound cannot be stopped through it later. The walking
// sound needs stopping and therefore goes through mWalkSound.
void playLoose(cWork& w, uint32_t label) {
  cWork::SoundSPtr sound;
  w.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

// Stops the walking sound when the walking action's frame goes, also when
// another action ends it from outside.
struct WalkSoundStop {
  // Null until coActionWalk has begun, so a frame destroyed before that stops nothing.
  cWorkSoundControl* sound = nullptr;
  ~WalkSoundStop() {
    if (sound != nullptr) sound->stop(0.0f);
  }
};

}  // namespace

cGmkWork21::cGmkWork21(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  mHitFlags |= kHitEnable;
  mHitFlags &= ~kAutoHp;
  // The parameters receive a pointer, so the constant has to outlive the work; its static storage
  // sees to that.
  mHitParams->mDefenceKinds = &kOrdinaryKind;
  mHitParams->mDefenceKindCount = 1;
  setupResources();
}

cGmkWork21::~cGmkWork21() { mWalkSound.stop(0.0f); }

QelWorkBase* cGmkWork21::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t) {
  cGmkWork21* work = new cGmkWork21(param, a, b, c);
  // Without ground in range the walker keeps the entry's position: the
  // controller's position is then not a found ground.
  QelVec3 at = pos;
  work->setControllerPosition(pos);
  if (work->mAdjustControl && work->mAdjustControl->putOnGround(pos)) at = work->mObjController.mPosition;
  // The waiting body is drawn 16 below the origin (kWaitOffset). With ground at y 100 the origin
  // goes to 116 and the body is drawn at 100, level with the ground.
  work->setPosition(at.x, at.y + 16.0f, at.z);
  return work;
}

bool cGmkWork21::isPlayerRiding(cHitWork& carrier) {
  cGameManager* game = getGameManager();
  cHitWork* player = game != nullptr ? cHitWork::dtiCast(game->getPlayer()) : nullptr;
  return player != nullptr && carrier.mAdjustControl && player->mAdjustControl &&
         carrier.mAdjustControl->isRider(player->mAdjustControl.get());
}

void cGmkWork21::setupResources() {
  setLinkFlipScale(true);
  // The low four bits choose the facing and the higher ones are ignored here: 0x12 gives 2, left.
  const int32_t facing = mCreateArgs[3] & 0xF;
  if (facing == 1) setDirection(kDirRight);
  else if (facing == 2) setDirection(kDirLeft);
  else setDirection(isTargetLeft(getGameManager() != nullptr ? getGameManager()->getPlayer() : nullptr));
  mBodySeq.loadWithHitParams(kPackage, this, kFlowerLayer, true);
  mFlowerBackSeq.loadWithHitParams(kPackage, this, kFlowerLayer, true);
  mFlowerFrontSeq.loadWithHitParams(kPackage, this, kFlowerLayer, true);
  setLook(kWaiting);
  mBodyOffset = kWaitOffset;
  mBodySeq.setPos(QelVec3(0, kWaitOffset, 0));
  setTerrainHitBox(0, -40, 32, 80, 0);
  if (mAdjustControl)
    mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{0, -8, 64, 16}, kBodyCategory, mObjController.mPosition);
}

void cGmkWork21::setLook(int32_t look) {
  const LookTracks& t = kLooks[look];
  if (QelObjSeq* s = mBodySeq.get()) {
    s->playTrack(hashName(t.body), "", true);
    // Standing reuses the rising track but jumps to its end, so the body shows the fully risen
    // pose without playing the rise again.
    if (look == kStanding && s->player() != nullptr) s->player()->setTime(s->player()->mLength);
  }
  if (QelObjSeq* s = mFlowerBackSeq.get()) s->playTrack(hashName(t.back), "", true);
  if (QelObjSeq* s = mFlowerFrontSeq.get()) s->playTrack(hashName(t.front), "", true);
}

// Going from -16 to -24 draws the body 8 lower against the origin and lifts the origin by 8, so
// the two cancel out. The first argument must be the offset now in force, or the body visibly
// jumps by the difference.
void cGmkWork21::setBodyOffset(float from, float to) {
  mBodyOffset = to;
  mBodySeq.setPos(QelVec3(0, to, 0));
  QelVec3 at = mObjController.mPosition;
  at.y += from - to;
  setControllerPosition(at);
}

// Gives 0 without a sequence or player; coBodySteps then applies its entry step and skips the
// timed ones.
float cGmkWork21::bodyTrackLength() const {
  const QelObjSeq* s = mBodySeq.get();
  return s != nullptr && s->player() != nullptr ? s->player()->mLength : 0.0f;
}

void cGmkWork21::installTopGround() {
  if (getViewType() == kViewTop && mAdjustControl)
    mAdjustControl->registerState(QelAdjustControl::kGround, cTRV2TopAdjustControlGround::staticDTI(), true);
}

// Probes the map 24 pixels ahead of the origin. With the origin at y 200 the feet are at 120: that
// point must be solid, and the five points 136, 152, 168, 184 and 200 must be empty so that the
// whole body fits above the step. A higher wall fails the second test and is left to checkWall.
bool cGmkWork21::isStepAhead() {
  QelScroll* scroll = gmkStageScroll();
  if (scroll == nullptr) return false;
  const QelVec3& at = mObjController.mPosition;
  const float x = isFacingLeft() ? at.x - 24.0f : at.x + 24.0f;
  if (scroll->getMapCode(QelVec3(x, at.y - 80.0f, 0)) == 0) return false;
  for (float y = at.y - 64.0f; y < at.y + 16.0f; y += 16.0f)
    if (scroll->getMapCode(QelVec3(x, y, 0)) != 0) return false;
  return true;
}

// Returns true when it has changed the action, and the caller must then return at once.
bool cGmkWork21::checkWall() {
  if (!mAdjustControl || (mAdjustControl->mResult.flags & kWallBits) == 0) return false;
  if (mCreateArgs[0] == 1) {
    // The turn is put off until the next coActionExtend, so the walker stands and sinks still
    // facing the wall and comes up facing away from it.
    mTurnPending = true;
    changeAction(&cGmkWork21::coActionStandStay, "coActionStandStay");
    return true;
  }
  // The facing must change first, because the sign of the new speed is read from it.
  setDirection(isFacingLeft() ? kDirRight : kDirLeft);
  setTweenVelocity(QelObjController::kPosX, isFacingLeft() ? -kWalkSpeed : kWalkSpeed, QelObjController::kForever);
  return false;
}

void cGmkWork21::updateWalkSound() {
  if (!isNearScreen()) {
    mWalkSound.stop(0.0f);
    return;
  }
  // This runs on each walking frame, so setup is repeated only when the control holds another
  // label or group.
  if (mWalkSound.mLabel != kWalkSound || mWalkSound.mGroup != kSoundGroup) mWalkSound.setup(this, kWalkSound, kSoundGroup);
  mWalkSound.play();
}

bool cGmkWork21::acceptsHit(cHitWork*, const cHitContactGroup& group) {
  if (!group.mFresh) return false;
  // An ordinary contact takes precedence over a guard contact, and only the first record of the
  // chosen list is looked at.
  const QelHitContact* first = !group.mOrdinary.empty() ? &group.mOrdinary.front()
                               : !group.mGuard.empty()  ? &group.mGuard.front()
                                                        : nullptr;
  // An opponent that is gone, or a rectangle index past its attack table,
  // gives no record: no attack type to compare, so no hit.
  const HitAttackData* rect = first != nullptr ? getContactOpponentRect(*first) : nullptr;
  return rect != nullptr && rect->mAttackType == kAttackTypeJump;
}

bool cGmkWork21::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData& result) {
  // A second hit during a jump is ignored rather than restarting it. The test compares name
  // hashes, so the text passed to changeAction must stay exactly "coActionJump".
  if (result.mAttack.mAttackType == kAttackTypeJump && mActionHash != hashName("coActionJump"))
    changeAction(&cGmkWork21::coActionJump, "coActionJump", new QelCoArgscoActionJump(kHitJumpHeight, kHitJumpFrames));
  return false;
}

bool cGmkWork21::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cGmkWork21::coActionStay, "coActionStay");
  for (;;) {
    if (QelObjSeq* s = mFlowerFrontSeq.get()) {
      const int32_t layer = isPlayerRiding() ? kRiddenFlowerLayer : kFlowerLayer;
      if (s->layer() != layer) s->setLayer(layer);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Applies the entry step, then each later step once the timer reaches its time. A long frame can
// take several at once: with the timer going from 10 to 12, the steps for 11 and 12 both run and
// move the origin by 16 and 11. Times must lie below the track length, since the timed loop ends
// there.
bool cGmkWork21::coBodySteps(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0; int32_t next = 1;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoBodySteps);
  setBodyOffset(A.table->entryFrom, A.table->offsets[0]);
  while (L.timer < bodyTrackLength()) {
    for (; L.next < A.table->count && A.table->times[L.next] <= L.timer; ++L.next)
      setBodyOffset(A.table->offsets[L.next - 1], A.table->offsets[L.next]);
    L.timer += getDeltaTime();
    QEL_CO_YIELD();
  }
  // Waits out the track itself, so the next action's setLook does not cut it short.
  while (!QelObjSeq::QelPlayer::isEnded(mBodySeq.get() != nullptr ? mBodySeq.get()->player() : nullptr))
    QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork21::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0;);
  QEL_CO_BEGIN();
  installTopGround();
  if (mAdjustControl) mAdjustControl->mNextState = QelAdjustControl::kFree;
  setLook(kWaiting);
  // Set directly instead of through setBodyOffset, because the origin must not move here: after
  // sinking it has already come down.
  mBodyOffset = kWaitOffset;
  mBodySeq.setPos(QelVec3(0, kWaitOffset, 0));
  for (;;) {
    if (isPlayerRiding() && L.timer >= kRideFrames) {
      changeAction(&cGmkWork21::coActionExtend, "coActionExtend");
      QEL_CO_RETURN();
    }
    // Stepping off resets the count, so the 30 frames must be ridden without a break.
    L.timer = isPlayerRiding() ? L.timer + getDeltaTime() : 0.0f;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork21::coActionExtend(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Turning while still buried, before the rise begins, carries out what checkWall put off.
  if (mTurnPending) {
    setDirection(isFacingLeft() ? kDirRight : kDirLeft);
    mTurnPending = false;
  }
  playLoose(*this, kRiseSound);
  setTerrainMode(0);
  setLook(kRising);
  QEL_CO_CALL_ARGS(coBodySteps, new QelCoArgscoBodySteps(&kRise));
  changeAction(&cGmkWork21::coActionWalk, "coActionWalk");
  QEL_CO_END();
}

bool cGmkWork21::coActionWalk(QEL_CO_PARAMS) {
  // wasGrounded starts true so that beginning to walk does not play the landing sound; it takes a
  // change from air to ground.
  QEL_CO_LOCALS(float timer = 0; bool wasGrounded = true; WalkSoundStop stop;);
  QEL_CO_BEGIN();
  L.stop.sound = &mWalkSound;
  setTweenVelocity(QelObjController::kPosY, -1.0f, QelObjController::kForever);
  setLook(kWalking);
  installTopGround();
  if (mAdjustControl) mAdjustControl->mNextState = QelAdjustControl::kGround;
  setTweenVelocity(QelObjController::kPosX, isFacingLeft() ? -kWalkSpeed : kWalkSpeed, QelObjController::kForever);
  for (;;) {
    {
      const bool riding = isPlayerRiding();
      // Sinking needs 60 frames without a rider and firm ground, so a falling walker does not bury
      // itself in the air. A step ahead ends the walk at once, ridden or not.
      if ((!riding && L.timer >= kOffFrames && isGrounded()) || isStepAhead()) break;
      updateWalkSound();
      const bool grounded = isGrounded();
      if (!L.wasGrounded && grounded) playLoose(*this, kLandSound);
      L.wasGrounded = grounded;
      L.timer = riding ? 0.0f : L.timer + getDeltaTime();
    }
    if (checkWall()) QEL_CO_RETURN();
    QEL_CO_YIELD();
  }
  mWalkSound.stop(0.0f);
  // The walking speeds were set to run forever, and coActionBuried does not stop them, so they
  // have to end here.
  mObjController.stopMoveTweens();
  // Tested again because either condition may have ended the loop; when both hold, the step wins
  // over sinking.
  if (isStepAhead())
    changeAction(&cGmkWork21::coActionJump, "coActionJump", new QelCoArgscoActionJump(kStepHeight, kStepFrames));
  else
    changeAction(&cGmkWork21::coActionBuried, "coActionBuried");
  QEL_CO_END();
}

bool cGmkWork21::coActionStandStay(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0;);
  QEL_CO_BEGIN();
  setLook(kStanding);
  mObjController.stopMoveTweens();
  for (;;) {
    {
      const bool riding = isPlayerRiding();
      // Stays while ridden or off for less than 60 frames, unless a step appears ahead. Each
      // ridden frame sets the count back to zero.
      if (!((riding || L.timer < kOffFrames) && !isStepAhead())) break;
      L.timer = riding ? 0.0f : L.timer + getDeltaTime();
    }
    QEL_CO_YIELD();
  }
  if (isStepAhead())
    changeAction(&cGmkWork21::coActionJump, "coActionJump", new QelCoArgscoActionJump(kStepHeight, kStepFrames));
  else
    changeAction(&cGmkWork21::coActionBuried, "coActionBuried");
  QEL_CO_END();
}

bool cGmkWork21::coActionJump(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionJump);
  setTerrainMode(2);
  playLoose(*this, kJumpSound);
  setLook(kJumping);
  mObjController.tween(QelObjController::kPosY, 7, false, A.height, A.duration);
  setTweenVelocity(QelObjController::kPosX, isFacingLeft() ? -kWalkSpeed : kWalkSpeed, QelObjController::kForever);
  // Gives the upward tween a frame to act before isGrounded is asked; otherwise the ground it
  // starts from could end the jump immediately.
  QEL_CO_YIELD();
  while (!isGrounded()) QEL_CO_YIELD();
  mObjController.stopMoveTweens();
  changeAction(&cGmkWork21::coActionLand, "coActionLand");
  QEL_CO_END();
}

bool cGmkWork21::coActionLand(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playLoose(*this, kLandSound);
  setLook(kLanding);
  // The landing dip has no net offset, so the walk resumes at the height where the jump ended.
  QEL_CO_CALL_ARGS(coBodySteps, new QelCoArgscoBodySteps(&kLand));
  changeAction(&cGmkWork21::coActionWalk, "coActionWalk");
  QEL_CO_END();
}

bool cGmkWork21::coActionBuried(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playLoose(*this, kSinkSound);
  setTerrainMode(0);
  setLook(kSinking);
  QEL_CO_CALL_ARGS(coBodySteps, new QelCoArgscoBodySteps(&kSink));
  changeAction(&cGmkWork21::coActionStay, "coActionStay");
  QEL_CO_END();
}
