// The side-view support unit's weapon controllers: each arranges the bits
// for its weapon and decides when the weapon fires.
#include <algorithm>
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cScene.h"
#include "game/guest/cEffSkarle_WarUrn_Side_Control.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPsh_Skarle_S02Control.h"

using Side = cEffSkarle_WarUrn_Side_Control;
using Base = cEffSkarle_WarUrn_Base_Control;
using Pairs = std::vector<cWarUrnTrailSet::Pair>;

// The second argument has to name the direct base from the class declaration. FlintNova is the odd
// one here, deriving from cMoveController_Default.
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Side_Control::cMoveController_FlintNova_Side,
               cEffSkarle_WarUrn_Base_Control::cMoveController_Default)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Side_Control::cMoveController_HookVertex_Side,
               cEffSkarle_WarUrn_Base_Control::cMoveControllerBase)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Side_Control::cMoveController_GlowTrap_Side,
               cEffSkarle_WarUrn_Base_Control::cMoveControllerBase)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Side_Control::cMoveController_GustCoil_Side,
               cEffSkarle_WarUrn_Base_Control::cMoveControllerBase)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Side_Control::cMoveController_TideSnare_Side,
               cEffSkarle_WarUrn_Base_Control::cMoveControllerBase)

namespace {

constexpr float kDeg = kQelPi / 180.0f;

QelVec3 positionOf(cWork& work) {
  QelVec3 p;
  work.getPosition(p);
  return p;
}

// The point to aim at, which the work reports separately from its position; flights and hook lines
// end here.
QelVec3 aimOf(cWork& work) {
  QelVec3 p;
  work.getTargetPos(p);
  return p;
}

// Degrees from +x; 0 for a vector of no length.
float angleOf(const QelVec3& v) {
  // The result lies between -180 and 180. The finite test catches NaN components, which would
  // otherwise spread into positions and shot angles.
  const float a = std::atan2(v.y, v.x) / kDeg;
  return std::isfinite(a) ? a : 0.0f;
}

// One elementary turn of a chain that builds a skeleton or offset matrix.
struct Turn {
  char axis;
  float degrees;
};

// The turns are applied in list order, and swapping two of them gives another result. An axis
// letter other than x or y counts as z.
void applyTurns(QelMatrix& m, std::initializer_list<Turn> turns) {
  for (const Turn& t : turns) {
    if (t.axis == 'x') m.rotateX(t.degrees * kDeg);
    else if (t.axis == 'y') m.rotateY(t.degrees * kDeg);
    else m.rotateZ(t.degrees * kDeg);
  }
}

// The vector carried through the turns, in order.
QelVec3 turned(const QelVec3& v, std::initializer_list<Turn> turns) {
  // Works because each later turn also carries the translation round the origin, so elements 12 to
  // 14 end up as the turned vector.
  QelMatrix m;
  m.setTranslation(v);
  applyTurns(m, turns);
  return QelVec3(m[12], m[13], m[14]);
}

// Callers pass absolute angles on every update, so this relies on setScaling replacing the old
// matrix. If it kept the old one, the turns would add up from update to update.
void setSkeleton(cObjSeq& seq, const QelVec3& scale, std::initializer_list<Turn> turns) {
  if (QelObjSeq* s = seq.get()) {
    s->mParams.mLocalMatrix.setScaling(scale);
    applyTurns(s->mParams.mLocalMatrix, turns);
  }
}

void setSkeletonSpeed(cObjSeq& seq, float speed) {
  if (QelObjSeq* s = seq.get()) s->mParams.mLocalTimeScale = speed;
}

// Null both when the unit has no lock-on control and when that control has no target, so callers
// need a single test.
cWork* lockTargetOf(Base::cWarUrnInfo* info) {
  cPsh_Skarle_LockOnWork_Control* lockOn = Side::lockOnOf(info);
  return lockOn != nullptr ? lockOn->getTarget(1) : nullptr;
}

// Needs a step that is not negative. The clamp stops at the goal instead of swinging past it: 165
// toward 170 by 10 gives 170.
float stepToward(float value, float goal, float step) {
  return value < goal ? std::min(value + step, goal) : std::max(value - step, goal);
}

}  // namespace

// ---- FlintNova ----

float Side::cMoveController_FlintNova_Side::targetAngleOf(cWork* player) { return facesLeft(player) ? 170.0f : 10.0f; }

