#pragma once
// The frame step and the per-frame globals that the application maintains:
// every time-based step advances by the frame step once per frame (1.0 = one
// frame of 1/60 s); per-frame caches are stamped with the frame counter.
#include <cstdint>

struct QelFrameState {
  float frameStep = 1.0f;
  // Incremented once at the end of every update.
  uint32_t frameCounter = 0;
  // 1 while an update runs, 0 during drawing; 1 before the first frame.
  uint8_t updatePhase = 1;
};

QelFrameState& qelFrameState();
inline float qelFrameStep() { return qelFrameState().frameStep; }
inline uint32_t qelFrameCounter() { return qelFrameState().frameCounter; }
inline bool qelUpdatePhase() { return qelFrameState().updatePhase != 0; }
