/*
 * Renders the characters of several languages from one font face into a single coverage page. It
 * first renders each distinct character once with FreeType, then places the glyphs in rows, and
 * finally copies their pixels and writes glyph records for each language. Languages that use the
 * same character share its place on the page. whiteFontPage is a separate step that turns a
 * finished coverage page into a four-byte colour page.
 */
#include "tools/objseq/QelFaceFontWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <memory>

namespace qelgfxwriter {
namespace {

struct LibraryDone {
  void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct FaceDone {
  void operator()(FT_Face f) const { FT_Done_Face(f); }
};

// The next character of UTF-8 text: its bytes and its code point; false at
// the end or on a malformed sequence (then `bad` is set).
bool nextChar(const std::string& s, size_t& at, std::string& text, uint32_t& code, bool& bad) {
  if (at >= s.size()) return false;
  const auto b0 = static_cast<uint8_t>(s[at]);
  // The high bits of the lead byte give the length: 0xE2 shifted right by 4 is 14, so three bytes.
  // A continuation byte in this place gives 0 and is refused.
  const size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (n == 0 || at + n > s.size()) return !(bad = true);
  // The mask drops the length bits of the lead byte. For E2 82 AC it leaves 2, and adding six bits
  // from each following byte gives 0x82 and then 0x20AC.
  code = n == 1 ? b0 : b0 & (0x7f >> n);
  for (size_t i = 1; i < n; ++i) {
    const auto b = static_cast<uint8_t>(s[at + i]);
    if ((b >> 6) != 2) return !(bad = true);
    code = code << 6 | (b & 0x3f);
  }
  text = s.substr(at, n);
  // Moves on only after the whole sequence has been checked, so `at` still points to the faulty
  // character on failure.
  at += n;
  return true;
}

// One rendered glyph before it has a place in the page.
struct Rendered {
  // Sizes are whole pixels, while the advance and bearings are in 1/64 pixel.
  int32_t width = 0, height = 0, advance = 0, bearingX = 0, bearingY = 0;
  std::vector<uint8_t> coverage;  // width x height
  uint32_t x = 0, y = 0;
};

}  // namespace

bool renderFaceFont(const FaceFont& spec, Font& font, std::string& error) {
  FT_Library rawLib = nullptr;
  if (FT_Init_FreeType(&rawLib) != 0) {
    error = "FreeType does not start";
    return false;
  }
  std::unique_ptr<FT_LibraryRec_, LibraryDone> lib(rawLib);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(lib.get(), spec.facePath.c_str(), 0, &rawFace) != 0) {
    error = "cannot open the face " + spec.facePath;
    return false;
  }
  // Declared after `lib` so that it is destroyed first: FT_Done_FreeType also frees the library's
  // faces, and the face must be released before that.
  std::unique_ptr<FT_FaceRec_, FaceDone> face(rawFace);
  if (spec.pixelSize == 0 || FT_Set_Pixel_Sizes(face.get(), 0, spec.pixelSize) != 0) {
    error = "the face has no size " + std::to_string(spec.pixelSize);
    return false;
  }

  // Every distinct glyph text once, rendered; languages refer to them.
  std::map<std::string, Rendered> glyphs;
  std::vector<std::vector<std::pair<std::string, std::string>>> perLanguage;  // glyph name, rendered text
  const auto render = [&](const std::string& text, uint32_t code) {
    if (glyphs.count(text)) return true;
    if (FT_Load_Char(face.get(), code, FT_LOAD_RENDER) != 0) {
      error = "cannot render " + text;
      return false;
    }
    const FT_GlyphSlot g = face->glyph;
    Rendered r;
    r.width = static_cast<int32_t>(g->bitmap.width);
    r.height = static_cast<int32_t>(g->bitmap.rows);
    // A glyph needs one clear column beside it, so on a page 256 wide the widest that fits is 255.
    if (r.width >= static_cast<int32_t>(spec.pageWidth)) {
      error = text + " is wider than the page";
      return false;
    }
    r.advance = static_cast<int32_t>(g->advance.x);
    // FreeType gives the bitmap offsets in whole pixels but the advance in 1/64, so these are
    // scaled to match.
    r.bearingX = g->bitmap_left * 64;
    r.bearingY = g->bitmap_top * 64;
    r.coverage.resize(static_cast<size_t>(r.width) * r.height);
    // Copied row by row because a bitmap row can be longer in memory than its visible width.
    for (int32_t y = 0; y < r.height; ++y)
      std::copy_n(g->bitmap.buffer + static_cast<ptrdiff_t>(y) * g->bitmap.pitch, r.width,
                  r.coverage.begin() + static_cast<ptrdiff_t>(y) * r.width);
    glyphs.emplace(text, std::move(r));
    return true;
  };
  for (const FaceLanguage& lang : spec.languages) {
    perLanguage.emplace_back();
    size_t at = 0;
    std::string text;
    uint32_t code = 0;
    bool bad = false;
    while (nextChar(lang.characters, at, text, code, bad)) {
      if (!render(text, code)) return false;
      perLanguage.back().emplace_back(text, text);
    }
    if (bad) {
      error = "the characters of " + lang.code + " are not UTF-8";
      return false;
    }
    if (spec.invalidGlyph) {
      // The fallback glyph is stored under the name "Invalid" but uses the picture of "?", which
      // is shared if a language also lists that character.
      if (!render("?", '?')) return false;
      perLanguage.back().emplace_back("Invalid", "?");
    }
  }

