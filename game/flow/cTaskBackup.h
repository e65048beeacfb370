#pragma once
// The save-file task family.
#include <cstddef>
#include <cstdint>

class cTaskBackup {
 public:
  // The 16-bit checksum of the save file's head: the carry out of bit 15 is
  // OR-ed into bit 0, not added, so it differs from a ones'-complement sum.
  static uint16_t checksum(const uint8_t* data, size_t size);
};
