/*
 * Checks matrix operations, the identity mark that lets products skip work, and the angle, vector
 * and curve helpers. Vectors are rows: the translation sits in elements 12 to 14, and an ordinary
 * operation is applied after what the matrix already does, a "pre" operation before it. Every
 * change moves a counter, and the identity mark must agree with it, because multiply trusts the
 * mark instead of looking at the sixteen values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/QelMatrix.h"

namespace {

// Taking the array by reference to exactly 16 floats makes a table of the wrong length fail to
// compile.
void expectValues(const QelMatrix& m, const float (&expected)[16], const char* what) {
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], expected[i]) << what << " element " << i;
}

constexpr float kIdent[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(Matrix, NeutralArgumentsKeepValuesAndMark) {
  QelMatrix m;
  m.rotateX(0);
  m.rotateY(0);
  m.rotateZ(0);
  m.translate({0, 0, 0});
  m.preTranslate({0, 0, 0});
  m.scale({1, 1, 1});
  m.preScale({1, 1, 1});
  EXPECT_TRUE(m.isIdentity());
  // A neutral argument must return before touching the counter; otherwise an untouched matrix
  // would lose its mark and the fast product path.
  EXPECT_EQ(m.changeCounter(), 0u);

  m.translate({1, 2, 3});
  uint32_t counter = m.changeCounter();
  m.rotateZ(0);
  EXPECT_EQ(m.changeCounter(), counter);
  EXPECT_FALSE(m.isIdentity());
}

TEST(Matrix, ElementaryOperationsOnIdentity) {
  QelMatrix r;
  r.rotateZ(0.5f);
  float c = cosf(0.5f), s = sinf(0.5f);
  // Each group of four is a row, so the x axis turns into (c, s, 0) and a positive angle goes from
  // x toward y.
  const float rz[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  expectValues(r, rz, "rotateZ");
  EXPECT_FALSE(r.isIdentity());

  QelMatrix t;
  t.translate({3, 4, 0});
  const float tr[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 0, 1};
  expectValues(t, tr, "translate");
  EXPECT_FALSE(t.isIdentity());

  QelMatrix x;
  x.rotateX(0.5f);
  const float rx[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
  expectValues(x, rx, "rotateX");
  QelMatrix y;
  y.rotateY(0.5f);
  const float ry[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
  expectValues(y, ry, "rotateY");
}

TEST(Matrix, PostAndPreOperationsOrder) {
  // scale then translate: the translation is not scaled.
  QelMatrix a;
  a.scale({2, 2, 2});
  a.translate({1, 0, 0});
  EXPECT_FLOAT_EQ(a[12], 1.0f);
  EXPECT_FLOAT_EQ(a[0], 2.0f);
  // pre-translate on a scaled matrix: the translation happens first, so it is scaled.
  QelMatrix b;
  b.scale({2, 2, 2});
  b.preTranslate({1, 0, 0});
  // The step of 1 is taken before the scale of 2, hence 1 * 2 = 2.
  EXPECT_FLOAT_EQ(b[12], 2.0f);
  // pre-scale on a translated matrix keeps the translation; post-scale scales it.
  QelMatrix c;
  c.translate({1, 1, 0});
  c.preScale({3, 3, 1});
  EXPECT_FLOAT_EQ(c[12], 1.0f);
  EXPECT_FLOAT_EQ(c[0], 3.0f);
  QelMatrix d;
  d.translate({1, 1, 0});
  d.scale({3, 3, 1});
  EXPECT_FLOAT_EQ(d[12], 3.0f);
  // rotation applied after translation turns the translation row.
  QelMatrix e;
  e.translate({1, 0, 0});
  e.rotateZ(kQelPi / 2);
  // kQelPi / 2 is rounded, so its cosine is tiny but not exactly 0, and the comparison needs a
  // tolerance.
  EXPECT_NEAR(e[12], 0.0f, 1e-6f);
  EXPECT_NEAR(e[13], 1.0f, 1e-6f);
}

TEST(Matrix, SettersReestablishIdentityMark) {
  QelMatrix m;
  m.rotateZ(1.0f);
  m.translate({5, 6, 7});
  // A setter replaces the whole matrix, so the earlier rotation and translation vanish and neutral
  // arguments leave a true identity.
  m.setScaling({1, 1, 1});
  expectValues(m, kIdent, "setScaling neutral");
  EXPECT_TRUE(m.isIdentity());
  // The mark is restored without winding the counter back to 0, so the matrix still shows that it
  // has changed.
  EXPECT_GT(m.changeCounter(), 0u);

  m.setScaling({2, 3, 4});
  EXPECT_FALSE(m.isIdentity());
  EXPECT_FLOAT_EQ(m[5], 3.0f);
  m.setTranslation({0, 0, 0});
  EXPECT_TRUE(m.isIdentity());
  m.setRotationZ(0.25f);
  EXPECT_FALSE(m.isIdentity());
  m.setRotationZ(0.0f);
  EXPECT_TRUE(m.isIdentity());
  m.setTranslation({1, 0, 0});
  m.setIdentity();
  EXPECT_TRUE(m.isIdentity());
  expectValues(m, kIdent, "setIdentity");
}

TEST(Matrix, MultiplyFastPathsCarryMarks) {
  QelMatrix i1, i2;
  EXPECT_TRUE(i1.multiply(i2).isIdentity());

  QelMatrix t;
  t.translate({1, 2, 3});
  t.rotateZ(0.3f);
  // With an identity on either side the other matrix is copied along with its counter and stamp,
  // so exact equality is expected, not closeness.
  for (const QelMatrix& p : {i1.multiply(t), t.multiply(i1)}) {
    for (int k = 0; k < 16; ++k) EXPECT_EQ(p[k], t[k]);
    EXPECT_EQ(p.changeCounter(), t.changeCounter());
    EXPECT_EQ(p.identityStamp(), t.identityStamp());
  }

  QelMatrix s;
  s.scale({2, 2, 2});
  QelMatrix p = t.multiply(s);
  EXPECT_FALSE(p.isIdentity());
  float expected[16];
  // The static product takes its factors in the same order as t.multiply(s). Swapping them would
  // scale before t instead of after it.
  QelMatrix::product(expected, t.values(), s.values());
  for (int k = 0; k < 16; ++k) EXPECT_EQ(p[k], expected[k]);
}

TEST(Matrix, AssignIsNeverIdentity) {
  QelMatrix m;
  QelMatrix copy = m.assign(kIdent);
  // assign does not inspect the values, so even identity values leave the matrix unmarked, and the
  // returned copy is unmarked too.
  EXPECT_FALSE(m.isIdentity());
  EXPECT_FALSE(copy.isIdentity());
  expectValues(m, kIdent, "assign");
}

TEST(Angles, NormalizeAngleDiff) {
  struct Case { float a, b, expected; };
  // Results lie between -180 and 180, and both ends keep their sign. For example 10 - 350 = -340
  // becomes 20, and 1e9 leaves 280 after whole turns, which becomes -80. The large input would be
  // slow to reduce by repeated subtraction.
  const Case cases[] = {{190, 0, -170}, {-190, 0, 170}, {180, 0, 180}, {-180, 0, -180},
                        {720, 0, 0},    {10, 350, 20},  {1.0e9f, 0, -80}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(normalizeAngleDiffDeg(c.a, c.b), c.expected) << c.a << " - " << c.b;
  }
}

TEST(Angles, SectorsAreCentredOnTheirDirection) {
  // Eight sectors are 45 degrees wide, so sector 0 runs from -22.5 up to but not including 22.5;
  // -22.6 falls into 7. The last case, -1e-8, rounds to a full turn if 360 is added in float, and
  // must still give 0, not 8.
  struct Case {
    float degrees;
    uint32_t sectors, expected;
  } cases[] = {{0.0f, 8, 0},     {22.4f, 8, 0},  {22.5f, 8, 1},  {-22.5f, 8, 0}, {-22.6f, 8, 7},
               {337.5f, 8, 0},   {359.9f, 8, 0}, {180.0f, 8, 4}, {720.0f, 8, 0}, {-90.0f, 8, 6},
               {44.9f, 4, 0},    {45.0f, 4, 1},  {270.0f, 4, 3}, {-45.1f, 4, 3}, {-1e-8f, 8, 0}};
  for (const Case& c : cases) EXPECT_EQ(angleSector(c.degrees, c.sectors), c.expected) << c.degrees << " in " << c.sectors;
}

TEST(Angles, VectorAngles) {
  // The result is the first vector's angle minus the second's, 90 - 0 here, so swapping the
  // arguments flips the sign. Lengths have no influence.
  EXPECT_FLOAT_EQ(getAngleBetweenDeg({0, 1, 0}, {1, 0, 0}), 90.0f);
  EXPECT_FLOAT_EQ(getAngleBetweenDeg({1, 0, 0}, {0, 1, 0}), -90.0f);
  EXPECT_FLOAT_EQ(getAngleBetweenDeg({0, 7, 0}, {0.5f, 0, 0}), 90.0f);
  EXPECT_FLOAT_EQ(getVectorAngleDeg({0, -3, 0}), -90.0f);
  QelVec3 r = rotateVectorZ({2, 0, 5}, kQelPi / 2);
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.y, 2.0f, 1e-6f);
  EXPECT_FLOAT_EQ(r.z, 5.0f);
  QelVec3 d = rotateVectorZDeg({1, 0, 0}, 90);
  EXPECT_NEAR(d.y, 1.0f, 1e-6f);
  QelVec3 a = makeAngleVectorDeg(180);
  EXPECT_NEAR(a.x, -1.0f, 1e-6f);
  // A zero vector has no direction and stays zero instead of being divided by its length.
  EXPECT_EQ(QelVec3(0, 0, 0).normalized(), QelVec3(0, 0, 0));
  EXPECT_EQ(QelVec3(1, 0, 0).cross({0, 1, 0}), QelVec3(0, 0, 1));
}

TEST(Angles, BezierThroughMiddle) {
  QelVec3 p0{0, 0, 0}, m{5, 10, 2}, p2{10, 0, 4};
  // With the flag set the curve passes through m at 0.5. That needs a control point of 2m minus
  // the average of the ends, (5, 20, 2) here, and half of its y gives the expected 10.
  QelVec3 mid = getBezier2Through(p0, m, p2, 0.5f, true);
  EXPECT_FLOAT_EQ(mid.x, 5.0f);
  EXPECT_FLOAT_EQ(mid.y, 10.0f);
  EXPECT_FLOAT_EQ(mid.z, 2.0f);
  EXPECT_EQ(getBezier2Through(p0, m, p2, 0.0f, true), p0);
  EXPECT_EQ(getBezier2Through(p0, m, p2, 1.0f, true), p2);
  // Without the flag the middle point is the control point: halfway the curve is pulled only halfway.
  EXPECT_FLOAT_EQ(getBezier2Through(p0, m, p2, 0.5f, false).y, 5.0f);
}

}  // namespace
