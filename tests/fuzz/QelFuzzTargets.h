#pragma once
// The fuzz targets of the build, by name, with their entry points.
#include <cstddef>
#include <cstdint>
#include <vector>

struct QelFuzzTarget {
  const char* name;
  int (*run)(const uint8_t* data, size_t size);
};
const std::vector<QelFuzzTarget>& qelFuzzTargets();
