#pragma once
// The engine's 3-vector: three floats in x, y, z order.

struct QelVec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr QelVec3() = default;
  constexpr QelVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr QelVec3 operator+(const QelVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr QelVec3 operator-(const QelVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr QelVec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const QelVec3& o) const { return x == o.x && y == o.y && z == o.z; }

  constexpr QelVec3 cross(const QelVec3& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  float length() const;
  // Unit length; the zero vector stays zero.
  QelVec3 normalized() const;
};
