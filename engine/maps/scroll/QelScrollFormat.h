#pragma once
// The layout of a scroll file (".scb") as the stage scroll reads it from the
// resource's bytes (everything before the layer texture's pixels). All
// offsets count from the start of the bytes; an optional part is 0 when the
// file leaves it out or its version is too old for it. qelParseScroll checks
// every offset, count and index the scroll will follow before a scroll is
// built, so the scroll itself reads without checks.
#include <cstdint>
#include <string>

namespace qelscb {

// Format versions that add parts.
constexpr uint32_t kVersionCellAnime = 108;
constexpr uint32_t kVersionPaletteAnime = 132;
constexpr uint32_t kVersionCells2 = 140;

// Record sizes fixed by the format.
constexpr uint32_t kLayerRecord = 8;
constexpr uint32_t kTaskGridRecord = 8;
constexpr uint32_t kCommandNode = 12;
constexpr uint32_t kTreeNodeMin = 20;  // sequence and cell-animation nodes
constexpr uint32_t kFrameRecordMin = 4;
constexpr uint8_t kNoChild8 = 255;
constexpr uint16_t kNoChild16 = 0xFFFF;
constexpr uint8_t kOpcodeCount = 18;

// The limits that keep a file's demands bounded: a chip's quads must stay
// addressable by 16-bit indices, and grids, layers and task layers are
// allocated from counts the file gives.
constexpr uint32_t kMaxChipQuads = 16384;
constexpr uint32_t kMaxLayers = 256;
constexpr uint32_t kMaxTaskLayers = 256;
constexpr uint64_t kMaxGridCells = uint64_t{1} << 24;  // all layers together
constexpr uint32_t kMaxTiles = 65536;                  // 16-bit tile indices

// Byte length of each command, by opcode.
extern const uint8_t kCommandLength[kOpcodeCount];

struct Layout {
  uint32_t version = 0;
  uint32_t seqNodeSize = 0, seqFrameSize = 0;
  uint32_t tileWidth = 0, tileHeight = 0, tileProduct = 0;
  uint32_t screenWidth = 0, screenHeight = 0;  // in tiles
  uint32_t screensAcross = 0, screensDown = 0;  // of the first screen-cell table
  uint32_t uvTable = 0, codeTable = 0, screenTable = 0;
  uint32_t layerCount = 0, layerRecords = 0;
  uint32_t cells1 = 0;
  uint32_t taskGridCount = 0, taskGrids = 0;
  uint32_t commandTree = 0, sequenceTree = 0;
  uint16_t textureWidth = 0, textureHeight = 0;
  uint32_t cellFrameTableSize = 0, cellFrameData = 0, cellNodeSize = 0, cellFrameSize = 0, cellTree = 0;
  uint32_t shaderGroup = 0;
  uint32_t paletteBlock = 0;
  uint32_t cells2 = 0;  // the record of the second screen-cell table
  // How many tile indices both the UV table and the code table hold.
  uint32_t tileCount = 0;
};

// Checks the whole file for a scroll with a window of `windowSize` pixels.
// False with the failed check in `reason`.
bool parseScroll(const uint8_t* data, uint64_t size, uint32_t windowSize, Layout& out, std::string& reason);

// Little-endian reads of checked fields.
inline uint16_t rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t rd32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
float rdf(const uint8_t* p);

}  // namespace qelscb
