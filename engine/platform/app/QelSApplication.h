#pragma once
// The singleton that owns the root of the task tree and turns one tick of the
// main loop into one frame: it opens the frame's command buffer, runs the
// update of every service and of the game, records the draw, closes the frame
// and has the buffer executed.
#include "engine/core/object/QelSingleton.h"
#include "engine/core/task/QelTask.h"

// The per-frame steps of services that live in other libraries. Each service
// fills its entries when it is created; an empty entry is skipped.
struct QelFrameServices {
  void (*createDefaultRenderers)() = nullptr;  // scene-graph engine, first frame
  void (*buildSkinTexture)() = nullptr;        // window engine, first frame
  void (*updateWindows)() = nullptr;           // window engine, every update
  // Draws the window engine's root scene object through its renderer.
  void (*drawRoot)() = nullptr;
};
QelFrameServices& qelFrameServices();

// When on, a frame whose pixels are skipped (qelGpuPixelsSkipped) does not
// walk the scene for draw commands either: for runs that read only the
// game's state. The update and the frame's own commands run as ever, and a
// frame drawn with its pixels draws its scene. Off by default.
void qelSetSceneSkippedWithPixels(bool skipped);
bool qelSceneSkippedWithPixels();

class QelSApplication : public QelTSingleton<QelSApplication> {
 public:
  QelSApplication();
  ~QelSApplication() override;

  void runFirstFrame();
  void runFrame();

  QelTask* rootTask() const { return mRootTask.get(); }
  float frameStep() const;
  void setFrameStep(float step);

 private:
  void update();
  void handOverAndExecute();
  QelTask::SPtr mRootTask;
};
