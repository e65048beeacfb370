/*
 * Keeps a timed lock on one work and, in search mode, the enemy nearest to the player, and hands
 * them out as aim targets. lockTarget sets the lock and its time; update then runs the time down,
 * drops a lock that has run out or can no longer be held, searches again and brings the marker in
 * line. Readers go through getTarget, where the lock comes before the nearest enemy.
 */
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"

#include <cfloat>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cActWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/guest/cEffSkarleFollowers.h"

QEL_DEFINE_DTI(cPsh_Skarle_LockOnWork_Control, QelObject)

namespace {

// Without a scene context the distance counts as 0, so the work passes.
bool nearScreen(cWork& work, float reach) {
  QelVec3 centre;
  work.getCenterPos(centre);
  const QelSSceneContext* scenes = QelSSceneContext::getInstance();
  return (scenes != nullptr ? scenes->getOffScreenDistance(centre) : 0.0f) <= reach;
}

}  // namespace

bool cPsh_Skarle_LockOnWork_Control::isLockable(cWork* work) {
  // Null passes, so a caller that needs a real work must test for it first, as lockTarget does.
  if (work == nullptr) return true;
  cHitWork* hit = cHitWork::dtiCast(work);
  if (hit == nullptr || !hit->isTargetable()) return false;
  if (work->QelObjParams::mVisible == 0) return false;
  return nearScreen(*work, kScreenReach);
}

cWork* cPsh_Skarle_LockOnWork_Control::findNearestTarget(const QelVec3& position) {
  cGameManager* game = getGameManager();
  cWorkGroup* enemies = game != nullptr ? game->getWorkGroup(cWorkGroup::kEnemies) : nullptr;
  if (enemies == nullptr) return nullptr;
  cWork* best = nullptr;
  float bestDistance = FLT_MAX;
  enemies->forEach([&](QelWorkBase* member) {
    cActWork* act = cActWork::dtiCast(member);
    if (act == nullptr || !act->isTargetable() || !nearScreen(*act, kScreenReach)) return;
    QelVec3 centre;
    act->getCenterPos(centre);
    const float d = (centre - position).length();
    if (d < bestDistance) {
      bestDistance = d;
      best = act;
    }
  });
  return best;
}

void cPsh_Skarle_LockOnWork_Control::lockTarget(cWork* work, float lockTime) {
  if (work == nullptr) return;
  cGameManager* game = getGameManager();
  cWorkGroup* damageable = game != nullptr ? game->getWorkGroup(cWorkGroup::kHitWorks) : nullptr;
  if (damageable == nullptr) return;
  bool found = false;
  // The pointer is only compared here; it is not used as a work until it has been found in the
  // group. A refused call leaves the old lock and its time as they were.
  damageable->forEach([&](QelWorkBase* member) {
    if (member == work && cHitWork::dtiCast(member) != nullptr) found = true;
  });
  if (!found || !isLockable(work)) return;
  mLocked = work;
  mLockTime = lockTime;
}

cWork* cPsh_Skarle_LockOnWork_Control::getTarget(int32_t which) const {
  if (cWork* locked = mLocked.get()) return locked;
  return which == 1 ? mNearest.get() : nullptr;
}

QelVec3 cPsh_Skarle_LockOnWork_Control::getTargetPos(int32_t which) const {
  QelVec3 p;
  if (cWork* target = getTarget(which)) target->getTargetPos(p);
  return p;
}

void cPsh_Skarle_LockOnWork_Control::update(cWork* player) {
  if (player == nullptr) return;
  const float dt = player->getDeltaTime();
  if (mLockTime > 0.0f) {
    cGameManager* game = getGameManager();
    const bool slow = cPlSkarleInformation::getInstance() != nullptr && game != nullptr && game->isGameFlag(kLongLockFlag);
    // At half speed a lock of 300 lasts 600 units of delta time.
    mLockTime -= slow ? dt * 0.5f : dt;
  }
  if (mLockTime <= 0.0f || !isLockable(mLocked.get())) mLocked.reset();
  if (mMode == kModeSearch) {
    QelVec3 centre;
    player->getCenterPos(centre);
    mNearest = findNearestTarget(centre);
  } else {
    mNearest.reset();
  }
  cWork* locked = mLocked.get();
  // A marker belongs to one target. When the lock moves to another work, the old marker is told to
  // finish and let go, so the block below makes a new one in the same call.
  if (cEffSkarleLockOn* marker = mMarker.get(); marker != nullptr && (locked == nullptr || marker->mTarget.get() != locked)) {
    marker->mFinish = 1;
    mMarker.reset();
  }
  if (locked == nullptr) {
    mMarker.reset();
    return;
  }
  if (mMarker.get() == nullptr) {
    cEffSkarleLockOn* marker = cEffSkarleLockOn::create(player, locked);
    mMarker = marker;
    if (marker != nullptr) {
      cWork::SoundSPtr sound;
      marker->playSound(sound, kLockSound, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
    }
  }
}
