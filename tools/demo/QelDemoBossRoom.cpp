/*
 * Builds the first boss's room in memory and files it as an object set, a scroll map and a stage
 * map. The scroll half draws a three-tile texture and lays it out as one walled screen; the set
 * half places the fight's objects and the start point in the same pixel space. The writer at the
 * end joins the parts by file name.
 */
#include "tools/demo/QelDemoBossRoom.h"

#include <cstdint>
#include <cstring>

#include "engine/core/text/QelHashName.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

// At 16 pixels a tile the room is 416 by 240. The camera entry in bossRoomSets repeats that size
// as literals, centred at 208, 120, so change them together.
constexpr uint32_t kTilesX = 26, kTilesY = 15;
// The values double as positions in the texture strip, so their order must match tileTexel.
enum Tile : uint16_t { kFloor = 0, kWall = 1, kWeb = 2 };
constexpr uint32_t kTileCount = 3;

// A dark floor, a rough wall and a floor tile crossed by old threads.
uint32_t tileTexel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kFloor: return (x + y) % 11 == 0 ? 0xFF342A3Cu : 0xFF2A2232u;
    case kWall: return y < 3 ? 0xFF706078u : ((x / 4 + y / 4) % 2 ? 0xFF4C4054u : 0xFF443A4Cu);
    default: return (x == y || x + y == 15) ? 0xFF8A8498u : 0xFF2A2232u;
  }
}

}  // namespace

qelscroll::Map bossRoomScroll() {
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  constexpr uint32_t kTextureWidth = 16 * kTileCount;
  m.textureWidth = kTextureWidth;
  m.textureHeight = 16;
  m.diffuse.resize(size_t{kTextureWidth} * 16 * 4);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < kTextureWidth; ++x) {
      const uint32_t c = tileTexel(x / 16, x % 16, y);
      // The copy keeps the host's byte order: on a little-endian machine 0xFF2A2232 is stored as
      // 32 22 2A FF, blue first.
      std::memcpy(&m.diffuse[(y * kTextureWidth + x) * 4], &c, 4);
    }
  for (uint32_t t = 0; t < kTileCount; ++t) m.uvs.push_back({float(t) / float(kTileCount), 1.0f});
  m.codes = {0, 16, 0};
  const auto at = [](uint32_t x, uint32_t row) { return size_t{row} * kTilesX + x; };
  std::vector<uint16_t> tiles(size_t{kTilesX} * kTilesY, kFloor);
  for (uint32_t x = 0; x < kTilesX; ++x) tiles[at(x, 0)] = tiles[at(x, kTilesY - 1)] = kWall;
  for (uint32_t row = 0; row < kTilesY; ++row) tiles[at(0, row)] = tiles[at(kTilesX - 1, row)] = kWall;
  // Threads in the corners the web's strands cut.
  for (uint32_t i = 1; i < 4; ++i) {
    // Starting at 1 spares the wall: i = 1 marks columns 1 and 24, i = 3 columns 3 and 22.
    tiles[at(i, i)] = tiles[at(kTilesX - 1 - i, i)] = kWeb;
    tiles[at(i, kTilesY - 1 - i)] = tiles[at(kTilesX - 1 - i, kTilesY - 1 - i)] = kWeb;
  }
  m.screens.push_back(tiles);
  qelscroll::Layer l;
  l.screens = {0};
  m.layers.push_back(l);
  // The doors' sequences the fight starts when it shuts and opens the room.
  m.sequences.push_back({hashName("BossDoor_Close"), 0, 1, 0x8000, {{0, 10}, {0, 10}}});
  m.sequences.push_back({hashName("BossDoor_Open"), 0, 1, 0x8000, {{0, 10}, {0, 10}}});
  return m;
}

std::vector<qelsetdata::Set> bossRoomSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  // Holds each kind used by the entries once, so 0x10201 stands here a single time for its two
  // entries.
  sets[0].kinds = {0x600FF, 0x600FE, 0x600FC, 0x20001, 0x10201};
  sets[0].entries = {
      // Fight 0 starts when the player steps into the entrance's box, walks
      // to the mark and holds the camera on the room.
      {0x600FF, kBossRoomStartX, kBossRoomStartY + 16, 0, 0, 96, 48, 0},
      {0x600FE, kBossRoomStartX, kBossRoomMarkY, 0, 0, 0, 0, 0},
      {0x600FC, 208, 120, 0, 0, 416, 240, 0},
      {0x20001, kBossHomeX, kBossHomeY, 0, 0, 0, 0, 0},
      {0x10201, 96, 176, 0, 0, 0, 0, 0},
      {0x10201, 320, 176, 0, 0, 0, 0, 0},
  };
  return sets;
}

std::vector<qelsetdata::Marker> bossRoomMarkers() {
  return {{"Start0", kBossRoomStartX, kBossRoomStartY, 1}};
}

bool writeBossRoomData(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  // Both lookups come before the first write, so a missing kind leaves no file behind.
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  qelmapb::Map stageMap;
  stageMap.width = 1;
  stageMap.height = 1;
  // The chain stops at the first failure, and nothing here removes files written before it. The
  // scroll map name stored in the set must equal the name written next.
  return qeldatatool::writeDataFile(ctx, "set_a_boss01.stb", stb->mode,
                                    qelsetdata::writeSetData(bossRoomSets(), bossRoomMarkers(), "Area_A_Boss01.scb"),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, "Area_A_Boss01.scb", scb->mode, qelscroll::writeMap(bossRoomScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, "Area_A_Boss01.mapb", stageMap, error);
}

}  // namespace qeldemo
