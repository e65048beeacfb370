/*
 * Keeps the lists of live shots and the ammunition counts that weapons use as limits, and passes
 * end requests to shots. registerShotInCountControl appends a weak handle, so the front of a list
 * is its oldest entry; the end methods walk from there and leave the ending itself to the shot.
 */
#include "game/player_shots/cPshCountControl.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "game/actor/cEventNotices.h"
#include "game/actor/cWork.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/player_shots/cPshWorkSideBase.h"
#include "game/player_shots/cPshWorkTopBase.h"

QEL_DEFINE_DTI(cPshWorkControlBase, QelObject)
QEL_DEFINE_DTI(cPshCountControl, QelObject)
QEL_DEFINE_DTI(cPshTopCountControl, cPshCountControl)
QEL_DEFINE_DTI(cPshSideCountControl, cPshCountControl)
QEL_DEFINE_DTI(cPshBulletNumControl, QelObject)

void cPshCountControl::removeEndedShots() {
  mShots.remove_if([](const Handle& h) { return h.get() == nullptr; });
}

void cPshCountControl::removeShot(QelWorkBase* shot) {
  // An ended shot's handle yields null, so passing null here would remove the dead nodes.
  mShots.remove_if([shot](const Handle& h) { return h.get() == shot; });
}

QelWorkBase::SPtr cPshCountControl::getFirstLiveShot() const {
  for (const Handle& h : mShots)
    if (QelWorkBase::SPtr shot = h.lock()) return shot;
  return nullptr;
}

void cPshTopCountControl::endAllShots() {
  for (const Handle& h : mShots)
    if (QelWorkBase::SPtr shot = h.lock()) requestShotEnd(cHitWork::dtiCast(shot.get()));
}

// Dead nodes use up part of the count. For a dead node followed by shots A and B, a count of 2
// ends only A and leaves the dead node and B.
void cPshTopCountControl::endOldestShots(uint32_t count) {
  auto it = mShots.begin();
  for (uint32_t i = 0; i < count && it != mShots.end(); ++i) {
    if (QelWorkBase::SPtr shot = it->lock()) {
      requestShotEnd(cHitWork::dtiCast(shot.get()));
      // erase returns the following node, so this branch must not advance the iterator again.
      it = mShots.erase(it);
    } else {
      ++it;
    }
  }
}

int32_t cPshBulletNumControl::addCount(int32_t delta) {
  // In 64 bits, so a delta near the int range neither wraps nor overflows.
  const int64_t sum = int64_t{mCount} + delta;
  // The shortfall is reported while the stored count stops at 0: a count of 3 with delta -5 stores
  // 0 and returns -2.
  if (sum < 0) {
    mCount = 0;
    return sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
  }
  mCount = static_cast<int32_t>(sum > mMax ? mMax : sum);
  return mCount;
}

// Only a flag is set; the shot object and its list node are untouched here.
void requestShotEnd(cHitWork* shot) {
  if (auto* side = cPshWorkSideBase::dtiCast(shot)) side->mEndRequest = 1;
  else if (auto* top = cPshWorkTopBase::dtiCast(shot)) top->mEndRequest = 1;
}

QelVec3 getWorkMoveVector(cWork* work) {
  if (work == nullptr) return QelVec3();
  const QelVec3 v(work->getTweenVelocity(0), work->getTweenVelocity(1), 0.0f);
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  // A length that is not a number fails this test too and falls through to the move delta. The
  // vector is returned at its own length, not normalised.
  if (length > FLT_MIN) return v;
  return work->mObjController.mMoveDelta;
}

void registerShotInCountControl(cPshCountControl* limiter, QelWorkBase* shot) {
  // Duplicates are not checked: a shot registered twice counts twice, and removeShot takes out
  // both nodes.
  if (limiter != nullptr && shot != nullptr) limiter->mShots.emplace_back(shot);
}

bool isEventBlockingShots() {
  // A demo that steers a work lets the shots run: its scene is busy with
  // the demo, not with an event that stops play.
  cGameManager* game = getGameManager();
  // With no game manager or no demo, the plain busy test decides.
  const EvCmdSeq::cDemo* demo = game != nullptr ? game->peekDemo() : nullptr;
  if (demo != nullptr && demo->getControlledWorkFlag() != 0) return false;
  return isEventBusy();
}
