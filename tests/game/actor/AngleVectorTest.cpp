/*
 * Checks conversions between angles in degrees and vectors in the xy plane, where 0 is up and 90
 * is right, and the rotations built on them. Ordinary directions come first, then huge, infinite
 * and NaN angles, which must still give a usable direction.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/math/QelMatrix.h"
#include "game/actor/cAngleVector.h"

namespace {

constexpr float kEps = 1e-6f;

void expectVec(const QelVec3& got, const QelVec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kEps) << what;
  EXPECT_NEAR(got.y, want.y, kEps) << what;
  EXPECT_EQ(got.z, 0.0f) << what;
}

TEST(AngleVectorTest, AnglesCountFromUpTowardRightUnlikeTheAngleMoveConvention) {
  struct ToVector {
    float degrees;
    QelVec3 want;
  };
  for (const ToVector& c : {ToVector{0, {0, 1, 0}}, ToVector{90, {1, 0, 0}}, ToVector{-90, {-1, 0, 0}},
                            ToVector{450, {1, 0, 0}}})
    expectVec(angleToVector(c.degrees), c.want, "angleToVector");
  // The same number in the other convention points elsewhere.
  expectVec(makeAngleVectorDeg(90), {0, 1, 0}, "makeAngleVectorDeg");

  // Results lie in 0 to 360, so left is 270 and not -90. A vector with no x or y part gives 0.
  struct ToAngle {
    QelVec3 v;
    float want;
  };
  for (const ToAngle& c : {ToAngle{{0, -1, 0}, 180}, ToAngle{{-1, 0, 0}, 270}, ToAngle{{0, 0, 5}, 0},
                           ToAngle{{1, 1, 0}, 45}})
    EXPECT_NEAR(vectorToAngle(c.v), c.want, 1e-4f) << c.v.x << "," << c.v.y << "," << c.v.z;

  struct Rotate {
    QelVec3 v;
    float degrees;
    QelVec3 want;
  };
  // The length includes z, but the result lies flat: {3, 0, 4} has length 5 and points right at
  // 90, so turning by -90 gives {0, 5, 0}.
  for (const Rotate& c : {Rotate{{0, 2, 0}, 90, {2, 0, 0}}, Rotate{{0, 0, 3}, 90, {3, 0, 0}},
                          Rotate{{3, 0, 4}, -90, {0, 5, 0}}})
    expectVec(rotateVector(c.v, c.degrees), c.want, "rotateVector");
  // The turn by angle keeps only the direction: unit length, and the zero
  // vector turns from +y.
  for (const Rotate& c : {Rotate{{0, 2, 0}, 90, {1, 0, 0}}, Rotate{{0, 0, 0}, 180, {0, -1, 0}},
                          Rotate{{-3, 0, 0}, 45, {-0.70710677f, 0.70710677f, 0}}})
    expectVec(rotateVectorByAngle(c.v, c.degrees), c.want, "rotateVectorByAngle");
}

TEST(AngleVectorTest, HugeAndNonFiniteAnglesComeBackAtOnce) {
  // Within a few turns the result is that of whole turns taken one by one.
  EXPECT_EQ(angleToVector(1000.0f).x, angleToVector(1000.0f - 720.0f).x);
  // Floats of this size are 256 apart, so both sides start from the same rounded sum.
  expectVec(angleToVector(3.6e9f + 90.0f), angleToVector(std::fmod(3.6e9f + 90.0f, 360.0f)), "huge");
  expectVec(angleToVector(-1e30f), angleToVector(std::fmod(-1e30f, 360.0f)), "huge negative");
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
    // A non-finite angle counts as 0: the direction is up and a rotation leaves the vector as it
    // was.
    expectVec(angleToVector(bad), {0, 1, 0}, "non-finite");
    expectVec(rotateVector({0, 2, 0}, bad), {0, 2, 0}, "non-finite turn");
  }
  const float a = vectorToAngle({1e-30f, -1.0f, 0.0f});
  EXPECT_GE(a, 0.0f);
  EXPECT_LT(a, 360.0f);
}

}  // namespace