// The final update call creates the first burst at once, so everything update reads, from the
// trails to mAngle, must be set before it.
void Side::cMoveController_FlintNova_Side::init(cWork* player, cWarUrnInfo* info) {
  if (cPlWork::dtiCast(player) == nullptr) return;
  static const float kColour[3] = {1.0f, 117.0f / 255.0f, 181.0f / 255.0f};
  // Bits 0 to 3 are all linked to one another, and each of them is linked to its partner four
  // places on.
  mTrails.setup(player, info, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}, {{0, 4}, {1, 5}, {2, 6}, {3, 7}},
                kColour);
  loadWarUrnSkeleton(mSeq, player, info, "Move_Bit_Side_FlintNova");
  loadWarUrnSkeleton(mLockSeq, player, info, "Move_Bit_Side_FlintNova_Lock");
  mLoopSound.setup(player, kSoundCharge, cWork::kSoundGroup);
  mBase = positionOf(*player);
  // Starting at the goal angle means there is no opening turn, and the charge sound may play from
  // the first update.
  mAngle = targetAngleOf(player);
  if (QelObjSeq* s = mSeq.get()) {
    s->mParams.mLocalMatrix.setTranslation(QelVec3(-kRingBack, kRingUp, 0.0f));
    s->mParams.mLocalMatrix.rotateY(mAngle * kDeg);
  }
  if (info != nullptr) info->setTrailRetract(1);
  sweepBits(mSeq.get(), mBase, 1.0f, kBow);
  mBlend = 1.0f;
  update(player, info);
}

// Any order counts as firing again, whatever its code. The flag lasts until the end of the next
// full update, where the cost cycle reads it.
void Side::cMoveController_FlintNova_Side::onMessage(cWork*, cWarUrnInfo*, int32_t) { mRefire = 1; }

// False once a lock has started, even after it has ended, and while the ring is more than 2
// degrees from its side.
bool Side::cMoveController_FlintNova_Side::isFireTiming(cWork* player, cWarUrnInfo*) {
  if (mLockStage > 0 || std::fabs(targetAngleOf(player) - mAngle) > kAlignLimit) return false;
  return mFireWindow > kFireWindowOpen;
}

// Runs before updateMove and updateShot so that both see a new target in the same update. It
// compares the held mTarget with what the lock-on control reports now.
void Side::cMoveController_FlintNova_Side::updateLock(cWarUrnInfo* info) {
  cPsh_Skarle_LockOnWork_Control* lockOn = lockOnOf(info);
  cWork* target = lockOn != nullptr ? lockOn->getTarget(1) : nullptr;
  if (mLockStage == 0) {
    if (target != nullptr) {
      mTarget = target;
      mMoveStage = 1;
      mLockStage = 1;
    }
  } else if (mLockStage == 1) {
    // mTarget is empty either because the target is gone or because updateShot dropped it when the
    // fire window ran out. Both start the fade.
    if (mTarget.get() == nullptr) {
      mMoveStage = 5;
      mLockStage = 2;
    }
  } else if (mLockStage == 2) {
    if (target == nullptr) {
      mTarget.reset();
      mLockStage = 3;
    }
  }
}

