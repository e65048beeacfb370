/*
 * Runs a wheeled walker as several coroutines that share one cLocalParams. em_S12_co_preProc
 * refreshes the target, the step and the timers each frame and asks for falls and shots. The
 * current action sets the walking bits in mFlags[0], coAdjust turns those bits into speed and
 * displacement and resolves them against terrain, and em_S12_co_postProc rolls the wheel by the
 * distance covered. Attacks run beside the actions at their own priority, so the walker can fire
 * or speed up while it moves. Guarded hits feed a counter that starts the shield break.
 */
#include "game/enemies_side/cEmWorkS12.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/enemies_side/cEshWorkEmS12.h"

QEL_DEFINE_DTI(cEmWorkS12, cEmWork)

namespace cEmWorkS12Base {
// Type-major: N, then S.
const char* const cEmS12Tracks::kNames[kStates * kTypes] = {
    "Wheel", "N_Wait", "N_Attack_Sign", "N_Attack", "N_Attack_Back", "S_Split", "S_Split_Back", "Shell_Bomb",
    "Wheel", "S_Wait", "S_Attack_Sign", "S_Attack", "S_Attack_Back", "S_Split", "S_Split_Back", "Shell_Bomb",
};
}  // namespace cEmWorkS12Base

namespace {

constexpr int32_t kSortRect[4] = {0, 12, 36, 24};
constexpr HitAttackData kBodyAttack[1] = {{0, 0, 1.0f, 0, 0, 0}};
constexpr uint32_t kBodyDefence[1] = {0};
constexpr int32_t kBoxWidth = 32, kBoxHeight = 18;
// Each mask joins two contact bits, and a test passes when either of them is set. The sides are
// absolute, so wallAhead has to pick the mask by the facing.
constexpr uint32_t kRightWall = 0x11, kLeftWall = 0x22, kFloor = 0x44;
// An attack rectangle of this type knocks it up like an immune hit.
constexpr uint32_t kKnockUpAttack = 13;
constexpr float kSplitSpeed = 200.0f;
constexpr float kBlinkFrames = 30.0f;

struct ActionEntry {
  bool (cEmWorkS12::*coroutine)(QEL_CO_PARAMS);
  const char* name;
};
// Indexed by the Action enum, so the rows must keep the order of kStay to kHitStay. kNoAction
// doubles as the row count and has no coroutine.
const ActionEntry kActions[cEmWorkS12::kNoAction] = {
    {&cEmWorkS12::em_S12_co_actStay, "em_S12_co_actStay"},
    {&cEmWorkS12::em_S12_co_actMove, "em_S12_co_actMove"},
    {&cEmWorkS12::em_S12_co_actMoveToBase, "em_S12_co_actMoveToBase"},
    {&cEmWorkS12::em_S12_co_actTurn, "em_S12_co_actTurn"},
    {&cEmWorkS12::em_S12_co_actFall, "em_S12_co_actFall"},
    {&cEmWorkS12::em_S12_co_actLanding, "em_S12_co_actLanding"},
    {&cEmWorkS12::em_S12_co_actBlow, "em_S12_co_actBlow"},
    {&cEmWorkS12::em_S12_co_actHitStay, "em_S12_co_actHitStay"},
};

}  // namespace

// Variant 1 gives S and all other values give N. mFlags starts with one zeroed byte because the
// flag accesses go through mFlags[0].
cEmWorkS12::cLocalParams::cLocalParams(cEmWorkS12* owner, int32_t variant) : mFlags(1, 0) {
  mType = variant == 1 ? kS : kN;
  for (cEmS12SeqCtrl* ctrl : {&mBodyCtrl, &mWheelCtrl}) {
    const bool body = ctrl == &mBodyCtrl;
    ctrl->setupSeq(kPackage, owner, body ? kWait : kWheel, body);
    ctrl->update(mType);
    if (QelObjSeq* seq = ctrl->seq()) seq->clonePalette();
  }
}

cEmWorkS12::cLocalParams::~cLocalParams() = default;

