#pragma once
// The side-view middle area G-4 (0x7000029, "set_g_sub_04.stb"): three
// screens of floor two tiles deep, the start on a ledge 256 pixels high at
// the west end and the sixth boss in the floor just past the ledge, so
// that a vehicle driving off it lands hard on the boss; the fourteen marks
// its rush waves come out at.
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
// start and the boss's place.
inline constexpr float kBs06Floor = 32.0f, kBs06LedgeTop = 288.0f, kBs06LedgeEnd = 544.0f;
inline constexpr float kBs06StartX = 120.0f, kBs06BossX = 640.0f;

qelscroll::Map bs06StageScroll();
std::vector<qelsetdata::Set> bs06StageSets();
std::vector<qelsetdata::Marker> bs06StageMarkers();
bool writeBs06StageData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