void Side::cMoveController_FlintNova_Side::updateMove(cWork* player, float dt) {
  if (mMoveStage == 0) {
    // The track speed follows the fire window: 30 left aims for 1.5, 20 for 1.0 and none for 0.
    // Moving 0.1 per time unit, a drop from 1.5 to rest needs at least 15 units, and updateShot
    // takes that rest as the end of the burst.
    mSpeed = stepToward(mSpeed, mFireWindow / kFireWindowHold * 1.5f, dt * 0.1f);
    setSkeletonSpeed(mSeq, mSpeed);
    mBase = positionOf(*player);
    const float goal = targetAngleOf(player);
    mAngle = stepToward(mAngle, goal, kTurnRate * dt);
    if (QelObjSeq* s = mSeq.get()) {
      QelMatrix& m = s->mParams.mLocalMatrix;
      m.setScaling(QelVec3(0.75f, 0.75f, 0.75f));
      m.translate(QelVec3(-kRingBack, kRingUp, 0.0f));
      m.rotateY(mAngle * kDeg);
      // mBase stays on the pilot because the matrix carries the offset. The shot needs the sum of
      // both, which is why updateMove must run before updateShot.
      mSecondPoint = mBase + QelVec3(m[12], m[13], m[14]);
    }
    // The charge hums only while the ring is turned into place.
    if (std::fabs(goal - mAngle) > kAlignLimit) mLoopSound.stop(0.0f);
    else if (!mLoopSound.isPlaying()) mLoopSound.play();
    return;
  }
  cWork* target = mTarget.get();
  if (mMoveStage == 1) {
    mLoopSound.stop(0.0f);
    mLoopSound.setup(player, kSoundLockLoop, cWork::kSoundGroup);
    mLoopSound.play();
    if (QelObjSeq* s = mSeq.get()) {
      const QelMatrix& m = s->mParams.mLocalMatrix;
      // The lock track's matrix holds only a scale, so the ring's offset has to move into mBase
      // here. Without this the flight would start from the pilot.
      mBase = mBase + QelVec3(m[12], m[13], m[14]);
    }
    mStartA = mBase;
    mFlightTimer = 0.0f;
    const QelVec3 t = target != nullptr ? aimOf(*target) : mBase;
    const float side = t.x - mStartA.x < 0.0f ? -1.0f : 1.0f;
    // The curve bends past the target: from x 0 to a target at x 100, the control point lies at x
    // 164. The sign mirrors this for a target on the other side.
    mControlB = QelVec3(t.x + 64.0f * side, mStartA.y + 128.0f, mStartA.z);
    mMoveStage = 2;
  }
  if (mMoveStage == 2) {
    if (target == nullptr) {
      mMoveStage = 5;
    } else {
      mFlightTimer += dt;
      if (mFlightTimer >= kFlightTime) {
        // The shot is told of the hit only when the flight time is over, and stage 3 below puts
        // the ring on the target in this same update.
        if (cPsh_Skarle_Stromscale* shot = mShot.get()) shot->mHit = 1;
        mBlend = 1.0f;
        mMoveStage = 3;
      } else {
        const float t = mFlightTimer / kFlightTime;
        // The target's aim point is read again on each update, so the curve still ends on a target
        // that moves during the flight.
        mBase = mSecondPoint = getBezier2(mStartA, mControlB, aimOf(*target), t);
        mBlend = t;
      }
    }
  }
  if (mMoveStage == 3 && target != nullptr) mBase = mSecondPoint = aimOf(*target);
  if (mMoveStage == 5) {
    // Starts the fade from the blend reached so far. A flight broken off halfway, at 0.5, fades
    // for 10 time units instead of 20, with no jump.
    mFlightTimer = mBlend * kFadeTime;
    mMoveStage = 6;
  }
  if (mMoveStage == 6) {
    mFlightTimer -= dt;
    if (mFlightTimer > 0.0f) {
      mBlend = mFlightTimer / kFadeTime;
    } else {
      mBlend = 0.0f;
      mMoveStage = 7;
    }
  }
}

void Side::cMoveController_FlintNova_Side::updateShot(cWork* player, float dt) {
  cPsh_Skarle_Stromscale* shot = mShot.get();
  const bool targeted = mTarget.get() != nullptr;
  switch (mShotStage) {
    case 0: {
      // Reads mSecondPoint, so the ring must already have been placed. If a target is held by now,
      // the shot starts out locked and skips the free-burning stages.
      cPsh_Skarle_Stromscale::BootParam param;
      param.mOwner = player;
      param.mPos = mSecondPoint;
      param.mKind = cPsh_Skarle_Stromscale::kSide;
      shot = param.create();
      mShot = shot;
      if (targeted) {
        shot->mLock = 1;
        mShotStage = 5;
      } else {
        mShotStage = 1;
      }
      break;
    }
    case 1:
    case 2:
      if (targeted) {
        if (shot != nullptr) shot->mLock = 1;
        mShotStage = 5;
      } else if (mSpeed <= 0.01f) {
        // Release only asks the burst to end. Stage 3 then waits for the weak pointer to go empty
        // before the controller finishes.
        if (shot != nullptr) shot->mRelease = 1;
        mShotStage = 3;
      } else {
        mShotStage = 2;
      }
      break;
    case 3:
      if (shot == nullptr) {
        mShotStage = 10;
        mFinished = 1;
      } else if (mFireWindow > kFireWindowOpen) {
        // Fired again while the burst faded: a fresh one.
        shot->mRelease = 1;
        mShot.reset();
        mShotStage = 0;
      }
      break;
    case 5:
      // Running out of fire ends the lock as well. Emptying mTarget here lets updateLock start the
      // fade on the next update, while the test below releases the shot now.
      if (mFireWindow <= 0.0f) mTarget.reset();
      if (mTarget.get() == nullptr) {
        if (shot != nullptr) shot->mRelease = 1;
        mGraceTimer = kGraceTime;
        mShotStage = 6;
      }
      break;
    case 6:
      mGraceTimer -= dt;
      if (mGraceTimer <= 0.0f) {
        mFinished = 1;
        mShotStage = 10;
      }
      break;
    default:
      break;
  }
}

