/*
 * Builds elementary transforms and folds them into a matrix, and derives the vector and angle
 * helpers from the same code. Each change goes through bump(), and the identity mark is set only
 * right after the identity values have been loaded, so the shortcuts may trust the stored values
 * whenever isIdentity() holds. Rotations, translations and scalings test the mark first, then
 * either write directly or multiply. The helpers below work on plain vectors, some in radians and
 * those ending in Deg in degrees.
 */
#include "engine/core/math/QelMatrix.h"

#include <cmath>
#include <cstring>

float QelVec3::length() const { return sqrtf(x * x + y * y + z * z); }

QelVec3 QelVec3::normalized() const {
  float len = length();
  // A zero vector stays zero instead of dividing 0 by 0 into NaN.
  if (len == 0.0f) return {0.0f, 0.0f, 0.0f};
  return {x / len, y / len, z / len};
}

namespace {
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

bool isZero(const QelVec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
bool isOne(const QelVec3& v) { return v.x == 1.0f && v.y == 1.0f && v.z == 1.0f; }

// Rows are the images of the axes: a positive angle turns +Y towards +Z.
void rotationX(float* m, float a) {
  std::memcpy(m, kIdentity, sizeof(kIdentity));
  float c = cosf(a), s = sinf(a);
  m[5] = c; m[6] = s; m[9] = -s; m[10] = c;
}
// The sine signs sit the other way round from the X and Z builders in the array, because a
// positive angle turns +Z towards +X.
void rotationY(float* m, float a) {
  std::memcpy(m, kIdentity, sizeof(kIdentity));
  float c = cosf(a), s = sinf(a);
  m[0] = c; m[2] = -s; m[8] = s; m[10] = c;
}
// A positive angle turns +X towards +Y, which agrees with the atan2 angles used further down.
void rotationZ(float* m, float a) {
  std::memcpy(m, kIdentity, sizeof(kIdentity));
  float c = cosf(a), s = sinf(a);
  m[0] = c; m[1] = s; m[4] = -s; m[5] = c;
}
void translation(float* m, const QelVec3& v) {
  std::memcpy(m, kIdentity, sizeof(kIdentity));
  m[12] = v.x; m[13] = v.y; m[14] = v.z;
}
void scaling(float* m, const QelVec3& s) {
  std::memcpy(m, kIdentity, sizeof(kIdentity));
  m[0] = s.x; m[5] = s.y; m[10] = s.z;
}
}  // namespace

void QelMatrix::product(float* out, const float* a, const float* b) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      out[i * 4 + j] = a[i * 4 + 0] * b[0 * 4 + j] + a[i * 4 + 1] * b[1 * 4 + j] +
                       a[i * 4 + 2] * b[2 * 4 + j] + a[i * 4 + 3] * b[3 * 4 + j];
    }
  }
}

QelMatrix::QelMatrix() { loadIdentityValues(); }

void QelMatrix::loadIdentityValues() { std::memcpy(mValues, kIdentity, sizeof(kIdentity)); }

void QelMatrix::postMultiply(const float* rhs) {
  // A scratch array is needed because product still reads its inputs while it writes the output.
  float out[16];
  product(out, mValues, rhs);
  std::memcpy(mValues, out, sizeof(out));
}

void QelMatrix::preMultiply(const float* lhs) {
  float out[16];
  product(out, lhs, mValues);
  std::memcpy(mValues, out, sizeof(out));
}

void QelMatrix::setIdentity() {
  // The bump must come before markIdentity, which copies the counter; the other way round the
  // matrix would no longer count as identity.
  bump();
  loadIdentityValues();
  markIdentity();
}

void QelMatrix::setRotationZ(float radians) {
  bump();
  if (radians == 0.0f) {
    loadIdentityValues();
    markIdentity();
  } else {
    // No mark is set here. The counter has just moved past the old stamp, so the matrix counts as
    // changed.
    rotationZ(mValues, radians);
  }
}

void QelMatrix::setTranslation(const QelVec3& v) {
  bump();
  if (isZero(v)) {
    loadIdentityValues();
    markIdentity();
  } else {
    translation(mValues, v);
  }
}

