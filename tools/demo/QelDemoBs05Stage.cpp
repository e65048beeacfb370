#include "tools/demo/QelDemoBs05Stage.h"

#include <bit>

#include "engine/core/text/QelHashName.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

constexpr uint32_t kTilesX = 26, kTilesY = 15;
constexpr uint32_t kScreensAcross = 2, kScreensDown = 3;
enum Tile : uint16_t { kOpen = 0, kWall = 1, kTileCount = 2 };
// Scroll layers of an id from 128 on draw on the scene's lowest layer.
constexpr uint8_t kBackgroundLayerId = 128;

// The arena's dark floor and its walls of violet stone.
uint32_t tileTexel(uint32_t tile, uint32_t x, uint32_t y) {
  if (tile == kOpen) return (x * 5 + y * 7) % 11 == 0 ? 0xFF302838u : 0xFF3A3244u;
  return x % 8 == 0 || y % 8 == 0 ? 0xFF302038u : 0xFF705878u;
}

bool writeSet(const QelDataPathContext& ctx, const char* setName, const char* scrollName,
              const std::vector<qelsetdata::Set>& sets, const std::vector<qelsetdata::Marker>& markers,
              const qelscroll::Map& scroll, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  return qeldatatool::writeDataFile(ctx, setName, stb->mode, qelsetdata::writeSetData(sets, markers, scrollName),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, scrollName, scb->mode, qelscroll::writeMap(scroll), scb->flags, scb->key,
                                    error);
}

std::vector<qelsetdata::Set> emptySets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  return sets;
}

}  // namespace

qelscroll::Map bs05ArenaScroll() {
  // Columns from the left and rows from the bottom: a wall row at the
  // bottom, the passage (rows 1 to 14, four tiles wide in the arena's
  // middle), the arena (rows 15 to 43, walls at columns 0 and 27) and a
  // wall row on top; the second screen column is wall.
  const uint32_t columns = kScreensAcross * kTilesX, rows = kScreensDown * kTilesY;
  std::vector<uint16_t> grid(size_t{columns} * rows, kWall);
  const auto at = [&](uint32_t x, uint32_t y) -> uint16_t& { return grid[size_t{y} * columns + x]; };
  for (uint32_t y = 1; y < 15; ++y)
    for (uint32_t x = 12; x < 16; ++x) at(x, y) = kOpen;
  for (uint32_t y = 15; y + 1 < rows; ++y)
    for (uint32_t x = 1; x + 1 < kBs05TopColumns; ++x) at(x, y) = kOpen;
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  tileStrip(m, kTileCount, tileTexel);
  m.codes = {0, 16};
  gridLayer(m, kScreensAcross, kScreensDown, at);
  // The floor is the map's background: the boss's body keeps a draw layer
  // below the map's default one until it has crept down two steps, and a
  // layer id of the background range draws under every actor.
  m.layers[0].id = kBackgroundLayerId;
  // The boss doors' sequences the fight plays; this arena's doorway is the
  // open passage, so both hold the floor tile.
  m.sequences.push_back({hashName("BossDoor_Close"), 0, 1, 0x8000, {{0, 6}, {0, 6}}});
  m.sequences.push_back({hashName("BossDoor_Open"), 0, 1, 0x8000, {{0, 6}, {0, 6}}});
  return m;
}

std::vector<qelsetdata::Set> bs05ArenaSets() {
  std::vector<qelsetdata::Set> sets = emptySets();
  const uint8_t fight = uint8_t(kBs05Fight);
  const float b = kBs05ArenaBottom, cx = kBs05ArenaCentreX;
  // The fight starts when the player steps into the box above the
  // passage, walks him to the mark and holds the camera on the arena (two
  // screens high, so the body has room to creep down). Six of the boss's
  // blocks (material 2) stand in two rows; the boss waits at the top.
  sets[3].kinds = {0x600FF, 0x600FE, 0x600FC, 0x6000B, 0x20005};
  sets[3].entries = {
      {0x600FF, cx, b + 24.0f, 0, fight, 96, 48, 0},
      {0x600FE, kBs05WalkInX, kBs05WalkInY, 0, fight, 0, 0, 0},
      {0x600FC, cx, b + 240.0f, 0, fight, 416, 480, 0},
      {0x20005, cx, kBs05BossY, 0, 0, 0, 0, 0},
  };
  // The upper row stays far enough below the body's lip that a minion the
  // boss throws over a block, which lands clear above it, comes down short
  // of the body instead of touching it.
  for (const float x : {cx - 144.0f, cx, cx + 144.0f})
    for (const float y : {b + 56.0f, b + 120.0f})
      if (!(x == cx && y == b + 56.0f)) sets[3].entries.push_back({0x6000B, x, y, 0, 2, 0, 9, 0});
  sets[3].entries.push_back({0x6000B, cx - 72.0f, b + 88.0f, 0, 2, 0, 9, 0});
  return sets;
}

std::vector<qelsetdata::Marker> bs05ArenaMarkers() {
  const int32_t up = std::bit_cast<int32_t>(1.0f);
  return {{"Start0", kBs05TopArrival[0], kBs05TopArrival[1], 1},
          {"Dungeon0", kBs05TopArrival[0], kBs05TopArrival[1], up}};
}

bool writeBs05StageData(const QelDataPathContext& ctx, std::string* error) {
  return writeSet(ctx, "set_f_t00.stb", "Area_F_Top.scb", bs05ArenaSets(), bs05ArenaMarkers(), bs05ArenaScroll(),
                  error) &&
         // One room: the arena's works stay while the player walks up to it.
         qelmapb::writeMap(ctx, "Area_F_Top.mapb", qelmapb::Map(), error);
}

}  // namespace qeldemo
