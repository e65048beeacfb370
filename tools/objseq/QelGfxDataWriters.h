#pragma once
// Writers of the other graphics data files the loaders read: scroll-layer
// headers (".scb"), bitmap fonts (".bfb") and sprite-kit effect data
// (".ssbpi"). Each returns the file's bytes before scrambling and compression.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/spritekit/QelKitProjectWriter.h"

namespace qelgfxwriter {

using Bytes = std::vector<uint8_t>;

// Stores v little-endian at `at`, growing the bytes as needed.
template <class T>
void put(Bytes& b, size_t at, T v) {
  if (b.size() < at + sizeof v) b.resize(at + sizeof v, 0);
  std::memcpy(&b[at], &v, sizeof v);
}

// Writes records sorted by hash as a search tree whose record 0 is the root;
// `write` fills one record given its index in `items`, its smaller and its
// larger record index.
template <class F>
void writeTree(std::vector<uint32_t> hashes, F write) {
  std::vector<size_t> sorted(hashes.size());
  for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = i;
  std::sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) { return hashes[a] < hashes[b]; });
  struct Range { size_t lo, hi; int32_t record; };
  int32_t next = 0;
  std::vector<Range> todo;
  if (!sorted.empty()) todo.push_back({0, sorted.size(), next++});
  while (!todo.empty()) {
    Range r = todo.back();
    todo.pop_back();
    const size_t mid = (r.lo + r.hi) / 2;
    int32_t smaller = -1, larger = -1;
    if (r.lo < mid) {
      smaller = next++;
      todo.push_back({r.lo, mid, smaller});
    }
    if (mid + 1 < r.hi) {
      larger = next++;
      todo.push_back({mid + 1, r.hi, larger});
    }
    write(sorted[mid], r.record, smaller, larger);
  }
}

// A frame of a tile, cell or palette animation: its value (the first source
// tile, the frame value or the palette number) and its duration.
struct AnimeFrame {
  uint16_t value = 0, duration = 1;
};
// A palette-animation block, as scroll files and packages embed it.
struct PaletteAnime {
  uint32_t hash = 0;
  uint16_t loop = 0xFFFF;  // 0xFFFF: no loop
  std::vector<AnimeFrame> frames;
};
struct PaletteGroup {
  uint32_t hash = 0;
  uint8_t defaultRow = 0;
  uint32_t column = 0, colours = 1;
  std::vector<uint32_t> palettes;  // colours per palette, palette after palette
  std::vector<PaletteAnime> animes;
};
// The block's bytes (its offsets count from its start); `firstGroup` gets
// the offset of the record of groups[0].
Bytes writePaletteBlock(const std::vector<PaletteGroup>& groups, uint32_t* firstGroup = nullptr);

// A scroll layer: the header the loader reads, `extraHeader` bytes the scroll
// engine owns (kept with the resource), the textures at 4 bytes a pixel and
// a palette of `paletteRows` rows. headerSize below 132 leaves the palette
// fields out.
struct Scroll {
  uint32_t headerSize = 132;
  uint16_t width = 0, height = 0;
  uint8_t format = 0, normalFormat = 0;
  Bytes diffuse, normal;  // width x height x 4 bytes; no normal map when empty
  uint32_t paletteRows = 0;
  Bytes palette;  // rows x 256 x 4 bytes
  Bytes extraHeader;
  // The scroll engine's header fields: laid in the header first (it grows to
  // hold them), the loader's fields then written over them.
  Bytes scrollHeader;
};
Bytes writeScroll(const Scroll& scroll);
// Where `extraHeader` starts in the file.
uint32_t scrollTablesOffset(const Scroll& scroll);

struct Glyph {
  std::string text;  // one character in UTF-8, or a name such as "Invalid"
  uint16_t x = 0, y = 0;
  int16_t width = 0, height = 0;
  int16_t advance = 0, bearingX = 0, bearingY = 0;  // 26.6 fixed point
};
struct Language {
  std::string code;  // "ja", "en"
  bool present = true;
  std::vector<Glyph> glyphs;
};
struct Font {
  int32_t ascent = 12 * 64, descent = 2 * 64;
  uint32_t width = 0, height = 0;  // page size
  uint8_t format = 5;
  uint8_t centring = 0;
  float nominalSize = 12;
  std::vector<Language> languages;
  Bytes page;  // the page's pixels
};
Bytes writeFont(const Font& font);

struct KitTexture {
  std::string image;  // the project's image path
  std::string slot = "diffuse";
  uint32_t width = 0, height = 0, format = 0;
  Bytes pixels;
};
// Effect data with its sprite-kit project, whose cell maps name the images
// (paths relative to the effect file's folder).
struct Effect {
  qelkitwriter::Project project;
  Bytes effectData;
  std::vector<KitTexture> textures;
  std::string folder;  // the effect file's folder, joined to image paths
};
Bytes writeEffect(const Effect& effect);

}  // namespace qelgfxwriter

// Compiled once, in the writer (QelGfxDataWriters.cpp).
extern template class std::vector<qelgfxwriter::AnimeFrame>;
extern template class std::vector<qelgfxwriter::PaletteAnime>;
extern template class std::vector<qelgfxwriter::PaletteGroup>;