void Side::cMoveController_FlintNova_Side::update(cWork* player, cWarUrnInfo* info) {
  if (cPlWork::dtiCast(player) == nullptr || info == nullptr) return;
  if (finishUnlessSelected(*info, cPsh_Skarle_S02Control::kFlintNova)) return;
  const float dt = player->getDeltaTime();
  mCost.update(cPlSkarleInformation::sideGaugeOf(cPsh_Skarle_S02Control::kFlintNova), kCostInterval,
               kFireWindowHold, dt, mRefire != 0, mFireWindow);
  updateLock(info);
  updateMove(player, dt);
  updateShot(player, dt);
  if (QelObjSeq* s = mLockSeq.get()) s->mParams.mLocalMatrix.setScaling(QelVec3(3.0f, 3.0f, 3.0f));
  // A blend of 0 gives 0.5 and a blend of 1 gives 1. Take-off and flight are handled in one
  // updateMove call, so the lock track is in use from the update in which the lock begins.
  placeBits((mMoveStage <= 1 ? mSeq : mLockSeq).get(), mBase, mBlend * 0.5f + 0.5f);
  if (cPsh_Skarle_Stromscale* shot = mShot.get()) {
    shot->setControllerPosition(mSecondPoint);
    // Each lock position follows one of the bits from number 4 on, so this must come after
    // placeBits. An absent bit falls back to the ring's own point.
    for (int32_t i = 0; i < cPsh_Skarle_Stromscale::kBoltCount; ++i)
      shot->mLockTargetPos[i] = info->mBits[4 + i] ? info->mBits[4 + i]->getPos() : mSecondPoint;
  }
  mTrails.update(info);
  // Counted down last, so the lock, movement and shot steps all worked with the same value. It may
  // end slightly below zero, hence the tests for zero or less.
  if (mFireWindow > 0.0f) mFireWindow -= dt;
  // Written again on every update while a target is held; nothing here switches it off.
  if (mTarget.get() != nullptr)
    if (cScene* scene = getCurrentScene())
      if (cScene::cScrollControlMember* dark = scene->getScrollControl()) {
        dark->mState = cScene::cScrollControlMember::kActive;
        dark->mFloorLevel = 0.4f;
        dark->mHoldTime = 6.0f;
      }
  mRefire = 0;
}

// ---- HookVertex ----

void Side::cMoveController_HookVertex_Side::init(cWork* player, cWarUrnInfo* info) {
  if (player == nullptr) return;
  if (info != nullptr) info->setTrailRetract(1);
  loadWarUrnSkeleton(mSeqA, player, info, "Move_Bit_Side_HookVertex_0_3");
  loadWarUrnSkeleton(mSeqB, player, info, "Move_Bit_Side_HookVertex_4_7");
  static const float kColour[3] = {231.0f / 255.0f, 0.0f, 90.0f / 255.0f};
  // Bits 1 to 3 and 5 to 7 form two closed triangles, with bits 0 and 4 as their hubs. The thread
  // is later strung between those hubs.
  mTrails.setup(player, info, {{1, 2}, {2, 3}, {3, 1}, {5, 6}, {6, 7}, {7, 5}},
                {{0, 1}, {0, 2}, {0, 3}, {4, 5}, {4, 6}, {4, 7}}, kColour);
  const QelVec3 c = centreOf(*player);
  mBaseA = mBaseB = c;
  sweepBits(mSeqA.get(), c, 1.0f, 256.0f);
  sweepBits(mSeqB.get(), c, 1.0f, 256.0f);
}

