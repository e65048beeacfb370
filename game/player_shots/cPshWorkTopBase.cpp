/*
 * Carries a top-view shot from its boot block to its end. The constructor copies the block, puts
 * the shot on its shooter and registers it; setupSeq then supplies sprite, hit lists and terrain
 * box, and must run before main, which applies the terrain state it chose. main goes through
 * coInitialize, coMain and coEnd, with coMain waiting on flags that hit callbacks and watcher
 * coroutines share through isEnd. The control base at the end fills the boot block from the firing
 * pilot.
 */
#include "game/player_shots/cPshWorkTopBase.h"

#include <cfloat>
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkKind.h"
#include "game/players/cPlTHumanBase.h"

QEL_DEFINE_DTI_ABSTRACT(cPshWorkTopBase, cPshWork)
QEL_DEFINE_DTI(cPshWorkTopControlBase, cPshWorkControlBase)

namespace {

constexpr float kPi = 3.1415927f;
// The column test of the offset return steps this far, and reaches this
// far beyond the box.
constexpr float kColumnStep = 8.0f;
constexpr float kColumnReach = 5.0f;

bool isShooterLive(cWork* shooter) { return shooter != nullptr && !shooter->isKill(); }

}  // namespace

// Folds eight directions into two tables plus a quarter turn. Straight tracks are unturned for
// direction 4 and diagonal ones for direction 7; direction 5 is the diagonal track turned by 90,
// direction 0 the same track turned by 180. A directional value of 0 gives the straight table
// without a turn.
cPshWorkTopBase::cDirTrack cPshWorkTopBase::pickDirTrack(uint8_t directional, int32_t dir) {
  if (directional == 0) return {true, 0.0f};
  cDirTrack t;
  t.straight = !(dir == 0 || dir == 2 || dir == 5 || dir == 7);
  if (dir == 0 || dir == 3) t.angle = 180.0f;
  else if (dir == 1 || dir == 2) t.angle = 270.0f;
  else if (dir == 5 || dir == 6) t.angle = 90.0f;
  else t.angle = 0.0f;
  return t;
}

cPshWorkTopBase::cPshWorkTopBase(int32_t workDef, const cBootParam& block)
    : cPshWork(block.mCreateParam[0], block.mCreateParam[1], block.mCreateParam[2], block.mCreateParam[3],
               static_cast<int32_t>(block.mIdText)) {
  setWorkDef(static_cast<uint32_t>(workDef));
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  mControl = block.mControl;
  mCountControl = block.mCountControl;
  mOrphan = !isShooterLive(block.mShooter);
  if (!mOrphan) {
    mShooter = block.mShooter;
    const QelVec3& p = block.mShooter->mObjController.mPosition;
    // The shot begins on the shooter itself, not at mPos. coInitialize needs this to sweep from
    // one to the other and find walls between them.
    setPosition(p.x, p.y, p.z);
    mLastPos = p;
  }
  mPos = block.mPos;
  mShooterVelocity = block.mShooterVelocity;
  mTimeLimit = block.mTimeLimit;
  mSpeed = block.mSpeed;
  mAngle = block.mAngle;
  mSeqIndex = block.mSeqIndex;
  mDir = block.mDir;
  mIgnoreTerrain = block.mIgnoreTerrain;
  mPierce = block.mPierce;
  mPassGuard = block.mPassGuard;
  mEndOffScreen = block.mEndOffScreen;
  setLinkFlipScale(false);
  // A shot without a shooter has no start point: it is never counted and
  // goes at once.
  if (mOrphan) {
    setKill(true);
    return;
  }
  registerShotInCountControl(block.mCountControl, this);
}

cPshWorkTopBase::~cPshWorkTopBase() = default;

// Takes back the constructor's removal mark and puts the shot straight at mPos. Call it before
// main first runs, because main returns at once while mOrphan is set. It does not register the
// shot with the count control, and does nothing for a shot with a live shooter.
void cPshWorkTopBase::standWithoutShooter() {
  if (!mOrphan) return;
  mOrphan = false;
  setKill(false);
  setPosition(mPos.x, mPos.y, mPos.z);
  mLastPos = mPos;
}

