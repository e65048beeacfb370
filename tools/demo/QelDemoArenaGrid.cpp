#include "tools/demo/QelDemoArenaGrid.h"

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"

namespace qeldemo::arena {

void Grid::open(float x0, float y0, float x1, float y1, uint16_t tile) {
  for (uint32_t y = 0; y < rows(); ++y)
    for (uint32_t x = 0; x < columns(); ++x) {
      const float cx = x * 16.0f + 8.0f, cy = y * 16.0f + 8.0f;
      if (cx > x0 && cx < x1 && cy > y0 && cy < y1) at(x, y) = tile;
    }
}

Grid walledHall(uint32_t across, uint32_t down, float doorX) {
  Grid g(across, down, kOpen);
  const uint32_t right = g.columns() - 1, top = g.rows() - 1;
  for (uint32_t x = 0; x <= right; ++x) g.at(x, 0) = g.at(x, top) = kSolid;
  for (uint32_t y = 0; y <= top; ++y) g.at(0, y) = g.at(right, y) = kSolid;
  const uint32_t door = uint32_t(doorX / 16.0f);
  g.at(door - 1, 0) = g.at(door, 0) = kTrim;
  return g;
}

std::vector<qelsetdata::Marker> doorMarkers(float x, float startY, float arriveY) {
  return {{"Start0", x, startY, 1}, {"Dungeon0", x, arriveY, 1}};
}

qelscroll::Map scrollOf(const Grid& g, TileTexel texel) {
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  tileStrip(m, kTileCount, texel);
  m.codes = {0, 16, 0};
  // Screens listed from the top row, each screen's rows from its top.
  qelscroll::Layer l;
  l.across = uint8_t(g.across);
  l.down = uint8_t(g.down);
  for (uint32_t fromTop = 0; fromTop < g.down; ++fromTop)
    for (uint32_t across = 0; across < g.across; ++across) {
      const uint32_t up = g.down - 1 - fromTop;
      std::vector<uint16_t> screen(size_t{kTilesX} * kTilesY);
      for (uint32_t k = 0; k < kTilesY; ++k)
        for (uint32_t x = 0; x < kTilesX; ++x)
          screen[size_t{k} * kTilesX + x] =
              g.tiles[size_t{up * kTilesY + (kTilesY - 1 - k)} * g.across * kTilesX + across * kTilesX + x];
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

}  // namespace qeldemo::arena
