#pragma once
// The 4x4 transform matrix: row vectors (a point p becomes p x M), row-major,
// translation in the fourth row (elements 12, 13, 14).
//
// An identity mark lets untransformed nodes skip products: the matrix counts
// as identity exactly when the change counter equals the identity stamp.
// Operations with a neutral argument leave the matrix and its counter alone;
// the ones that replace the whole matrix re-establish the mark when their
// argument is neutral.
#include <cstdint>

#include "engine/core/math/QelVec3.h"

class QelMatrix {
 public:
  QelMatrix();

  bool isIdentity() const { return mChangeCounter == mIdentityStamp; }
  const float* values() const { return mValues; }
  float operator[](int i) const { return mValues[i]; }
  uint32_t changeCounter() const { return mChangeCounter; }
  uint32_t identityStamp() const { return mIdentityStamp; }

  void setIdentity();
  void setRotationZ(float radians);
  void setTranslation(const QelVec3& v);
  void setScaling(const QelVec3& s);

  // The transform is applied after the existing one (matrix x elementary).
  void rotateX(float radians);
  void rotateY(float radians);
  void rotateZ(float radians);
  void translate(const QelVec3& v);
  void scale(const QelVec3& s);
  // Applied before the existing transform (elementary x matrix).
  void preTranslate(const QelVec3& v);
  void preScale(const QelVec3& s);

  // this x other, with the identity fast paths.
  QelMatrix multiply(const QelMatrix& other) const;
  // Copies plain values and advances the counter; the result counts as
  // non-identity whatever the values are.
  QelMatrix assign(const float* values16);
  QelMatrix assign(const QelMatrix& other) { return assign(other.mValues); }

  // Direct element writes for owners that edit rows in place; each advances the
  // counter like any other change.
  void setElement(int i, float v);

  // The plain D3DX-convention product out = a x b (out may alias neither).
  static void product(float* out, const float* a, const float* b);

 private:
  void loadIdentityValues();
  void bump() { ++mChangeCounter; }
  void markIdentity() { mIdentityStamp = mChangeCounter; }
  void postMultiply(const float* rhs);
  void translateOn(const QelVec3& v, bool pre);
  void scaleOn(const QelVec3& s, bool pre);
  void preMultiply(const float* lhs);

  float mValues[16];
  uint32_t mIdentityStamp = 0;
  [[maybe_unused]] uint32_t mSpare = 0;
  uint32_t mChangeCounter = 0;
};

// Plane-angle helpers. Angles in the XY plane run from +X towards +Y, as
// atan2(y, x) gives them.
constexpr float kQelPi = 3.1415927f;

QelVec3 rotateVectorX(const QelVec3& v, float radians);
QelVec3 rotateVectorY(const QelVec3& v, float radians);
QelVec3 rotateVectorZ(const QelVec3& v, float radians);
QelVec3 rotateVectorYDeg(const QelVec3& v, float degrees);
QelVec3 rotateVectorZDeg(const QelVec3& v, float degrees);
float getVectorAngle(const QelVec3& v);
float getVectorAngleDeg(const QelVec3& v);
QelVec3 makeAngleVector(float radians);
QelVec3 makeAngleVectorDeg(float degrees);
// The signed angle in degrees that turns b onto a, in -180..180.
float getAngleBetweenDeg(const QelVec3& a, const QelVec3& b);
// a - b brought into [-180, 180] by whole turns.
float normalizeAngleDiffDeg(float a, float b);
// An angle in degrees brought into [0, 360) by whole turns: the float
// remainder, one turn up when it is negative. A rest a hair below 0 comes
// out as 360 itself after the rounding of the addition; a non-finite angle
// stays non-finite.
float wrap360(float degrees);
// Which of `sectors` equal sectors of the turn an angle in degrees falls in,
// sector 0 centred on 0 degrees and the rest following counter-clockwise:
// the eight or four directions a sprite's tracks are drawn for.
uint32_t angleSector(float degrees, uint32_t sectors);
QelVec3 getBezier2(const QelVec3& p0, const QelVec3& p1, const QelVec3& p2, float t);
// With `through` set, the curve passes through `middle` at t = 0.5.
QelVec3 getBezier2Through(const QelVec3& p0, const QelVec3& middle, const QelVec3& p2, float t,
                          bool through);
