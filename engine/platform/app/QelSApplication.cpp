/*
 * Turns each tick into one command buffer: begin-scene, update, draw, end-scene and flip are
 * recorded in that order, then the buffer is submitted and executed on the calling thread. The
 * first frame records the device's initialisation and runs the one-time service steps and the
 * game's boot hook where later frames update and draw, so it has to run before them. Steps owned
 * by other services are reached through function pointers that may be null.
 */
#include "engine/platform/app/QelSApplication.h"

#include <atomic>

#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelStartConfig.h"
#include "engine/platform/input/QelSInputEng.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "port/gpu/QelGpuDevice.h"

QelFrameServices& qelFrameServices() {
  static QelFrameServices services;
  return services;
}

namespace {
void call(void (*step)()) {
  if (step) step();
}
std::atomic<bool> sSceneSkippedWithPixels{false};
}  // namespace

void qelSetSceneSkippedWithPixels(bool skipped) { sSceneSkippedWithPixels.store(skipped); }
bool qelSceneSkippedWithPixels() { return sSceneSkippedWithPixels.load(); }

QelSApplication::QelSApplication() : mRootTask(new QelTask()) {}

QelSApplication::~QelSApplication() { mRootTask = nullptr; }

float QelSApplication::frameStep() const { return qelFrameState().frameStep; }
void QelSApplication::setFrameStep(float step) { qelFrameState().frameStep = step; }

void QelSApplication::handOverAndExecute() {
  QelFrameGraphics& g = qelFrameGraphics();
  g.submit();
  g.execute();
  // The start flags default to 5, which has bit 0 set, so this extra wait happens unless the
  // configuration clears it.
  if (qelStartConfig().flags & kQelStartWaitRenderDoneAgain) g.waitRenderDone();
}

void QelSApplication::runFirstFrame() {
  QelDTI::sortChildren(QelDTI::root());
  QelFrameGraphics& g = qelFrameGraphics();
  g.beginBuffer();
  g.recordInit();
  g.recordBeginScene();
  QelFrameServices& s = qelFrameServices();
  call(s.createDefaultRenderers);
  call(s.buildSkinTexture);
  qelGameHooks().bootApp();
  g.recordEndScene();
  g.recordFlip();
  handOverAndExecute();
}

// The order decides what each step sees: input is refreshed before the hooks and tasks read it,
// and windows and sound run after the tasks have moved. The frame counter goes up last, so
// postUpdateApp still sees this frame's number.
void QelSApplication::update() {
  QelFrameState& f = qelFrameState();
  f.updatePhase = 1;
  if (QelSInputEng* input = QelSInputEng::getInstance()) input->update();
  qelGameHooks().preUpdateApp();
  if (mRootTask) QelTaskNode::updateTree(mRootTask.get());
  QelFrameServices& s = qelFrameServices();
  call(s.updateWindows);
  if (QelSSoundEng* sound = QelSSoundEng::getInstance()) sound->updateFrame();
  qelGameHooks().postUpdateApp();
  ++f.frameCounter;
  f.updatePhase = 0;
}

void QelSApplication::runFrame() {
  // Frame-exact mode: what the last frame queued on other threads is done
  // before this one polls it, and what ended during the last frame is seen
  // from this one on.
  if (qelFrameExact()) {
    qelWaitQueuedWork();
    qelQueuedWorkNextEpoch();
  }
  QelFrameGraphics& g = qelFrameGraphics();
  g.beginBuffer();
  g.recordBeginScene();
  update();
  // The draw is left out only when both conditions hold; the scene commands around it are recorded
  // either way.
  if (!(qelSceneSkippedWithPixels() && qelGpuPixelsSkipped())) call(qelFrameServices().drawRoot);
  g.recordEndScene();
  g.recordFlip();
  handOverAndExecute();
}
