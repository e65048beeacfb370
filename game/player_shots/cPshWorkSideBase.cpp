/*
 * Builds a side-view shot from a boot block and runs it as a set of coroutines that talk through
 * flags. The control fills the block from the shooter, and the constructor copies it into the shot
 * and enters the shot in its count list. After that coInitialize places the shot and starts the
 * watchers, coAdjust moves it, and coMain polls isEnd to swap the main action for the end action.
 * Hits arrive through onDamageDealt and onAttackGuarded, which raise flags for that same poll.
 */
#include "game/player_shots/cPshWorkSideBase.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlWork.h"
#include "game/players/cPlSMABase.h"

QEL_DEFINE_DTI_ABSTRACT(cPshWorkSideBase, cPshWork)
QEL_DEFINE_DTI(cPshWorkSideControlBase, cPshWorkControlBase)

namespace {

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

// Copies the block into the shot; the block itself is not kept. The shooter's type and work
// definition are stored as plain numbers, so they stay readable after the weak link to the shooter
// has gone null, and both stay -1 when there was no shooter.
cPshWorkSideBase::cPshWorkSideBase(int32_t workDef, const cBootParam& block)
    : cPshWork(block.mCreateParam[0], block.mCreateParam[1], block.mCreateParam[2], block.mCreateParam[3],
               static_cast<int32_t>(block.mIdText)) {
  setWorkDef(static_cast<uint32_t>(workDef));
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  mControl = block.mControl;
  mCountControl = block.mCountControl;
  mShooter = block.mShooter;
  if (block.mShooter != nullptr) {
    mShooterKind = static_cast<int32_t>(block.mShooter->getType());
    mShooterDef = static_cast<int32_t>(block.mShooter->mWorkDef);
  }
  mOrigin = block.mOrigin;
  // The origin's centre is just a first place for the shot: coInitialize overwrites it with mPos
  // on its first step.
  if (block.mOrigin != nullptr) {
    QelVec3 centre;
    block.mOrigin->getCenterPos(centre);
    setPosition(centre.x, centre.y, centre.z);
  }
  mPos = block.mPos;
  mTimeLimit = block.mTimeLimit;
  mSpeed = block.mSpeed;
  mAngle = block.mAngle;
  mIgnoreTerrain = block.mIgnoreTerrain;
  mPierce = block.mPierce;
  mPassGuard = block.mPassGuard;
  mEndOffScreen = block.mEndOffScreen;
  // The shot keeps its scale when its facing changes.
  setLinkFlipScale(false);
  mObjController.mScale = block.mScale;
  registerShotInCountControl(block.mCountControl, this);
}

cPshWorkSideBase::~cPshWorkSideBase() = default;

// Record pointers left null keep the hit parameters as they are. With both null the sprite is
// loaded with the last argument false. The records are put in place before the load that is told
// to use them.
void cPshWorkSideBase::setupSeq(const cSeqParam& param) {
  const bool records = param.mAttackRecords != nullptr || param.mSubRecords != nullptr;
  if (param.mAttackRecords != nullptr) {
    mHitParams->mAttackData = param.mAttackRecords;
    mHitParams->mAttackDataCount = param.mAttackCount;
  }
  if (param.mSubRecords != nullptr) {
    mHitParams->mDefenceKinds = param.mSubRecords;
    mHitParams->mDefenceKindCount = param.mSubCount;
  }
  mSeq.loadWithHitParams(param.mFileName, this, param.mLayer, records);
  mSeq.play(param.mStartTrack);
  updateSeqTransform();
  setTerrainHitBox(param.mTerrainBox[0], param.mTerrainBox[1], param.mTerrainBox[2], param.mTerrainBox[3],
                   static_cast<int32_t>(param.mTerrainFlags));
  mAdjustControl->mNextState = mIgnoreTerrain == 0 ? QelAdjustControl::kFly : QelAdjustControl::kFree;
}

void cPshWorkSideBase::updateSeqTransform() {
  QelObjSeq* seq = mSeq.get();
  if (seq == nullptr) return;
  // The angle is wrapped before it becomes radians. The offset follows the shot's scale in x and
  // y, so at scale.x -1 an offset of 10 becomes -10 and stays on the mirrored side; z is not
  // scaled.
  const float a = wrap360(mSeqAngle);
  const QelVec3& scale = mObjController.mScale;
  QelMatrix& m = seq->mParams.mLocalMatrix;
  m.setIdentity();
  m.rotateZ(a * kPi / 180.0f);
  m.translate(QelVec3(mSeqOffset.x * scale.x, mSeqOffset.y * scale.y, mSeqOffset.z));
}

bool cPshWorkSideBase::isEnd() {
  return mEndRequest != 0 || mTimedOut != 0 || mTerrainHit != 0 || mDamageDealt != 0 || mGuarded != 0;
}

bool cPshWorkSideBase::isContactEnd() { return mTerrainHit != 0 || mDamageDealt != 0 || mGuarded != 0; }

bool cPshWorkSideBase::onDamageDealt(const QelHitContact&, uint8_t) {
  // A piercing shot leaves the flag at 0, so isEnd stays false and the shot flies on through its
  // target. mPassGuard does the same for guards below.
  if (mPierce == 0) mDamageDealt = 1;
  return false;
}

bool cPshWorkSideBase::onAttackGuarded(const QelHitContact&, uint8_t) {
  if (mPassGuard == 0) mGuarded = 1;
  return false;
}

bool cPshWorkSideBase::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The local shared pointer holds the move control through its own update, even if the shot
    // lets go of it meanwhile. Movement and tweens come before the terrain step, which therefore
    // works on this frame's position; whether the control is still active is asked last, after
    // that correction.
    if (cBaseWorkMoveControl::SPtr control = mMoveControl) control->mActive = control->update(this);
    mObjController.update();
    {
      QelAdjustControlResult result;
      mAdjustControl->update(result, isFacingLeft(), false, 1.0f, 1.0f);
    }
    if (cBaseWorkMoveControl::SPtr control = mMoveControl) control->mActive = control->isActive(this);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkSideBase::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.mPosition = mPos;
  QEL_CO_YIELD();
  // The watchers start one frame after the placement, so they do not judge the shot by the
  // position it had from its constructor.
  if (mTimeLimit > 0.0f) startCoroutine(&cPshWorkSideBase::coTimerEnd, nullptr, kEndWatchPriority);
  if (mIgnoreTerrain == 0) startCoroutine(&cPshWorkSideBase::coAdjustEnd, nullptr, kEndWatchPriority);
  if (mEndOffScreen == 1) startCoroutine(&cPshWorkSideBase::coScreenOutEnd, nullptr, kEndWatchPriority);
  QEL_CO_END();
}