cEmWorkS12::cEmWorkS12(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  // Has to come before the rest of the set-up: the controllers, the flags and baseSpeed() are all
  // reached through mParams.
  mParams = std::make_unique<cLocalParams>(this, a);
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("Wheel");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv12_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = kBoxWidth;
  desc.mBox[3] = kBoxHeight;
  desc.mBoxFlags = kAdjustFloorDamage;
  desc.mRectAttrs = kBodyAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = "EMV12_01";
  desc.mCenterOffset = QelVec3(0.0f, 9.0f, 0.0f);
  desc.mFacePlayer = 0;
  setupResource(desc);
  // The work's own sequence stays hidden; the body and the wheel are played by the two
  // controllers.
  if (QelObjSeq* body = mSeq.get()) body->mParams.mVisible = 0;
  cLocalParams& p = *mParams;
  p.mWheelPaletteSeq.load(kPackage, this, kSeqLayer);
  // This sequence is loaded for its palette animation alone. Bound to the wheel's texture set, it
  // lets coDamageBlink colour the wheel, as mSubSeq does for the body's texture set below.
  if (QelObjSeq* hidden = p.mWheelPaletteSeq.get()) {
    hidden->mParams.mVisible = 0;
    if (QelObjSeq* wheel = p.mWheelCtrl.seq()) hidden->setPaletteResource(wheel->textureSet());
    hidden->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), mPaletteLabels[kBlinkNone]);
  }
  if (QelObjSeq* sub = mSubSeq.get())
    if (QelObjSeq* body = p.mBodyCtrl.seq()) sub->setPaletteResource(body->textureSet());
  setLinkFlipScale(true);
  // With neither 1 nor 2 the facing is left open here and settled in em_S12_co_preProc, once the
  // target position has been read.
  if (b == 1) setDirection(kDirLeft);
  else if (b == 2) setDirection(kDirRight);
  else p.mFlags[0] |= kFaceAtStart;
  mObjController.mScale.x = std::fabs(mObjController.mScale.x) * (isFacingLeft() ? -1.0f : 1.0f);
  startCoroutine(&cEmWorkS12::em_S12_co_preProc, nullptr, kPreProcPriority);
  startCoroutine(&cEmWorkS12::em_S12_co_postProc, nullptr, kPostProcPriority);
  setDispSortRect(this, p.mBodyCtrl.seq(), kSortRect);
}

cEmWorkS12::~cEmWorkS12() { mParams.reset(); }

QelWorkBase* cEmWorkS12::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  // The arguments shift by one place: param becomes the variant, a the first facing, b and c the
  // remaining creation ints, and the set name the user word.
  cEmWorkS12* work = new cEmWorkS12(param, a, b, c, static_cast<int32_t>(setName));
  placeAt(work, pos, kPlaceOnGround);
  return work;
}

// Keeps the angle finite and below one turn whichever way the wheel rolls: -1 gives 33.55752, and
// infinity or NaN gives 0 so that a bad value can't stay in the running sum.
float cEmWorkS12::wrapWheelAngle(float angle) {
  if (!std::isfinite(angle)) return 0.0f;
  angle = std::fmod(angle, kWheelTurn);
  if (angle < 0.0f) angle += kWheelTurn;
  // The float sum can round up to a whole turn.
  return angle >= kWheelTurn ? 0.0f : angle;
}

uint32_t cEmWorkS12::contactFlags() const { return mAdjustControl ? mAdjustControl->mResult.flags : 0u; }

bool cEmWorkS12::wallAhead() const { return (contactFlags() & (isFacingLeft() ? kLeftWall : kRightWall)) != 0; }

void cEmWorkS12::faceTarget() {
  QelVec3 c;
  getCenterPos(c);
  emside::faceTo(*this, c.x > mParams->mTargetPos.x ? kDirLeft : kDirRight);
}

// The range is a box from the centre, 176 pixels deep on the facing side and 64 up and down, edges
// included. A target at the same x counts as ahead.
bool cEmWorkS12::isTargetInRange() {
  QelVec3 c;
  getCenterPos(c);
  const QelVec3 v = mParams->mTargetPos - c;
  const float ahead = facingSign() * v.x;
  return ahead >= 0.0f && ahead <= kRangeAhead && v.y >= -kRangeHalfHeight && v.y <= kRangeHalfHeight;
}

