/*
 * Drives a shooter whose type, taken from the first creation argument, selects one of three
 * actions: standing and firing rings of shells, floating and firing straight volleys, or merely
 * waiting. Two helper coroutines run beside the action for the whole life of the work.
 * em_S04_co_preProc starts the action and refreshes the time step, target position and attack
 * timer; em_S04_co_postProc carries out the sprite states that the action has requested. They all
 * share the cLocalParams in mParams, which therefore has to exist before anything else is set up.
 */
#include "game/enemies_side/cEmWorkS04.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/enemies_side/cEmWorkS04Shell.h"

QEL_DEFINE_DTI(cEmWorkS04, cEmWork)

namespace cEmWorkS04Base {
// Type-major: ground, air, flower.
const char* const cEmS04Tracks::kNames[kStates * kTypes] = {
    "Ground_Wait", "Air_Up", "Ground_Attack_Sign", "Ground_Attack", "Ground_Attack_Back", "Shell",
    "Air_Wait",    "Air_Up", "Air_Attack_Sign",    "Air_Attack",    "Air_Attack_Back",    "Shell",
    "Flower_Wait", "Air_Up", "Air_Attack_Sign",    "Air_Attack",    "Air_Attack_Back",    "Shell",
};
}  // namespace cEmWorkS04Base

namespace {

constexpr int32_t kSortRect[4] = {0, 0, 48, 48};
constexpr HitAttackData kBodyAttacks[2] = {{0, 0, 1.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 0, 0}};
constexpr uint32_t kBodyDefence[2] = {0, 0};
// Terrain contact bits.
constexpr uint32_t kCeiling = 0x88, kRightWall = 0x11, kLeftWall = 0x22;
// The attack is held back while the target is this far or farther.
constexpr float kHoldDistance = 300.0f;
// While the target is far the timer cannot go below this, so at least this much waiting is left
// when he comes near.
constexpr float kHoldFloor = 30.0f;
// Far above or below the target: the air type's sinking rules change.
constexpr float kFarHeight = 128.0f;

// The draw gives 1 to 99, so the chance is 25 in 99, a little over a quarter.
bool chance25() { return getRandom() % 99 + 1 <= 25; }

}  // namespace

// A type outside the known range is ignored and mType keeps its default. The update call applies
// the type before the sequence is fetched for its palette.
cEmWorkS04::cLocalParams::cLocalParams(cEmWorkS04* owner, int32_t type) : mFlags(1, kFirstAttack) {
  if (type >= 0 && type < kNoType) mType = type;
  mSeqCtrl.setupSeq(kPackage, owner, kWait, true);
  mSeqCtrl.update(mType);
  if (QelObjSeq* seq = mSeqCtrl.seq()) seq->clonePalette();
}

cEmWorkS04::cLocalParams::~cLocalParams() = default;

cEmWorkS04::cEmWorkS04(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  // Comes first because the type decides the box and centre below, and getHitParamLabel reads it
  // as well.
  mParams = std::make_unique<cLocalParams>(this, a);
  const bool ground = mParams->mType == kGround;
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("Air_Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv04_01.osp"));
  desc.mBox[0] = 0;
  // The ground type has its origin at the feet, the others in the middle of the body. In both
  // cases the centre offset lies 20 above this value, half of the 40 in mBox[3].
  desc.mBox[1] = ground ? 0 : -20;
  desc.mBox[2] = 32;
  desc.mBox[3] = 40;
  desc.mBoxFlags = kAdjustFloorDamage;
  desc.mRectAttrs = kBodyAttacks;
  desc.mRectAttrCount = 2;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 2;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mCenterOffset = QelVec3(0.0f, ground ? 20.0f : 0.0f, 0.0f);
  desc.mFacePlayer = 0;
  setupResource(desc);
  // Only the ground type stands; the others float, stopped by walls,
  // ceilings and floors.
  if (!ground) setTerrainMode(QelAdjustControl::kFly);
  // The sequence made by setupResource is hidden, as the enemy is shown through the one in
  // mSeqCtrl. Sorting and the sub sequence's palette are therefore tied to that one too.
  if (QelObjSeq* body = mSeq.get()) body->mParams.mVisible = 0;
  if (QelObjSeq* sub = mSubSeq.get())
    if (QelObjSeq* seq = mParams->mSeqCtrl.seq()) sub->setPaletteResource(seq->textureSet());
  setDispSortRect(this, mParams->mSeqCtrl.seq(), kSortRect);
  startCoroutine(&cEmWorkS04::em_S04_co_preProc, nullptr, kPreProcPriority);
  startCoroutine(&cEmWorkS04::em_S04_co_postProc, nullptr, kPostProcPriority);
}