void Side::cMoveController_HookVertex_Side::onMessage(cWork*, cWarUrnInfo*, int32_t code) {
  if (code == kMsgFire) mHold = 1;
  else if (code == kMsgRelease) mRelease = 1;
  else if (code == kMsgFinish) mFinished = 1;
}

void Side::cMoveController_HookVertex_Side::update(cWork* player, cWarUrnInfo* info) {
  if (player == nullptr || info == nullptr) return;
  // Returns before any bit is placed, so the formation stays as the last update left it.
  if (info->mWeaponIndex != cPsh_Skarle_S02Control::kHookVertex || isEventBusy()) {
    mFinished = 1;
    return;
  }
  const float dt = player->getDeltaTime();
  const QelVec3 c = centreOf(*player);
  cActWork* hooked = cActWork::dtiCast(lockTargetOf(info));
  // Runs only on a change, so one marker is made per target. The old marker is told to finish
  // before its pointer is dropped, as it could not be reached afterwards.
  if (hooked != mHooked.get()) {
    mHooked = hooked;
    if (cEffSkarle_HookVertex_Marker* old = mMarker.get()) old->mFinish = 1;
    mMarker.reset();
    if (hooked != nullptr) mMarker = cEffSkarle_HookVertex_Marker::create(hooked);
  }
  if (hooked == nullptr) {
    if (cEffSkarle_HookVertex_Thread* thread = mThread.get()) thread->mFinish = 1;
    mThread.reset();
    // Two groups circling the pilot 24 pixels out, one turn per 360 units.
    mSpin = wrap360(mSpin + dt);
    // Half a turn apart: at spin 0 one group sits at x -24 from the pilot and the other at +24.
    // The turn of 356 degrees about x tilts the orbit by 4.
    const float spins[2] = {mSpin, mSpin + 180.0f};
    QelVec3* bases[2] = {&mBaseA, &mBaseB};
    cObjSeq* seqs[2] = {&mSeqA, &mSeqB};
    for (int g = 0; g < 2; ++g) {
      *bases[g] = c + turned(QelVec3(-kOrbitRadius, 0.0f, 0.0f), {{'y', spins[g]}, {'x', 356.0f}});
      setSkeleton(*seqs[g], QelVec3(0.5f, 0.5f, 0.5f), {{'y', spins[g]}, {'x', 356.0f}});
    }
  } else {
    const QelVec3 t = aimOf(*hooked);
    const float a = angleOf(t - c), b = angleOf(c - t);
    // The group on the target's side takes the far end.
    bool bToTarget;
    // With both groups level, the second one goes to a target on the right. Otherwise their
    // present order decides, so when the target changes sides they swap roles rather than cross
    // over.
    if (mBaseA.x == mBaseB.x) bToTarget = t.x >= c.x;
    else bToTarget = t.x >= c.x ? mBaseB.x > mBaseA.x : mBaseB.x < mBaseA.x;
    // Both ends lie outside the line. With the pilot at x 0 and the target at x 100, the near end
    // is at -16 and the far end at 116.
    const QelVec3 nearEnd = c + turned(QelVec3(-kEndOffset, 0.0f, 0.0f), {{'z', a}});
    const QelVec3 farEnd = t + turned(QelVec3(-kEndOffset, 0.0f, 0.0f), {{'z', b}});
    mBaseA = bToTarget ? nearEnd : farEnd;
    mBaseB = bToTarget ? farEnd : nearEnd;
    const QelVec3 stretch(2.0f, 0.5f, 0.5f);
    // Each group takes the angle of the end it holds, so the two stretched groups face each other
    // along the line.
    setSkeleton(mSeqA, stretch, {{'y', 350.0f}, {'z', bToTarget ? a : b}});
    setSkeleton(mSeqB, stretch, {{'y', 350.0f}, {'z', bToTarget ? b : a}});
    if (mThread.get() == nullptr) mThread = cEffSkarle_HookVertex_Thread::create();
    if (mHold != 0) {
      // Firing happens only with a target hooked, and while the last shot lives no second one is
      // made, however often the order repeats.
      if (mShot.get() == nullptr)
        if (cPsh_Skarle_S02Control* weapons = weaponControlOf(info)) mShot = weapons->fireHookVertex(player, a);
    }
  }
  // A hold in the same update wins over a release. As both flags are cleared below, that release
  // is lost and must be sent again.
  if (mHold == 0 && mRelease != 0) {
    if (cPsh_Skarle_S02_HookVertex* shot = mShot.get()) shot->mEndRequest = 1;
    mShot.reset();
  }
  setSkeletonSpeed(mSeqA, mSpeed);
  setSkeletonSpeed(mSeqB, mSpeed);
  placeBits(mSeqA.get(), mBaseA, 1.0f);
  placeBits(mSeqB.get(), mBaseB, 1.0f);
  mTrails.update(info);
  if (cEffSkarle_HookVertex_Thread* thread = mThread.get()) {
    // The code treats bit positions as relative to the unit, so its translation is added for the
    // thread's ends. This has to follow placeBits, or the thread would trail one update behind.
    const QelMatrix& unit = info->mParams.mLocalMatrix;
    const QelVec3 offset(unit[12], unit[13], unit[14]);
    if (info->mBits[0]) thread->mStart = info->mBits[0]->getPos() + offset;
    if (info->mBits[4]) thread->mEnd = info->mBits[4]->getPos() + offset;
  }
  mHold = mRelease = 0;
}

