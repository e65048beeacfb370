#pragma once
// Bitmap fonts rendered from a FreeType face: each language's characters are
// rendered at one pixel size and packed in rows into one A8 page (format 5),
// giving a Font that writeFont turns into a ".bfb" file. Each glyph's box
// holds its ink and one clear column and row after it, as the bitmap layout
// draws a box less one texel each way.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/objseq/QelGfxDataWriters.h"

namespace qelgfxwriter {

struct FaceLanguage {
  std::string code;        // "ja", "en"
  std::string characters;  // UTF-8; each character once becomes a glyph
};
struct FaceFont {
  std::string facePath;
  uint32_t pixelSize = 12;
  uint32_t pageWidth = 256;  // the page is as tall as its rows need
  std::vector<FaceLanguage> languages;
  // Also renders "?" as the glyph named "Invalid" in every language.
  bool invalidGlyph = true;
};

// False, with the reason, when the face cannot be opened or sized, a
// character is not valid UTF-8, or a glyph is wider than the page.
bool renderFaceFont(const FaceFont& spec, Font& font, std::string& error);

// Stores an alpha-only page (format 5 or 6) as white texels with the
// coverage as alpha (format 0, bytes blue, green, red, alpha): an A8 page
// samples as black, and text drawn from it would take no colour. Other
// pages are left as they are.
void whiteFontPage(Font& font);

}  // namespace qelgfxwriter
