#pragma once
// Drives the local transform and colours of one node from seventeen float
// channels, each of which may carry a motion (velocity, acceleration, a
// duration). Position motions are not kept: each update hands their change to
// the owner as the move delta and falls back to the base position, so the
// owner can move the object through its collision code.
#include <cstdint>
#include <map>

#include "engine/core/math/QelVec3.h"

class QelObjParams;

class QelObjController {
 public:
  enum Channel : int32_t {
    kPosX = 0, kPosY, kPosZ,
    kScaleX, kScaleY, kScaleZ,
    kRotX, kRotY, kRotZ,
    kColorR, kColorG, kColorB, kColorA,
    kAddR, kAddG, kAddB, kAddA,
    kChannelCount
  };
  // Duration of the modes that never end.
  static constexpr float kForever = 3.4028235e38f;

  struct Motion {
    float velocity = 0.0f;      // units per frame
    float acceleration = 0.0f;  // units per frame squared
    float elapsed = 0.0f;       // frames
    float duration = 0.0f;      // frames
  };

  explicit QelObjController(QelObjParams* target);
  QelObjController(const QelObjController&) = delete;
  QelObjController& operator=(const QelObjController&) = delete;

  // Modes 0 linear, 1 ease in, 2 ease out, 3 out and back; 4 to 7 the same
  // starts without end. With `absolute`, value is a target, otherwise a
  // distance. Unknown channels and modes start nothing.
  void tween(int channel, int mode, bool absolute, float value, float frames);
  void stopTween(int channel);
  void stopMoveTweens();
  void update();
  void apply();

  float* channel(int c) { return (c >= 0 && c < kChannelCount) ? mChannels[c] : nullptr; }
  // The current velocity of a channel, 0 without a motion.
  float channelVelocity(int c) const;

  QelObjParams* mTarget;
  QelVec3 mMoveDelta;
  QelVec3 mBasePosition;
  QelVec3 mPosition;
  QelVec3 mScale{1.0f, 1.0f, 1.0f};
  QelVec3 mRotation;
  float mColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float mAddColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float* mChannels[kChannelCount];
  float mTimeFactors[kChannelCount];
  float mVelocityFactors[kChannelCount];
  std::map<int32_t, Motion> mMotions;
};
