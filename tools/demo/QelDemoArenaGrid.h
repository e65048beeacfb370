#pragma once
// The tile grid the small arena maps are drawn on, and their writing: a map
// of whole screens of 26 by 15 tiles of 16 pixels, one scroll layer, the
// four set layers and a mini-map of one open room per screen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/mapb/QelMapbWriter.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo::arena {

inline constexpr uint32_t kTilesX = 26, kTilesY = 15;
enum Tile : uint16_t { kOpen = 0, kSolid = 1, kTrim = 2, kTileCount = 3 };

// The grid of a map, columns from the left and rows from the bottom.
struct Grid {
  uint32_t across, down;
  std::vector<uint16_t> tiles;
  Grid(uint32_t a, uint32_t d, uint16_t fill) : across(a), down(d), tiles(size_t{a} * kTilesX * d * kTilesY, fill) {}
  uint16_t& at(uint32_t x, uint32_t y) { return tiles[size_t{y} * across * kTilesX + x]; }
  uint32_t columns() const { return across * kTilesX; }
  uint32_t rows() const { return down * kTilesY; }
  // Sets the tiles whose centres lie strictly inside the rectangle.
  void open(float x0, float y0, float x1, float y1, uint16_t tile = kOpen);
};

// A top-view hall of whole screens, open inside a solid wall round its edge,
// with a door two tiles wide in the south wall: the tile under `doorX` and
// the one west of it, drawn as trim.
Grid walledHall(uint32_t across, uint32_t down, float doorX);

// The markers of a room entered through its door: "Start0", the way out,
// at (x, startY) and "Dungeon0", where the pilot arrives, at (x, arriveY).
std::vector<qelsetdata::Marker> doorMarkers(float x, float startY, float arriveY);

// A tile's colour at texel (x, y) of its 16 by 16.
using TileTexel = uint32_t (*)(uint32_t tile, uint32_t x, uint32_t y);

// The scroll map of the grid, its tiles drawn by `texel`.
qelscroll::Map scrollOf(const Grid& g, TileTexel texel);
// The four empty set layers every arena's set file holds.
std::vector<qelsetdata::Set> fourLayers();
// One mini-map room per screen, open to its neighbours.
qelmapb::Map roomsOf(uint32_t across, uint32_t down);
// Writes the set, scroll and mini-map files of an arena.
bool writeArena(const QelDataPathContext& ctx, const char* set, const char* scroll, const char* map,
                const std::vector<qelsetdata::Set>& sets, const std::vector<qelsetdata::Marker>& markers,
                const qelscroll::Map& scrollMap, const qelmapb::Map& rooms, std::string* error);

}  // namespace qeldemo::arena
