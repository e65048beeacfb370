#include "engine/core/task/QelWorkBase.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/task/QelFrameState.h"

QelWorkBase::QelWorkBase(int32_t a, int32_t b, int32_t c, int32_t d) : mCreateArgs{a, b, c, d} {}

void QelWorkBase::onDetach() {
  if (!getParent()) return;
  // A handler may drop the last outside handle on something else; the list
  // itself stays put while the work is alive.
  for (const QelHandler::SPtr& h : mHandlers) h->onWorkDetach(this);
}

void QelWorkBase::addHandler(QelHandler* handler) { mHandlers.emplace_back(handler); }

float QelWorkBase::getDeltaTime() { return getWorldTimeScale() * qelFrameStep(); }

// The comparison runs before the step is added: with a step of 1.0 and n
// frames the caller resumes in the frame after the n-th yield, and 0 frames
// returns at once.
bool QelWorkBase::waitProc(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgswaitProc);
  while (A.frames > L.elapsed) {
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
