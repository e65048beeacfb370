/*
 * Turns each stage of a drag into one window event: the entry points store the screen point first,
 * then push converts it and hands the event to the input engine. dragLeave gets no point of its
 * own, so it reuses the stored one.
 */
#include "engine/platform/app/QelDropTarget.h"

#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/input/QelSInputEng.h"
#include "port/window/QelPortWindow.h"

void QelDropTarget::push(int32_t kind, const std::vector<std::string>* files) {
  int32_t x = mLastX, y = mLastY;
  if (QelPortWindow* w = qelMainWindow()) w->screenToClient(x, y);
  int32_t bw = 0, bh = 0;
  qelFrameGraphics().backBufferSize(bw, bh);
  QelWindowEvent e;
  e.kind = kind;
  // The origin moves to the back buffer's centre with y pointing up: at 1024 x 768, client point
  // (612, 284) becomes (100, 100).
  e.x = static_cast<float>(x - bw / 2);
  e.y = static_cast<float>((bh - bh / 2) - y);
  // Names on this platform are already UTF-8 paths with "/" separators.
  if (files) e.fileNames.assign(files->begin(), files->end());
  if (QelSInputEng* input = QelSInputEng::getInstance()) input->pushWindowEvent(e);
}

void QelDropTarget::dragEnter(const std::vector<std::string>* files, int32_t sx, int32_t sy) {
  mLastX = sx;
  mLastY = sy;
  push(kQelEvDragEnter, files);
}

void QelDropTarget::dragOver(int32_t sx, int32_t sy) {
  mLastX = sx;
  mLastY = sy;
  push(kQelEvDragOver, nullptr);
}

void QelDropTarget::dragLeave() { push(kQelEvDragLeave, nullptr); }

void QelDropTarget::drop(const std::vector<std::string>* files, int32_t sx, int32_t sy) {
  mLastX = sx;
  mLastY = sy;
  push(kQelEvDrop, files);
}
