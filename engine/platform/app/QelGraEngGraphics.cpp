/*
 * Carries the shell's frame commands to the graphics engine. The record calls push into the
 * current write buffer, so beginBuffer comes before them; submit then hands the buffer over and
 * execute consumes it. qelCreateGraphicsEngine makes this object the active seam, and
 * qelAttachGraphicsToWindow adds the presenter once the window exists.
 */
#include "engine/platform/app/QelGraEngGraphics.h"

#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "port/gpu/QelGpuGl.h"
#include "port/gpu/QelGpuSdlPresenter.h"

namespace {
QelGraEngGraphics sGraphics;

void setUpAdapter(QelGpuAdapter& adapter) {
  adapter.setModes(qelGpuSdlDisplayModes());
  qelGpuChooseDevice(adapter, qelPortVideoHeadless());
}
}  // namespace

void QelGraEngGraphics::beginBuffer() {
  // Without an engine this does nothing, and neither do submit, execute and waitRenderDone.
  if (QelSGraEng* g = QelSGraEng::getInstance()) g->queue().beginBuffer();
}

void QelGraEngGraphics::recordInit() { QelGraCmd::QelCmdBuffer::push(QelSGraEng::CmdInit()); }
void QelGraEngGraphics::recordBeginScene() { QelGraCmd::QelCmdBuffer::push(QelSGraEng::CmdBeginScene()); }
void QelGraEngGraphics::recordEndScene() { QelGraCmd::QelCmdBuffer::push(QelSGraEng::CmdEndScene()); }
void QelGraEngGraphics::recordFlip() { QelGraCmd::QelCmdBuffer::push(QelSGraEng::CmdFlip()); }

void QelGraEngGraphics::recordReset(int32_t width, int32_t height, bool windowed) {
  QelGraCmd::QelCmdBuffer::push(QelSGraEng::CmdReset(width, height, windowed ? 1 : 0));
}

void QelGraEngGraphics::submit() {
  if (QelSGraEng* g = QelSGraEng::getInstance()) g->submitCmdBuffer();
}

void QelGraEngGraphics::execute() {
  QelSGraEng* g = QelSGraEng::getInstance();
  if (g == nullptr) return;
  // Raised just around the consuming, so that a reset nested in it sees executing() and does not
  // wait for a render-done that this same thread has yet to set.
  mExecuting = true;
  g->consumeCmdBuffer();
  mExecuting = false;
}

void QelGraEngGraphics::waitRenderDone() {
  if (QelSGraEng* g = QelSGraEng::getInstance()) g->queue().mRenderDone.wait();
}

void QelGraEngGraphics::backBufferSize(int32_t& width, int32_t& height) const {
  // Zeroed first, so that with neither engine nor window the caller reads 0 x 0 instead of its own
  // old values.
  width = height = 0;
  if (QelSGraEng* g = QelSGraEng::getInstance()) {
    width = static_cast<int32_t>(g->device().mParams.backBufferWidth);
    height = static_cast<int32_t>(g->device().mParams.backBufferHeight);
  }
  // Before the device exists the back buffer will take the client size.
  if ((width <= 0 || height <= 0) && qelMainWindow() != nullptr) qelMainWindow()->clientSize(width, height);
}

void qelCreateGraphicsEngine() {
  QelSGraEng* g = QelSGraEng::create();
  g->device().mAdapterHook = &setUpAdapter;
  qelSetFrameGraphics(&sGraphics);
}

void qelAttachGraphicsToWindow() {
  QelSGraEng* g = QelSGraEng::getInstance();
  QelSFrameWindow* fw = QelSFrameWindow::getInstance();
  if (g == nullptr || fw == nullptr || fw->window() == nullptr) return;
  // Headless runs keep every frame in memory.
  if (qelPortVideoHeadless()) return;
  // The frame window owns the presenter and the engine gets a bare pointer, so the presenter must
  // live as long as the engine uses it.
  fw->impl().presenter = std::make_unique<QelGpuSdlPresenter>(*fw->window());
  g->setPresenter(fw->impl().presenter.get());
}
