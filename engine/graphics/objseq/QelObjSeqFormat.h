#pragma once
// The object-sequence package (".osb") as the loader and the player read it.
// Everything is little-endian. The first u32 is the header size H and the
// offset of the track table: H of 56 or less is the short form, above 56 the
// long form with texture, render-target, shader, shader-set and pass records
// and, from 108 bytes on, a palette. The loader keeps the first D bytes (the
// object data) and the cell block; the player reads both by offset every
// frame, so the loader checks every structure the player will follow before
// the package counts as loaded.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qelosb {

inline constexpr uint32_t kShortFormMax = 56;    // H <= 56: short form
inline constexpr uint32_t kNormalMapHeader = 56; // exactly 56: with a normal map
inline constexpr uint32_t kPaletteHeader = 108;  // palette fields exist from here
inline constexpr uint32_t kRectHeader = 44;      // the rectangle-table field exists from here
inline constexpr uint32_t kTrackSize = 28;
inline constexpr uint32_t kNodeMinSize = 44;     // up to the attachment track hash
inline constexpr uint32_t kNodeLightSize = 52;
inline constexpr uint32_t kNodeTrailSize = 60;
inline constexpr uint32_t kNodeShaderSize = 72;
inline constexpr uint32_t kKeyTrackHead = 20;
inline constexpr uint32_t kKeySize = 20;
inline constexpr uint32_t kEmitterSize = 65;
inline constexpr uint32_t kCellHead = 4;
inline constexpr uint32_t kCellRecord = 24;
inline constexpr uint32_t kRectEntry = 16;
inline constexpr uint32_t kRect = 20;
inline constexpr uint32_t kTextureRecordMin = 21;
inline constexpr uint32_t kRTargetRecordMin = 13;
inline constexpr uint32_t kShaderRecordMin = 28;
inline constexpr uint32_t kAttrRecordMin = 16;
inline constexpr uint32_t kShaderSetRecordMin = 12;
inline constexpr uint32_t kShaderSetEntryMin = 16;
inline constexpr uint32_t kValueSlots = 26;
inline constexpr uint32_t kMaxTrailPoints = 1024;
// Larger textures than a device takes are refused rather than allocated.
inline constexpr uint32_t kMaxTextureSide = 8192;

// Bytes per pixel of the pixels a write command reads for a format code
// (1 is 24-bit RGB in the file); 0 for an unknown code.
uint32_t sourceBytesPerPixel(uint32_t format);

struct Texture {
  uint32_t offset = 0, size = 0, slotHash = 0, width = 0, height = 0, format = 0;
};
struct RenderTarget {
  uint32_t hash = 0, width = 0, height = 0, format = 0;
};
struct VertexAttr {
  uint32_t type = 0, usage = 0, usageIndex = 0;
  std::string name;
};
struct Shader {
  uint32_t hash = 0, kind = 0;
  std::vector<VertexAttr> attrs;
  uint32_t layoutOffset = 0, layoutSize = 0;  // absolute, in the file
  uint32_t codeOffset = 0, codeSize = 0;
};
struct ShaderSet {
  uint32_t hash = 0, stride = 0, entriesOffset = 0, count = 0;  // entries: absolute offset
};

// What the loader builds from, after every offset, count and size has been
// checked against the file.
struct Layout {
  uint32_t headerSize = 0;
  bool longForm = false;
  uint32_t objectSize = 0;  // D
  uint32_t cellOffset = 0, cellSize = 0;
  std::vector<Texture> textures;
  std::vector<RenderTarget> targets;
  std::vector<Shader> shaders;
  std::vector<ShaderSet> shaderSets;
  uint32_t passOffset = 0, passStride = 0, passCount = 0;
  bool hasRenderingPass = false;
  uint32_t paletteRows = 0, paletteOffset = 0;
  uint32_t paletteAnimeOffset = 0;  // 0: no palette animations
  uint32_t rectTable = 0;           // 0: no rectangle table
};

// Checks the file and fills `out`; false with the reason ("track 3 key track
// 1: 1 key") when anything the loader or the player would read is missing or
// out of range.
bool parsePackage(const uint8_t* data, uint64_t size, Layout& out, std::string& reason);

// Reads of object data the parser accepted (little-endian, unaligned).
inline uint32_t u32At(const uint8_t* d, uint64_t at) {
  uint32_t v;
  std::memcpy(&v, d + at, 4);
  return v;
}
inline uint16_t u16At(const uint8_t* d, uint64_t at) {
  uint16_t v;
  std::memcpy(&v, d + at, 2);
  return v;
}
inline float f32At(const uint8_t* d, uint64_t at) {
  float v;
  std::memcpy(&v, d + at, 4);
  return v;
}

// The track record of `hash` in object data the parser accepted, or -1.
int64_t findTrack(const uint8_t* data, uint32_t objectSize, uint32_t hash);
// Offsets in object data the parser accepted of the palette-animation block
// and of the rectangle table (16 bytes per cell), or -1 without one.
int64_t paletteAnimeBlock(const uint8_t* data, uint32_t objectSize);
int64_t rectTable(const uint8_t* data, uint32_t objectSize);

}  // namespace qelosb
