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
int32_t getNearest8DirIndex(const QelVec3& v);
int32_t getNearest4DirIndex(const QelVec3& v);