void QelMatrix::setScaling(const QelVec3& s) {
  bump();
  if (isOne(s)) {
    loadIdentityValues();
    markIdentity();
  } else {
    scaling(mValues, s);
  }
}

// Generates the three rotate methods. A zero angle returns before the bump and so keeps an
// identity mark. On an identity matrix the product would equal r, so r is copied instead; the mark
// has to be tested before bump() clears it.
#define QEL_MATRIX_ROTATE(Method, Builder)   \
  void QelMatrix::Method(float radians) {    \
    if (radians == 0.0f) return;             \
    float r[16];                             \
    Builder(r, radians);                     \
    if (isIdentity()) {                      \
      std::memcpy(mValues, r, sizeof(r));    \
    } else {                                 \
      postMultiply(r);                       \
    }                                        \
    bump();                                  \
  }
QEL_MATRIX_ROTATE(rotateX, rotationX)
QEL_MATRIX_ROTATE(rotateY, rotationY)
QEL_MATRIX_ROTATE(rotateZ, rotationZ)
#undef QEL_MATRIX_ROTATE

// The identity shortcut writes the values in place; otherwise the step is
// multiplied in on the side the caller asked for.
void QelMatrix::translateOn(const QelVec3& v, bool pre) {
  if (isZero(v)) return;
  if (isIdentity()) {
    mValues[12] = v.x; mValues[13] = v.y; mValues[14] = v.z;
  } else {
    float t[16];
    translation(t, v);
    // The side matters once the matrix holds more than a translation. On a matrix that scales by
    // 2, translating by 5 afterwards puts 5 into element 12, while translating by 5 before puts 10
    // there.
    pre ? preMultiply(t) : postMultiply(t);
  }
  bump();
}

void QelMatrix::scaleOn(const QelVec3& s, bool pre) {
  if (isOne(s)) return;
  if (isIdentity()) {
    // Writing the diagonal alone is enough because the remaining elements already hold identity
    // values.
    mValues[0] = s.x; mValues[5] = s.y; mValues[10] = s.z;
  } else {
    float t[16];
    scaling(t, s);
    pre ? preMultiply(t) : postMultiply(t);
  }
  bump();
}

void QelMatrix::translate(const QelVec3& v) { translateOn(v, false); }
void QelMatrix::preTranslate(const QelVec3& v) { translateOn(v, true); }
void QelMatrix::scale(const QelVec3& s) { scaleOn(s, false); }
void QelMatrix::preScale(const QelVec3& s) { scaleOn(s, true); }

QelMatrix QelMatrix::multiply(const QelMatrix& other) const {
  bool a = isIdentity(), b = other.isIdentity();
  // A fresh matrix has counter and stamp both 0, so the result carries the identity mark.
  if (a && b) return QelMatrix();
  if (a) return other;
  if (b) return *this;
  QelMatrix out;
  product(out.mValues, mValues, other.mValues);
  // Moves the counter off the stamp; without it the product would pass for identity and later
  // operations would overwrite it.
  out.bump();
  return out;
}

QelMatrix QelMatrix::assign(const float* values16) {
  // memmove allows the source to overlap this matrix, and its own array needs no copy at all.
  if (values16 != mValues) std::memmove(mValues, values16, sizeof(mValues));
  bump();
  return *this;
}

void QelMatrix::setElement(int i, float v) {
  if (i < 0 || i >= 16) return;
  mValues[i] = v;
  bump();
}

// ---- angle helpers ----

namespace {
// Translating and then rotating leaves v times the rotation in the fourth row, which is read back
// as the result. Turning {1, 0, 0} about Z by a quarter turn gives about {0, 1, 0}.
QelVec3 rotateThrough(const QelVec3& v, float radians, void (QelMatrix::*rotate)(float)) {
  QelMatrix m;
  m.translate(v);
  (m.*rotate)(radians);
  return {m[12], m[13], m[14]};
}
}  // namespace

