#pragma once
// Writes object-sequence packages (".osb") from a short description: tests
// and the demo describe textures, cells, tracks of nodes with key tracks,
// emitters, palettes, render targets, shaders, shader sets and passes, and
// get the file's bytes (before scrambling and compression). Names are given
// as texts and written as their hashes; a name of "#" and eight hex digits
// is the hash itself, for the names known only by their hashes.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/objseq/QelGfxDataWriters.h"

namespace qelosbwriter {

using Bytes = std::vector<uint8_t>;

enum Interp : uint32_t { kStep = 0, kLinear = 1, kHermite = 2 };
// Value slots of a key track.
enum Slot : uint32_t {
  kCell = 0, kScaleX = 1, kScaleY = 2, kScaleZ = 3, kRotX = 4, kRotY = 5, kRotZ = 6,
  kPosX = 7, kPosY = 8, kPosZ = 9, kModR = 10, kModG = 11, kModB = 12, kModA = 13,
  kAddR = 14, kAddG = 15, kAddB = 16, kAddA = 17,
};

struct Key {
  float time = 0;
  uint32_t interp = kLinear;
  float value = 0;  // a cell index for cell tracks
  float in = 0, out = 0;
};
struct KeyTrack {
  uint32_t slot = kPosX;
  std::vector<Key> keys;
  bool loops = false;
  uint32_t loopKey = 0;
};
struct Emitter {
  std::string object, track;
  float rate = 60, fadeIn = 0, hold = 10, fadeOut = 0, cone = 0;
  float box[3] = {0, 0, 0};
  float minSpeed = 0, speedRange = 0;
  float accel[3] = {0, 0, 0};
  uint8_t flags = 0;
};
struct Node {
  std::string name, parent;
  std::vector<KeyTrack> tracks;
  uint32_t recordSize = 72;  // 44 to 72: later fields are left out
  int32_t emitter = -1;      // index into Package::emitters
  uint32_t colorBlend = 1, alphaBlend = 0;
  uint32_t attachKind = 0;
  std::string attachObject, attachTrack;
  float light = 0;
  uint8_t lightFlag = 0;
  uint32_t trailPoints = 0;
  float trailWidth = 0;
  std::string shaderObject, shaderSet;
};
struct Track {
  std::string name = "main";
  float length = 60;
  std::vector<Node> nodes;
};
// A cell of kind 0 (x, y, z, u, v) or 1 (with a colour).
struct Cell {
  uint32_t kind = 0;
  std::vector<float> vertices;  // 5 or 9 floats each
  std::vector<uint16_t> indices;
};
// A w x h quad centred on the origin sampling (u0, v0)-(u1, v1).
Cell quadCell(float w, float h, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

struct Texture {
  std::string slot = "diffuse";
  uint32_t width = 0, height = 0, format = 0;
  Bytes pixels;
};
struct RenderTarget {
  std::string name;
  uint32_t width = 0, height = 0, format = 0;
};
struct VertexAttr {
  uint32_t type = 0, usage = 0, usageIndex = 0;
  std::string name;
};
struct Shader {
  std::string name;
  uint32_t kind = 0;  // 0 vertex, 1 pixel
  Bytes uniformLayout;
  Bytes code;
  std::vector<VertexAttr> attrs;
};
struct ShaderSetEntry {
  uint32_t passKey = 0;
  std::string vertex, pixel;
  uint32_t flags = 0;
};
struct ShaderSet {
  std::string name;
  std::vector<ShaderSetEntry> entries;
};

// A hit rectangle in its node's space: centre, size and attribute word.
struct HitRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
  uint32_t attr = 0;
};
// The two rectangle lists of one cell (attack, defence).
struct CellRects {
  std::vector<HitRect> list1, list2;
};
using AnimeFrame = qelgfxwriter::AnimeFrame;
using PaletteAnime = qelgfxwriter::PaletteAnime;
using PaletteGroup = qelgfxwriter::PaletteGroup;

struct Package {
  // 0 chooses: 52 for a short package (56 with a normal map), 108 for a long
  // one. Packages with tracks must not put the track table over the fields.
  uint32_t headerSize = 0;
  bool longForm = false;  // also chosen when anything needs it
  std::vector<Texture> textures;  // short form: "diffuse" and "NormalMap"
  std::vector<Cell> cells;
  std::vector<Track> tracks;
  std::vector<Emitter> emitters;
  uint32_t paletteRows = 0;
  Bytes palette;  // 256 x rows x 4 bytes
  // Palette animations (long form of 108 bytes or more).
  std::vector<PaletteGroup> paletteGroups;
  // The rectangle table: when not empty, one entry per cell (missing
  // entries are empty lists).
  std::vector<CellRects> cellRects;
  std::vector<RenderTarget> targets;
  std::vector<Shader> shaders;
  std::vector<ShaderSet> shaderSets;
  std::vector<Bytes> passes;  // pass records, 100 bytes each
};

Bytes writePackage(const Package& package);

// Byte offsets of interest in a written package, for tests that damage one.
struct Offsets {
  uint32_t objectSize = 0, trackTable = 0, firstNodeTable = 0, firstKeyTrack = 0, cellBlock = 0;
};
Bytes writePackage(const Package& package, Offsets& offsets);

// Solid pixels in a format's bytes: format 0 takes 0xAARRGGBB.
Bytes solidPixels(uint32_t width, uint32_t height, uint32_t argb);

// A package whose one texture is 4 x 4 white pixels and whose one cell is a
// square quad of `cellSize` pixels over it: the start of most test packages.
Package whiteQuadPackage(float cellSize, bool longForm = false);
// A package of one 16 x 16 untextured quad, and a track of it standing still
// under one node "body": a stand-in for a sprite of which only the tracks'
// names and lengths matter.
Package stillPackage();
void addStillTrack(Package& package, const std::string& name, float length);

}  // namespace qelosbwriter

// The lists of a package are compiled once, in the writer, and not again in
// every writer and test that fills one (QelOsbWriter.cpp).
extern template class std::vector<qelosbwriter::Key>;
extern template class std::vector<qelosbwriter::KeyTrack>;
extern template class std::vector<qelosbwriter::Emitter>;
extern template class std::vector<qelosbwriter::Node>;
extern template class std::vector<qelosbwriter::Track>;
extern template class std::vector<qelosbwriter::Cell>;
extern template class std::vector<qelosbwriter::Texture>;
extern template class std::vector<qelosbwriter::RenderTarget>;
extern template class std::vector<qelosbwriter::VertexAttr>;
extern template class std::vector<qelosbwriter::Shader>;
extern template class std::vector<qelosbwriter::ShaderSetEntry>;
extern template class std::vector<qelosbwriter::ShaderSet>;
extern template class std::vector<qelosbwriter::HitRect>;
extern template class std::vector<qelosbwriter::CellRects>;
