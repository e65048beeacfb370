#include "tools/demo/QelDemoWords.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tools/objseq/QelFaceFontWriter.h"

namespace qeldemo {

std::string demoFacePath() {
  std::vector<std::string> faces;
  if (const char* dir = std::getenv("QEL_FONTS_DIR")) faces.push_back(std::string(dir) + "/VL-Gothic-Regular.ttf");
  faces.push_back("/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf");
  for (const std::string& face : faces)
    if (std::filesystem::exists(face)) return face;
  return {};
}

bool renderWords(const std::string& text, uint32_t pixelSize, Words& out, std::string* error) {
  const std::string face = demoFacePath();
  if (face.empty()) {
    if (error) *error = "the demo's words need VL Gothic (Debian fonts-vlgothic) or QEL_FONTS_DIR";
    return false;
  }
  qelgfxwriter::Font font;
  std::string why;
  if (!qelgfxwriter::renderFaceFont({face, pixelSize, 512, {{"words", text}}, false}, font, why)) {
    if (error) *error = "the words \"" + text + "\": " + why;
    return false;
  }
  // The glyphs come in the order of the characters, one for each.
  const std::vector<qelgfxwriter::Glyph>& glyphs = font.languages.at(0).glyphs;
  // The picture holds the face's ascent and descent and every glyph's ink
  // beyond them (a descender longer than the face's descent, a bar above
  // its ascent, a bearing left of the pen), with one clear texel around.
  // A glyph's record box takes the clear column and row after its ink.
  int32_t advance = 0;
  int32_t above = (font.ascent + 63) / 64, below = (font.descent + 63) / 64, leftmost = 0, rightmost = 0;
  for (const qelgfxwriter::Glyph& g : glyphs) {
    const int32_t x = (advance + g.bearingX) / 64, inkW = std::max(0, g.width - 1), inkH = std::max(0, g.height - 1);
    if (inkW > 0 && inkH > 0) {
      above = std::max(above, g.bearingY / 64);
      below = std::max(below, inkH - g.bearingY / 64);
      leftmost = std::min(leftmost, x);
      rightmost = std::max(rightmost, x + inkW);
    }
    advance += g.advance;
  }
  out = Words{};
  out.width = uint32_t(std::max({1, (advance + 63) / 64, rightmost}) - leftmost) + 2;
  out.height = uint32_t(std::max(1, above + below)) + 2;
  out.coverage.assign(size_t{out.width} * out.height, 0);
  int32_t pen = (1 - leftmost) * 64;  // 26.6, one texel in
  for (const qelgfxwriter::Glyph& g : glyphs) {
    const int32_t left = (pen + g.bearingX) / 64, top = 1 + above - g.bearingY / 64;
    for (int32_t y = 0; y < g.height; ++y)
      for (int32_t x = 0; x < g.width; ++x) {
        const int32_t tx = left + x, ty = top + y;
        if (tx < 0 || ty < 0 || tx >= int32_t(out.width) || ty >= int32_t(out.height)) continue;
        uint8_t& c = out.coverage[size_t(ty) * out.width + size_t(tx)];
        c = std::max(c, font.page[size_t(g.y + y) * font.width + g.x + x]);
      }
    pen += g.advance;
  }
  return true;
}

Texel inked(const Words& words, uint32_t ink, uint32_t rim, uint32_t paper) {
  auto shared = std::make_shared<Words>(words);
  return [shared, ink, rim, paper](uint32_t x, uint32_t y) -> uint32_t {
    const Words& w = *shared;
    const auto at = [&](int32_t tx, int32_t ty) -> uint32_t {
      if (tx < 0 || ty < 0 || tx >= int32_t(w.width) || ty >= int32_t(w.height)) return 0;
      return w.coverage[size_t(ty) * w.width + size_t(tx)];
    };
    // The ink is laid by its coverage over the rim, or the paper where no
    // stroke is near: a thin stroke the face draws at half coverage (the
    // bar of an F, the slant of an N at small sizes) stays a stroke.
    const uint32_t c = at(int32_t(x), int32_t(y));
    uint32_t near = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) near = std::max(near, at(int32_t(x) + dx, int32_t(y) + dy));
    const uint32_t under = near >= 96 ? rim : paper;
    if (c == 0) return under;
    if (c == 255) return ink;
    if ((under >> 24) == 0) return (ink & 0x00FFFFFFu) | (((ink >> 24) * c / 255) << 24);
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
      const uint32_t a = (under >> shift) & 0xFF, b = (ink >> shift) & 0xFF;
      out |= ((a * (255 - c) + b * c) / 255) << shift;
    }
    return out;
  };
}

}  // namespace qeldemo