// ---- GlowTrap ----

void Side::cMoveController_GlowTrap_Side::placeBase(cWork* player) {
  // Subtracting the signed 32 puts the formation behind a pilot who faces right or left. mSign and
  // mHeight must be set before the first call.
  mBase = centreOf(*player) - QelVec3(32.0f * mSign, 0.0f, 0.0f) + QelVec3(0.0f, mHeight, 0.0f);
}

void Side::cMoveController_GlowTrap_Side::init(cWork* player, cWarUrnInfo* info) {
  if (player == nullptr) return;
  mSign = facesLeft(player) ? -1.0f : 1.0f;
  mLocked = lockTargetOf(info) != nullptr ? 1 : 0;
  mHeight = mLocked != 0 ? 32.0f : 8.0f;
  if (info != nullptr) info->setTrailRetract(1);
  loadWarUrnSkeleton(mSeq, player, info, "Move_Bit_Side_GlowTrap_Shot");
  static const float kColour[3] = {1.0f, 154.0f / 255.0f, 57.0f / 255.0f};
  Pairs coloured;
  // Each of the six outer bits gets a coloured trail to both bit 6 and bit 7, twelve in all.
  for (int32_t i = 0; i < 6; ++i) {
    coloured.push_back({i, 6});
    coloured.push_back({i, 7});
  }
  mTrails.setup(player, info, {{0, 1}, {2, 3}, {4, 5}}, coloured, kColour);
  placeBase(player);
  sweepBits(mSeq.get(), mBase, 1.0f, 256.0f);
}

void Side::cMoveController_GlowTrap_Side::onMessage(cWork*, cWarUrnInfo*, int32_t code) {
  if (code == kMsgFire) mFire = 1;
  else if (code == kMsgFinish) mFinished = 1;
}

