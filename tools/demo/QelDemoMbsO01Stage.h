#pragma once
// Area Omega's side-view map (area code 0x8000010) holds mid-boss O01's two
// rooms, one screen each, side by side along one floor with a corridor
// between them: the first match (fight 13) in the west room, the rematch
// (fight 14) in the east one. Each room has a pool of water three tiles
// deep on its floor, a low step of the floor that every layout keeps, the
// second-floor platforms, set-18 blocks and items its markers name, and
// the fight's trigger box, walk-in mark and camera frame. The rooms' walls
// leave a doorway at the floor. The demo also files the boss's package.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr uint32_t kMbsO01Area = 0x8000010;
inline constexpr const char kMbsO01Set[] = "set_omega_s00.stb";
inline constexpr const char kMbsO01Scroll[] = "Area_O_Side.scb";
inline constexpr const char kMbsO01Map[] = "Area_O_Side.mapb";
// Map pixels, y up. The floor's top, the water line, the start at the
// first room's door and the two rooms' left edges.
inline constexpr float kMbsO01Floor = 32.0f, kMbsO01WaterLine = 80.0f;
inline constexpr float kMbsO01StartX = 360.0f;
inline constexpr float kMbsO01Room1X = 416.0f, kMbsO01Room2X = 1248.0f;
inline constexpr float kMbsO01RoomWidth = 416.0f;

qelscroll::Map mbsO01StageScroll();
std::vector<qelsetdata::Set> mbsO01StageSets();
std::vector<qelsetdata::Marker> mbsO01StageMarkers();
bool writeMbsO01Data(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
