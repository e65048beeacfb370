#pragma once
// The eight and four facing directions of top-view actors, as unnormalised
// vectors (x, y, z = 0), and the nearest of them to any vector.
//
// Eight directions: 0 (-1, -1), 1 (0, -1), 2 (1, -1), 3 (-1, 0), 4 (1, 0),
// 5 (-1, 1), 6 (0, 1), 7 (1, 1). Four directions: 0 (0, -1), 1 (-1, 0),
// 2 (1, 0), 3 (0, 1).
#include <cstdint>

#include "engine/core/math/QelVec3.h"

// The zero vector for any other index.
QelVec3 get8DirVector(int32_t index);
QelVec3 get4DirVector(int32_t index);

// The direction with the smallest angle to the vector; a vector halfway
// between two directions (up to float rounding) takes the lower index.
// A zero or non-finite vector has no direction and gives 0 without computing
// any angle.
int32_t getNearest8DirIndex(const QelVec3& v);
int32_t getNearest4DirIndex(const QelVec3& v);

// Counter-clockwise from +x in degrees: 0 right, 90 up, 225 down-left; 0
// for any index outside 0 to 7.
float get8DirAngle(int32_t index);
// The nearest direction to (cos a, sin a) for an angle in degrees; a
// non-finite angle gives 0.
int32_t getNearest8DirFromAngle(float degrees);
// Whether the vector has a direction at all: finite and not zero.
bool hasDirection(const QelVec3& v);