void Side::cMoveController_GlowTrap_Side::update(cWork* player, cWarUrnInfo* info) {
  if (player == nullptr || info == nullptr) return;
  if (finishUnlessSelected(*info, cPsh_Skarle_S02Control::kGlowTrap)) return;
  const float dt = player->getDeltaTime();
  cPsh_Skarle_S02Control* weapons = weaponControlOf(info);
  if (mLocked == 0) {
    if (mState == 0) {
      if (weapons != nullptr) weapons->fireGlowTrap(player, mBase, false, nullptr, mSign > 0.0f ? 0.0f : 180.0f);
      mSeq.play(hashName("Move_Bit_Side_GlowTrap_Shot"));
      ++mShots;
      mState = 1;
    } else if (mState == 1) {
      if (mSeq.isTrackEnded()) {
        mTimer = 0.0f;
        mState = 2;
      }
    } else if (mState == 2) {
      // An order counts only if it arrives while this state is waiting, since mFire is cleared by
      // every update. After the third shot orders are ignored and the rest time runs out.
      if (mShots < kMaxShots && mFire != 0) {
        mSeq.play(hashName("Move_Bit_Side_GlowTrap_Rot"));
        mState = 3;
      } else {
        mTimer += dt;
        if (mTimer >= kRestTime) mFinished = 1;
      }
    } else if (mState == 3) {
      // The formation rises a pixel a frame unit while it turns.
      if (mSeq.isTrackEnded()) mState = 0;
      else mHeight += dt;
    }
  } else {
    if (mState == 0) {
      cWork* target = lockTargetOf(info);
      // Successive shots fan out by 105 degrees. Before wrapping, facing right gives 0, -105 and
      // -210, and facing left mirrors that with 180, 285 and 390.
      const float angle = wrap360((mSign <= 0.0f ? 180.0f : 0.0f) - static_cast<float>(mShots) * mSign * 105.0f);
      // If the target has gone since init, the chain still runs to its end, with the shot told
      // that it has none.
      if (weapons != nullptr) weapons->fireGlowTrap(player, mBase, target != nullptr, target, angle);
      static const char* const kLockTracks[kMaxShots] = {"Move_Bit_Side_GlowTrap_Lock_Shot_00",
                                                         "Move_Bit_Side_GlowTrap_Lock_Shot_01",
                                                         "Move_Bit_Side_GlowTrap_Lock_Shot_02"};
      mSeq.play(hashName(kLockTracks[std::min<int32_t>(mShots, kMaxShots - 1)]));
      ++mShots;
      mState = 1;
    } else if (mState == 1) {
      if (mSeq.isTrackEnded()) {
        mTimer = 0.0f;
        mState = 2;
      }
    } else if (mState == 2) {
      mTimer += dt;
      if (mTimer >= kChainDelay) {
        if (mShots < kMaxShots) mState = 0;
        else mFinished = 1;
      }
    }
  }
  // Placed after the state steps so that a changed mHeight shows at once. A shot fired above
  // therefore left from the base of the previous update.
  placeBase(player);
  // Gives 20 degrees when facing right and 160 when facing left, a mirrored pair.
  setSkeleton(mSeq, QelVec3(0.75f, 0.75f, 0.75f), {{'y', 90.0f - 70.0f * mSign}});
  placeBits(mSeq.get(), mBase, 1.0f);
  mTrails.update(info);
  mFire = 0;
}

// ---- GustCoil ----

void Side::cMoveController_GustCoil_Side::init(cWork* player, cWarUrnInfo* info) {
  if (player == nullptr) return;
  if (info != nullptr) info->setTrailRetract(1);
  loadWarUrnSkeleton(mSeq, player, info, "Move_Bit_Side_GustCoil");
  // Set here and never moved later, so the coil stays put even if the pilot or the target moves
  // on.
  mBase = positionOf(*player);
  if (cWork* target = lockTargetOf(info)) {
    // Over the target, at the top of the screen.
    mBase = positionOf(*target);
    QelVec3 camera;
    getCameraPos(camera);
    mBase.y = camera.y - 120.0f + 16.0f;
  }
  static const float kColour[3] = {90.0f / 255.0f, 150.0f / 255.0f, 1.0f};
  mTrails.setup(player, info, {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 3}, {4, 5}, {6, 7}},
                {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}}, kColour);
  sweepBits(mSeq.get(), mBase, 1.0f, 256.0f);
}

void Side::cMoveController_GustCoil_Side::update(cWork* player, cWarUrnInfo* info) {
  if (player == nullptr || info == nullptr) return;
  if (finishUnlessSelected(*info, cPsh_Skarle_S02Control::kGustCoil)) return;
  const float dt = player->getDeltaTime();
  if (mState == 0) {
    if (cPsh_Skarle_S02Control* weapons = weaponControlOf(info)) weapons->fireGustCoil(player, mBase);
    mState = 1;
    mTimer = 0.0f;
  } else if (mState == 1) {
    mTimer += dt;
    if (mTimer >= kBlowTime) {
      // Trimming the overshoot makes the slow-down start from exactly 45, so the speed below
      // cannot go above 1.
      mTimer = kBlowTime;
      mState = 2;
    }
  } else if (mState == 2) {
    mTimer -= dt;
    // The same timer now runs backwards: 22.5 left gives half speed. The zero set below keeps the
    // last step from playing the track in reverse.
    mSpeed = mTimer / kBlowTime;
    if (mTimer <= 0.0f) {
      mSpeed = 0.0f;
      mFinished = 1;
    }
  }
  setSkeletonSpeed(mSeq, mSpeed);
  setSkeleton(mSeq, QelVec3(0.5f, 0.5f, 0.5f), {{'x', 350.0f}});
  placeBits(mSeq.get(), mBase, 1.0f);
  mTrails.update(info);
}

