/*
 * Builds the whole file in one growing byte vector: a 20-byte header, a 24-byte record per set,
 * then the kinds and entries of the sets in turn, the optional scroll map name and the marker
 * tree. An offset is the vector's size taken just before the block it points at is appended, so
 * the order of the writes is what makes the offsets right. Words are copied in the machine's own
 * byte order.
 */
#include "tools/setdata/QelSetDataWriter.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <functional>

#include "engine/core/text/QelHashName.h"

namespace qelsetdata {

namespace {

// Patches in place when the word already exists and grows the vector when it doesn't, so passing
// out.size() as the position appends.
void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  if (out.size() < at + 4) out.resize(at + 4);
  std::memcpy(out.data() + at, &v, 4);
}
void putF(std::vector<uint8_t>& out, size_t at, float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  put32(out, at, u);
}

}  // namespace

std::vector<uint8_t> writeSetData(const std::vector<Set>& sets, const std::vector<Marker>& markers,
                                  const std::string& scrollMap) {
  std::vector<uint8_t> out(20 + 24 * sets.size(), 0);
  put32(out, 4, static_cast<uint32_t>(sets.size()));
  for (size_t s = 0; s < sets.size(); ++s) {
    const Set& set = sets[s];
    std::vector<Entry> entries = set.entries;
    // Stable, so entries with equal x keep the order the caller gave them.
    if (set.sorted) std::stable_sort(entries.begin(), entries.end(), [](const Entry& l, const Entry& r) { return l.x < r.x; });
    // Added after the sort and before the count is written, so the stored count includes both:
    // three entries are stored as five.
    if (set.sentinels) {
      Entry lo, hi;
      lo.kind = hi.kind = 0xffffffffu;
      lo.x = -FLT_MAX;
      hi.x = FLT_MAX;
      entries.insert(entries.begin(), lo);
      entries.push_back(hi);
    }
    const size_t rec = 20 + 24 * s;
    put32(out, rec + 4, hashName(set.name.c_str()));
    put32(out, rec + 8, static_cast<uint32_t>(set.kinds.size()));
    put32(out, rec + 12, static_cast<uint32_t>(out.size()));
    for (uint32_t k : set.kinds) put32(out, out.size(), k);
    put32(out, rec + 16, static_cast<uint32_t>(entries.size()));
    put32(out, rec + 20, static_cast<uint32_t>(out.size()));
    for (const Entry& e : entries) {
      const size_t at = out.size();
      // The zero fill covers the bytes not written below. recordSize has to be at least 32,
      // because y ends at byte 32 of the record.
      out.resize(at + set.recordSize, 0);
      put32(out, at, set.recordSize);
      put32(out, at + 4, e.kind);
      out[at + 8] = e.respawn;
      out[at + 9] = e.param;
      put32(out, at + 12, static_cast<uint32_t>(e.a));
      put32(out, at + 16, static_cast<uint32_t>(e.b));
      put32(out, at + 20, static_cast<uint32_t>(e.c));
      putF(out, at + 24, e.x);
      putF(out, at + 28, e.y);
      if (set.recordSize >= 36) put32(out, at + 32, e.extra);
    }
  }
  // The scroll map's name, ended by a zero byte, before the markers (which
  // run to the end of the data).
  if (!scrollMap.empty()) {
    // Without a name this header word keeps its initial zero.
    put32(out, 8, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), scrollMap.begin(), scrollMap.end());
    out.push_back(0);
    while (out.size() % 4 != 0) out.push_back(0);
  }
  // Markers: sorted by hash, then a balanced tree written in pre-order so
  // that record 0 is the root.
  std::vector<Marker> byHash = markers;
  std::sort(byHash.begin(), byHash.end(),
            [](const Marker& l, const Marker& r) { return hashName(l.name.c_str()) < hashName(r.name.c_str()); });
  const size_t table = out.size();
  // Set even when there are no markers; it then equals the size of the data.
  put32(out, 16, static_cast<uint32_t>(table));
  out.resize(table + 24 * byHash.size(), 0);
  int32_t next = 0;
  // Takes its record number before it recurses, so a parent comes before its children, and returns
  // that number, or -1 for an empty range. With three markers the middle one becomes record 0, the
  // lower hash record 1 and the higher record 2.
  std::function<int32_t(int, int)> place = [&](int lo, int hi) -> int32_t {
    if (lo >= hi) return -1;
    const int mid = (lo + hi) / 2;
    const int32_t at = next++;
    const size_t p = table + 24 * static_cast<size_t>(at);
    const Marker& m = byHash[mid];
    put32(out, p, hashName(m.name.c_str()));
    put32(out, p + 4, static_cast<uint32_t>(place(lo, mid)));
    put32(out, p + 8, static_cast<uint32_t>(place(mid + 1, hi)));
    putF(out, p + 12, m.x);
    putF(out, p + 16, m.y);
    put32(out, p + 20, static_cast<uint32_t>(m.direction));
    return at;
  };
  place(0, static_cast<int>(byHash.size()));
  return out;
}

}  // namespace qelsetdata

template class std::vector<qelsetdata::Entry>;
template class std::vector<qelsetdata::Set>;
template class std::vector<qelsetdata::Marker>;