void cPshWorkTopBase::setupSeq(const cSeqParam& param) {
  // Either list is enough to enable hits. A list left null keeps what mHitParams already holds.
  const bool records = param.mAttackRecords != nullptr || param.mSubRecords != nullptr;
  if (param.mAttackRecords != nullptr) {
    mHitParams->mAttackData = param.mAttackRecords;
    mHitParams->mAttackDataCount = param.mAttackCount;
  }
  if (param.mSubRecords != nullptr) {
    mHitParams->mDefenceKinds = param.mSubRecords;
    mHitParams->mDefenceKindCount = param.mSubCount;
  }
  if (records) mHitFlags |= kHitEnable;
  else mHitFlags &= ~kHitEnable;
  mSeq.loadWithHitParams(param.mFileName, this, kLayer, records);
  // When setupSeq is called from a constructor, this virtual call reaches the override of the
  // class being built, not one from a class derived further.
  if (usesDirSeq()) {
    setupDirSeq(param.mDirectional, mDir, param.mStraightTracks, param.mDiagonalTracks);
    mHitParams->mShapeMode = cHitParams::kShapeFromAnimation;
  } else {
    mSeq.play(param.mStartTrack);
  }
  updateSeqTransform();
  setTerrainHitBox(param.mTerrainBox[0], param.mTerrainBox[1], param.mTerrainBox[2], param.mTerrainBox[3],
                   static_cast<int32_t>(param.mTerrainFlags));
  // Only stored here; main hands it to setTerrainMode before the first sweep.
  mAdjustControl->mNextState = mIgnoreTerrain == 0 ? QelAdjustControl::kGround : QelAdjustControl::kFree;
}

void cPshWorkTopBase::setupDirSeq(uint8_t directional, int32_t dir, const uint32_t* straight,
                                  const uint32_t* diagonal) {
  const cDirTrack t = pickDirTrack(directional, dir);
  mActiveTracks = t.straight ? straight : diagonal;
  mSeqAngle = t.angle;
  // A negative index plays nothing. The table carries no length, so a caller must keep the index
  // inside it.
  if (mActiveTracks != nullptr && mSeqIndex >= 0) mSeq.play(mActiveTracks[mSeqIndex]);
}

void cPshWorkTopBase::updateSeqTransform() {
  QelObjSeq* seq = mSeq.get();
  if (seq == nullptr) return;
  const QelVec3& scale = mObjController.mScale;
  // The matrix is rebuilt from both offsets, so this must run again after a change to mSeqOffset,
  // mSeqBaseOffset or mSeqAngle. Scale applies to x and y only: an x offset of 3 at scale 2
  // becomes 6.
  const QelVec3 offset = mSeqBaseOffset + mSeqOffset;
  QelMatrix& m = seq->mParams.mLocalMatrix;
  m.setIdentity();
  m.rotateZ(mSeqAngle * kPi / 180.0f);
  m.translate(QelVec3(offset.x * scale.x, offset.y * scale.y, offset.z));
}

void cPshWorkTopBase::setMoveValue(float vx, float vy) {
  setTweenVelocity(QelObjController::kPosX, vx, FLT_MAX);
  setTweenVelocity(QelObjController::kPosY, vy, FLT_MAX);
}

void cPshWorkTopBase::setMoveFromVector(const QelVec3& point) {
  QelVec3 v = point - mObjController.mPosition;
  const float step = getDeltaTime();
  // Turns the distance into the velocity that covers it in one step: 30 units at a step of 0.5
  // give 60. For steps up to 0.01 the plain distance is used, which also keeps zero out of the
  // division.
  if (step > 0.01f) v = v * (1.0f / step);
  setMoveValue(v.x, v.y);
}

void cPshWorkTopBase::startMove() {
  // A speed of zero or less means a standing shot, whatever its angle. Otherwise speed 4 at 90
  // degrees gives about (0, 4).
  if (mSpeed <= 0.0f) {
    mObjController.stopMoveTweens();
    return;
  }
  const float a = mAngle * kPi / 180.0f;
  setMoveValue(mSpeed * std::cos(a), mSpeed * std::sin(a));
}

