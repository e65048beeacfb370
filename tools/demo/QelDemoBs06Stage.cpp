#include "tools/demo/QelDemoBs06Stage.h"

#include <cstdio>

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/scroll/QelScrollWriter.h"

namespace qeldemo {
namespace {

constexpr uint32_t kTilesX = 26, kTilesY = 15;
constexpr uint32_t kScreensAcross = 3, kScreensDown = 2;
// The window's tiles stand and draw nothing: the boss's floor shows there.
enum Tile : uint16_t { kOpen = 0, kGround = 1, kWindow = 2, kGirder = 3, kTileCount = 4 };

// A clear sky over earth with a grassy top; riveted iron girders.
uint32_t tileTexel(uint32_t tile, uint32_t x, uint32_t y) {
  if (tile == kOpen || tile == kWindow) return 0u;
  if (tile == kGirder) {
    if (y < 2 || y > 13) return 0xFF8C8C96u;
    if ((x == 3 || x == 12) && (y == 4 || y == 11)) return 0xFFC8C8D0u;
    return (x + y) % 8 < 2 ? 0xFF3C3C48u : 0xFF5A5A66u;
  }
  return y < 4 ? 0xFF508040u : ((x * 3 + y * 5) % 7 == 0 ? 0xFF503820u : 0xFF705030u);
}

}  // namespace

qelscroll::Map bs06StageScroll() {
  // Columns from the left and rows from the bottom: the floor (rows 0 and
  // 1) across the whole area, clear over the window, the ledge the start
  // stands on (up to row 17, to x 544), the girders, walls at both ends.
  const uint32_t columns = kScreensAcross * kTilesX, rows = kScreensDown * kTilesY;
  std::vector<uint16_t> grid(size_t{columns} * rows, kOpen);
  const auto at = [&](uint32_t x, uint32_t y) -> uint16_t& { return grid[size_t{y} * columns + x]; };
  const uint32_t windowWest = uint32_t(kBs06WindowWest) / 16, windowEast = uint32_t(kBs06WindowEast) / 16;
  for (uint32_t x = 0; x < columns; ++x)
    for (uint32_t y = 0; y < 2; ++y) at(x, y) = x >= windowWest && x < windowEast ? kWindow : kGround;
  const uint32_t ledgeColumns = uint32_t(kBs06LedgeEnd) / 16, ledgeRows = uint32_t(kBs06LedgeTop) / 16;
  for (uint32_t x = 0; x < ledgeColumns; ++x)
    for (uint32_t y = 0; y < ledgeRows; ++y) at(x, y) = kGround;
  for (const Bs06Girder& g : kBs06Girders)
    for (uint32_t x = uint32_t(g.west) / 16; x < uint32_t(g.east) / 16; ++x) at(x, uint32_t(g.top) / 16 - 1) = kGirder;
  for (uint32_t y = 0; y < rows; ++y) at(0, y) = at(columns - 1, y) = kGround;
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  tileStrip(m, kTileCount, tileTexel);
  m.codes = {0, 16, 16, 16};
  gridLayer(m, kScreensAcross, kScreensDown, at);
  return m;
}

std::vector<qelsetdata::Set> bs06StageSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  // The boss sets itself 64 below the floor it is placed on.
  sets[3].kinds = {0x20006};
  sets[3].entries = {{0x20006, kBs06BossX, kBs06Floor + 8.0f, 0, 0, 0, 0, 0}};
  return sets;
}

std::vector<qelsetdata::Marker> bs06StageMarkers() {
  std::vector<qelsetdata::Marker> markers = {{"Start0", kBs06StartX, kBs06LedgeTop + 8.0f, 1}};
  // The rush marks: seven on each side of the boss, low over the floor and
  // higher up, where fliers come in.
  char name[32];
  for (int i = 0; i < 14; ++i) {
    std::snprintf(name, sizeof name, "Bs06GenePos%d", i);
    const float side = i < 7 ? -1.0f : 1.0f;
    const int k = i % 7;
    markers.push_back({name, kBs06BossX + side * (96.0f + 40.0f * k), kBs06Floor + 16.0f + (k % 3) * 48.0f, 1});
  }
  return markers;
}

bool writeBs06StageData(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  return qeldatatool::writeDataFile(ctx, kBs06StageSet, stb->mode,
                                    qelsetdata::writeSetData(bs06StageSets(), bs06StageMarkers(), kBs06StageScroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kBs06StageScroll, scb->mode, qelscroll::writeMap(bs06StageScroll()),
                                    scb->flags, scb->key, error);
}

}  // namespace qeldemo