QelVec3 rotateVectorX(const QelVec3& v, float radians) { return rotateThrough(v, radians, &QelMatrix::rotateX); }
QelVec3 rotateVectorY(const QelVec3& v, float radians) { return rotateThrough(v, radians, &QelMatrix::rotateY); }
QelVec3 rotateVectorZ(const QelVec3& v, float radians) { return rotateThrough(v, radians, &QelMatrix::rotateZ); }
QelVec3 rotateVectorYDeg(const QelVec3& v, float degrees) {
  return rotateVectorY(v, degrees * 3.1415927f / 180.0f);
}
QelVec3 rotateVectorZDeg(const QelVec3& v, float degrees) {
  return rotateVectorZ(v, degrees * 3.1415927f / 180.0f);
}

// Uses only x and y. A zero vector gives 0.
float getVectorAngle(const QelVec3& v) {
  QelVec3 n = v.normalized();
  return atan2f(n.y, n.x);
}
float getVectorAngleDeg(const QelVec3& v) { return getVectorAngle(v) * 180.0f / 3.1415927f; }

QelVec3 makeAngleVector(float radians) { return {cosf(radians), sinf(radians), 0.0f}; }
QelVec3 makeAngleVectorDeg(float degrees) { return makeAngleVector(degrees * 3.1415927f / 180.0f); }

float getAngleBetweenDeg(const QelVec3& a, const QelVec3& b) {
  QelVec3 na = a.normalized(), nb = b.normalized();
  // The arguments are the sine and cosine of the turn, both scaled alike, so atan2 keeps the sign:
  // a = +Y and b = +X give 1 and 0, hence 90.
  return atan2f(na.y * nb.x - na.x * nb.y, na.x * nb.x + na.y * nb.y) * 180.0f / 3.1415927f;
}

float wrap360(float degrees) {
  const float rest = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
  return rest < 0.0f ? rest + 360.0f : rest;
}

uint32_t angleSector(float degrees, uint32_t sectors) {
  const float width = 360.0f / float(sectors);
  // Half a sector is added so that sector 0 reaches to both sides of 0 degrees. With 8 sectors of
  // 45, an angle of 350 becomes 372.5, wraps to 12.5 and lands in sector 0. The final remainder
  // folds a wrapped value of exactly 360 back from 8 to 0. The sector count must not be 0.
  return static_cast<uint32_t>(std::floor(wrap360(degrees + width * 0.5f) / width)) % sectors;
}

float normalizeAngleDiffDeg(float a, float b) {
  float d = a - b;
  // A non-finite difference never comes into range, and past a million the
  // turn is below the float's step, so whole turns are taken off at once.
  if (!std::isfinite(d)) return d;
  if (fabsf(d) > 1.0e6f) d = fmodf(d, 360.0f);
  // A difference of 350 - 10 = 340 takes one pass to -20. Both 180 and -180 are left as they are.
  while (fabsf(d) > 180.0f) {
    if (d <= -180.0f) d += 360.0f;
    else if (d > 180.0f) d -= 360.0f;
  }
  return d;
}

QelVec3 getBezier2(const QelVec3& p0, const QelVec3& p1, const QelVec3& p2, float t) {
  float u = 1.0f - t;
  float k0 = u * u, k1 = 2.0f * u * t, k2 = t * t;
  return {k0 * p0.x + k1 * p1.x + k2 * p2.x, k0 * p0.y + k1 * p1.y + k2 * p2.y,
          k0 * p0.z + k1 * p1.z + k2 * p2.z};
}

QelVec3 getBezier2Through(const QelVec3& p0, const QelVec3& middle, const QelVec3& p2, float t,
                          bool through) {
  QelVec3 control = middle;
  if (through) {
    // Solves the curve for its control point: at t = 0.5 the weights are 0.25, 0.5 and 0.25. Ends
    // 0 and 10 with middle 8 give control 11, and 0 + 5.5 + 2.5 is 8 again.
    control = {(4.0f * middle.x - p0.x - p2.x) * 0.5f, (4.0f * middle.y - p0.y - p2.y) * 0.5f,
               (4.0f * middle.z - p0.z - p2.z) * 0.5f};
  }
  return getBezier2(p0, control, p2, t);
}
