/*
 * Replays the discarding buffer and holds the process-wide graphics pointer, which is borrowed and
 * never deleted here.
 */
#include "engine/platform/app/QelFrameGraphics.h"

void QelDiscardFrameGraphics::execute() {
  mExecuting = true;
  for (const Entry& e : mSubmitted) {
    // A reset with a zero or negative side keeps the previous size.
    if (e.id == kQelCmdReset && e.width > 0 && e.height > 0) {
      width = e.width;
      height = e.height;
    }
    if (keepLog) executed.push_back(e);
  }
  mSubmitted.clear();
  mExecuting = false;
}

namespace {
QelFrameGraphics* sGraphics = nullptr;
}

QelFrameGraphics& qelFrameGraphics() {
  static QelDiscardFrameGraphics fallback;
  return sGraphics ? *sGraphics : fallback;
}

void qelSetFrameGraphics(QelFrameGraphics* graphics) { sGraphics = graphics; }