bool cEmWorkS12::isTargetBehind() {
  QelVec3 c;
  getCenterPos(c);
  const bool right = mParams->mTargetPos.x > c.x;
  return isFacingLeft() ? right : !right;
}

// Probes one pixel under the feet at 16 and 32 pixels ahead, and both must be empty. At x 100
// facing right that is 116 and 132, so a gap with solid ground at the second point is rolled over
// instead of turning the walker.
bool cEmWorkS12::isLedgeAhead() {
  const QelVec3 at = mObjController.mPosition;
  const float x = at.x + facingSign() * (kBoxWidth / 2.0f);
  return !isSolidAt(QelVec3(x, at.y - 1.0f, at.z)) && !isSolidAt(QelVec3(x + facingSign() * 16.0f, at.y - 1.0f, at.z));
}

// Asking for the running action does nothing, so callers may repeat a request each frame without
// restarting it. A value outside the table is recorded but starts no coroutine.
void cEmWorkS12::startAction(int32_t action) {
  cLocalParams& p = *mParams;
  if (action == p.mAction) return;
  if (action >= 0 && action < kNoAction) changeAction(kActions[action].coroutine, kActions[action].name);
  p.mAction = action;
}

void cEmWorkS12::startAttack(int32_t attack) {
  cLocalParams& p = *mParams;
  if (attack == kShot && p.mShotCooldown > 0.0f) return;
  // A running shield break can't be replaced, and a running attack is not restarted. A shield
  // break may still cut a shot short.
  if (p.mAttack == kBreakShield || attack == p.mAttack) return;
  // Must precede the write of mAttack below: the resume == -1 branch of an attack coroutine resets
  // mAttack to kNoAttack and would wipe out the new value.
  stopCoroutines(kAttackPriority);
  if (attack == kShot || attack == kBreakShield) {
    const bool shot = attack == kShot;
    const char* name = shot ? "em_S12_co_atkShot" : "em_S12_co_atkBreakShield";
    mAttackHash = hashName(name);
    startCoroutine(shot ? &cEmWorkS12::em_S12_co_atkShot : &cEmWorkS12::em_S12_co_atkBreakShield, nullptr,
                   kAttackPriority, true);
  }
  p.mAttack = attack;
}

// Only notes the hit. em_S12_co_actMove answers the flag with kHitStay, and em_S12_co_postProc
// clears it again.
bool cEmWorkS12::checkDestroyOnHit(cHitWork*, uint8_t) {
  flags() |= kShotHit;
  return false;
}

// Speed and the walking bit are dropped even when the knock-up is already running, but the action
// is started just once, so further hits don't lift the work again from the beginning.
bool cEmWorkS12::onDamageApplied(const QelHitContact& contact, uint8_t, cHitResultData& result) {
  if (result.mReaction == 1 || getContactRectAttr(contact) == kKnockUpAttack) {
    flags() &= static_cast<uint8_t>(~kWalking);
    mParams->mSpeed = 0.0f;
    if (mParams->mAction != kBlow) {
      changeAction(&cEmWorkS12::em_S12_co_actBlow, "em_S12_co_actBlow");
      mParams->mAction = kBlow;
    }
  }
  return false;
}

bool cEmWorkS12::onGuarded(const QelHitContact& contact, uint8_t fresh) {
  // Called for an effective guard; the result tells the hit pass whether
  // the guard killed this work.
  const bool killed = cEmWork::onGuarded(contact, fresh);
  if (fresh != 0) {
    cLocalParams& p = *mParams;
    // Each fresh guard reopens the 45-frame window. The count goes 3, 2, 1, 0 and the third guard
    // starts the shield break; if the window runs out first, em_S12_co_preProc sets the count back
    // to 3.
    p.mGuardTimer = kGuardWindow;
    p.mGuardCount -= 1;
    if (p.mGuardCount < 1) startAttack(kBreakShield);
  }
  return killed;
}

