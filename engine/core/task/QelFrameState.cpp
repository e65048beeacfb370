/*
 * Holds the one frame state, built on the first call.
 */
#include "engine/core/task/QelFrameState.h"

QelFrameState& qelFrameState() {
  static QelFrameState state;
  return state;
}
