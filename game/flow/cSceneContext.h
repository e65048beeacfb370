#pragma once
// The game's scene context: the engine's per-scene context plus the link to
// the application, the scene's input lock and the view settings its camera
// reads.
#include <cfloat>
#include <cstdint>

#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/resource/QelSSetEng.h"

class cApplication;

class cSceneContext : public QelSceneContext {
 public:
  explicit cSceneContext(cApplication* app);
  ~cSceneContext() override;

  // Back to the values a scene starts with; the working JSON value becomes
  // a fresh copy of the source one.
  void resetViewSettings();
  cApplication* application() const;

  QelTWeakPointer<QelObject> mApplication;
  // While set the scene's key tests answer false and no hit pass runs.
  bool mInputLock = false;
  uint32_t mViewFlag = 1;
  float mViewValues[4] = {60.0f, 180.0f, 60.0f, 120.0f};
  // Minimum x, maximum x, minimum y, maximum y of the camera's goal.
  float mCameraLimit[4] = {-FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX};
  float mViewBound = -FLT_MAX;
  // The set registry's record while this scene is current.
  QelSetState mSetState;
};
