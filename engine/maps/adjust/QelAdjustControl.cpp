/*
 * Moves an actor's hit box through the map in sub-steps and lets the current state resolve each of
 * them. update scales the mover's delta and calls step, which limits and splits the movement, runs
 * the state hooks for each sub-step and returns a position that update writes back. Blocks found
 * by scanSand at the end of one step restrict the movement of the next. The rest manages the
 * control's own body in the scroll context's ring and its links to carriers, floors and riders.
 */
#include "engine/maps/adjust/QelAdjustControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/math/QelObjController.h"
#include "engine/core/math/QelSaturate.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControlState.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"

namespace {

bool isFinite(const QelVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float length(const QelVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

template <class List>
bool contains(const List& list, const QelAdjustControl* c) {
  // An expired weak pointer yields null and would otherwise match a null c.
  if (c == nullptr) return false;
  for (const auto& w : list)
    if (w.get() == c) return true;
  return false;
}

}  // namespace

// The axis mode takes limit A for x and B for y; neither may be negative, as std::clamp needs its
// low bound no greater than its high one. The length mode uses A alone and keeps the direction:
// (6, 8, 0) with a limit of 5 becomes (3, 4, 0).
void cQelAdjustMoveLimit::apply(QelVec3& movement) const {
  if (mMode == kClampAxes) {
    movement.x = std::clamp(movement.x, -mLimitA, mLimitA);
    movement.y = std::clamp(movement.y, -mLimitB, mLimitB);
  } else if (mMode == kClampLength) {
    const float len = length(movement);
    if (len > mLimitA) movement = movement * (mLimitA / len);
  }
}

QelAdjustControl::QelAdjustControl() { registerEngineStates(); }

QelAdjustControl::~QelAdjustControl() { release(); }

void QelAdjustControl::init(QelWorkBase* work, QelObjController* mover, const QelAdjustHitBox& box,
                            int32_t firstState) {
  mWork = work;
  mMover = mover;
  mHitBox = box;
  // The state is merely requested here; its onEnter runs in the next applyStateChange.
  mNextState = firstState;
  mOwnMoveLimit = new cQelAdjustMoveLimit();
  registerMoveLimit(0, mOwnMoveLimit.get());
}

void QelAdjustControl::updateObjAdjust() { placeObjAdjust(true); }

void QelAdjustControl::placeObjAdjust(bool recordMove) {
  QelObjAdjust* body = mObjAdjust.get();
  if (body == nullptr) return;
  const QelObjParams* stop = nullptr;
  if (QelSSceneContext* scenes = QelSSceneContext::getInstance()) {
    if (QelSceneContext* scene = scenes->current()) stop = scene->mViewParams;
  }
  QelMatrix m;
  body->mParams.concatMatrixUpTo(stop, m);
  const QelVec3 centre{m[12] + body->mBox.x, m[13] + body->mBox.y, m[14]};
  // The old centre has to be read before the bounds below are overwritten. It borrows the new z,
  // so mLastMove has no depth part.
  const QelVec3 before{(body->mMinX + body->mMaxX) / 2, (body->mMinY + body->mMaxY) / 2, centre.z};
  body->mLastMove = recordMove ? centre - before : QelVec3{};
  body->mMinX = centre.x - body->mBox.width / 2;
  body->mMaxX = centre.x + body->mBox.width / 2;
  body->mMinY = centre.y - body->mBox.height / 2;
  body->mMaxY = centre.y + body->mBox.height / 2;
}

void QelAdjustControl::release() {
  if (mObjAdjust) {
    mObjAdjust->unlink();
    // A body someone else still holds must not lead back to this control.
    mObjAdjust->mOwner = nullptr;
  }
  mMoveLimits.clear();
  mWork = nullptr;
  mMover = nullptr;
}

void QelAdjustControl::registerMoveLimit(int32_t key, cQelAdjustMoveLimit* limit) {
  // An entry already present under the key stays, and the new limit is not registered.
  mMoveLimits.try_emplace(key, limit);
}

cQelAdjustMoveLimit* QelAdjustControl::getMoveLimit() const {
  auto it = mMoveLimits.find(0);
  return it != mMoveLimits.end() ? it->second.get() : nullptr;
}

void QelAdjustControl::limitMove(QelVec3& movement) {
  // Just one limit applies, the last in key order, so a limit under a higher key replaces the
  // default at key 0. Entries that hold no limit are erased on the way down.
  for (auto it = mMoveLimits.end(); it != mMoveLimits.begin();) {
    --it;
    if (cQelAdjustMoveLimit* limit = it->second.get()) {
      limit->apply(movement);
      return;
    }
    it = mMoveLimits.erase(it);
  }
}

int32_t QelAdjustControl::splitMove(const QelVec3& movement, QelVec3& subStep) const {
  const float hw = static_cast<float>(static_cast<int32_t>(tileWidth()) / 2);
  const float hh = static_cast<float>(static_cast<int32_t>(tileHeight()) / 2);
  const float ax = std::fabs(movement.x), ay = std::fabs(movement.y);
  subStep = movement;
  if (ax <= hw && ay <= hh) return 1;
  // No part may exceed half a tile, so that the box cannot jump over one. With tiles of 16 and a
  // move of 20, parts is 2.5 and n is 3, about 6.67 each. A half tile of zero gives infinity,
  // which is capped before the truncation. kMaxSubSteps has the last word, so a very long move
  // gets longer parts.
  const float parts = std::max(hw > 0 ? ax / hw : INFINITY, hh > 0 ? ay / hh : INFINITY);
  const int32_t n = std::min(qelTruncSat(std::min(parts, 1.0e9f)) + 1, kMaxSubSteps);
  subStep.x = movement.x / static_cast<float>(n);
  subStep.y = movement.y / static_cast<float>(n);
  return n;
}

QelVec3 QelAdjustControl::mirroredOffset(bool mirrorX, bool mirrorY) const {
  const float ox = static_cast<float>(mHitBox.mOffsetX), oy = static_cast<float>(mHitBox.mOffsetY);
  return {mirrorX ? -ox : ox, mirrorY ? -oy : oy, 0};
}

void QelAdjustControl::update(QelAdjustControlResult& out, bool mirrorX, bool mirrorY, float scaleX, float scaleY) {
  if (mMover == nullptr) {
    out = QelAdjustControlResult();
    return;
  }
  QelVec3 movement = mMover->mMoveDelta;
  movement.x *= scaleX;
  movement.y *= scaleY;
  step(out, mMover->mPosition, movement, mirrorX, mirrorY);
  // step measures its correction from the mover's old position, so the new one is written only
  // after it returns.
  mMover->mBasePosition = out.position;
  mMover->mPosition = out.position;
}

void QelAdjustControl::step(QelAdjustControlResult& out, const QelVec3& position, const QelVec3& movement,
                            bool mirrorX, bool mirrorY) {
  // A non-finite request moves nothing: it would poison the position and
  // cannot be split into sub-steps.
  QelVec3 move = isFinite(movement) ? movement : QelVec3{};
  limitMove(move);
  // These blocks date from the previous step. A sideways block stops x in both directions; the
  // other kind stops rising but still lets the actor fall.
  for (const cSand& sand : mSands) {
    if (sand.mMode == cSand::kBlockSideways) move.x = 0;
    else if (move.y > 0.001f) move.y = 0;
  }
  QelVec3 sub;
  const int32_t n = splitMove(move, sub);
  mResult.position = position;
  for (int32_t i = 0; i < n; ++i) {
    if (!hasHitBox()) {
      mResult.position = mResult.position + sub;
      continue;
    }
    const QelVec3 at = mResult.position;
    // A state requested since the last sub-step, for instance by putOnGround, is entered first.
    // Then the state may choose a successor, and stepState runs whichever is current by then, so a
    // switch acts within the same sub-step.
    applyStateChange();
    chooseNextState(at, sub, mirrorX, mirrorY);
    QelAdjustControlResult r;
    stepState(r, at, sub, mirrorX, mirrorY);
    // Stored before endStepState, so that hooks reading the control find this sub-step's result;
    // the next sub-step starts from its position.
    mResult = r;
    endStepState(mResult);
  }
  // A correction this large means the box was caught in something it cannot
  // leave; the actor rather moves as asked.
  const QelVec3 moverPosition = mMover != nullptr ? mMover->mPosition : position;
  // This is the mover's own delta, without the scale, limits and blocks applied to move.
  const QelVec3 rawDelta = mMover != nullptr ? mMover->mMoveDelta : movement;
  // The distance runs from the position before the step, so it includes the movement asked for as
  // well as any correction. Only the position is replaced; flags already set remain.
  if (length(mResult.position - moverPosition) >= mMaxCorrection) {
    mResult.position = moverPosition + (isFinite(rawDelta) ? rawDelta : QelVec3{});
    mResult.flags |= QelAdjustControlResult::kCorrectionDiscarded;
  }
  // The old blocks have served the movement above and can now give way to those at the new
  // position.
  mSands.clear();
  if ((mOptions & kOptionBodies) != 0) scanSand(mirrorX, mirrorY);
  out = mResult;
}

void QelAdjustControl::scanSand(bool mirrorX, bool mirrorY) {
  QelScrollContext* ctx = scrollContext();
  QelMapCodeManager* codes = QelMapCodeManager::getInstance();
  if (ctx == nullptr || codes == nullptr) return;
  const QelVec3 centre = mResult.position + mirroredOffset(mirrorX, mirrorY);
  // Taking 2 off each dimension shrinks the box by one unit per side, so bodies that barely touch
  // it are not counted.
  const QelVec3 size{static_cast<float>(mHitBox.mWidth - 2), static_cast<float>(mHitBox.mHeight - 2), 0};
  QelVec3 push;
  // Each call is given the body found last and continues from there until null ends the walk.
  for (QelObjAdjust* b = ctx->getObjAdjustPushOut(this, nullptr, centre, size, {}, mHitBox.ignoreMask(), push);
       b != nullptr; b = ctx->getObjAdjustPushOut(this, b, centre, size, {}, mHitBox.ignoreMask(), push)) {
    if (!codes->matchKind(7, b->mAttributes)) continue;
    cSand sand;
    sand.mOwner = ownerOf(b);
    // The axis with the smaller push decides: (2, 5) blocks upward, (5, 2) sideways, and a tie
    // counts as upward.
    sand.mMode = std::fabs(push.x) <= std::fabs(push.y) ? cSand::kBlockUpward : cSand::kBlockSideways;
    mSands.push_back(sand);
  }
}

QelAdjustControlState* QelAdjustControl::getState(int32_t index) const {
  auto it = mStates.find(index);
  return it != mStates.end() ? it->second.get() : nullptr;
}

void QelAdjustControl::applyStateChange() {
  if (mNextState == mState) return;
  // Held across the hooks: a hook may replace its own entry.
  QelAdjustControlState::SPtr old(getState(mState));
  if (old) old->onLeave(*this);
  // onLeave still sees the old state and onEnter the new one. A request made in onLeave is
  // therefore honoured at once, while one made in onEnter waits for the next call.
  mState = mNextState;
  QelAdjustControlState::SPtr entered(getState(mState));
  if (entered) entered->onEnter(*this);
}

void QelAdjustControl::chooseNextState(const QelVec3& position, const QelVec3& movement, bool, bool) {
  QelAdjustControlState::SPtr s(getState(mState));
  if (s) {
    mNextState = s->chooseState(*this, position, movement, (mOptions & kOptionBodies) != 0,
                                (mOptions & kOptionSolidPlatforms) != 0);
  }
  applyStateChange();
}

void QelAdjustControl::stepState(QelAdjustControlResult& out, const QelVec3& position, const QelVec3& movement,
                                 bool mirrorX, bool mirrorY) {
  QelAdjustControlState::SPtr s(getState(mState));
  // With no state registered under mState the sub-step keeps its position, and the actor stands
  // still.
  if (!s) {
    out = QelAdjustControlResult();
    out.position = position;
    return;
  }
  s->step(out, *this, position, movement, mirrorX, mirrorY, (mOptions & kOptionBodies) != 0,
          (mOptions & kOptionSolidPlatforms) != 0);
}

void QelAdjustControl::endStepState(const QelAdjustControlResult& result) {
  QelAdjustControlState::SPtr s(getState(mState));
  if (s) mNextState = s->endStep(*this, result);
  applyStateChange();
}

bool QelAdjustControl::registerState(int32_t index, const QelDTI* type, bool replace) {
  if (type == nullptr) return false;
  if (mStates.count(index) != 0 && !replace) return false;
  QelObjectBase* object = type->create();
  QelAdjustControlState* state = QelAdjustControlState::castFrom(object);
  if (state == nullptr) {
    // The object belongs to this function until the table takes it, so one that is not a state
    // must be deleted here.
    delete object;
    return false;
  }
  mStates[index] = state;
  return true;
}

void QelAdjustControl::setTrack(QelAdjustControl* carrier, int32_t side) {
  mTrack.mCarrier = carrier;
  mAttachSide = side;
  // Standing on top also makes this control a rider of the carrier; other sides set the track
  // alone. Passing null clears the track but leaves mFloors as it is.
  if (carrier != nullptr && side == kAttachTop) addFloor(carrier, true);
}

void QelAdjustControl::dropTrack() {
  // An attachment to another side of an existing carrier survives this call.
  if (getCarrier() == nullptr || mAttachSide == kAttachTop) setTrack(nullptr, kAttachNone);
}

// Makes the floor with the highest top the carrier. With position.y at 12, tops at 10 and 14 rise
// by -2 and 2, so the second wins; a tie keeps the earlier floor. A hold on another side of a
// carrier takes precedence and is left alone, as is the present track when no floor has a body.
void QelAdjustControl::selectFloorCarrier(const QelVec3& position, QelAdjustControlResult* result) {
  if (getCarrier() != nullptr && mAttachSide != kAttachTop) return;
  QelAdjustControl* best = nullptr;
  float bestRise = 0;
  for (const WPtr& w : mFloors) {
    QelAdjustControl* f = w.get();
    if (f == nullptr || !f->mObjAdjust) continue;
    const float rise = f->mObjAdjust->mMaxY - position.y;
    if (best == nullptr || rise > bestRise) {
      best = f;
      bestRise = rise;
    }
  }
  if (best == nullptr) return;
  // Must be read before setTrack replaces it, or a change of carrier could not be noticed.
  const QelAdjustControl* previous = getCarrier();
  setTrack(best, kAttachTop);
  if (best != previous && result != nullptr) result->flags |= QelAdjustControlResult::kCarrierChanged;
}

void QelAdjustControl::addFloor(QelAdjustControl* carrier, bool mutual) {
  if (carrier == nullptr) return;
  if (!contains(mFloors, carrier)) mFloors.emplace_back(carrier);
  // Runs even when the floor was listed already, so a one-sided link can become mutual.
  if (mutual) carrier->addRider(this);
}

void QelAdjustControl::addRider(QelAdjustControl* rider) {
  if (rider != nullptr && !contains(mRiders, rider)) mRiders.emplace_back(rider);
}

void QelAdjustControl::removeRider(QelAdjustControl* rider) {
  mRiders.erase(std::remove_if(mRiders.begin(), mRiders.end(), [&](const WPtr& w) { return w.get() == rider; }),
                mRiders.end());
}

void QelAdjustControl::clearFloors() {
  // The floors must drop this rider while the list still names them. Captured and previous floors
  // are not touched.
  for (const WPtr& w : mFloors)
    if (QelAdjustControl* f = w.get()) f->removeRider(this);
  mFloors.clear();
}

bool QelAdjustControl::isRider(const QelAdjustControl* other) const { return contains(mRiders, other); }
bool QelAdjustControl::isCapturedFloor(const QelAdjustControl* other) const {
  return contains(mCapturedFloors, other);
}
bool QelAdjustControl::isKnownFloor(const QelAdjustControl* other) const {
  return contains(mCapturedFloors, other) || contains(mPrevFloors, other);
}

bool QelAdjustControl::isSandOwner(const QelAdjustControl* other) const {
  if (other == nullptr) return false;
  for (const cSand& s : mSands)
    if (s.mOwner.get() == other) return true;
  return false;
}

bool QelAdjustControl::putOnGround(const QelVec3& point) {
  QelAdjustControlGetDataResult r;
  const float y = probeGround(point, r);
  // A probe that finds no ground changes neither the mover nor the state.
  if (!r.mHit) return false;
  if (mMover != nullptr) {
    const QelVec3 ground{point.x, y, point.z};
    mMover->mBasePosition = ground;
    mMover->mPosition = ground;
  }
  // A free or flying control is moved to the ground without leaving its state, unless it was
  // already about to enter kGround. The switch itself waits for the next applyStateChange.
  if ((mState != kFree && mState != kFly) || mNextState == kGround) {
    mNextState = kGround;
    mResult.flags |= QelAdjustControlResult::kOnTiles;
  }
  return true;
}

void QelAdjustControl::createObjAdjust(QelObjParams* parent, const QelObjAdjust::Box& box, uint32_t attributes,
                                       const QelVec3& initialPosition) {
  QelObjAdjust::SPtr body(new QelObjAdjust(this, box, attributes, initialPosition));
  body->mParams.mParent = parent;
  // The old body may still be held elsewhere, so it leaves the ring and loses its way back to this
  // control.
  if (mObjAdjust) {
    mObjAdjust->unlink();
    mObjAdjust->mOwner = nullptr;
  }
  mObjAdjust = body;
  // Without a scroll context the body exists unlinked, and setObjAdjustEnable(true) can link it
  // later.
  if (QelScrollContext* ctx = scrollContext()) body->linkTo(ctx->solidRing());
  // Passing false records no move, so the jump from the initial bounds is not taken for motion.
  placeObjAdjust(false);
}

void QelAdjustControl::setObjAdjustEnable(bool on) {
  if (!mObjAdjust) return;
  if (!on) {
    mObjAdjust->unlink();
  } else if (QelScrollContext* ctx = scrollContext()) {
    // Enabling twice must not link the body a second time.
    if (!mObjAdjust->isLinked()) mObjAdjust->linkTo(ctx->solidRing());
  }
}

QelAdjustControl* QelAdjustControl::ownerOf(const QelObjAdjust* body) {
  if (body == nullptr) return nullptr;
  // mOwner is untyped, so the cast relies on its having been set from a QelAdjustControl, as
  // createObjAdjust does. It is null once the control has let the body go, and callers must expect
  // that.
  return static_cast<QelAdjustControl*>(const_cast<void*>(body->mOwner));
}
