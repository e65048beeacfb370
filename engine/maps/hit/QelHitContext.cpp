#include "engine/maps/hit/QelHitContext.h"

#include "engine/maps/hit/QelHitParams.h"
#include "engine/maps/hit/QelSHitEng.h"

QelHitContext::QelHitContext() = default;

// A scene may end between two frames of another; the engine must not keep
// pointing at its context until the next scene makes itself current.
QelHitContext::~QelHitContext() {
  QelSHitEng* engine = QelSHitEng::getInstance();
  if (engine != nullptr && engine->getContext() == this) engine->setContext(nullptr);
}
