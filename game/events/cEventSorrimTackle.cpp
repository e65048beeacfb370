/*
 * Locks the player's keys on a start request, holds the camera, then fades and unlocks them again.
 * update returns true while this runs, and mSubStep splits the fade into starting it, waiting for
 * it and closing.
 */
#include "game/events/cEventSorrimTackle.h"

#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cEventSorrimTackle, cEventBaseState)

namespace {

cTaskCamera* sceneCamera() {
  cScene* scene = ::getCurrentScene();
  return scene ? scene->getCamera() : nullptr;
}

}  // namespace

bool cEventSorrimTackle::update() {
  switch (mStep) {
    case kIdle:
      if (!(mFlags & kStartRequest)) return false;
      lockPlayerKey(true);
      mStep = kHold;
      mSubStep = 0;
      return true;
    case kHold:
      if (mSubStep == 0) {
        if (cTaskCamera* camera = sceneCamera()) {
          camera->mScriptMode = true;
          // Places the camera at its own position again on each poll of the hold.
          camera->setPosition(camera->mPosition, false);
        }
        if (!(mFlags & kContact)) return true;
      }
      mStep = kFade;
      mSubStep = 0;
      return true;
    default:
      if (mSubStep == 0) {
        startFade(0, kFadeFrames);
        mSubStep = 1;
        return true;
      }
      if (mSubStep == 1) {
        if (isFading()) return true;
        if (cTaskCamera* camera = sceneCamera()) camera->mScriptMode = true;
        mSubStep = 2;
        return true;
      }
      lockPlayerKey(false);
      // Without clearing this bit, the next poll in kIdle would start the sequence again.
      mFlags &= ~kStartRequest;
      mStep = kIdle;
      mSubStep = 0;
      return false;
  }
}
