#pragma once
// The side-view middle area G-4 (0x7000029, "set_g_sub_04.stb"): three
// screens of floor two tiles deep, the start on a ledge 256 pixels high at
// the west end and the sixth boss in the floor just past the ledge, so
// that a vehicle driving off it lands hard on the boss; the fourteen marks
// its rush waves come out at. The boss's own floor strip is what a player
// sees of it, so the map's tiles over it are solid but clear, a window of
// one strip's width in the ground; east of the window four girders climb
// in a zigzag to one as high as the ledge, whose west end overhangs the
// window, so that a vehicle can go up again and land hard once more.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr const char kBs06StageSet[] = "set_g_sub_04.stb";
inline constexpr const char kBs06StageScroll[] = "Area_G_Sub4.scb";
// Map pixels, y up: the floor's top, the ledge's top and east end, the
// start and the boss's place; the window in the floor; the girders, each
// one tile deep: their west and east ends and tops, the last one the high
// girder a vehicle drops from.
inline constexpr float kBs06Floor = 32.0f, kBs06LedgeTop = 288.0f, kBs06LedgeEnd = 544.0f;
inline constexpr float kBs06StartX = 120.0f, kBs06BossX = 640.0f;
inline constexpr float kBs06WindowWest = 384.0f, kBs06WindowEast = 896.0f;
struct Bs06Girder {
  float west, east, top;
};
inline constexpr Bs06Girder kBs06Girders[] = {
    {1120.0f, 1232.0f, 96.0f}, {1008.0f, 1104.0f, 160.0f}, {1120.0f, 1232.0f, 224.0f}, {896.0f, 1104.0f, 288.0f}};

qelscroll::Map bs06StageScroll();
std::vector<qelsetdata::Set> bs06StageSets();
std::vector<qelsetdata::Marker> bs06StageMarkers();
bool writeBs06StageData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
