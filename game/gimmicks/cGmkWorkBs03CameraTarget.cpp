/*
 * Carries the camera along fixed paths by moving an unseen work that the camera follows. startMove
 * picks an action; the travelling ones hand a Glide constant to coGlide, which takes the camera
 * over, fixes the speeds from the starting point, waits out the delay and then runs the phases.
 * Commands sent by name can arrive once coSetRecvDemoMsgEnable has found a demo and registered the
 * name. The destructor gives the camera's first follow slot back to the player.
 */
#include "game/gimmicks/cGmkWorkBs03CameraTarget.h"

#include <cfloat>
#include <cmath>

#include "engine/platform/resource/QelResSetData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"

namespace {

using Glide = cGmkWorkBs03CameraTarget::Glide;
constexpr float kStay = cGmkWorkBs03CameraTarget::kStay;
constexpr uint32_t kGroup = 2;
constexpr float kMarkerLead = 64.0f;

// The two phases add up to the planned time (120 + 40 = 160), so the glide covers its whole
// distance.
constexpr Glide kBs03{kStay, 928.0f, 184.0f, 120.0f, 160.0f, 40.0f, false};
constexpr Glide kBs03Second{kStay, 672.0f, 184.0f, 120.0f, 160.0f, 40.0f, false};
constexpr Glide kBs02{10616.0f, 2376.0f, 0.0f, 225.0f, 300.0f, 75.0f, false};
// 22.5 of 30 planned frames without a decelerating phase: a start 400 pixels away covers 300 and
// ends 100 short of the given point.
constexpr Glide kOmegaSotrim{12072.0f, 840.0f, 0.0f, 22.5f, 30.0f, 0.0f, false};
// The x here is not used as a place, because toMarker replaces it.
constexpr Glide kOmegaOmelle{0.0f, 840.0f, 0.0f, 225.0f, 300.0f, 0.0f, true};

cTaskCamera* sceneCamera() {
  cScene* scene = ::getCurrentScene();
  return scene != nullptr ? scene->getCamera() : nullptr;
}

}  // namespace

cGmkWorkBs03CameraTarget::cGmkWorkBs03CameraTarget() : cGmkWork(0, 0, 0, 0, 0) {
  // A glide peaks well above the actors' vertical step limit; the target
  // has no terrain to stay on and must cover its whole path.
  if (mAdjustControl) setMoveLimitY(FLT_MAX);
  startCoroutine(&cGmkWorkBs03CameraTarget::coSetRecvDemoMsgEnable, nullptr, kDemoNamePriority, true);
}

cGmkWorkBs03CameraTarget::~cGmkWorkBs03CameraTarget() {
  cTaskCamera* camera = sceneCamera();
  cGameManager* game = getGameManager();
  if (camera == nullptr || game == nullptr) return;
  cWork* player = game->getPlayer();
  // The slot is handed back whatever it holds by now; with no player it becomes null.
  if (camera->mFollow[0].get() != player) camera->mFollow[0] = player;
}

cGmkWorkBs03CameraTarget::SPtr cGmkWorkBs03CameraTarget::create() {
  SPtr target(new cGmkWorkBs03CameraTarget);
  target->attachToLayer(kGroup, nullptr);
  return target;
}

void cGmkWorkBs03CameraTarget::startMove(int32_t type) {
  switch (type) {
    case kMoveBs03: changeAction(&cGmkWorkBs03CameraTarget::coActionMove, "coActionMove"); break;
    case kMoveBs03Second:
      changeAction(&cGmkWorkBs03CameraTarget::coActionMoveBs03_2nd, "coActionMoveBs03_2nd");
      break;
    case kMoveBs02: changeAction(&cGmkWorkBs03CameraTarget::coActionMoveBs02, "coActionMoveBs02"); break;
    case kMoveOmegaSotrim:
      changeAction(&cGmkWorkBs03CameraTarget::coActionMoveOmegaSotrim, "coActionMoveOmegaSotrim");
      break;
    case kMoveOmegaOmelle:
      changeAction(&cGmkWorkBs03CameraTarget::coActionMoveOmegaOmelle, "coActionMoveOmegaOmelle");
      break;
    case kMoveRemove: changeAction(&cGmkWorkBs03CameraTarget::coActionRemove, "coActionRemove"); break;
    default: break;
  }
}

void cGmkWorkBs03CameraTarget::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  if (command != kCmdMove) {
    cGmkWork::onEventCommand(command, a, b);
    return;
  }
  // Command 7 is used up here whatever its value, and does not go on to the base class. Moves 4
  // and 5 can be started this way; 1 to 3 and 6 need a direct call of startMove.
  if (a == kMoveOmegaSotrim || a == kMoveOmegaOmelle) startMove(static_cast<int32_t>(a));
}

void cGmkWorkBs03CameraTarget::takeOverCamera() {
  cTaskCamera* camera = sceneCamera();
  // A move cut short leaves its tween entries behind; they would carry the
  // new move off its path.
  mObjController.stopMoveTweens();
  if (camera == nullptr) return;
  // The position is taken before the camera is told to follow, so that it has no distance to jump
  // at the switch.
  setControllerPosition(camera->mPosition);
  camera->mFollow[0] = this;
}

