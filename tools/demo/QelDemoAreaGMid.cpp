#include "tools/demo/QelDemoAreaGMid.h"

#include "tools/demo/QelDemoArenaGrid.h"

namespace qeldemo {
namespace {

using namespace arena;

// Dusk rock with a rose-lit crust over G-1's corridor.
uint32_t g1Texel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kOpen: return 0x00000000u;
    case kSolid: return y < 4 ? 0xFFB07090u : ((x * 3 + y * 5) % 7 == 0 ? 0xFF402838u : 0xFF604050u);
    default: return 0xFFD0A0B8u;
  }
}

// G-3's teal flagstones, dark rock and the court's painted edge.
uint32_t g3Texel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kOpen: return (x * 5 + y * 7) % 13 == 0 ? 0xFF2C4848u : 0xFF203A3Au;
    case kSolid: return x % 8 == 0 || y % 8 == 0 ? 0xFF142020u : 0xFF3A5858u;
    default: return 0xFF70B0B0u;
  }
}

void addEntry(qelsetdata::Set& set, const qelsetdata::Entry& e) {
  bool known = false;
  for (uint32_t k : set.kinds) known = known || k == e.kind;
  if (!known) set.kinds.push_back(e.kind);
  set.entries.push_back(e);
}

}  // namespace

qelscroll::Map areaG1Scroll() {
  Grid g(kAreaG1ScreensAcross, kAreaG1ScreensDown, kSolid);
  // The corridor: open from the floor to the ceiling row, walls of one
  // tile at both ends.
  g.open(16.0f, kAreaG1Floor, float(g.columns() * 16) - 16.0f, kAreaG1Ceiling);
  return scrollOf(g, g1Texel);
}

std::vector<qelsetdata::Set> areaG1Sets() {
  std::vector<qelsetdata::Set> sets = fourLayers();
  const float screenW = float(kTilesX * 16), screenH = float(kTilesY * 16);
  const float middle = kAreaG1ArenaLeft + screenW / 2;
  const uint8_t fight = uint8_t(kAreaG1Fight);
  // Pad 01 where the tank comes down and takes off again.
  addEntry(sets[0], {0x60004, kAreaG1Start[0], kAreaG1Floor, 0, 0, 0, 0, 0});
  // The arena as the guardian's: the trigger box just inside it, the
  // walk-in mark further on, the camera frame on its screen; the ship at
  // its middle with its move box the screen's size, and the platform
  // stream, 400 wide and 256 high, standing on the floor.
  addEntry(sets[0], {0x600FF, kAreaG1ArenaLeft + 48.0f, kAreaG1Floor + 24.0f, 0, fight, 96, 48, 0});
  addEntry(sets[0], {0x600FE, kAreaG1ArenaLeft + 96.0f, kAreaG1Floor + 8.0f, 0, fight, 0, 0, 0});
  addEntry(sets[0], {0x600FC, middle, kAreaG1Floor - 32.0f + screenH / 2, 0, fight, int32_t(screenW), int32_t(screenH), 0});
  addEntry(sets[0], {0x20131, kAreaG1BossX, kAreaG1BossY, 0, 1, int32_t(screenW), int32_t(screenH), 0});
  addEntry(sets[0], {0x6001A, middle, kAreaG1Floor + 128.0f, 0, 0, 400, 256, 0});
  return sets;
}

std::vector<qelsetdata::Marker> areaG1Markers() { return {{"Start0", kAreaG1Start[0], kAreaG1Start[1], 1}}; }

