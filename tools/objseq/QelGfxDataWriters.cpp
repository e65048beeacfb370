/*
 * Lays palette blocks, scroll layers, bitmap fonts and effect data out as byte vectors. The
 * writers size a fixed front part first, append variable-length data behind it, and store the
 * offset they got back in the field that points there. They keep offsets rather than pointers
 * because the vector reallocates as it grows. Palette and font tables go through writeTree, whose
 * callback gets an item's list index, its record number and its children's record numbers, so a
 * table's space is set aside before the walk that fills it.
 */
#include "tools/objseq/QelGfxDataWriters.h"

#include <algorithm>
#include <cstring>

#include "engine/core/text/QelHashName.h"

namespace qelgfxwriter {
namespace {

uint32_t append(Bytes& b, const Bytes& bytes) {
  const uint32_t at = static_cast<uint32_t>(b.size());
  b.insert(b.end(), bytes.begin(), bytes.end());
  return at;
}

}  // namespace

// 120 is the end of the palette offset field at 116, so the loader fields writeScroll stores stay
// ahead of the extra header. A headerSize of 100 with no scrollHeader gives 120; the default 132
// gives 132.
uint32_t scrollTablesOffset(const Scroll& s) {
  return std::max({s.headerSize, uint32_t{120}, static_cast<uint32_t>(s.scrollHeader.size())});
}

// The group records come first, which puts the tree's root at offset 0. Palettes, animation
// records and frames follow in the order the tree is walked, not in list order. Child links are
// record numbers within one table, -1 for no child.
Bytes writePaletteBlock(const std::vector<PaletteGroup>& groups, uint32_t* firstGroup) {
  constexpr uint32_t kGroup = 52, kAnime = 20, kFrame = 4;
  Bytes b(groups.size() * kGroup, 0);
  const auto reserve = [&](size_t n) {
    const uint32_t at = static_cast<uint32_t>(b.size());
    b.resize(b.size() + n, 0);
    return at;
  };
  std::vector<uint32_t> groupHashes;
  for (const PaletteGroup& g : groups) groupHashes.push_back(g.hash);
  writeTree(groupHashes, [&](size_t i, int32_t record, int32_t smaller, int32_t larger) {
    const PaletteGroup& g = groups[i];
    const uint32_t node = kGroup * static_cast<uint32_t>(record);
    // The hashes decide where groups[0] lands: 30, 10, 20 make 20 the root, 10 record 1 and 30
    // record 2, so this stores 104. With no groups the caller's variable is left untouched.
    if (i == 0 && firstGroup) *firstGroup = node;
    const uint32_t palettes = reserve(g.palettes.size() * 4);
    for (size_t k = 0; k < g.palettes.size(); ++k) put<uint32_t>(b, palettes + 4 * k, g.palettes[k]);
    // The group's animation records are reserved in one run before the inner walk, because that
    // walk appends frames. arec counts from this run, not from the start of the block.
    const uint32_t animes = reserve(g.animes.size() * kAnime);
    std::vector<uint32_t> animeHashes;
    for (const PaletteAnime& an : g.animes) animeHashes.push_back(an.hash);
    writeTree(animeHashes, [&](size_t a, int32_t arec, int32_t as, int32_t al) {
      const PaletteAnime& an = g.animes[a];
      const uint32_t anode = animes + kAnime * static_cast<uint32_t>(arec);
      const uint32_t frames = reserve(an.frames.size() * kFrame);
      for (size_t f = 0; f < an.frames.size(); ++f) {
        put<uint16_t>(b, frames + kFrame * f, an.frames[f].value);
        put<uint16_t>(b, frames + kFrame * f + 2, an.frames[f].duration);
      }
      put<uint32_t>(b, anode, an.hash);
      put<int32_t>(b, anode + 4, as);
      put<int32_t>(b, anode + 8, al);
      put<uint16_t>(b, anode + 12, static_cast<uint16_t>(an.frames.size()));
      put<uint16_t>(b, anode + 14, an.loop);
      put<uint32_t>(b, anode + 16, frames);
    });
    put<uint32_t>(b, node, g.hash);
    put<int32_t>(b, node + 4, smaller);
    put<int32_t>(b, node + 8, larger);
    put<uint32_t>(b, node + 20, kFrame);
    put<uint8_t>(b, node + 24, g.defaultRow);
    put<uint32_t>(b, node + 32, g.column);
    put<uint32_t>(b, node + 36, g.colours);
    put<uint32_t>(b, node + 40, palettes);
    put<uint32_t>(b, node + 48, animes);
  });
  // The node sizes ride in bytes 12 to 19 of node 0.
  if (!groups.empty()) {
    // Written after the walk, and outside the bytes the walk fills: a group's own fields stop at
    // byte 11 and resume at byte 20.
    put<uint32_t>(b, 12, kGroup);
    put<uint32_t>(b, 16, kAnime);
  }
  return b;
}

Bytes writeScroll(const Scroll& s) {
  Bytes b(scrollTablesOffset(s), 0);
  std::copy(s.scrollHeader.begin(), s.scrollHeader.end(), b.begin());
  put<uint32_t>(b, 0, s.headerSize);
  put<uint16_t>(b, 72, s.width);
  put<uint16_t>(b, 74, s.height);
  put<uint8_t>(b, 84, s.format);
  put<uint8_t>(b, 85, s.normalFormat);
  // Has to be the first append: scrollTablesOffset reports the length b has here as the start of
  // these bytes.
  append(b, s.extraHeader);
  const uint32_t diffuse = append(b, s.diffuse);
  put<uint32_t>(b, 76, diffuse);
  // append has returned before put indexes b, so the address is taken after the growth. Without a
  // normal map the field keeps what scrollHeader put there, or zero.
  if (!s.normal.empty()) put<uint32_t>(b, 80, append(b, s.normal));
  // In a shorter header, or without palette rows, bytes 112 to 119 also keep their scrollHeader
  // content and the palette is not stored.
  if (s.paletteRows > 0 && s.headerSize >= 132) {
    put<uint32_t>(b, 112, s.paletteRows);
    put<uint32_t>(b, 116, append(b, s.palette));
  }
  return b;
}

// The file is a 48-byte head, 20-byte language records, a table of 28-byte glyph records per
// language, and the page last. Two levels of trees are searched by hash: language code, then glyph
// text.
Bytes writeFont(const Font& f) {
  Bytes b(48 + 20 * f.languages.size(), 0);
  put<int32_t>(b, 12, f.ascent);
  put<int32_t>(b, 16, f.descent);
  put<uint32_t>(b, 20, static_cast<uint32_t>(f.languages.size()));
  put<uint32_t>(b, 24, f.width);
  put<uint32_t>(b, 28, f.height);
  put<uint8_t>(b, 32, f.format);
  put<uint8_t>(b, 33, f.centring);
  put<float>(b, 36, f.nominalSize);
  std::vector<uint32_t> codes;
  for (const Language& l : f.languages) codes.push_back(hashName(l.code.c_str()));
  writeTree(codes, [&](size_t i, int32_t record, int32_t smaller, int32_t larger) {
    const Language& l = f.languages[i];
    const size_t rec = 48 + 20 * static_cast<size_t>(record);
    // The whole glyph table is reserved before its own walk. grec, gs and gl count within this
    // language, so two languages can hold the same character without their records mixing.
    const uint32_t tree = static_cast<uint32_t>(b.size());
    b.resize(b.size() + 28 * l.glyphs.size(), 0);
    std::vector<uint32_t> names;
    for (const Glyph& g : l.glyphs) names.push_back(hashName(g.text.c_str()));
    writeTree(names, [&](size_t gi, int32_t grec, int32_t gs, int32_t gl) {
      const Glyph& g = l.glyphs[gi];
      const size_t at = tree + 28 * static_cast<size_t>(grec);
      put<uint32_t>(b, at, names[gi]);
      put<int32_t>(b, at + 4, gs);
      put<int32_t>(b, at + 8, gl);
      put<uint16_t>(b, at + 12, g.x);
      put<uint16_t>(b, at + 14, g.y);
      put<int16_t>(b, at + 16, g.width);
      put<int16_t>(b, at + 18, g.height);
      put<int16_t>(b, at + 20, g.advance);
      put<int16_t>(b, at + 24, g.bearingX);
      put<int16_t>(b, at + 26, g.bearingY);
    });
    put<uint32_t>(b, rec, codes[i]);
    put<int32_t>(b, rec + 4, smaller);
    put<int32_t>(b, rec + 8, larger);
    put<uint32_t>(b, rec + 12, l.present ? 1 : 0);
    put<uint32_t>(b, rec + 16, tree);
  });
  // Read once the glyph tables have stopped growing b, so the current length is where the page is
  // about to start.
  put<uint32_t>(b, 40, static_cast<uint32_t>(b.size()));
  put<uint32_t>(b, 44, static_cast<uint32_t>(f.page.size()));
  append(b, f.page);
  return b;
}

Bytes writeEffect(const Effect& e) {
  Bytes b(28, 0);
  const Bytes project = qelkitwriter::writeProject(e.project);
  put<uint16_t>(b, 2, 28);
  put<uint32_t>(b, 8, append(b, project));
  put<uint32_t>(b, 12, static_cast<uint32_t>(project.size()));
  put<uint32_t>(b, 20, append(b, e.effectData));
  put<uint32_t>(b, 24, static_cast<uint32_t>(e.effectData.size()));
  put<uint8_t>(b, 16, static_cast<uint8_t>(e.textures.size()));
  // The records form one run ahead of the pixels, so record i is at records + 28 * i whatever the
  // image sizes are.
  const uint32_t records = static_cast<uint32_t>(b.size());
  b.resize(b.size() + 28 * e.textures.size(), 0);
  put<uint32_t>(b, 4, records);
  for (size_t i = 0; i < e.textures.size(); ++i) {
    const KitTexture& t = e.textures[i];
    const size_t rec = records + 28 * i;
    // The hash covers the joined path: folder "fx" and image "a.png" hash as "fx/a.png". An empty
    // folder adds no leading slash.
    const std::string path = e.folder.empty() ? t.image : e.folder + "/" + t.image;
    const uint32_t pixels = append(b, t.pixels);
    put<uint32_t>(b, rec, pixels);
    put<uint32_t>(b, rec + 4, static_cast<uint32_t>(t.pixels.size()));
    put<uint32_t>(b, rec + 8, hashName(path.c_str()));
    put<uint32_t>(b, rec + 12, hashName(t.slot.c_str()));
    put<uint32_t>(b, rec + 16, t.width);
    put<uint32_t>(b, rec + 20, t.height);
    put<uint8_t>(b, rec + 24, static_cast<uint8_t>(t.format));
  }
  return b;
}

}  // namespace qelgfxwriter

// These match the extern template declarations in the header, which stop other files from
// instantiating the vectors themselves; removing one can leave its users with unresolved symbols.
template class std::vector<qelgfxwriter::AnimeFrame>;
template class std::vector<qelgfxwriter::PaletteAnime>;
template class std::vector<qelgfxwriter::PaletteGroup>;
