/*
 * Flattens the groups in the order given into one byte vector, with ids neither checked nor
 * merged, so repeated ids stay separate groups.
 */
#include "tools/gnrttable/QelGtbWriter.h"

#include <cstring>

namespace qelgtb {

namespace {

// Shifting fixes the byte order on any host: 260 becomes 04 01 00 00.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

Delay Delay::frames(float f) {
  Delay d;
  // Copies the bit pattern without converting: 30.0f is stored as 0x41F00000, not 30.
  std::memcpy(&d.bits, &f, 4);
  return d;
}

std::vector<uint8_t> writeGeneratorTable(const std::vector<Group>& groups, const std::array<uint8_t, 8>& head) {
  if (groups.size() > 255) return {};
  std::vector<uint8_t> out(head.begin(), head.end());
  out.push_back(static_cast<uint8_t>(groups.size()));
  for (const Group& g : groups) {
    // Drops the groups already written, so no partial table gets out.
    if (g.rows.size() > 255) return {};
    out.push_back(g.id);
    out.push_back(static_cast<uint8_t>(g.rows.size()));
    for (const Row& r : g.rows) {
      put32(out, static_cast<uint32_t>(r.enemy));
      for (int32_t a : r.args) put32(out, static_cast<uint32_t>(a));
      put32(out, static_cast<uint32_t>(r.mark));
      put32(out, r.delay.bits);
    }
  }
  return out;
}

}  // namespace qelgtb
