/*
 * Serialises a mini-map into a byte buffer, header first, then cells, then icons, with every
 * number low byte first whatever the host, and passes the buffer to the data-file tool for
 * storage.
 */
#include "tools/mapb/QelMapbWriter.h"

#include "game/scenes/record/MiniMapLayout.h"
#include "tools/datafile/QelDataTool.h"

namespace qelmapb {

namespace {
void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
}  // namespace

uint32_t cellWord(uint8_t side0, uint8_t side1, uint8_t side2, uint8_t side3, uint8_t group, uint8_t mark) {
  // Only the low four bits of each side count. Parts 1, 2, 3, 4, 5, 6 give 0x06054321.
  return (side0 & 0xFu) | (side1 & 0xFu) << 4 | (side2 & 0xFu) << 8 | (side3 & 0xFu) << 12 |
         uint32_t{group} << 16 | uint32_t{mark} << 24;
}

Bytes write(const Map& map) {
  using namespace MiniMapLayout;
  const uint32_t icons = static_cast<uint32_t>(map.icons.size());
  Bytes b;
  put32(b, kMagic);
  // The size is worked out before the body exists, so fileSize must agree with what the loops
  // below append.
  put32(b, static_cast<uint32_t>(fileSize(map.width, map.height, icons)));
  put32(b, map.width);
  put32(b, map.height);
  put32(b, map.word);
  put32(b, icons);
  // Widened first, because the product of two 32-bit sizes could wrap.
  const uint64_t cells = uint64_t{map.width} * map.height;
  for (uint64_t n = 0; n < cells; ++n) {
    put32(b, n < map.cellWords.size() ? map.cellWords[n] : 0);
    put32(b, n < map.cellValues.size() ? map.cellValues[n] : 0);
  }
  for (const Icon& i : map.icons) {
    put16(b, static_cast<uint16_t>(i.x));
    put16(b, static_cast<uint16_t>(i.y));
    put32(b, i.kind);
    put32(b, i.value);
    put32(b, i.index);
    put32(b, i.word);
  }
  return b;
}

bool writeMap(const QelDataPathContext& ctx, const std::string& name, const Map& map, std::string* error) {
  const qeldatatool::Kind* kind = qeldatatool::findKind("plain");
  return qeldatatool::writeDataFile(ctx, name, kind->mode, write(map), kind->flags, kind->key, error);
}

}  // namespace qelmapb