// ---- TideSnare ----

void Side::cMoveController_TideSnare_Side::init(cWork* player, cWarUrnInfo* info) {
  if (player == nullptr) return;
  if (info != nullptr) info->setTrailRetract(1);
  loadWarUrnSkeleton(mSeqA, player, info, "Move_Bit_Side_TideSnare_00");
  loadWarUrnSkeleton(mSeqB, player, info, "Move_Bit_Side_TideSnare_01");
  static const float kColour[3] = {197.0f / 255.0f, 217.0f / 255.0f, 195.0f / 255.0f};
  // The first five bits form one closed loop and the last three another, each driven by its own
  // track.
  mTrails.setup(player, info, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}}, {{5, 6}, {6, 7}, {7, 5}}, kColour);
  mBase = centreOf(*player);
  sweepBits(mSeqA.get(), mBase, 1.0f, 256.0f);
  sweepBits(mSeqB.get(), mBase, 1.0f, 256.0f);
}

void Side::cMoveController_TideSnare_Side::onMessage(cWork*, cWarUrnInfo*, int32_t code) {
  if (code == kMsgFire) mFire = 1;
  else if (code == kMsgFinish) mFinished = 1;
}

void Side::cMoveController_TideSnare_Side::update(cWork* player, cWarUrnInfo* info) {
  if (player == nullptr || info == nullptr) return;
  if (finishUnlessSelected(*info, cPsh_Skarle_S02Control::kTideSnare)) return;
  const float dt = player->getDeltaTime();
  mBase = centreOf(*player);
  if (mFireState == 0) {
    float angle = facesLeft(player) ? 180.0f : 0.0f;
    float speed = kSpeed;
    // A lock doubles the speed from 2.5 to 5 and replaces the facing angle with the direction to
    // the target. Both are read at the moment of firing, so each shot of a chain aims afresh.
    if (cPsh_Skarle_LockOnWork_Control* lockOn = lockOnOf(info); lockOn != nullptr && lockOn->hasTarget()) {
      speed = kLockedSpeed;
      angle = angleOf(lockOn->getTargetPos(1) - mBase);
    }
    // Starts the shot 4 units out from the centre: +4 in x for angle 0 and -4 for angle 180.
    const QelVec3 from = mBase + turned(QelVec3(4.0f, 0.0f, 0.0f), {{'y', angle}});
    if (cPsh_Skarle_S02Control* weapons = weaponControlOf(info)) weapons->fireT_Snare(player, from, angle, speed);
    mFireState = 1;
    mTimer = 0.0f;
  } else if (mFireState == 1) {
    mTimer += dt;
    if (mTimer < kTurnTime) {
      // The turn starts fast and slows down. Halfway, at 8 of 16 time units, u is 0.5 and the step
      // is already 54 of the 72 degrees.
      const float u = 1.0f - mTimer / kTurnTime;
      mStep = (1.0f - u * u) * kTurnStep;
    } else {
      // The whole step moves into mTurned as mStep drops to 0, so their sum does not jump.
      // Wrapping keeps it from growing through a long chain.
      mTurned = wrap360(mTurned + kTurnStep);
      mStep = 0.0f;
      mFireState = 2;
      mTimer = 0.0f;
    }
  } else if (mFireState == 2) {
    // Orders sent during the turn are dropped, because mFire is cleared at the end of each update.
    // One that arrives here fires on the next update.
    if (mFire != 0) {
      mFireState = 0;
    } else {
      mTimer += dt;
      if (mTimer >= kWaitTime) mFinished = 1;
    }
  }
  mSpin = wrap360(mSpin + 2.0f * dt);
  setSkeleton(mSeqA, QelVec3(0.5f, 0.5f, 0.5f), {{'z', mTurned + mStep}});
  // This group adds the steady roll to the stepped turn, so it keeps moving between shots while
  // the loop of five rests.
  setSkeleton(mSeqB, QelVec3(0.5f, 0.5f, 0.5f),
              {{'x', wrap360(mTurned + mSpin + mStep)}, {'y', 170.0f}, {'z', 315.0f}});
  placeBits(mSeqA.get(), mBase, 1.0f);
  placeBits(mSeqB.get(), mBase, 1.0f);
  mTrails.update(info);
  mFire = 0;
}