bool cGmkWorkBs03CameraTarget::coGlide(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float vx = 0.0f; float vy = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoGlide);
  takeOverCamera();
  {
    const Glide& g = *A.glide;
    // Read after the takeover, so this is the camera's place, and before the delay. The speeds
    // worked out from it are not adjusted later.
    const QelVec3 from = mObjController.mPosition;
    float toX = g.x == kStay ? from.x : g.x;
    if (g.toMarker) {
      QelSetMarker marker;
      // A marker that is not found counts as x 0, which sends the glide to -64.
      toX = (findCurrentSetMarker(kMarkerName, marker) ? marker.x : 0.0f) - kMarkerLead;
    }
    const float toY = g.y == kStay ? from.y : g.y;
    // The peak speed. A steady rise and fall averages half the peak, hence the factor 2: 640
    // pixels in 160 planned frames give 8 a frame, which makes 480 over 120 frames of rise and 160
    // over 40 of fall.
    L.vx = g.x == kStay && !g.toMarker ? 0.0f : 2.0f * (toX - from.x) / g.planned;
    L.vy = 2.0f * (toY - from.y) / g.planned;
  }
  if (A.glide->delay > 0.0f) QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.glide->delay));
  // The motion step runs whole frames until a motion's time is up, so a
  // phase of 22.5 frames would accelerate for 23 and pass three quarters of
  // the way. The whole frames accelerate; the last one covers exactly the
  // half frame's travel.
  {
    const Glide& g = *A.glide;
    const float whole = std::floor(g.accelFrames);
    // An axis that stays gets no tween at all. This test must match the one that set vx, and it is
    // repeated in each phase.
    if (g.x != kStay || g.toMarker) setTweenVelocityAccel(0, 0.0f, L.vx / g.accelFrames, whole);
    setTweenVelocityAccel(1, 0.0f, L.vy / g.accelFrames, whole);
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(std::floor(A.glide->accelFrames)));
  if (A.glide->accelFrames > std::floor(A.glide->accelFrames)) {
    {
      const Glide& g = *A.glide;
      const float whole = std::floor(g.accelFrames), part = g.accelFrames - whole;
      // Speed a * whole at the phase's last whole frame, then part of a frame on.
      auto partStep = [&](float v) {
        // With 22.5 frames, whole is 22 and part 0.5. The whole frames cover 242a and this step
        // adds 11a + 0.125a, together the 253.125a of 22.5 frames of steady acceleration.
        const float a = v / g.accelFrames;
        return a * whole * part + 0.5f * a * part * part;
      };
      if (g.x != kStay || g.toMarker) setTweenVelocityAccel(0, partStep(L.vx), 0.0f, 1.0f);
      setTweenVelocityAccel(1, partStep(L.vy), 0.0f, 1.0f);
    }
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.glide->accelFrames - std::floor(A.glide->accelFrames)));
  }
  if (A.glide->decelFrames > 0.0f) {
    {
      const Glide& g = *A.glide;
      if (g.x != kStay || g.toMarker) setTweenVelocityAccel(0, L.vx, -L.vx / g.decelFrames, g.decelFrames);
      setTweenVelocityAccel(1, L.vy, -L.vy / g.decelFrames, g.decelFrames);
    }
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.glide->decelFrames));
  }
  // A glide without a decelerating phase arrives here at its peak speed, and this brings the
  // target to rest.
  mObjController.stopMoveTweens();
  QEL_CO_END();
}

bool cGmkWorkBs03CameraTarget::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The glide is passed by pointer and read again after each wait, so it has to be a constant that
  // outlives the coroutine.
  QEL_CO_CALL_ARGS(coGlide, new QelCoArgscoGlide(&kBs03));
  QEL_CO_END();
}

bool cGmkWorkBs03CameraTarget::coActionMoveBs03_2nd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coGlide, new QelCoArgscoGlide(&kBs03Second));
  QEL_CO_END();
}

bool cGmkWorkBs03CameraTarget::coActionMoveBs02(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coGlide, new QelCoArgscoGlide(&kBs02));
  QEL_CO_END();
}

bool cGmkWorkBs03CameraTarget::coActionMoveOmegaSotrim(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coGlide, new QelCoArgscoGlide(&kOmegaSotrim));
  QEL_CO_END();
}

bool cGmkWorkBs03CameraTarget::coActionMoveOmegaOmelle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coGlide, new QelCoArgscoGlide(&kOmegaOmelle));
  QEL_CO_END();
}

bool cGmkWorkBs03CameraTarget::coActionRemove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  requestRemove();
  QEL_CO_END();
}

bool cGmkWorkBs03CameraTarget::coSetRecvDemoMsgEnable(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cGameManager* game = getGameManager();
      if (game != nullptr && game->peekDemo() != nullptr) {
        // Done once, in the first frame that has a demo; after that the coroutine ends.
        registerDemoName(kDemoName);
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
