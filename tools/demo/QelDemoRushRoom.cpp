/*
 * Makes the data of one walled room and writes it as four files: the spawner's table, the object
 * set, the scroll map and the stage map. The room's size, start and spawner come from the header's
 * constants, in pixels with y up, while the tiles are laid out in rows from the top. The set
 * refers to the scroll map by file name, so the two names must stay equal.
 */
#include "tools/demo/QelDemoRushRoom.h"

#include "engine/core/text/QelHashName.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/gnrttable/QelGtbWriter.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

constexpr uint32_t kTilesX = 26, kTilesY = 15;
enum Tile : uint16_t { kFloor = 0, kWall = 1, kMark = 2 };
constexpr uint32_t kTileCount = 3;

// A sandy floor, a brick wall and a floor tile scored with the gate's ring.
uint32_t tileTexel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kFloor: return (x * 7 + y * 3) % 13 == 0 ? 0xFF5A5040u : 0xFF4C4436u;
    // Every second course of bricks shifts its upright joints by half a brick: they fall at x = 0
    // in rows 0 to 7 and at x = 8 in rows 8 to 15.
    case kWall: return y % 8 == 0 || (x + (y / 8) * 8) % 16 == 0 ? 0xFF302820u : 0xFF6C5A44u;
    default: {
      const int u = int(x) - 8, v = int(y) - 8;
      const int d = u * u + v * v;
      return d > 30 && d < 49 ? 0xFF806A50u : 0xFF4C4436u;
    }
  }
}

}  // namespace

std::vector<uint8_t> gnrtCommonTable() {
  using qelgtb::Delay;
  // The spawner's own interval sets the pace; each row's delay is left 0.
  const qelgtb::Row t01{257, {0, 0, 0, 0}, 0, Delay::frames(0)};
  const qelgtb::Row t04{260, {0, 0, 0, 0}, 0, Delay::frames(0)};
  const qelgtb::Row t08{264, {0, 0, 0, 0}, 0, Delay::frames(0)};
  // Group 0 lists T01 at both ends, so it makes up two of the four rows.
  return qelgtb::writeGeneratorTable({{0, {t01, t04, t08, t01}}});
}

qelscroll::Map rushRoomScroll() {
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  tileStrip(m, kTileCount, tileTexel);
  // One code for each tile, in the order of Tile; a new tile needs an entry here and a higher
  // kTileCount.
  m.codes = {0, 16, 0};
  // Rows count from the top but map y counts from the bottom, hence the flip for the ring below: y
  // 136 is tile 8 from the bottom, so row 14 - 8 = 6, and x 208 is column 13, which gives index 6
  // * 26 + 13 = 169.
  const auto at = [](uint32_t x, uint32_t row) { return size_t{row} * kTilesX + x; };
  std::vector<uint16_t> tiles(size_t{kTilesX} * kTilesY, kFloor);
  for (uint32_t x = 0; x < kTilesX; ++x) tiles[at(x, 0)] = tiles[at(x, kTilesY - 1)] = kWall;
  for (uint32_t row = 0; row < kTilesY; ++row) tiles[at(0, row)] = tiles[at(kTilesX - 1, row)] = kWall;
  // The gate's ring scored into the floor under the spawner (rows from the top).
  tiles[at(uint32_t(kRushSpawnerX / 16), kTilesY - 1 - uint32_t(kRushSpawnerY / 16))] = kMark;
  m.screens.push_back(tiles);
  qelscroll::Layer l;
  l.screens = {0};
  m.layers.push_back(l);
  // The doors' sequences a sealed rush plays when it shuts and opens the room.
  m.sequences.push_back({hashName("BossDoor_Close"), 0, 1, 0x8000, {{0, 10}, {0, 10}}});
  m.sequences.push_back({hashName("BossDoor_Open"), 0, 1, 0x8000, {{0, 10}, {0, 10}}});
  return m;
}

std::vector<qelsetdata::Set> rushRoomSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  // Names the kind used by the entries below. The room's size there is packed into one number,
  // width in the high half: 20 by 10 tiles gives 0x14000A.
  sets[0].kinds = {0x600E9};
  // The spawner's group 0, its room, its limit and its interval.
  sets[0].entries = {{0x600E9, kRushSpawnerX, kRushSpawnerY, 0, 0, (kRushRoomTilesX << 16) | kRushRoomTilesY,
                      kRushSpawnerLimit, kRushSpawnerInterval}};
  return sets;
}

std::vector<qelsetdata::Marker> rushRoomMarkers() { return {{"Start0", kRushRoomStartX, kRushRoomStartY, 1}}; }

bool writeRushRoomData(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  // Checked before the first write, so a missing kind leaves no file behind. The chain below stops
  // at the first failure and does not remove files already written.
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  qelmapb::Map stageMap;
  stageMap.width = 1;
  stageMap.height = 1;
  return put(ctx, "plain", kGnrtCommonTable, gnrtCommonTable(), error) &&
         qeldatatool::writeDataFile(ctx, "set_a_rush.stb", stb->mode,
                                    qelsetdata::writeSetData(rushRoomSets(), rushRoomMarkers(), "Area_A_Rush.scb"),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, "Area_A_Rush.scb", scb->mode, qelscroll::writeMap(rushRoomScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, "Area_A_Rush.mapb", stageMap, error);
}

}  // namespace qeldemo
