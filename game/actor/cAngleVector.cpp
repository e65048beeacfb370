#include "game/actor/cAngleVector.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"

namespace {

// Angles within a few turns of [0, 360) are brought in by whole turns one at
// a time, which keeps their float results; beyond that the remainder first,
// so that a huge angle cannot keep the loop going for ages. A non-finite
// angle has no direction and counts as 0.
constexpr float kLoopRange = 4.0f * 360.0f;

float wrapAngle(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  if (std::fabs(degrees) > kLoopRange) degrees = std::fmod(degrees, 360.0f);
  while (degrees < 0.0f) degrees += 360.0f;
  while (degrees >= 360.0f) degrees -= 360.0f;
  return degrees;
}

}  // namespace

QelVec3 angleToVector(float degrees) {
  const float r = wrapAngle(degrees) * kQelPi / 180.0f;
  return QelVec3(std::sin(r), std::cos(r), 0.0f).normalized();
}

float vectorToAngle(const QelVec3& v) {
  if (v.x == 0.0f && v.y == 0.0f) return 0.0f;
  return wrapAngle(std::atan2(v.x, v.y) * 180.0f / kQelPi);
}

QelVec3 rotateVector(const QelVec3& v, float degrees) {
  const float length = v.length();
  return angleToVector(wrapAngle(vectorToAngle(v) + degrees)) * length;
}

QelVec3 rotateVectorByAngle(const QelVec3& v, float degrees) { return angleToVector(vectorToAngle(v) + degrees); }