void cPshWorkTopBase::removeFromCountControl() {
  if (cPshTopCountControl* limiter = mCountControl.get()) limiter->removeShot(this);
}

void cPshWorkTopBase::stepTerrain() {
  // The controller moves first so that the terrain step works on the new position.
  mObjController.update();
  QelAdjustControlResult result;
  mAdjustControl->update(result, false, false, 1.0f, 1.0f);
}

bool cPshWorkTopBase::isEnd() {
  return mEndRequest != 0 || mTimedOut != 0 || mTerrainHit != 0 || mDamageDealt != 0 || mGuarded != 0;
}

// Leaves out the end request and the timeout, so it tells an end by contact from the other ends.
bool cPshWorkTopBase::isContactEnd() { return mTerrainHit != 0 || mDamageDealt != 0 || mGuarded != 0; }

bool cPshWorkTopBase::acceptsHit(cHitWork* attacker, const cHitContactGroup& group) {
  if (mHitParams->mShapeMode != cHitParams::kShapeFromAnimation) return cPshWork::acceptsHit(attacker, group);
  const cHitParams* other = attacker != nullptr ? attacker->mHitParams.get() : nullptr;
  // Besides the shape flags, the group must be fresh, so a contact that merely continues is
  // refused.
  return other != nullptr && other->mShapeFlags != 0 && group.mFresh != 0;
}

bool cPshWorkTopBase::isSensorContact(const QelHitContact& contact) {
  if (mHitParams->mShapeMode != cHitParams::kShapeFromAnimation) return cPshWork::isSensorContact(contact);
  const cHitParams* other = getContactParams(contact.mOther);
  const cHitWork* toucher = getContactOpponentWork(contact);
  if (other == nullptr || toucher == nullptr || contact.mOther.mRect == nullptr) return false;
  // Another player shot may pass without shape flags; other opponents need them.
  if (other->mShapeFlags == 0 && toucher->getType() != kWorkKindPlayerShot) return false;
  const uint32_t i = HitRectAttr::index(contact.mOther.mRect->mAttr);
  // The index is checked against the list before it is read. With a list of {0, 1}, rectangle
  // index 1 is a sensor, while 0 and 2 are not.
  return other->mDefenceKinds != nullptr && i < other->mDefenceKindCount && other->mDefenceKinds[i] == 1;
}

bool cPshWorkTopBase::isTouchTarget(cWork* work) {
  return work != nullptr && (work->getType() == kWorkKindEnemy || work->getType() == kWorkKindBoss);
}

void cPshWorkTopBase::getForwardVec(QelVec3& out) {
  const float a = mAngle * kPi / 180.0f;
  out = QelVec3(std::cos(a), std::sin(a), 0.0f);
}

void cPshWorkTopBase::onSensorHit(const QelHitContact& contact, uint8_t fresh) {
  cPshWork::onSensorHit(contact, fresh);
  if (!usesDirSeq()) return;
  cHitWork* other = getContactOpponentWork(contact);
  if (other == nullptr || other->getType() != kWorkKindPlayerShot || !acceptsSeqIndex(contact)) return;
  cPshWorkTopBase* shot = cPshWorkTopBase::dtiCast(other);
  // Both shots must agree, and givesSeqIndex is false by default. Only the index is copied;
  // coSeqChangeAttribute notices the difference and switches the track.
  if (shot != nullptr && shot->givesSeqIndex(contact)) mSeqIndex = shot->mSeqIndex;
}

void cPshWorkTopBase::onTriggerTouched(const QelHitContact& contact, uint8_t fresh) {
  (void)fresh;
  // The contact is the touched work's own.
  if (isTouchTarget(getContactOwnWork(contact))) mTouched = 1;
}

bool cPshWorkTopBase::onDamageDealt(const QelHitContact&, uint8_t) {
  // A piercing shot leaves the flag down, so isEnd stays false and it can go on to further
  // targets. mPassGuard does the same for guards below.
  if (mPierce == 0) mDamageDealt = 1;
  return false;
}