void cEmWorkS12::onDamageBlowEnd() { startAction(kLanding); }

// The wheel controller is not passed, since em_S12_co_postProc sets its time scale to 0 and picks
// its picture by hand.
void cEmWorkS12::freezeSeq() { freezeSeqCtrl(mSeq.get(), mParams->mBodyCtrl, true); }
void cEmWorkS12::unfreezeSeq() { freezeSeqCtrl(mSeq.get(), mParams->mBodyCtrl, false); }

// Turns the walking bits into this frame's movement. It relies on the mStep and the cleared mMove
// that em_S12_co_preProc leaves for the frame.
bool cEmWorkS12::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cLocalParams& p = *mParams;
      if (cBaseWorkMoveControl::SPtr control = mMoveControl) control->mActive = control->update(this);
      mObjController.update();
      const float f = facingSign();
      if ((p.mFlags[0] & kWalking) != 0) {
        // True when home lies on the side away from the facing. The walker then rolls backwards
        // with a negative speed, without turning round.
        const bool homeBehind = (p.mHomePos.x > mObjController.mPosition.x) != (f > 0.0f);
        const float b = (p.mFlags[0] & kToHome) != 0 && homeBehind ? -1.0f : 1.0f;
        const float a = baseSpeed();
        // In whole frames, the last one the fraction left.
        for (float left = p.mStep; left > 0.0f; left -= 1.0f) {
          const float dt = std::min(left, 1.0f);
          // baseSpeed() is added per frame, so the normal limit is reached within one whole frame.
          // With the limit raised to 200, an N at rest with a step of 2.5 goes through 80, 160 and
          // 200.
          p.mSpeed = std::clamp(p.mSpeed + dt * a * b, -p.mMaxSpeed, p.mMaxSpeed);
        }
      } else {
        p.mSpeed = 0.0f;
      }
      // Speed is in pixels per second along the facing: 80 gives about 1.33 pixels to the right or
      // left for a step of 1.
      p.mMove.x = p.mSpeed / 60.0f * p.mStep * f;
      // Dropping the bit when this move covers the rest of the way is how em_S12_co_actMoveToBase
      // learns of the arrival. Waiting for an exact match of the positions could miss it.
      if ((p.mFlags[0] & kToHome) != 0 &&
          std::fabs(p.mMove.x) >= std::fabs(p.mHomePos.x - mObjController.mPosition.x))
        p.mFlags[0] &= static_cast<uint8_t>(~kToHome);
      // Added to the delta, not assigned, so that movement already in it, such as a tween's, is
      // kept. It must happen before the terrain adjustment so that the walk is checked too.
      mObjController.mMoveDelta = mObjController.mMoveDelta + p.mMove;
      QelAdjustControlResult result;
      mAdjustControl->update(result, isFacingLeft(), false, 1.0f, 1.0f);
      if (cBaseWorkMoveControl::SPtr control = mMoveControl) control->mActive = control->isActive(this);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Records the starting point as home, starts the variant's first action, then keeps the shared
