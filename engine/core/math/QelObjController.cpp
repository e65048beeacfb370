/*
 * Runs timed motions on float channels and writes the result into the target node's local matrix
 * and colours. tween() turns a distance and a length into a start velocity and an acceleration,
 * update() integrates them, and apply() publishes the values. Between update() and apply() the
 * position stands at its old base, so a caller that wants the movement has to add the move delta
 * to it first.
 */
#include "engine/core/math/QelObjController.h"

#include <cmath>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelFrameState.h"

QelObjController::QelObjController(QelObjParams* target) : mTarget(target) {
  // The order must match the Channel enum, which indexes this table. The pointers lead into this
  // very object, so a member-wise copy would drive the original's values.
  float* bound[kChannelCount] = {&mPosition.x, &mPosition.y, &mPosition.z, &mScale.x,
                                 &mScale.y,    &mScale.z,    &mRotation.x, &mRotation.y,
                                 &mRotation.z, &mColor[0],   &mColor[1],   &mColor[2],
                                 &mColor[3],   &mAddColor[0], &mAddColor[1], &mAddColor[2],
                                 &mAddColor[3]};
  for (int c = 0; c < kChannelCount; ++c) {
    mChannels[c] = bound[c];
    mTimeFactors[c] = 1.0f;
    mVelocityFactors[c] = 1.0f;
  }
}

void QelObjController::tween(int channel, int mode, bool absolute, float value, float frames) {
  if (channel < 0 || channel >= kChannelCount || mode < 0 || mode > 7) return;
  // An absolute target is turned into a distance from the channel's value at this moment.
  const float d = absolute ? value - *mChannels[channel] : value;
  const float t = frames;
  Motion m;
  // Every mode divides by frames, so it must not be 0. For distance 10 in 10 frames, linear moves
  // at 1; ease in starts at 0 and gains 0.2 a frame; ease out starts at 2 and loses 0.2; out and
  // back starts at 4 and loses 0.8, standing at 10 after 5 frames and at 0 after 10.
  switch (mode & 3) {
    case 0:
      m.velocity = d / t;
      m.acceleration = 0.0f;
      break;
    case 1:
      m.velocity = 0.0f;
      m.acceleration = ((d + d) / t) / t;
      break;
    case 2:
      m.velocity = (d + d) / t;
      m.acceleration = -(m.velocity / t);
      break;
    default:
      m.velocity = (d + d) / (t * 0.5f);
      m.acceleration = m.velocity / (t * -0.5f);
      break;
  }
  m.elapsed = 0.0f;
  m.duration = mode >= 4 ? kForever : t;
  // Replaces a motion already running on the channel.
  mMotions[channel] = m;
}

void QelObjController::stopTween(int channel) { mMotions.erase(channel); }

void QelObjController::stopMoveTweens() {
  mMotions.erase(kPosX);
  mMotions.erase(kPosY);
  mMotions.erase(kPosZ);
}

float QelObjController::channelVelocity(int c) const {
  auto it = mMotions.find(c);
  return it == mMotions.end() ? 0.0f : it->second.velocity;
}

void QelObjController::update() {
  const float dt = mTarget->getWorldTimeScale() * qelFrameStep();
  const float dt2 = dt * dt;
  for (auto it = mMotions.begin(); it != mMotions.end();) {
    const int c = it->first;
    Motion& m = it->second;
    // Owners may insert motions directly; a channel outside the table has no
    // float to drive.
    if (c < 0 || c >= kChannelCount) {
      it = mMotions.erase(it);
      continue;
    }
    float& x = *mChannels[c];
    x += mVelocityFactors[c] * m.velocity * dt;
    // Position before velocity: constant acceleration is integrated exactly.
    const float a = m.acceleration * mTimeFactors[c];
    if (a != 0.0f) {
      x += a * dt2 * 0.5f;
      m.velocity += a * dt;
    }
    m.elapsed += mTimeFactors[c] * dt;
    // Tested after the step has been applied, so the frame that reaches the duration still moves
    // the channel.
    if (m.elapsed >= m.duration) {
      it = mMotions.erase(it);
    } else {
      ++it;
    }
  }
  // The delta also contains whatever was written to mPosition since the last apply().
  mMoveDelta = mPosition - mBasePosition;
  mPosition = mBasePosition;
}

namespace {
// Whole-pixel positions, truncated toward zero.
float truncToWhole(float v) {
  // The cast is defined only within the int32 range; larger values and NaN take the other path.
  if (std::fabs(v) < 2147483648.0f) return static_cast<float>(static_cast<int32_t>(v));
  return std::trunc(v);
}
}  // namespace

void QelObjController::apply() {
  // The base keeps the fraction, while the matrix below gets whole pixels.
  mBasePosition = mPosition;
  QelMatrix& m = mTarget->mLocalMatrix;
  // Replaces the whole matrix, so nothing carries over from the last frame. Translation comes last
  // and is therefore neither scaled nor rotated.
  m.setScaling(mScale);
  m.rotateX(mRotation.x);
  m.rotateY(mRotation.y);
  m.rotateZ(mRotation.z);
  m.translate({truncToWhole(mPosition.x), truncToWhole(mPosition.y), truncToWhole(mPosition.z)});
  for (int i = 0; i < 4; ++i) {
    mTarget->mLocalColor[i] = mColor[i];
    mTarget->mLocalAddColor[i] = mAddColor[i];
  }
}
