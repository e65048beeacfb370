#pragma once
// Float to 32-bit integer toward zero, as tile, cell and sort-key lookups need
// it: NaN reads 0 and values beyond the range read its ends, where a plain
// conversion would be undefined.
#include <cstdint>

inline int32_t qelTruncSat(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v < -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}
