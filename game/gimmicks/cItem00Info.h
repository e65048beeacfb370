#pragma once
// The item table: how many items of each kind the player has collected.
// Maximum hit points and gauges grow with the counts.
#include <cstdint>

class cItem00Info {
 public:
  // How many items of (type, kind) were collected; 0 for any pair never set.
  static int32_t getCount(int32_t type, int32_t kind);
  // The items' collect operation records its counts here.
  static void setCount(int32_t type, int32_t kind, int32_t count);
  static void clearCounts();
};