// per-frame values up to date for the other coroutines.
bool cEmWorkS12::em_S12_co_preProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    cLocalParams& p = *mParams;
    p.mHomePos = mObjController.mPosition;
    p.mPrevX = mObjController.mPosition.x;
    if ((p.mFlags[0] & kFaceAtStart) != 0) {
      getTargetPlayerPos(p.mTargetPos, true);
      faceTarget();
    }
    p.mMaxSpeed = baseSpeed();
    startAction(p.mType == kN ? kMove : kStay);
    p.mGuardCount = 3;
  }
  for (;;) {
    {
      cLocalParams& p = *mParams;
      p.mMove = QelVec3();
      p.mStep = getDeltaTime();
      getTargetPlayerPos(p.mTargetPos, true);
      p.mShotCooldown = std::max(p.mShotCooldown - p.mStep, 0.0f);
      // Requested in each airborne frame; startAction drops the repeats, so the fall is not begun
      // anew.
      if (!isGrounded()) startAction(kFall);
      if (isTargetInRange()) startAttack(kShot);
      if (p.mGuardTimer > 0.0f) {
        p.mGuardTimer = std::max(p.mGuardTimer - p.mStep, 0.0f);
        if (p.mGuardTimer <= 0.0f) p.mGuardCount = 3;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Works on the position reached and draws the result: wheel picture, body bob and both
// controllers.
bool cEmWorkS12::em_S12_co_postProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Stops the wheel from animating by itself, because its player time is set from the rolled
  // distance below.
  if (QelObjSeq* wheel = mParams->mWheelCtrl.seq()) wheel->mParams.mLocalTimeScale = 0.0f;
  for (;;) {
    {
      cLocalParams& p = *mParams;
      p.mFlags[0] &= static_cast<uint8_t>(~kShotHit);
      const float x = mObjController.mPosition.x;
      if (isGrounded()) {
        // Movement against the facing subtracts, so the wheel turns backwards on a reverse roll
        // home.
        p.mWheelAngle = wrapWheelAngle(p.mWheelAngle + (x - p.mPrevX) * facingSign());
        // A turn is split into four pictures, 0 to 3: 10 pixels give 1.157 and so picture 1. The
        // cap at 3 guards against rounding at the end of the turn.
        if (QelObjSeq::QelPlayer* player = p.mWheelCtrl.player())
          player->setTime(std::trunc(std::min(p.mWheelAngle * 4.0f / kWheelTurn, 3.0f)));
        p.mBobTimer -= p.mStep;
        if (p.mBobTimer <= 0.0f) {
          // Adding 4 instead of setting it keeps the overshoot: a timer at -0.5 goes on at 3.5, so
          // the rhythm holds with uneven steps.
          p.mBobTimer += 4.0f;
          p.mBobOffset = p.mBobOffset == 0.0f ? 1.0f : 0.0f;
        }
      } else {
        // Airborne, the body rides one pixel up; the zero timer makes it drop back in the first
        // grounded frame.
        p.mBobTimer = 0.0f;
        p.mBobOffset = 1.0f;
      }
      p.mBodyCtrl.mPosX = 0.0f;
      p.mBodyCtrl.mPosY = p.mBobOffset;
      // Followed in the air as well, otherwise the distance flown would spin the wheel at once on
      // landing.
      p.mPrevX = x;
      p.mBodyCtrl.update(p.mType);
      p.mWheelCtrl.update(p.mType);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Guards the home point: a target in range starts the move, and a drift of more than 4 pixels
// starts the way back. The margin keeps small offsets from setting it off.
bool cEmWorkS12::em_S12_co_actStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (isTargetInRange()) {
      startAction(kMove);
      QEL_CO_RETURN();
    }
    if (std::fabs(mParams->mHomePos.x - mObjController.mPosition.x) > 4.0f) {
      startAction(kMoveToBase);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS12::em_S12_co_actMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 60.0f;);
  // With resume at -1 the walking bit is cleared as at the normal end, so that coAdjust doesn't
  // keep rolling for an action that is gone.
  if (coFrame->resume == -1) flags() &= static_cast<uint8_t>(~kWalking);
  QEL_CO_BEGIN();
  L.timer = 60.0f;
  for (;;) {
    {
      cLocalParams& p = *mParams;
      p.mFlags[0] |= kWalking;
      // Later tests overwrite earlier ones. For S, going back home beats turning, and turning
      // beats the hit stay; for N, a turn beats the hit stay.
      int32_t next = kMove;
      if ((p.mFlags[0] & kShotHit) != 0) next = kHitStay;
      if (p.mType == kS) {
        // Near the target or at a ledge S stops but stays in this action, and the bit set above is
        // tried again next frame.
        if (std::fabs(p.mTargetPos.x - mObjController.mPosition.x) <= 10.0f) p.mFlags[0] &= ~kWalking;
        if (isLedgeAhead()) p.mFlags[0] &= static_cast<uint8_t>(~kWalking);
        if (isTargetInRange()) {
          // S gives up after 60 frames with the target out of range; a single frame in range
          // restores the full time.
          L.timer = 60.0f;
        } else {
          if (isTargetBehind()) next = kTurn;
          L.timer -= p.mStep;
          if (L.timer <= 0.0f) next = kMoveToBase;
          if (wallAhead()) next = kMoveToBase;
        }
      } else {
        if (wallAhead()) next = kTurn;
        if (isLedgeAhead()) next = kTurn;
      }
      if (next != p.mAction) {
        flags() &= static_cast<uint8_t>(~kWalking);
        startAction(next);
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  flags() &= static_cast<uint8_t>(~kWalking);
  QEL_CO_END();
}

// Waits 20 frames before the turn and 20 (S) or 40 (N) after it. S then goes through kStay, which
// decides afresh between guarding and moving.
bool cEmWorkS12::em_S12_co_actTurn(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) flags() &= static_cast<uint8_t>(~kWalkAfterTurn);
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(20.0f));
  emside::faceTo(*this, isFacingLeft() ? kDirRight : kDirLeft);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(mParams->mType == kS ? 20.0f : 40.0f));
  flags() &= static_cast<uint8_t>(~kWalkAfterTurn);
  startAction(mParams->mType == kS ? kStay : kMove);
  QEL_CO_END();
}

bool cEmWorkS12::em_S12_co_actMoveToBase(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 30.0f;);
  if (coFrame->resume == -1) flags() &= static_cast<uint8_t>(~(kWalking | kToHome));
  QEL_CO_BEGIN();
  L.timer = 30.0f;
  for (;;) {
    {
      cLocalParams& p = *mParams;
      // Ends only when the home bit is clear and the first 30 frames are over. An arrival within
      // those frames just sets the bit again below.
      if ((p.mFlags[0] & kToHome) == 0 && !(L.timer > 0.0f)) break;
      if ((p.mFlags[0] & kToHome) != 0 || L.timer > 0.0f) {
        L.timer = std::max(L.timer - p.mStep, 0.0f);
        if (L.timer <= 0.0f) {
          int32_t next = kMoveToBase;
          // The range test comes last so that it wins. Facing right with the target at exactly the
          // centre's x, both tests hold, and the walker should move, not turn.
          if (isTargetBehind()) next = kTurn;
          if (isTargetInRange()) next = kMove;
          if (next != kMoveToBase) {
            flags() &= static_cast<uint8_t>(~(kWalking | kToHome));
            startAction(next);
            QEL_CO_RETURN();
          }
        }
      }
      p.mFlags[0] |= kWalking | kToHome;
    }
    QEL_CO_YIELD();
  }
  flags() &= static_cast<uint8_t>(~(kWalking | kToHome));
  startRestAction();
  QEL_CO_END();
}

bool cEmWorkS12::em_S12_co_actFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  mObjController.tween(QelObjController::kPosY, 5, false, -100.0f, 30.0f);
  while (!isGrounded()) QEL_CO_YIELD();
  mObjController.stopMoveTweens();
  startAction(kLanding);
  QEL_CO_END();
}

bool cEmWorkS12::em_S12_co_actLanding(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  emside::playSe(*this, kLandingSound);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(20.0f));
  startRestAction();
  QEL_CO_END();
}

// Lifts the work 80 pixels over 40 frames, then brings it down until a floor contact bit is
// reported. onDamageBlowEnd leads on to the landing pause.
bool cEmWorkS12::em_S12_co_actBlow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  mObjController.tween(QelObjController::kPosY, 2, false, 80.0f, 40.0f);
  while (hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
  mObjController.tween(QelObjController::kPosY, 5, false, -80.0f, 40.0f);
  while ((contactFlags() & kFloor) == 0) QEL_CO_YIELD();
  mObjController.stopMoveTweens();
  onDamageBlowEnd();
  QEL_CO_END();
}

bool cEmWorkS12::em_S12_co_actHitStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  startRestAction();
  QEL_CO_END();
}

