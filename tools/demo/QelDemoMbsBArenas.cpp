#include "tools/demo/QelDemoMbsBArenas.h"

#include <cmath>

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

constexpr uint32_t kTilesX = 26, kTilesY = 15;
enum Tile : uint16_t { kOpen = 0, kSolid = 1, kTrim = 2, kTileCount = 3 };

// The grid of a map, columns from the left and rows from the bottom.
struct Grid {
  uint32_t across, down;
  std::vector<uint16_t> tiles;
  Grid(uint32_t a, uint32_t d) : across(a), down(d), tiles(size_t{a} * kTilesX * d * kTilesY, kSolid) {}
  uint16_t& at(uint32_t x, uint32_t y) { return tiles[size_t{y} * across * kTilesX + x]; }
  uint32_t columns() const { return across * kTilesX; }
  uint32_t rows() const { return down * kTilesY; }
  // Opens the tiles whose centres lie in the rectangle.
  void open(float x0, float y0, float x1, float y1, uint16_t tile = kOpen) {
    for (uint32_t y = 0; y < rows(); ++y)
      for (uint32_t x = 0; x < columns(); ++x) {
        const float cx = x * 16.0f + 8.0f, cy = y * 16.0f + 8.0f;
        if (cx > x0 && cx < x1 && cy > y0 && cy < y1) at(x, y) = tile;
      }
  }
};

// A mossy floor and hedge-green walls.
uint32_t texel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kOpen: return (x * 5 + y * 7) % 13 == 0 ? 0xFF3E5034u : 0xFF34442Cu;
    case kSolid: return (x + y) % 6 == 0 ? 0xFF1E3A1Au : 0xFF2A5424u;
    default: return 0xFF5A4A30u;
  }
}

qelscroll::Map scrollOf(Grid& g) {
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  tileStrip(m, kTileCount, texel);
  m.codes = {0, 16, 0};
  qelscroll::Layer l;
  l.across = uint8_t(g.across);
  l.down = uint8_t(g.down);
  for (uint32_t fromTop = 0; fromTop < g.down; ++fromTop)
    for (uint32_t across = 0; across < g.across; ++across) {
      const uint32_t up = g.down - 1 - fromTop;
      std::vector<uint16_t> screen(size_t{kTilesX} * kTilesY);
      for (uint32_t k = 0; k < kTilesY; ++k)
        for (uint32_t x = 0; x < kTilesX; ++x)
          screen[size_t{k} * kTilesX + x] = g.at(across * kTilesX + x, up * kTilesY + (kTilesY - 1 - k));
      l.screens.push_back(uint16_t(m.screens.size()));
      m.screens.push_back(screen);
    }
  m.layers.push_back(l);
  m.screensAcross = uint8_t(g.across);
  m.screensDown = uint8_t(g.down);
  return m;
}

std::vector<qelsetdata::Set> fourLayers() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  return sets;
}

qelmapb::Map roomsOf(uint32_t across, uint32_t down) {
  qelmapb::Map rooms;
  rooms.width = across;
  rooms.height = down;
  for (uint32_t y = 0; y < down; ++y)
    for (uint32_t x = 0; x < across; ++x)
      rooms.cellWords.push_back(qelmapb::cellWord(x == 0 ? 0 : 1, x + 1 == across ? 0 : 1, y == 0 ? 0 : 1,
                                                  y + 1 == down ? 0 : 1, 0, 1));
  return rooms;
}

bool writeArena(const QelDataPathContext& ctx, const char* set, const char* scroll, const char* map,
                const std::vector<qelsetdata::Set>& sets, const std::vector<qelsetdata::Marker>& markers,
                const qelscroll::Map& scrollMap, const qelmapb::Map& rooms, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  return qeldatatool::writeDataFile(ctx, set, stb->mode, qelsetdata::writeSetData(sets, markers, scroll), stb->flags,
                                    stb->key, error) &&
         qeldatatool::writeDataFile(ctx, scroll, scb->mode, qelscroll::writeMap(scrollMap), scb->flags, scb->key,
                                    error) &&
         qelmapb::writeMap(ctx, map, rooms, error);
}

}  // namespace

qelscroll::Map mbsB01ArenaScroll() {
  Grid g(2, 2);
  // The room, and the corridor up from the start through a door in its
  // south wall.
  g.open(kMbsB01HomeX - kMbsB01RoomHalfW, kMbsB01HomeY - kMbsB01RoomHalfH, kMbsB01HomeX + kMbsB01RoomHalfW,
         kMbsB01HomeY + kMbsB01RoomHalfH);
  g.open(kMbsB01StartX - 24.0f, 16.0f, kMbsB01StartX + 24.0f, kMbsB01HomeY - kMbsB01RoomHalfH + 1.0f);
  g.open(kMbsB01StartX - 24.0f, 16.0f, kMbsB01StartX + 24.0f, 40.0f, kTrim);
  return scrollOf(g);
}

std::vector<qelsetdata::Set> mbsB01ArenaSets() {
  std::vector<qelsetdata::Set> sets = fourLayers();
  // The ambusher waits at the centre for fight 2, among the bushes its
  // manager plants round the same point.
  sets[0].kinds = {0x20111, 0x6000d};
  sets[0].entries = {{0x20111, kMbsB01HomeX, kMbsB01HomeY, 0, 0, 0, 0, 0},
                     {0x6000d, kMbsB01HomeX, kMbsB01HomeY, 0, 0, 0, 0, 0}};
  return sets;
}

qelscroll::Map mbsB02ArenaScroll() {
  Grid g(2, 2);
  g.open(16.0f, 16.0f, g.columns() * 16.0f - 16.0f, g.rows() * 16.0f - 16.0f);
  // A ring round the manager's place.
  for (int32_t a = 0; a < 360; a += 6) {
    const double r = a * 3.14159265358979 / 180.0;
    const uint32_t x = uint32_t((kMbsB02HomeX + 96.0 * std::cos(r)) / 16.0);
    const uint32_t y = uint32_t((kMbsB02HomeY + 64.0 * std::sin(r)) / 16.0);
    g.at(x, y) = kTrim;
  }
  return scrollOf(g);
}

std::vector<qelsetdata::Set> mbsB02ArenaSets() {
  std::vector<qelsetdata::Set> sets = fourLayers();
  // The manager of three clones waits at the centre.
  sets[0].kinds = {0x20112};
  sets[0].entries = {
      {0x20112, kMbsB02HomeX, kMbsB02HomeY, 0, uint8_t(kMbsB02Variant), kMbsB02Clones, 0, 0, 0}};
  return sets;
}

bool writeMbsBArenaData(const QelDataPathContext& ctx, std::string* error) {
  const std::vector<qelsetdata::Marker> b01 = {{"Start0", kMbsB01StartX, kMbsB01StartY, 1},
                                               {"Dungeon0", kMbsB01StartX, kMbsB01StartY, 1}};
  const std::vector<qelsetdata::Marker> b02 = {{"Start0", kMbsB02StartX, kMbsB02StartY, 1},
                                               {"Dungeon0", kMbsB02StartX, kMbsB02StartY, 1}};
  return writeArena(ctx, kMbsB01Set, kMbsB01Scroll, kMbsB01Map, mbsB01ArenaSets(), b01, mbsB01ArenaScroll(),
                    roomsOf(2, 2), error) &&
         writeArena(ctx, kMbsB02Set, kMbsB02Scroll, kMbsB02Map, mbsB02ArenaSets(), b02, mbsB02ArenaScroll(),
                    roomsOf(2, 2), error);
}

}  // namespace qeldemo
