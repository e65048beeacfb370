#include "game/actor/cDirVector.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"

namespace {

constexpr QelVec3 k8Dirs[8] = {{-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {-1, 0, 0},
                               {1, 0, 0},   {-1, 1, 0}, {0, 1, 0},  {1, 1, 0}};
constexpr QelVec3 k4Dirs[4] = {{0, -1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// Angles closer than this count as equal. A vector made halfway between two
// directions (such as cos and sin of 22.5 degrees) lands a few float steps to
// one side; within this margin it still goes to the lower index.
constexpr float kTieDegrees = 1.0e-4f;

template <int32_t N>
int32_t nearest(const QelVec3 (&dirs)[N], const QelVec3& v) {
  float best = fabsf(getAngleBetweenDeg(v, dirs[0]));
  int32_t result = 0;
  for (int32_t i = 1; i < N; ++i) {
    const float a = fabsf(getAngleBetweenDeg(dirs[i], v));
    if (a < best - kTieDegrees) {
      best = a;
      result = i;
    }
  }
  return result;
}

}  // namespace

QelVec3 get8DirVector(int32_t index) { return index >= 0 && index < 8 ? k8Dirs[index] : QelVec3(); }
QelVec3 get4DirVector(int32_t index) { return index >= 0 && index < 4 ? k4Dirs[index] : QelVec3(); }

int32_t getNearest8DirIndex(const QelVec3& v) { return hasDirection(v) ? nearest(k8Dirs, v) : 0; }
int32_t getNearest4DirIndex(const QelVec3& v) { return hasDirection(v) ? nearest(k4Dirs, v) : 0; }

bool hasDirection(const QelVec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && (v.x != 0.0f || v.y != 0.0f);
}

float get8DirAngle(int32_t index) {
  static constexpr float kAngles[8] = {225.0f, 270.0f, 315.0f, 180.0f, 0.0f, 135.0f, 90.0f, 45.0f};
  return index >= 0 && index < 8 ? kAngles[index] : 0.0f;
}

int32_t getNearest8DirFromAngle(float degrees) {
  if (!std::isfinite(degrees)) return 0;
  const float a = degrees * 3.1415927f / 180.0f;
  return getNearest8DirIndex(QelVec3(std::cos(a), std::sin(a), 0.0f));
}
