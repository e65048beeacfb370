/*
 * Drives timed waves on a node's colour channels. startAlphaBlink puts a cycle in the map, update
 * advances the phases and stores each running channel's value, and apply copies those values onto
 * the target's colours. Within a frame update has to run before apply, or apply writes the
 * previous values.
 */
#include "game/actor/cColorCycle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelFrameState.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kEpsilon = 1.1920929e-7f;

float defaultValue(int channel) { return channel < 4 ? 1.0f : 0.0f; }
}  // namespace

cColorCycle::cColorCycle(QelObjParams* target) : mTarget(target) {}

void cColorCycle::startAlphaBlink(float period, float duration, float low, float high) {
  if (std::fabs(period) < kEpsilon) period = 0.1f;
  low = std::clamp(low, 0.0f, 1.0f);
  high = std::clamp(high, 0.0f, 1.0f);
  if (low > high) std::swap(low, high);
  Cycle& c = mCycles[3];
  c = Cycle{};
  // The wave is the absolute cosine, which repeats every pi radians, so one period spans pi. With
  // a period of 6 the alpha is high at phase 0, low after 3 frames and high again after 6.
  c.speed = kPi / period;
  c.low = low;
  c.high = high;
  c.duration = duration;
}

void cColorCycle::update() {
  if (mCycles.empty()) return;
  const float step = (mTarget ? mTarget->getWorldTimeScale() : 1.0f) * qelFrameStep();
  for (auto it = mCycles.begin(); it != mCycles.end();) {
    const int channel = it->first;
    Cycle& c = it->second;
    c.elapsed += step;
    c.phase += c.speed * step;
    if (c.phase >= kPi) c.phase -= kPi;
    float v;
    if (c.square) {
      v = c.phase >= kHalfPi ? c.high : c.low;
    } else {
      const float w = channel < 4 ? std::fabs(std::cos(c.phase)) : std::fabs(std::sin(c.phase));
      v = c.low + w * (c.high - c.low);
    }
    if (channel >= 0 && channel < kChannels) mValues[channel] = v;
    // The test is strict: with a duration of 20 and steps of 1, the cycle ends on the 21st update.
    if (c.duration >= 0.0f && c.elapsed > c.duration) {
      if (channel >= 0 && channel < kChannels) mValues[channel] = defaultValue(channel);
      it = mCycles.erase(it);
    } else {
      ++it;
    }
  }
}

void cColorCycle::apply(QelObjController&) {
  if (!mTarget) return;
  // Starting from the node's present colours means channels without a running cycle are written
  // back unchanged.
  float v[kChannels];
  for (int i = 0; i < 4; ++i) {
    v[i] = mTarget->mLocalColor[i];
    v[4 + i] = mTarget->mLocalAddColor[i];
  }
  for (const auto& [channel, cycle] : mCycles)
    if (channel >= 0 && channel < kChannels) v[channel] = mValues[channel];
  for (int i = 0; i < 4; ++i) {
    mTarget->mLocalColor[i] = v[i];
    mTarget->mLocalAddColor[i] = v[4 + i];
  }
}
