/*
 * Restores the view and camera values a scene starts with, and reaches the application through a
 * weak link that is cast down from its stored base type.
 */
#include "game/flow/cSceneContext.h"

#include "game/flow/cApplication.h"

cSceneContext::cSceneContext(cApplication* app) : mApplication(app) {}

cSceneContext::~cSceneContext() = default;

cApplication* cSceneContext::application() const { return static_cast<cApplication*>(mApplication.get()); }

void cSceneContext::resetViewSettings() {
  mViewFlag = 1;
  mViewValues[0] = 60.0f;
  mViewValues[1] = 180.0f;
  mViewValues[2] = 60.0f;
  mViewValues[3] = 120.0f;
  mCameraLimit[0] = -FLT_MAX;
  mCameraLimit[1] = FLT_MAX;
  mCameraLimit[2] = -FLT_MAX;
  mCameraLimit[3] = FLT_MAX;
  mViewBound = -FLT_MAX;
  // Without a source a new default value replaces the old one, so working data from before the
  // reset does not carry over.
  mJsonWorking = mJsonSource ? QelJSONValue::clone(mJsonSource.get()) : QelJSONValue::SPtr(new QelJSONValue);
}
