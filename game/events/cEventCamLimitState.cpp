/*
 * Writes the scene camera's four limits anew on each poll that gets past the checks in update.
 * applyOverride has the first say, and applyAreas runs only when it declines. kRequested is the
 * wish of a script or boss fight and kApplied records that the camera has taken it over; clearing
 * the first while the second stands is how an override ends.
 */
#include "game/events/cEventCamLimitState.h"

#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cEventCamLimitState, cEventBaseState)

namespace {

// While a demo runs only this event lets the limits follow the player.
constexpr int32_t kLimitEvent = 10;

cTaskCamera* sceneCamera() {
  cScene* scene = getCurrentScene();
  return scene ? scene->getCamera() : nullptr;
}

bool allNegative(const cEventCamLimitState::Rect& r) {
  return r.v[0] < 0.0f && r.v[1] < 0.0f && r.v[2] < 0.0f && r.v[3] < 0.0f;
}

}  // namespace

void setCameraLimitRect(cTaskCamera& camera, const cEventCamLimitState::Rect& r) {
  camera.mLimitLeft = r.v[0];
  camera.mLimitBottom = r.v[1];
  camera.mLimitRight = r.v[2];
  camera.mLimitTop = r.v[3];
}

void cEventCamLimitState::setOverride(const Rect& limit, const Rect& trigger) {
  if (mFlags & kRequested) return;
  mLimit = limit;
  mTrigger = trigger;
  mFlags |= kRequested;
}

void cEventCamLimitState::resetOverride() {
  if (!(mFlags & kApplied) || (mFlags & kRequested)) return;
  mLimit = mTrigger = Rect();
  if (cTaskCamera* camera = sceneCamera()) setCameraLimitRect(*camera, Rect());
  mFlags &= ~kApplied;
}

// Once applied, the trigger is no longer tested, so leaving it does not end the override. When the
// request is gone, the limits are cleared and false lets the areas choose in the same poll. A
// trigger of four negative values matches everywhere.
bool cEventCamLimitState::applyOverride(cTaskCamera& camera, float x, float y) {
  if (mFlags & kApplied) {
    if (mFlags & kRequested) {
      setCameraLimitRect(camera, mLimit);
      return true;
    }
    mLimit = mTrigger = Rect();
    setCameraLimitRect(camera, Rect());
    mFlags &= ~kApplied;
    return false;
  }
  if ((mFlags & kRequested) && (allNegative(mTrigger) || contains(mTrigger, x, y))) {
    setCameraLimitRect(camera, mLimit);
    mFlags |= kApplied;
    return true;
  }
  return false;
}

void cEventCamLimitState::applyAreas(cTaskCamera& camera, float x, float y) {
  // With no areas registered the limits are left alone, so those set by a camera command survive;
  // with areas but no match they are cleared.
  if (mAreas.empty()) return;
  for (const Area& a : mAreas)
    if (contains(a.trigger, x, y)) {
      setCameraLimitRect(camera, a.limit);
      return;
    }
  setCameraLimitRect(camera, Rect());
}

bool cEventCamLimitState::update() {
  cTaskCamera* camera = sceneCamera();
  cGameManager* game = getGameManager();
  if (!camera || !game) return false;
  if (camera->mRoomMove || camera->mScriptMode) return false;
  if (const EvCmdSeq::cDemo* demo = game->peekDemo())
    if (demo->checkFlag(EvCmdSeq::cDemo::kFlagDemoRunning) && EvCmdSeq::getRunningEventNo(mOwner) != kLimitEvent)
      return false;
  cWork* player = game->getPlayer();
  if (!player) return false;
  QelVec3 c;
  player->getCenterPos(c);
  if (!applyOverride(*camera, c.x, c.y)) applyAreas(*camera, c.x, c.y);
  return false;
}

void cEventCamLimitState::placeCamera(const QelVec3& position, bool skipUpdate) {
  cTaskCamera* camera = sceneCamera();
  if (!camera) return;
  // Limits are chosen for the destination, not for the player, and before the camera moves there.
  if (!applyOverride(*camera, position.x, position.y)) applyAreas(*camera, position.x, position.y);
  camera->setPosition(position, skipUpdate);
}
