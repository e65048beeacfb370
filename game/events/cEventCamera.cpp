/*
 * Carries out one camera command of an event script on the linked camera. The link is weak, so
 * commands sent after the camera is gone do nothing. Most sub-commands write a setting directly,
 * while snapping, zooming and some shakes go through the camera's own methods.
 */
#include "game/events/cEventCamera.h"

#include "game/actor/cWork.h"
#include "game/events/EvCmdSeqCommand.h"
#include "game/flow/cTaskCamera.h"

cEventCamera::cEventCamera() = default;
cEventCamera::~cEventCamera() = default;

void cEventCamera::setCamera(cTaskCamera* camera) { mCamera = camera; }

cTaskCamera* cEventCamera::camera() const { return mCamera.get(); }

void cEventCamera::command(int32_t subCommand, const EvCmdSeq::cEvCmdParam* v) {
  cTaskCamera* c = mCamera.get();
  if (!c) return;
  // All four values are read before the sub-command is looked at, so the caller must pass four
  // entries even when fewer are used.
  const float v1 = v[0].asFloat(), v2 = v[1].asFloat(), v3 = v[2].asFloat(), v4 = v[3].asFloat();
  switch (subCommand) {
    case kSetPosition: c->setPosition(QelVec3(v1, v2, 0.0f), v[2].asByte() != 0); break;
    case kSnap: c->snapToTarget(c->mZoom); break;
    case kFixedVelocity: c->mScriptPointVelocity = QelVec3(v1, v2, 0.0f); break;
    case kZoom:
      if (v1 != c->mZoom && c->mZoomLock == 0) c->snapToTarget(v1);
      break;
    case kZoomRate: c->mZoomRate = v1; break;
    case kRotation: c->mRotation = QelVec3(v1, v2, v3); break;
    case kExtraTarget: {
      // The camera has two slots; any other number names none of them.
      const int32_t slot = v[1].asInt();
      // A work that is not a cWork casts to null and empties the slot.
      if (slot == 0 || slot == 1) c->mFollow[slot] = dynamic_cast<cWork*>(v[0].work());
      break;
    }
    case kOffset: c->mFollowOffset = QelVec3(v1, v2, 0.0f); break;
    case kOffsetVelocity: c->mFollowOffsetVelocity = QelVec3(v1, v2, 0.0f); break;
    case kShakeX:
      // The sign comes from the camera's generator: negative on an odd draw.
      c->mShakeAmplitude.x = (c->mRand.next() & 1) ? -v1 : v1;
      c->mShakeDuration.x = v2;
      c->mShakeElapsed.x = 0.0f;
      break;
    case kShakeY: c->shakeY(v1, v2); break;
    case kShake: c->shake(v1, v2); break;
    case kFixedTarget: c->mScriptMode = v[0].asByte() != 0; break;
    // The order here is left, top, right, bottom, unlike the left, bottom, right, top of
    // cEventCamLimitState::Rect.
    case kLimits:
      c->mLimitLeft = v1;
      c->mLimitTop = v2;
      c->mLimitRight = v3;
      c->mLimitBottom = v4;
      break;
    // Each single limit reads its value where sub-command 16 has it.
    case kLimitLeft: c->mLimitLeft = v1; break;
    case kLimitRight: c->mLimitRight = v3; break;
    case kLimitBottom: c->mLimitBottom = v4; break;
    case kLimitTop: c->mLimitTop = v2; break;
    case kClearLimits: c->mLimitLeft = c->mLimitTop = c->mLimitRight = c->mLimitBottom = -1.0f; break;
    default: break;
  }
}
