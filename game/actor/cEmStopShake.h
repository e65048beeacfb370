#pragma once
// The shake of an enemy held by a stop: while its stun lasts, or in the
// last frames of a freeze, the body jumps a pixel to one side and back,
// switching sides every few frames.
#include "game/actor/cHitControl.h"

inline constexpr float kEmFreezeShakeFrames = 60.0f;
inline constexpr float kEmShakeSwitchFrames = 6.0f;

// This frame's offset of the body: 1 or -1 while it shakes, 0 while it
// keeps still. The timer and the side carry over between frames.
inline float stepEmStopShake(const cHitControlChara& hit, float dt, float& timer, bool& shaking) {
  if (!(hit.mStun.mTime > 0.0f || (hit.mFreeze.mTime > 0.0f && hit.mFreeze.mTime <= kEmFreezeShakeFrames)))
    return 0.0f;
  timer -= dt;
  if (timer <= 0.0f) {
    timer = kEmShakeSwitchFrames;
    shaking = !shaking;
  }
  return shaking ? 1.0f : -1.0f;
}
