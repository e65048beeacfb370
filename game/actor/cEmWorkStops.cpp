// The standard enemy behaviours the hit reactions and outside parties ask
// for: the stop block (side view), the cloth stop (top view), the blow, the
// fall when the ground is gone, the generator's release and vanish
// requests, and the death by purification or explosion.
#include <cmath>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cEmWorkHooks.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cApplication.h"

namespace {

// The blow rises 80 pixels over 40 frames, then falls from rest at the
// acceleration that would cover 80 pixels in 40 frames.
constexpr float kBlowHeight = 80.0f;
constexpr float kBlowFrames = 40.0f;
constexpr int kEaseOut = 2;
constexpr int kEaseInForever = 5;
constexpr float kFallAcceleration = -0.375f;
// How far below the position the fall check looks for ground, in tiles.
constexpr uint32_t kFallProbeTiles = 16;
// Terrain result bits that end a blow or a fall: lifted out of a tile floor,
// pushed up by a body.
constexpr uint32_t kLanded = QelAdjustControlResult::kFloorLift | QelAdjustControlResult::kBodyPushUp;
// Generator release reasons.
constexpr int32_t kReleaseFall = 0;
constexpr int32_t kReleaseVanish = 1;

// Gives 0 when there is no current application, so a drop can still be requested.
uint32_t nextRandom() {
  cApplication* app = getCurrentApplication();
  return app != nullptr ? app->getRandom() : 0;
}

}  // namespace

// ---- following a stop gimmick ----

void cEmWork::followGimmick(cWork* gimmick) {
  // Moves the position by the gap between centre and gimmick, so that the centre lands on the
  // gimmick. Position (100, 50), centre (100, 66) and gimmick (120, 90) give the new position
  // (120, 74).
  QelVec3 at, centre;
  gimmick->getPosition(at);
  getCenterPos(centre);
  setControllerPosition(mObjController.mPosition + (at - centre));
}

bool cEmWork::coActionStopBlock(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cWork> block; uint8_t savedAttacking = 1; bool holding = false;);
  if (coFrame->resume == -1) {
    // However the stop ends, the enemy collides and animates again.
    auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    // holding is true only between taking the hold and the normal end, so the saved values are put
    // back only if they were really saved, and not a second time.
    if (l != nullptr && l->holding) {
      mHitParams->mAttacking = l->savedAttacking;
      mStopBlockActive = 0;
      holdForStop(false);
    }
  }
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionStopBlock);
  // coHitActionCheck has already set mStopBlockActive, so no second stop can start during this
  // wait.
  QEL_CO_YIELD();
  {
    cEmStopInfo info = stopInfo(getStopBlockOption());
    info.mCarried = A.carried == 1;
    L.block = emWorkHooks().createStopBlock(info);
  }
  // Saved before it is cleared, because the enemy may not have been attacking when the stop began.
  L.savedAttacking = mHitParams->mAttacking;
  mHitParams->mAttacking = 0;
  holdForStop(true);
  L.holding = true;
  for (;;) {
    {
      // The stop ends when the gimmick is gone or its time has run out; the enemy keeps no timer
      // of its own here.
      cWork::SPtr block = L.block.lock();
      if (!block || !(emWorkHooks().stopTimeLeft(block.get()) > 0.0f)) break;
      followGimmick(block.get());
    }
    QEL_CO_YIELD();
  }
  mHitParams->mAttacking = L.savedAttacking;
  mStopBlockActive = 0;
  L.holding = false;
  // Following the block may have left the enemy above the ground, so the fall check comes after
  // the last move.
  startFallCommon();
  holdForStop(false);
  QEL_CO_END();
}

bool cEmWork::coActionStopCloth(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cWork> cloth; uint8_t savedVisible = 1; uint8_t savedAttacking = 1;
                bool holding = false;);
  if (coFrame->resume == -1) {
    auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    if (l != nullptr && l->holding) {
      mVisible = l->savedVisible;
      mHitParams->mAttacking = l->savedAttacking;
      mStopClothActive = 0;
      holdForStop(false);
    }
  }
  QEL_CO_BEGIN();
  QEL_CO_YIELD();
  // With both times at zero and no hold refilling them, coCounterReception finishes the sign, so
  // it does not hang over the hidden enemy.
  mAttackSignTime = 0.0f;
  mCounterTime = 0.0f;
  L.cloth = emWorkHooks().createClothStop(stopInfo(getStopClothOption()));
  // Both values are saved before the enemy is hidden and stops attacking, so one that was already
  // hidden stays so afterwards.
  L.savedVisible = mVisible;
  L.savedAttacking = mHitParams->mAttacking;
  mVisible = 0;
  mHitParams->mAttacking = 0;
  holdForStop(true);
  L.holding = true;
  for (;;) {
    {
      cWork::SPtr cloth = L.cloth.lock();
      // While mStopClothActive is set, canBeHitBy admits only the release attack, and its hit
      // arrives here through the damage record. The gimmick is told to end, and the enemy is freed
      // in the same frame.
      if (mDamageInfo && (mDamageInfo->mAttackBitsEx & cEmDamageCommonInfo::kClothRelease)) {
        if (cloth) emWorkHooks().releaseClothStop(cloth.get());
        break;
      }
      if (!cloth || !(emWorkHooks().stopTimeLeft(cloth.get()) > 0.0f)) break;
      followGimmick(cloth.get());
    }
    QEL_CO_YIELD();
  }
  // No fall check follows as in the stop block: the dispatcher starts this stop only in the top
  // view, where startFallCommon returns at once.
  mVisible = L.savedVisible;
  mHitParams->mAttacking = L.savedAttacking;
  mStopClothActive = 0;
  L.holding = false;
  holdForStop(false);
  QEL_CO_END();
}

