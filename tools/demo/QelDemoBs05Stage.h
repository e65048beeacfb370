#pragma once
// Area F's top-view map (0x601000d, "set_f_t00.stb"): a passage up from
// the arrival to the fifth boss's arena, two screens high, with the trigger box, walk-in mark and camera
// frame of fight 33, six of the boss's blocks and the boss at the arena's
// top, where it waits with its hits off until the fight begins.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr int32_t kBs05Fight = 33;
// The top-view map, y up: 28 tiles across; the passage's arrival, the
// arena's lower edge and its centre line, and the boss's place.
inline constexpr uint32_t kBs05TopColumns = 28, kBs05TopRows = 45;
inline constexpr float kBs05TopArrival[2] = {224.0f, 48.0f};
inline constexpr float kBs05ArenaBottom = 240.0f, kBs05ArenaCentreX = 224.0f;
inline constexpr float kBs05BossY = 690.0f;
// The walk-in mark: in the gap right of the middle blocks, far enough up
// that the view holds the body's mouth once the entrance has brought it
// down, with nothing between the pilot and the mouth.
inline constexpr float kBs05WalkInX = kBs05ArenaCentreX + 72.0f, kBs05WalkInY = kBs05ArenaBottom + 150.0f;

qelscroll::Map bs05ArenaScroll();
std::vector<qelsetdata::Set> bs05ArenaSets();
std::vector<qelsetdata::Marker> bs05ArenaMarkers();
bool writeBs05StageData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