qelscroll::Map areaG3Scroll() {
  Grid g(kAreaG3ScreensAcross, kAreaG3ScreensDown, kSolid);
  // The hall: three screens by three inside a wall of one tile, its door
  // two tiles wide in the south wall.
  const uint32_t x0 = uint32_t(kAreaG3HallX / 16.0f), y0 = uint32_t(kAreaG3HallY / 16.0f);
  const uint32_t right = x0 + 3 * kTilesX - 1, top = y0 + 3 * kTilesY - 1;
  for (uint32_t y = y0 + 1; y < top; ++y)
    for (uint32_t x = x0 + 1; x < right; ++x) g.at(x, y) = kOpen;
  const uint32_t door = uint32_t(kAreaG3DoorX / 16.0f);
  g.at(door - 1, y0) = g.at(door, y0) = kTrim;
  // The court's edge painted round the duellist's home, as in its first
  // court: x from home - 184 to home + 200, y from home - 168 to home + 152.
  const uint32_t ax0 = uint32_t((kAreaG3HomeX - 184.0f) / 16.0f), ax1 = uint32_t((kAreaG3HomeX + 200.0f) / 16.0f);
  const uint32_t ay0 = uint32_t((kAreaG3HomeY - 168.0f) / 16.0f), ay1 = uint32_t((kAreaG3HomeY + 152.0f) / 16.0f);
  for (uint32_t x = ax0; x <= ax1; ++x) g.at(x, ay0) = g.at(x, ay1) = kTrim;
  for (uint32_t y = ay0; y <= ay1; ++y) g.at(ax0, y) = g.at(ax1, y) = kTrim;
  // The second boss's room: its first screen open inside a wall of one
  // tile.
  for (uint32_t y = 1; y + 1 < kTilesY; ++y)
    for (uint32_t x = 1; x + 1 < kTilesX; ++x) g.at(x, y) = kOpen;
  return scrollOf(g, g3Texel);
}

std::vector<qelsetdata::Set> areaG3Sets() {
  std::vector<qelsetdata::Set> sets = fourLayers();
  const uint8_t fight = uint8_t(kAreaG3Fight);
  // The duellist's second bout (its parameter 1) waits for fight 27,
  // which the box inside the door begins: the pilot walks in to the mark
  // inside the court's south edge, the camera holds on the court.
  addEntry(sets[0], {0x20132, kAreaG3HomeX, kAreaG3HomeY, 0, 1, 0, 0, 0});
  addEntry(sets[0], {0x600FF, kAreaG3HomeX, kAreaG3StartY + 64.0f, 0, fight, 96, 48, 0});
  addEntry(sets[0], {0x600FE, kAreaG3HomeX, kAreaG3HomeY - 128.0f, 0, fight, 0, 0, 0});
  addEntry(sets[0], {0x600FC, kAreaG3HomeX + 8.0f, kAreaG3HomeY - 8.0f, 0, fight, 416, 352, 0});
  return sets;
}

std::vector<qelsetdata::Marker> areaG3Markers() {
  // The planet map lands the pilot in the door, where a walk back down
  // stops and takes off again; the door's arrival a little further in.
  std::vector<qelsetdata::Marker> markers = doorMarkers(kAreaG3DoorX, kAreaG3ExitY, kAreaG3StartY);
  // The second boss's room.
  markers.push_back({"Boss1", kAreaG3GiantRoomArrival[0], kAreaG3GiantRoomArrival[1], 1});
  markers.push_back({"Dungeon1", kAreaG3GiantRoomDoor[0], kAreaG3GiantRoomDoor[1], 1});
  return markers;
}

bool writeAreaGMidData(const QelDataPathContext& ctx, std::string* error) {
  return writeArena(ctx, kAreaG1Set, kAreaG1Scroll, kAreaG1Map, areaG1Sets(), areaG1Markers(), areaG1Scroll(),
                    roomsOf(kAreaG1ScreensAcross, kAreaG1ScreensDown), error) &&
         writeArena(ctx, kAreaG3Set, kAreaG3Scroll, kAreaG3Map, areaG3Sets(), areaG3Markers(), areaG3Scroll(),
                    roomsOf(kAreaG3ScreensAcross, kAreaG3ScreensDown), error);
}

}  // namespace qeldemo