cEmWorkS04::~cEmWorkS04() { mParams.reset(); }

QelWorkBase* cEmWorkS04::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkS04* work = new cEmWorkS04(param, a, b, c, static_cast<int32_t>(setName));
  // Only the ground type is put on the floor; the others stay at the height given by the set.
  placeAt(work, pos, param == kGround ? kPlaceOnGround : 0);
  return work;
}

const char* cEmWorkS04::getHitParamLabel() {
  return mParams && mParams->mType == kGround ? "EMV04_02" : "EMV04_01";
}

void cEmWorkS04::freezeSeq() { freezeSeqCtrl(mSeq.get(), mParams->mSeqCtrl, true); }
void cEmWorkS04::unfreezeSeq() { freezeSeqCtrl(mSeq.get(), mParams->mSeqCtrl, false); }

// Without an adjust control this reads as touching nothing, so the wall and ceiling tests simply
// fail.
uint32_t cEmWorkS04::contactFlags() const { return mAdjustControl ? mAdjustControl->mResult.flags : 0u; }

QelVec3 cEmWorkS04::shotPoint() {
  QelVec3 c;
  getCenterPos(c);
  return c + QelVec3(0.0f, 4.0f, 0.0f);
}

// The first wait is short: 120 for the air type, otherwise 60, 70 or 80. Later ones are 240, 270
// or 300. The actions call this again after an attack has finished, so the wait counts from its
// end.
void cEmWorkS04::setupAttackTimer() {
  cLocalParams& p = *mParams;
  p.mFarDistance = kHoldDistance;
  p.mFarTimerFloor = kHoldFloor;
  if ((p.mFlags[0] & kFirstAttack) != 0) {
    p.mFlags[0] &= static_cast<uint8_t>(~kFirstAttack);
    p.mAttackTimer = p.mType == kAir ? 120.0f : 10.0f * static_cast<float>(getRandom() % 3) + 60.0f;
  } else {
    p.mAttackTimer = 30.0f * static_cast<float>(getRandom() % 3) + 240.0f;
  }
}

