// Set data of any content: the check either refuses it with a reason or
// every set, kind, entry and marker reads inside the data. The readers are
// also driven over refused data, since a layer may be given unchecked bytes;
// the scroll map's name it gives lies inside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/resource/QelResSetData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::string reason;
  const bool ok = QelResSetData::validate(data, size, reason);
  if (!ok && reason.empty()) std::abort();
  QelSharedBuffer::SPtr buf(new QelSharedBuffer(static_cast<int32_t>(size)));
  if (size > 0) std::memcpy(buf->data(), data, size);
  QelResSetData res("fuzz.stb");
  res.setData(buf);
  for (int32_t s = 0; s < res.setCount() && s < 64; ++s) {
    const QelSetRecord set = res.set(s);
    for (uint32_t k = 0; k < set.kindCount && k < 256; ++k) (void)res.setKind(set, k);
    float last = 0;
    for (uint32_t i = 0; i < set.entryCount && i < 4096; ++i) {
      const QelSetEntry e = res.entry(set, i);
      if (ok && i > 0 && !(e.x >= last)) std::abort();
      last = e.x;
      res.disableEntry(set, i);
    }
  }
  // Every set is found by its name; a name no set has finds none.
  for (int32_t s = 0; s < res.setCount() && s < 64; ++s) {
    const int32_t found = res.findSet(res.set(s).nameHash);
    if (found < 0 || found > s) std::abort();
  }
  (void)res.findSet(0x9E3779B9u);
  (void)res.findMarker("Start");
  (void)res.findMarker("");
  // The scroll map's name is a text inside the data.
  const std::string map = res.scrollMapName();
  if ((!map.empty() && map.size() >= size) || map.find('\0') != std::string::npos) std::abort();
  return 0;
}
