// Stage-map bytes of any content: the mini-map either refuses them with a
// reason and stays empty, or holds exactly the grid and icons the head
// states, and every cell lookup stays inside its arrays. It is filed in the
// resource pool and found there by its name's hash, as the screens find it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/platform/resource/QelRes.h"
#include "game/scenes/cResMiniMapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The pool the mini-map screens find a map in by its name's hash.
  static QelSResPool* pool = QelSResPool::create();
  (void)pool;
  cResMiniMapData::SPtr map(new cResMiniMapData("fuzz.mapb"));
  if (cResMiniMapData::find(hashName("fuzz.mapb")) != map.get()) std::abort();
  std::string reason;
  if (!map->parse(data, size, reason)) {
    if (reason.empty() || map->cellCount() != 0 || !map->mIcons.empty() || !map->mCellWords.empty()) std::abort();
    return 0;
  }
  if (map->mCellWords.size() != map->cellCount() || map->mCellValues.size() != map->cellCount()) std::abort();
  uint32_t sum = 0;
  for (uint64_t n = 0; n <= map->cellCount(); ++n)
    sum += map->cellWord(static_cast<uint32_t>(n)) ^ map->cellValue(static_cast<uint32_t>(n));
  for (const cMiniMapIcon& icon : map->mIcons) sum += icon.mKind;
  return sum == 0xFFFFFFFFu ? 0 : 0;
}