bool cPshWorkSideBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopCoroutines(kActionPriority);
  stopCoroutines(kActionPriority + 256);
  mActionHash = hashName("coActionMainStart");
  startCoroutine(&cPshWorkSideBase::coActionMainStart, nullptr, kActionPriority);
  while (!isEnd()) QEL_CO_YIELD();
  // Movement is dropped before the end action starts; otherwise a hit animation played there would
  // go on travelling with the shot.
  releaseMoveControl();
  mObjController.stopMoveTweens();
  stopCoroutines(kActionPriority);
  stopCoroutines(kActionPriority + 256);
  mActionHash = hashName("coActionEndStart");
  startCoroutine(&cPshWorkSideBase::coActionEndStart, nullptr, kActionPriority);
  QEL_CO_END();
}

bool cPshWorkSideBase::coTimerEnd(QEL_CO_PARAMS) { return coCountDownEnd(coCtx, coFrame, mTimeLimit, mTimedOut); }

bool cPshWorkSideBase::coAdjustEnd(QEL_CO_PARAMS) { return coTerrainContactEnd(coCtx, coFrame, mTerrainHit); }

bool cPshWorkSideBase::coScreenOutEnd(QEL_CO_PARAMS) { return coScreenOutKill(coCtx, coFrame); }

bool cPshWorkSideBase::coActionMainStart(QEL_CO_PARAMS) { return coIdle(coCtx, coFrame); }

bool cPshWorkSideBase::coActionEndStart(QEL_CO_PARAMS) { return coKill(coCtx, coFrame); }

bool cPshWorkSideControlBase::prepareShot(cWork* shooter, cPshWorkSideBase::cBootParam& block) {
  if (cPlWork::dtiCast(shooter) == nullptr) return false;
  // The shot starts ahead by the shooter's tween velocity: a shooter at x 100 moving at 3 gives x
  // 103. getType is virtual, so a derived control picks the type stored in parameter 0.
  const float vx = shooter->getTweenVelocity(QelObjController::kPosX);
  const float vy = shooter->getTweenVelocity(QelObjController::kPosY);
  block.mControl = this;
  block.mShooter = shooter;
  block.mOrigin = shooter;
  const QelVec3& p = shooter->mObjController.mPosition;
  block.mPos = QelVec3(p.x + vx, p.y + vy, p.z);
  block.mScale = shooter->mObjController.mScale;
  block.mShooterVelocity = QelVec3(vx, vy, 0.0f);
  block.mIdText = shooter->getContextWord();
  block.mCreateParam[0] = getType(shooter);
  return true;
}

bool cPshWorkSideControlBase::prepareShotEx(cWork* shooter, cPshWorkSideBase::cBootParam& block) {
  if (!prepareShot(shooter, block)) return false;
  const cPlSMABase* vehicle = cPlSMABase::dtiCast(shooter);
  // By now prepareShot has filled the block, so a caller that gets false here must not use it.
  if (vehicle == nullptr) return false;
  // The aim level is 0 to 2; anything else is taken as forward.
  const int32_t k = vehicle->mAimLevel <= 2 ? vehicle->mAimLevel : 0;
  struct Aim {
    float x, y, angle;
  };
  static constexpr Aim kAims[3] = {{14.0f, 12.0f, 0.0f}, {13.0f, 26.0f, 45.0f}, {0.0f, 33.0f, 90.0f}};
  // The scale's sign mirrors the muzzle and the angle. Aim 1 at scale 1 gives x +13 and 45
  // degrees; at scale -1 it gives x -13 and -45 + 180 = 135. Aim 2 stays at 90 either way, since
  // -90 + 180 = 90.
  const float sx = shooter->mObjController.mScale.x;
  block.mAimIndex = static_cast<uint8_t>(k);
  block.mPos.x += kAims[k].x * sx;
  block.mPos.y += kAims[k].y;
  block.mAngle = kAims[k].angle * sx + (sx > 0.0f ? 0.0f : 180.0f);
  return true;
}

int32_t cPshWorkSideControlBase::getType(cWork*) { return mWeaponType; }
