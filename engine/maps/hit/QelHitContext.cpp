#include "engine/maps/hit/QelHitContext.h"

#include "engine/maps/hit/QelHitParams.h"

QelHitContext::QelHitContext() = default;
QelHitContext::~QelHitContext() = default;
