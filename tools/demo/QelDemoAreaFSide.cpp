#include "tools/demo/QelDemoAreaFSide.h"

#include <bit>

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArenaGrid.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoMbsF01.h"
#include "tools/demo/QelDemoPlanetMap.h"

namespace qeldemo {
namespace {

constexpr uint32_t kTilesX = 26, kTilesY = 15;
constexpr uint32_t kScreensAcross = 9, kScreensDown = 4;
// The crack writes its two tiles into the wall; the table reaches them, and
// they are rock drawn as the dark seam.
enum Tile : uint16_t { kOpen = 0, kRock = 1, kSeam = 2, kDrawnTiles = 3 };
constexpr uint16_t kCrackLeft = 0x543, kCrackRight = 0x544, kTileCount = 0x545;

// A pale sky over grey rock with darker strata; the seam nearly black.
uint32_t tileTexel(uint32_t tile, uint32_t x, uint32_t y) {
  if (tile == kOpen) return 0u;
  if (tile == kSeam) return (x + y) % 4 == 0 ? 0xFF302830u : 0xFF181418u;
  return y % 6 == 0 ? 0xFF606468u : ((x * 5 + y * 3) % 9 == 0 ? 0xFF707478u : 0xFF8A8E92u);
}

}  // namespace

qelscroll::Map areaFSideScroll() {
  // Columns from the left and rows from the bottom: the floor (row 0), the
  // west wall and the east wall, three columns thick; beyond it rock up to
  // the shelf, and on the shelf F01's room under a ceiling row: a corridor
  // from the second pad to the doorway in the arena's west wall, and the
  // arena closed on the east.
  const uint32_t columns = kScreensAcross * kTilesX, rows = kScreensDown * kTilesY;
  std::vector<uint16_t> grid(size_t{columns} * rows, kOpen);
  const auto at = [&](uint32_t x, uint32_t y) -> uint16_t& { return grid[size_t{y} * columns + x]; };
  const auto tile = [](float px) { return uint32_t(px / 16.0f); };
  const uint32_t shelf = tile(kAreaFSideShelf), ceiling = tile(kMbsF01Ceiling + kAreaFSideRoomDy);
  const uint32_t doorTop = tile(kMbsF01DoorTop + kAreaFSideRoomDy);
  const uint32_t arenaWest = tile(kMbsF01ArenaLeft + kAreaFSideRoomDx) - 1;
  const uint32_t arenaEast = tile(kMbsF01ArenaRight + kAreaFSideRoomDx);
  for (uint32_t x = 0; x < columns; ++x) at(x, 0) = kRock;
  for (uint32_t y = 0; y < rows; ++y) {
    at(0, y) = kRock;
    for (uint32_t x = kAreaFSideWallColumn; x < kAreaFSideWallColumn + 3; ++x) at(x, y) = kRock;
    for (uint32_t x = kAreaFSideWallColumn + 3; x < columns; ++x) {
      const bool room = y >= shelf && y < ceiling && x < arenaEast && !(x == arenaWest && y >= doorTop);
      if (!room) at(x, y) = kRock;
    }
  }
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  tileStrip(m, kDrawnTiles, tileTexel);
  m.uvs.resize(kTileCount, m.uvs[kOpen]);
  m.uvs[kCrackLeft] = m.uvs[kCrackRight] = m.uvs[kSeam];
  m.codes.assign(kTileCount, 0);
  m.codes[kRock] = m.codes[kCrackLeft] = m.codes[kCrackRight] = 16;
  gridLayer(m, kScreensAcross, kScreensDown, at);
  return m;
}

std::vector<qelsetdata::Set> areaFSideSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  // Pad 01 where the tank comes down, so it can take off again; the demo
  // trigger of the crack's event before the east wall; the crack in it;
  // the area's arrival talk where the tank comes down and the map of F-1
  // on the way east; on the shelf the second pad, the talk of the second
  // planet's arrival where the tank comes down on it, the talks of the pass
  // beyond F01's arena, and F01's fight.
  sets[0].kinds = {0x60004, 0x6001D, 0x6002E, 0x70000};
  sets[0].entries = {
      {0x60004, kAreaBStart[0], kAreaFSideFloor, 0, 0, 0, 0, 0},
      {0x6001D, kAreaFSideTriggerX, kAreaFSideFloor + 32.0f, 0, uint8_t(kAreaFSideCrackEvent), 8 << 8 | 8, 0, 0},
      {0x6002E, kAreaFSideCrack[0], kAreaFSideCrack[1], 0, 0, 0, 0, 0},
      {0x6001D, kAreaBStart[0], kAreaFSideFloor + 48.0f, 0, uint8_t(kAreaFSideArrivalEvent), 8 << 8 | 8, 0, 0},
      {0x70000, kAreaFSideMapItemX, kAreaFSideFloor + 8.0f, 0, uint8_t(kAreaFSideMapItemType), 0, 0, 0},
      {0x60004, kAreaFSideSecondPadX, kAreaFSideShelf, 0, 0, 0, 0, 0},
      {0x6001D, kAreaFSideSecondPadX, kAreaFSideShelf + 48.0f, 0, uint8_t(kAreaFSideSecondArrivalEvent), 8 << 8 | 8,
       0, 0},
      {0x6001D, kAreaFSidePassWordX, kAreaFSideShelf + 48.0f, 0, uint8_t(kAreaFSidePassWordEvent), 4 << 8 | 8, 0, 0},
      {0x6001D, kAreaFSidePassWallX, kAreaFSideShelf + 48.0f, 0, uint8_t(kAreaFSidePassShutEvent), 4 << 8 | 8, 0, 0},
      {0x6001D, kAreaFSidePassWallX, kAreaFSideShelf + 48.0f, 0, uint8_t(kAreaFSidePassOpenEvent), 4 << 8 | 8, 0, 0},
  };
  addMbsF01Fight(sets[0], kAreaFSideRoomDx, kAreaFSideRoomDy);
  return sets;
}

std::vector<qelsetdata::Marker> areaFSideMarkers() {
  const int32_t right = std::bit_cast<int32_t>(1.0f);
  return {{"Start0", kAreaBStart[0], kAreaFSideFloor + 8.0f, 1},
          {"Dungeon0", kAreaFSideDoorX, kAreaFSideFloor + 8.0f, right},
          {"Start1", kAreaFSideSecondPadX, kAreaFSideShelf + 8.0f, 1}};
}

bool writeAreaFSideData(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  return qeldatatool::writeDataFile(ctx, kAreaFSideSet, stb->mode,
                                    qelsetdata::writeSetData(areaFSideSets(), areaFSideMarkers(), kAreaFSideScroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kAreaFSideScroll, scb->mode, qelscroll::writeMap(areaFSideScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, kAreaFSideMap, arena::roomsOf(kScreensAcross, kScreensDown), error) &&
         // F-2 has no stage here, but every stage of the planet reads the
         // maps of all its areas: one room, never visited.
         qelmapb::writeMap(ctx, kAreaF2Map, qelmapb::Map(), error);
}

}  // namespace qeldemo