// ---- blow and fall ----

bool cEmWork::coActionDamageBlow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  onDamageBlowStart();
  // A track of -1 means that the enemy keeps its current animation during the blow.
  if (mDamageTrack != -1) mSeq.play(static_cast<uint32_t>(mDamageTrack));
  QEL_CO_CALL(coDamageBlowMove);
  onDamageBlowEnd();
  QEL_CO_END();
}

bool cEmWork::coDamageBlowMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A blow that is cut short leaves its saved control behind. The next blow then keeps that one
  // instead of saving whatever is in place after the release.
  if (!mBlowSavedMoveControl) mBlowSavedMoveControl = mMoveControl;
  releaseMoveControl();
  mObjController.tween(QelObjController::kPosY, kEaseOut, false, kBlowHeight, kBlowFrames);
  // Waits out the whole rise, so that the two tweens on the same axis follow one another.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBlowFrames));
  // The drop is 20 after 20 frames and 80 after 40, back at the starting height. It does not stop
  // there, so ground further down is reached too.
  mObjController.tween(QelObjController::kPosY, kEaseInForever, false, -kBlowHeight, kBlowFrames);
  while (!(mAdjustControl->mResult.flags & kLanded)) QEL_CO_YIELD();
  // The falling tween has no end of its own and must be stopped before the move control returns.
  // Clearing the saved pointer lets the next blow save afresh.
  mObjController.stopMoveTweens();
  setMoveControl(mBlowSavedMoveControl.get());
  mBlowSavedMoveControl = nullptr;
  QEL_CO_END();
}

bool cEmWork::isFallableKind() {
  if (getType() != kWorkKindEnemy) return false;
  switch (mWorkDef) {
    case 1: case 2: case 3: case 5: case 6: case 18: return true;
    // Kind 4 can fall only when it was created with a first argument of 0.
    case 4: return mCreateArgs[0] == 0;
    default: return false;
  }
}

void cEmWork::startFallCommon() {
  if (getViewType() != kViewSide || !isFallableKind()) return;
  const QelVec3 at = mObjController.mPosition;
  const float ground = queryMapPoint(*this, at, kFallProbeTiles, 0, nullptr);
  const QelAdjustHitBox& box = mAdjustControl->mHitBox;
  // Distance from the position to the bottom of the hit box. Offset 4 and height 32 give -12, so
  // an enemy 12 above the ground stays and one 13 above it falls. Dividing as float keeps the half
  // of an odd height.
  const float toBottom = static_cast<float>(box.mOffsetY) - static_cast<float>(box.mHeight) / 2.0f;
  if (std::fabs(at.y - ground) > std::fabs(toBottom)) startCoroutine(&cEmWork::coFallCommon, nullptr, kFallPriority);
}

bool cEmWork::coFallCommon(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    // Every end, also a stop from outside, lands the enemy.
    onLand();
    // The acceleration set below runs forever, so it has to be replaced with zero speed and zero
    // acceleration or the enemy would go on sinking.
    setTweenVelocityAccel(QelObjController::kPosY, 0.0f, 0.0f, QelObjController::kForever);
  }
  QEL_CO_BEGIN();
  // Saved only if nothing is saved yet, for the same reason as in coDamageBlowMove.
  if (!mFallSavedMoveControl) mFallSavedMoveControl = mMoveControl;
  releaseMoveControl();
  setTweenVelocityAccel(QelObjController::kPosY, 0.0f, kFallAcceleration, QelObjController::kForever);
  onFallStart();
  while (!isGrounded() && !(mAdjustControl->mResult.flags & kLanded)) QEL_CO_YIELD();
  setMoveControl(mFallSavedMoveControl.get());
  mFallSavedMoveControl = nullptr;
  QEL_CO_END();
}

// ---- release, vanish and death ----

void cEmWork::vanishNoDrop() {
  // Set before the death starts, because coActionDieDef and onPurifyEnd read it to decide on the
  // drop.
  mStatusFlags |= kStatusNoDrop;
  startActionDieCommon();
}

void cEmWork::onGeneratorRelease(int32_t reason) {
  // Any other reason is ignored.
  if (reason == kReleaseFall) onReleased();
  else if (reason == kReleaseVanish) vanishNoDrop();
}

bool cEmWork::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The last hit taken picks the death, also when the death was requested by vanishNoDrop and not
  // caused by damage.
  if (isAttackGroupG(mLastHit.mAttack.mAttackType)) QEL_CO_CALL(coActionDiePurification);
  else QEL_CO_CALL(coActionDieDef);
  QEL_CO_END();
}

bool cEmWork::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  {
    // The effect and the drop are made while the enemy still exists, since both are given it as an
    // argument; the kill request comes last.
    QelVec3 centre;
    getCenterPos(centre);
    actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this, kBattleEffectDeath, 0.0f);
    if (!(mStatusFlags & kStatusNoDrop)) spawnDropItem(nextRandom(), this);
  }
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}

void cEmWork::onPurifyStart() {
  clearAilmentTimes();
  stopMove();
  // A time scale of 0 freezes the sprite on its current frame during the purification.
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalTimeScale = 0.0f;
}

void cEmWork::onPurifyEnd() {
  // The drop waits until the purification is over and follows the same no-drop flag as the
  // ordinary death.
  if (!(mStatusFlags & kStatusNoDrop)) spawnDropItem(nextRandom(), this);
  mWorkFlags |= kWorkFlagDead;
}