  // Rows of glyphs left to right, one clear texel right of and below each
  // glyph so linear sampling never reaches the next glyph. A glyph's record
  // takes that clear column and row into its box: the layout draws a box
  // one texel short each way, so the whole ink shows.
  uint32_t x = 0, y = 0, rowHeight = 0;
  // The map is sorted by text, so the placement does not depend on the order of the languages.
  for (auto& [text, r] : glyphs) {
    // With a page 16 wide and glyphs 7 wide, two fit at x 0 and 8, as 8 + 7 + 1 is exactly 16; the
    // third starts a new row.
    if (x + r.width + 1 > spec.pageWidth) {
      x = 0;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    r.x = x;
    r.y = y;
    x += r.width + 1;
    rowHeight = std::max(rowHeight, static_cast<uint32_t>(r.height));
  }
  const uint32_t pageHeight = glyphs.empty() ? 0 : y + rowHeight + 1;

  // Reset only after all rendering has succeeded, so a failure leaves the caller's font as it was.
  font = Font{};
  font.ascent = static_cast<int32_t>(face->size->metrics.ascender);
  // FreeType counts the descender as negative below the baseline; the font stores the distance.
  font.descent = static_cast<int32_t>(-face->size->metrics.descender);
  font.nominalSize = static_cast<float>(spec.pixelSize);
  font.format = 5;
  font.width = glyphs.empty() ? 0 : spec.pageWidth;
  font.height = pageHeight;
  font.page.assign(static_cast<size_t>(font.width) * font.height, 0);
  for (const auto& [text, r] : glyphs)
    for (int32_t row = 0; row < r.height; ++row)
      std::copy_n(r.coverage.begin() + static_cast<ptrdiff_t>(row) * r.width, r.width,
                  font.page.begin() + static_cast<ptrdiff_t>(r.y + row) * font.width + r.x);
  for (size_t i = 0; i < spec.languages.size(); ++i) {
    Language lang{spec.languages[i].code, true, {}};
    for (const auto& [name, text] : perLanguage[i]) {
      // Always found, since a name enters perLanguage only after its text has been rendered.
      const Rendered& r = glyphs.at(text);
      // A glyph without pixels, such as a space, gets an empty box but keeps its advance.
      const bool inked = r.width > 0 && r.height > 0;
      lang.glyphs.push_back({name, static_cast<uint16_t>(r.x), static_cast<uint16_t>(r.y),
                             static_cast<int16_t>(inked ? r.width + 1 : 0), static_cast<int16_t>(inked ? r.height + 1 : 0),
                             static_cast<int16_t>(r.advance), static_cast<int16_t>(r.bearingX),
                             static_cast<int16_t>(r.bearingY)});
    }
    font.languages.push_back(std::move(lang));
  }
  return true;
}

void whiteFontPage(Font& font) {
  // Only pages of one coverage byte per texel are converted. The format becomes 0 at the end, so a
  // second call does nothing.
  if (font.format != 5 && font.format != 6) return;
  // Filling with 0xFF makes every texel white, and the coverage then goes into the fourth byte as
  // alpha: 0x80 becomes FF FF FF 80.
  std::vector<uint8_t> argb(font.page.size() * 4, 0xFF);
  for (size_t i = 0; i < font.page.size(); ++i) argb[i * 4 + 3] = font.page[i];
  font.page = std::move(argb);
  font.format = 0;
}

}  // namespace qelgfxwriter