bool cPshWorkTopBase::onAttackGuarded(const QelHitContact&, uint8_t) {
  if (mPassGuard == 0) mGuarded = 1;
  return false;
}

bool cPshWorkTopBase::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // An orphan leaves before any coroutine can sweep it or start its action.
  if (mOrphan) QEL_CO_RETURN();
  setTerrainMode(mAdjustControl->mNextState);
  QEL_CO_CALL(coInitialize);
  QEL_CO_CALL(coMain);
  QEL_CO_CALL(coEnd);
  QEL_CO_END();
}

bool cPshWorkTopBase::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    stepTerrain();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkTopBase::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The sweep takes x first and y second, each with its own terrain step, so a wall that blocks
  // one axis does not cancel the other.
  setMoveFromVector(QelVec3(mPos.x, mObjController.mPosition.y, mObjController.mPosition.z));
  stepTerrain();
  // Reads x again after the first step, so the second step does not push toward a wall that has
  // just stopped the shot.
  setMoveFromVector(QelVec3(mObjController.mPosition.x, mPos.y, mObjController.mPosition.z));
  stepTerrain();
  {
    const QelVec3& p = mObjController.mPosition;
    const float dx = mPos.x - p.x, dy = mPos.y - p.y;
    // What the sweep could not cover becomes a sprite offset. If mPos.x is 118 and a wall stops
    // the body at 110, the sprite is drawn 8 further on; a remainder under 1 is dropped.
    mSeqOffset = QelVec3(std::fabs(dx) < 1.0f ? 0.0f : dx, std::fabs(dy) < 1.0f ? 0.0f : dy, 0.0f);
  }
  updateSeqTransform();
  if (mSeqOffset.x != 0.0f || mSeqOffset.y != 0.0f)
    startCoroutine(&cPshWorkTopBase::coSeqBaseOffsetReturn, nullptr, kOffsetReturnPriority);
  // The sweep velocity must be cleared before the yield, or the shot would keep it into the next
  // frame.
  mObjController.stopMoveTweens();
  QEL_CO_YIELD();
  if (mTimeLimit > 0.0f) startCoroutine(&cPshWorkTopBase::coTimerEnd, nullptr, kEndWatchPriority);
  if (mIgnoreTerrain == 0) startCoroutine(&cPshWorkTopBase::coAdjustEnd, nullptr, kEndWatchPriority);
  if (mEndOffScreen == 1) startCoroutine(&cPshWorkTopBase::coScreenOutEnd, nullptr, kEndWatchPriority);
  startMove();
  QEL_CO_END();
}

bool cPshWorkTopBase::coSeqBaseOffsetReturn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      // Position and target are worked out again on each pass, since the shot may have moved while
      // the column was blocked.
      const QelVec3 p = mObjController.mPosition;
      const QelVec3 target = p + mSeqOffset;
      const QelAdjustHitBox& box = mAdjustControl->mHitBox;
      const float half = box.mWidth / 2.0f, halfH = box.mHeight / 2.0f;
      // Spans from the box edge at the present position to beyond the far edge at the target. With
      // y 100 for both, height 8 and no box offset, it runs from 96 to 109.
      const float from = p.y - halfH, to = target.y + box.mOffsetY + halfH + kColumnReach;
      const float lo = std::fmin(from, to), hi = std::fmax(from, to);
      bool solid = false;
      for (const float x : {target.x + box.mOffsetX - half, target.x + box.mOffsetX + half}) {
        // The clamp puts the last sample exactly on hi: 96, 104, then 109 instead of 112.
        for (float y = lo;; y = std::fmin(y + kColumnStep, hi)) {
          if (isSolidAt(QelVec3(x, y, p.z))) solid = true;
          if (solid || y >= hi) break;
        }
        if (solid) break;
      }
      if (!solid) {
        // Body and offset change together, so the sprite keeps its place while the body catches up
        // with it.
        setControllerPosition(target);
        mSeqOffset = QelVec3();
        updateSeqTransform();
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkTopBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopCoroutines(kActionPriority);
  stopCoroutines(kActionPriority + 256);
  mActionHash = hashName("coActionMainStart");
  startCoroutine(&cPshWorkTopBase::coActionMainStart, nullptr, kActionPriority);
  // Shares the action's key, so coEnd stops it together with the main action.
  if (usesDirSeq()) startCoroutine(&cPshWorkTopBase::coSeqChangeAttribute, nullptr, kActionPriority);
  while (!isEnd()) QEL_CO_YIELD();
  mObjController.stopMoveTweens();
  QEL_CO_END();
}

