#pragma once
// Writes stage scroll files (".scb"): the loader's header fields and the
// scroll's in one header, then every table the scroll reads (layers, screens,
// UVs, codes, both screen-cell tables, task-layer grids, command lists, tile
// sequences, cell and palette animations), then the layer texture and the
// palette. A flaw breaks one check of the scroll on request.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/objseq/QelGfxDataWriters.h"

namespace qelscroll {

using Bytes = std::vector<uint8_t>;

// Screens are listed from the top of the map, left to right; a screen's
// tiles from its top row.
struct Layer {
  uint8_t across = 1, down = 1, id = 0;
  std::vector<uint16_t> screens;  // across x down screen numbers
};

// One byte per screen cell, row 0 (the bottom) first.
struct TaskGrid {
  uint8_t across = 1, down = 1;
  Bytes cells;
};

struct CommandList {
  uint8_t key = 0;
  std::vector<Bytes> commands;
};

using Frame = qelgfxwriter::AnimeFrame;

struct Sequence {
  uint32_t hash = 0;
  uint16_t first = 0, count = 1;
  uint16_t loop = 0x8000;  // bit 15 set: no loop
  std::vector<Frame> frames;
};

struct CellAnime {
  uint32_t hash = 0;
  uint16_t loop = 0x8000;
  std::vector<uint16_t> destinations;
  std::vector<std::vector<uint16_t>> sources;  // one row per frame value
  std::vector<Frame> frames;
};

using PaletteAnime = qelgfxwriter::PaletteAnime;
using PaletteGroup = qelgfxwriter::PaletteGroup;

enum class Flaw {
  kNone,
  kZeroTileSize,
  kUnequalTiles,
  kTileNotPowerOfTwo,
  kZeroScreenSize,
  kTooManyLayers,
  kScreenMapOutside,
  kScreenNumberOutside,
  kTileIndexOutside,
  kTaskGridOutside,
  kEmptyTaskGrid,
  kBadOpcode,
  kCommandLayerOutside,
  kFactorPresetOutside,
  kSequenceChildOutside,
  kSequenceCycle,  // node 0 is its own child: still a file the scroll takes
  kSequenceLoopOutside,
  kSequenceSourceOutside,
  kCellTileOutside,
  kPaletteOutside,
  kCells2Outside,
};

struct Map {
  uint32_t version = 140;
  uint8_t tileWidth = 16, tileHeight = 16;
  uint8_t screenWidth = 4, screenHeight = 4;
  uint8_t screensAcross = 1, screensDown = 1;
  Bytes cells1;  // one byte per screen, bottom row first
  std::vector<std::array<float, 2>> uvs;  // u of the left edge, v of the bottom edge
  std::vector<uint32_t> codes;
  std::vector<std::vector<uint16_t>> screens;
  std::vector<Layer> layers;
  std::vector<TaskGrid> taskGrids;
  std::vector<CommandList> commandLists;  // a tree when any
  std::vector<Sequence> sequences;
  std::vector<CellAnime> cellAnimes;
  std::vector<PaletteGroup> paletteGroups;
  // The second screen-cell table (version 140 and above), when cells2Across is not 0.
  uint8_t cells2Across = 0, cells2Down = 0;
  std::vector<uint32_t> cells2;
  uint32_t shaderGroup = 0;
  // The layer texture (4 bytes a pixel) and the palette rows (256 colours each).
  uint16_t textureWidth = 16, textureHeight = 16;
  Bytes diffuse;
  uint32_t paletteRows = 0;
  Bytes palette;
  Flaw flaw = Flaw::kNone;
};

// The file's bytes before scrambling and compression.
Bytes writeMap(const Map& map);
// The same, scrambled and compressed as the engine reads it, into a data
// folder rooted at `dataRoot` under `name`.
bool writeMapFile(const std::string& dataRoot, const std::string& name, const Map& map, std::string* error);

// Commands of a command list.
Bytes selectLayer(uint8_t index);
Bytes setLayerVisible(uint8_t visible);
Bytes setLayerDrawLayer(uint8_t drawLayer);
Bytes setChipBlendMode(uint8_t mode);
Bytes setLayerOffset(float x, float y);
Bytes setLayerFactorPreset(uint8_t x, uint8_t y);
Bytes setLayerAutoScroll(uint8_t wrapScreensX, uint8_t wrapScreensY, float velocityX, float velocityY);
Bytes setLayerWave(float ampX, float speedX, float freqX, float ampY, float speedY, float freqY);
Bytes startSequence(uint32_t hash);
Bytes stopSequence(uint32_t hash);
Bytes setChipModColor(float r, float g, float b, float a);
Bytes setChipAddColor(float r, float g, float b, float a);
Bytes startCAnime(uint32_t hash);
Bytes stopCAnime(uint32_t hash);
Bytes setLayerFactor(float x, float y);
Bytes setChipShaderSet(uint32_t hash);
Bytes startPaletteAnime(uint8_t row, uint32_t group, uint32_t anime);
Bytes stopPaletteAnime(uint8_t row, uint32_t group, uint32_t anime);

// A map of one layer (id 0) of screens filled with tile 0 and a 16 x 16
// texture, tiles 0 to 3 along its top row: what most fixtures start from.
Map basicMap(uint8_t screensAcross, uint8_t screensDown);
// A small map with something of every part: two layers, a task grid with two
// command lists, a sequence "Hiru", a cell animation "Mizu", a palette group
// "Sky" with its animation "Dusk" and the second screen-cell table.
Map sampleMap();
// A one-layer collision map drawn as text: one string per tile row, the top
// row first, every character a tile whose map code the legend gives ('.'
// and unknown characters are code 0). Rows shorter than the longest are
// padded with empty tiles; the map is cut into screens of 16 x 16 tiles.
Map terrainMap(const std::vector<std::string>& rowsTopFirst, const std::map<char, uint32_t>& legend);

// One layer of a tile map: its header id and its tile indices, `columns`
// to a row, row 0 (the bottom) first; missing tiles are 0.
struct TileLayer {
  uint8_t id = 0;
  std::vector<uint16_t> tiles;
};
// A map of layers of tile indices over `columns` x `rows` cells, cut into
// screens of 16 x 16 tiles (the grids are padded with tile 0 up to whole
// screens). Tile t has the map code codes[t] (0 past the list); the table
// has `tileCount` tiles, all drawn with the texture's first tile.
Map tileMap(uint32_t columns, uint32_t rows, const std::vector<TileLayer>& layers, uint32_t tileCount,
            const std::vector<uint32_t>& codes = {});

}  // namespace qelscroll
