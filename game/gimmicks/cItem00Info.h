#pragma once
// The item table: how many items of each kind the player has collected.
// Maximum hit points and gauges grow with the counts.
#include <cstdint>

class cItem00Info {
 public:
  // How many items of (type, kind) were collected; none are yet.
  static int32_t getCount(int32_t type, int32_t kind);
};