bool cPshWorkTopBase::coEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopCoroutines(kActionPriority);
  stopCoroutines(kActionPriority + 256);
  mActionHash = hashName("coActionEndStart");
  startCoroutine(&cPshWorkTopBase::coActionEndStart, nullptr, kActionPriority);
  // Keeps main from returning. Removal is left to the end action, so an override of
  // coActionEndStart must see to it.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPshWorkTopBase::coSeqChangeAttribute(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (mActiveTracks != nullptr && mSeqIndex >= 0) {
      QelObjSeq* seq = mSeq.get();
      // The hash test keeps the running track from being started again every frame.
      if (seq != nullptr && seq->trackHash() != mActiveTracks[mSeqIndex]) mSeq.play(mActiveTracks[mSeqIndex]);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkTopBase::coTimerEnd(QEL_CO_PARAMS) { return coCountDownEnd(coCtx, coFrame, mTimeLimit, mTimedOut); }

bool cPshWorkTopBase::coAdjustEnd(QEL_CO_PARAMS) { return coTerrainContactEnd(coCtx, coFrame, mTerrainHit); }

bool cPshWorkTopBase::coScreenOutEnd(QEL_CO_PARAMS) { return coScreenOutKill(coCtx, coFrame); }

bool cPshWorkTopBase::coActionMainStart(QEL_CO_PARAMS) { return coIdle(coCtx, coFrame); }

bool cPshWorkTopBase::coActionEndStart(QEL_CO_PARAMS) { return coKill(coCtx, coFrame); }

bool cPshWorkTopBase::coSeqOneShot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoSeqOneShot);
  mSeq.play(A.track);
  for (;;) {
    {
      QelObjSeq* seq = mSeq.get();
      // A missing sequence or player counts as ended, so a waiting caller is not held forever.
      if (seq == nullptr || seq->player() == nullptr || seq->player()->mEnded != 0) break;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Control base ----

QelVec3 cPshWorkTopControlBase::getDirOffset(int32_t dir) {
  // Side directions mirror each other in x, such as 3 and 4 with -22 and 22. Directions 1 and 6
  // sit 2 off the centre line.
  static constexpr float kOffsets[8][2] = {{-18, 6}, {-2, 7}, {18, 6}, {-22, 14}, {22, 14}, {-12, 24}, {2, 26}, {12, 24}};
  if (dir < 0 || dir >= 8) return QelVec3();
  return QelVec3(kOffsets[dir][0], kOffsets[dir][1], 0.0f);
}

bool cPshWorkTopControlBase::prepareShot(cWork* pilot, cPshWorkTopBase::cBootParam& block) {
  cPlTHumanBase* human = cPlTHumanBase::dtiCast(pilot);
  if (human == nullptr) return false;
  const QelVec3 o = human->getBodyOffset();
  const QelVec3 v(human->getTweenVelocity(QelObjController::kPosX), human->getTweenVelocity(QelObjController::kPosY),
                  0.0f);
  block.mControl = this;
  block.mShooter = human;
  block.mDir = human->mFacingDir;
  block.mAngle = get8DirAngle(human->mFacingDir);
  block.mIdText = human->getContextWord();
  // The pilot's velocity is added once, so a moving pilot's shot starts ahead: position (100, 50),
  // offset (0, 10) and velocity (2, 0) give (102, 60). getDirOffset is not included.
  block.mPos = human->mObjController.mPosition + o + v;
  block.mShooterOffset = o;
  block.mShooterVelocity = v;
  block.mCreateParam[0] = getType(human);
  // By now the block is filled even if the answer is false, so a caller must go by the result and
  // not by the block.
  return block.mCreateParam[0] < getTypeCount();
}