bool cEmWorkS04::em_S04_co_preProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Read here and not in the constructor, because createFromSet places the work only after
  // building it.
  mParams->mStartPos = mObjController.mPosition;
  switch (mParams->mType) {
    case kGround: changeAction(&cEmWorkS04::em_S04_co_actTypeGround, "em_S04_co_actTypeGround"); break;
    case kAir: changeAction(&cEmWorkS04::em_S04_co_actTypeAir, "em_S04_co_actTypeAir"); break;
    case kFlower: changeAction(&cEmWorkS04::em_S04_co_actTypeFlower, "em_S04_co_actTypeFlower"); break;
    default: break;
  }
  for (;;) {
    {
      cLocalParams& p = *mParams;
      p.mStep = getDeltaTime();
      getTargetPlayerPos(p.mTargetPos, true);
      const float floor = (p.mTargetPos - mObjController.mPosition).length() >= p.mFarDistance ? p.mFarTimerFloor : 0.0f;
      // The floor can also raise the timer: at 20 with the target 310 away it goes back to 30 and
      // stays there until he is nearer than 300.
      p.mAttackTimer = std::max(p.mAttackTimer - p.mStep, floor);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS04::em_S04_co_postProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cEmS04SeqCtrl& ctrl = mParams->mSeqCtrl;
      // The attack coroutines request only the sign and the end; the attack state between them
      // comes from here, once the sign track has stopped. A request already waiting takes
      // precedence.
      if (ctrl.mRequestState == ctrl.noneState() && ctrl.mState == kAttackSign && !ctrl.isPlaying())
        ctrl.requestState(kAttack);
      ctrl.mAngle = 0.0f;
      ctrl.update(mParams->mType);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS04::em_S04_co_actTypeFlower(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkS04::em_S04_co_actTypeGround(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setupAttackTimer();
  for (;;) {
    while (mParams->mAttackTimer > 0.0f) QEL_CO_YIELD();
    QEL_CO_CALL(em_S04_co_sub_act_atk_shot_circle);
    setupAttackTimer();
  }
  QEL_CO_END();
}

bool cEmWorkS04::em_S04_co_actTypeAir(QEL_CO_PARAMS) {
  // Whatever must last across a yield is kept in L, while p and at are taken anew on each pass.
  // Step 0 starts sinking, 1 counts the sinking down, 2 starts a hop and 3 follows it. Since the
  // blocks stand in the order 0, 2, 1, 3, a new sink or hop is already followed in the pass that
  // starts it, but a hop decided in step 1 begins one pass later.
  QEL_CO_LOCALS(int32_t step = 0; float timer = 0.0f; bool hopAgain = false;);
  QEL_CO_BEGIN();
  setupAttackTimer();
  L.step = 0;
  for (;;) {
    while (mParams->mAttackTimer > 0.0f) {
      {
        cLocalParams& p = *mParams;
        const QelVec3 at = mObjController.mPosition;
        if (L.step == 0) {
          p.mSeqCtrl.requestState(kWait);
          // Far below the target it sinks for the shortest time, 60; otherwise for 60, 100 or 140.
          L.timer = at.y - p.mTargetPos.y <= -kFarHeight ? 60.0f : 40.0f * static_cast<float>(getRandom() % 3) + 60.0f;
          L.step = 1;
          mObjController.tween(QelObjController::kPosY, 5, false, -16.0f, 60.0f);
          setMoveLimitY(0.4f);
        }
        if (L.step == 2) {
          p.mSeqCtrl.requestState(kRise);
          float d = chance25() ? -1.0f : 1.0f;
          if (std::fabs(p.mTargetPos.x - at.x) >= 250.0f) d = 1.0f;
          // The walls are tested last, so they override the draw: with d at 1 and the right wall
          // touched, the hop goes to -24.
          if (d > 0.0f && (contactFlags() & kRightWall) != 0) d = -1.0f;
          else if (d < 0.0f && (contactFlags() & kLeftWall) != 0) d = 1.0f;
          mObjController.stopTween(QelObjController::kPosY);
          setMoveLimitX(0.4f);
          int32_t mode = 5;
          if (hasTweenChannel(QelObjController::kPosX)) {
            mObjController.stopTween(QelObjController::kPosX);
            mode = 4;
          }
          mObjController.tween(QelObjController::kPosX, mode, false, 24.0f * d, 60.0f);
          // Lifts the limit of 0.4 that step 0 set for the slow sinking, which would hold back the
          // rise.
          setMoveLimitY(99.0f);
          mObjController.tween(QelObjController::kPosY, 2, false, 40.0f, 60.0f);
          L.timer = 54.0f;
          L.step = 3;
          emside::playSe(*this, kHopSound);
        }
        if (L.step == 1) {
          // At 128 or more above the target the timer stops at 1, so no hop can begin and the
          // enemy goes on sinking until it is closer.
          const float floor = at.y - p.mTargetPos.y >= kFarHeight ? 1.0f : 0.0f;
          L.timer = std::max(L.timer - p.mStep, floor);
          // Under a ceiling the hop is put off, and the expired timer is tested again on each
          // pass.
          if (L.timer <= 0.0f && (contactFlags() & kCeiling) == 0) {
            L.hopAgain = chance25();
            L.step = 2;
          }
        }
        if (L.step == 3) {
          // The countdown waits until postProc has really switched to the rise. It begins at 54,
          // less than the tween's 60, so the wait pose is requested before the hop is over.
          if (p.mSeqCtrl.mState == kRise) {
            L.timer = std::max(L.timer - p.mStep, 0.0f);
            if (L.timer <= 0.0f) p.mSeqCtrl.requestState(kWait);
          }
          if (!hasTweenChannel(QelObjController::kPosY)) {
            // hopAgain is drawn only in step 1 and cleared here, so at most two hops follow each
            // other before the next sinking.
            L.step = (contactFlags() & kCeiling) != 0 || !L.hopAgain ? 0 : 2;
            L.hopAgain = false;
          }
        }
      }
      QEL_CO_YIELD();
    }
    // A linear stop over 30 frames, then the burst.
    for (int32_t channel : {int32_t{QelObjController::kPosX}, int32_t{QelObjController::kPosY}}) {
      // The velocity has to be read before the tween is stopped. A speed of 0.6 gets an
      // acceleration of -0.02 and reaches 0 after 30 frames, well within the 60 frames of the
      // sign.
      const float v = getTweenVelocity(channel);
      mObjController.stopTween(channel);
      setTweenVelocityAccel(channel, v, -v / 30.0f, 30.0f);
    }
    QEL_CO_CALL(em_S04_co_sub_act_atk_shot_straight);
    setupAttackTimer();
    L.step = 0;
  }
  QEL_CO_END();
}

bool cEmWorkS04::em_S04_co_sub_act_atk_shot_straight(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cShellSpawn spawn; int32_t shot = 0;);
  QEL_CO_BEGIN();
  mParams->mSeqCtrl.requestState(kAttackSign);
  emside::playSe(*this, kSignSound);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  // Taken once after the sign, so all ten shells leave from the same point. It sits in L because
  // the loop waits between shots.
  L.spawn = cShellSpawn{nullptr, 0, shotPoint(), 0.0f};
  emside::playSe(*this, kVolleySound);
  for (L.shot = 0; L.shot < 10; ++L.shot) {
    emside::playSe(*this, kShotSound);
    createS04Shell(L.spawn);
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(6.0f));
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  mParams->mSeqCtrl.requestState(kAttackEnd);
  while (mParams->mSeqCtrl.isPlaying()) QEL_CO_YIELD();
  mParams->mSeqCtrl.requestState(kWait);
  QEL_CO_END();
}

bool cEmWorkS04::em_S04_co_sub_act_atk_shot_circle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mParams->mSeqCtrl.requestState(kAttackSign);
  emside::playSe(*this, kSignSound);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  {
    cShellSpawn spawn{nullptr, 1, shotPoint(), randFloat() * 72.0f};
    // One manager is made before the loop, and the copies below pass it on to all five shells.
    spawn.mManager = createS04ShellManager(spawn.mPos);
    emside::playSe(*this, kShotSound);
    for (int32_t i = 0; i < 5; ++i) {
      cShellSpawn one = spawn;
      // Five steps of 72 degrees close the circle, and the random start turns the whole ring: from
      // 50 the shells go to 50, 122, 194, 266 and 338.
      one.mAngle = std::fmod(spawn.mAngle + 72.0f * static_cast<float>(i), 360.0f);
      createS04Shell(one);
    }
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  mParams->mSeqCtrl.requestState(kAttackEnd);
  while (mParams->mSeqCtrl.isPlaying()) QEL_CO_YIELD();
  // Requested only after the end track has stopped, so that the closing pose is shown in full.
  mParams->mSeqCtrl.requestState(kWait);
  QEL_CO_END();
}
