#include "game/flow/cTaskBackup.h"

uint16_t cTaskBackup::checksum(const uint8_t* data, size_t size) {
  uint32_t s = 0;
  for (size_t i = 0; i < size; ++i) {
    const uint32_t t = s + data[i];
    s = (t | (t >> 16)) & 0xFFFFu;
  }
  return static_cast<uint16_t>(s);
}