bool cEmWorkS12::em_S12_co_atkShot(QEL_CO_PARAMS) {
  // An interrupted shot leaves the same state as a finished one: the full cooldown and no attack.
  // Otherwise mAttack would stay at kShot and startAttack would refuse each later shot.
  if (coFrame->resume == -1) {
    mParams->mShotCooldown = kShotCooldown;
    mParams->mAttack = kNoAttack;
  }
  QEL_CO_BEGIN();
  mParams->mBodyCtrl.requestState(kAttackSign);
  while (mParams->mBodyCtrl.isPlaying()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  mParams->mBodyCtrl.requestState(kAttack);
  {
    const QelVec3 at = mObjController.mPosition;
    const QelVec3 start(at.x + 2.0f * facingSign(), at.y + 24.0f, at.z);
    QelVec3 aim = mParams->mTargetPos;
    // Spreads the shots about the target: 8 * n - 16 for n from 0 to 4 gives -16, -8, 0, 8 or 16
    // pixels.
    aim.x += 8.0f * static_cast<float>(getRandom() % 5) - 16.0f;
    createS12Bomb(this, start, aim);
  }
  emside::playSe(*this, kShotSound);
  while (mParams->mBodyCtrl.isPlaying()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(10.0f));
  mParams->mBodyCtrl.requestState(kAttackEnd);
  while (mParams->mBodyCtrl.isPlaying()) QEL_CO_YIELD();
  mParams->mBodyCtrl.requestState(kWait);
  mParams->mShotCooldown = kShotCooldown;
  mParams->mAttack = kNoAttack;
  QEL_CO_END();
}

// Raises and lowers the speed limit with the shield animation. It doesn't set the walking bit, so
// the work speeds up only if its action is walking.
bool cEmWorkS12::em_S12_co_atkBreakShield(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    mParams->mAttack = kNoAttack;
    mParams->mGuardCount = 3;
  }
  QEL_CO_BEGIN();
  mParams->mBodyCtrl.requestState(kSplit);
  emside::playSe(*this, kSplitSound);
  for (;;) {
    {
      const float p = mParams->mBodyCtrl.getProgress();
      // Blends from the base speed to 200 by the track's progress: halfway, N is allowed 140 and S
      // 122.5. The value is written before the exit test, so the last pass sets the full 200.
      mParams->mMaxSpeed = (kSplitSpeed - baseSpeed()) * p + baseSpeed();
      if (p >= 1.0f) break;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(20.0f));
  mParams->mBodyCtrl.requestState(kSplitEnd);
  emside::playSe(*this, kSplitEndSound);
  for (;;) {
    {
      const float rest = 1.0f - mParams->mBodyCtrl.getProgress();
      mParams->mMaxSpeed = (kSplitSpeed - baseSpeed()) * rest + baseSpeed();
      if (rest <= 0.0f) break;
    }
    QEL_CO_YIELD();
  }
  mParams->mBodyCtrl.requestState(kWait);
  mParams->mAttack = kNoAttack;
  mParams->mGuardCount = 3;
  QEL_CO_END();
}

// Blinks body and wheel together through mSubSeq and the hidden wheel palette sequence. A kind
// outside the known range is shown as plain damage.
bool cEmWorkS12::coDamageBlink(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoDamageBlink);
  {
    const int32_t kind = A.kind >= kBlinkNone && A.kind <= kBlinkCritical ? A.kind : kBlinkDamage;
    for (QelObjSeq* seq : {mSubSeq.get(), mParams->mWheelPaletteSeq.get()}) {
      if (!seq) continue;
      seq->clearPaletteAnimes();
      seq->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), mPaletteLabels[kind]);
    }
  }
  // Unless the status flag is set, the 30 frames don't begin while the hit points are empty, and
  // the damage palette stays on for that time.
  if ((mStatusFlags & kStatusBlinkWhileEmpty) == 0) {
    while (isHpEmpty()) QEL_CO_YIELD();
  }
  for (L.timer = 0.0f; L.timer < kBlinkFrames; L.timer += getDeltaTime()) QEL_CO_YIELD();
  for (QelObjSeq* seq : {mSubSeq.get(), mParams->mWheelPaletteSeq.get()}) {
    if (!seq) continue;
    seq->clearPaletteAnimes();
    seq->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), mPaletteLabels[kBlinkNone]);
  }
  QEL_CO_END();
}
