// Text of any bytes through the font engine's inline tags, as text sprites
// lay out talk and menu text: the vector layout (measured) on a face made in
// code and the bitmap layout on a small font of the ".bfb" writer, with
// variables that hold tags, name themselves, and write a "<" by its code.
// Every layout must end, its bounds finite; and a text without "<" must lay
// out the same with its tags read as without.
//
// The first byte picks the layout (bit 0: bitmap), the alignments (bits 1-4)
// and whether lines wrap at 40 pixels (bit 5) or end below 30 (bit 6); the
// rest is the text.
//
// One input in sixteen (first byte 0xF0 to 0xFF) is instead a font file in the
// system's font folder: the engine reads it whole and takes it only where
// FreeType opens it, and a text laid out on it ends.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/font/QelResBMPFont.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/platform/resource/QelRes.h"
#include "tools/objseq/QelGfxDataWriters.h"

namespace {
namespace w = qelgfxwriter;
using TS = QelSFontEng::QelTextSprite;

void check(bool ok) {
  if (!ok) std::abort();
}

// Every character a block half the size wide, ascent three quarters and
// descent a quarter of the size; one texel of pixels, as only the layout is
// looked at.
class BlockFace : public QelGlyph {
 public:
  explicit BlockFace(float size) : mSize(size) {}
  DataPtr getGlyphData(QelString& ch, bool, uint8_t) override {
    if (DataPtr hit = cached(ch.getHash())) return hit;
    auto* d = new QelGlyphData();
    d->pixels = qelNewGlyphBlock(nullptr, 1, 1, 0, 0);
    d->cellWidth = static_cast<int32_t>(mSize / 2) + 2;
    d->cellHeight = static_cast<int32_t>(mSize) + 2;
    d->advance = static_cast<int32_t>(mSize * 32);
    d->bearingY = static_cast<int32_t>(mSize * 48);
    d->key = ch.getHash();
    DataPtr out(d);
    remember(d);
    return out;
  }
  int32_t ascender() const override { return static_cast<int32_t>(mSize * 48); }
  int32_t descender() const override { return -static_cast<int32_t>(mSize * 16); }

 private:
  float mSize;
};

QelGlyph* makeFace(float size, void*) {
  // The engine drops sizes no atlas holds; the style's own is 16.
  check(size > 0 && size <= static_cast<float>(QelSFontEng::kAtlasSize));
  return new BlockFace(size);
}

constexpr const char* kFontName = "FuzzFont.bfb";

QelResBMPFont::SPtr loadFont() {
  w::Font f;
  f.ascent = 12 * 64;
  f.descent = 3 * 64;
  f.width = f.height = 64;
  f.page.assign(64 * 64 * 4, 0xff);
  auto glyph = [](const char* text, uint16_t x) {
    return w::Glyph{text, x, 0, 7, 11, static_cast<int16_t>(7 * 64), 64, 10 * 64};
  };
  f.languages.push_back({"ja", true, {glyph("A", 0), glyph("<", 8), glyph(" ", 16), glyph("Invalid", 24)}});
  const w::Bytes bytes = w::writeFont(f);
  QelSharedBuffer::SPtr file(qelNewSharedBuffer(bytes.data(), static_cast<int32_t>(bytes.size())));
  QelResBMPFont::SPtr font(new QelResBMPFont(kFontName));
  std::string reason;
  check(qelBuildBMPFont(*font, *file, reason));
  return font;
}

struct Shape {
  size_t boxes;
  float bounds[4];
};

Shape layOut(QelSFontEng& fonts, bool bitmap, uint8_t tags, uint8_t options, const std::string& text,
             const QelSFontEng::Variables& vars) {
  TS::SPtr sprite(new TS());
  sprite->style.size = 16;
  sprite->style.lineSpacing = 4;
  sprite->style.tags = tags;
  if (options & 0x20) sprite->style.wrapWidth = 40;
  if (options & 0x40) sprite->style.heightLimit = 30;
  const int32_t h = (options >> 1) & 3, v = (options >> 3) & 3;
  QelString t(text.c_str());
  if (bitmap) {
    sprite->style.fontName = kFontName;
    fonts.layoutBitmapText(sprite.get(), h, v, t, &vars);
  } else {
    fonts.layoutVectorText(sprite.get(), h, v, t, 0, &vars);
  }
  Shape s{sprite->glyphBoxes.size(), {}};
  std::memcpy(s.bounds, sprite->bounds, sizeof s.bounds);
  for (float b : s.bounds) check(std::isfinite(b));
  for (const TS::Box& box : sprite->glyphBoxes) check(std::isfinite(box.x) && std::isfinite(box.y));
  return s;
}
// A font folder of its own for the whole run, holding the first file name
// the engine looks for.
const std::string& fontFolder() {
  static const std::string* path = [] {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "qel_fuzz_fonts.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    static const std::string folder = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    return &folder;
  }();
  return *path;
}

void systemFontFile(const uint8_t* data, size_t size) {
  {
    std::ofstream out(fontFolder() + "/meiryo.ttc", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    check(static_cast<bool>(out));
  }
  // No face source: a text's face comes from the system's font folder, ours
  // for the call (other targets of the process keep theirs).
  const char* before = std::getenv("QEL_FONTS_DIR");
  const std::string kept = before != nullptr ? before : "";
  ::setenv("QEL_FONTS_DIR", fontFolder().c_str(), 1);
  QelSFontEng* fonts = QelSFontEng::create();
  TS::SPtr sprite(new TS());
  sprite->style.size = 16;
  QelString t("A<");
  fonts->layoutVectorText(sprite.get(), 0, 0, t, 0, nullptr);
  for (float b : sprite->bounds) check(std::isfinite(b));
  QelSFontEng::destroy();
  if (before != nullptr) ::setenv("QEL_FONTS_DIR", kept.c_str(), 1);
  else ::unsetenv("QEL_FONTS_DIR");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static QelSResPool* pool = QelSResPool::create();
  static QelResBMPFont::SPtr font = loadFont();
  (void)pool;
  static const QelSFontEng::Variables vars = {
      {hashName("a"), "<color/red>A<color>"},
      {hashName("self"), "<var/self>A"},
      {hashName("lt"), "<code/60>var/lt>"},
  };
  const uint8_t options = data[0];
  if (options >= 0xF0) {
    systemFontFile(data, size);
    return 0;
  }
  const bool bitmap = options & 1;
  // The text ends at its first zero, as a text sprite's does.
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text = text.substr(0, text.find('\0'));
  // A fresh engine per text: every size a text names keeps a glyph list
  // for the engine's life.
  QelSFontEng* fonts = QelSFontEng::create();
  fonts->setFaceSource(&makeFace, nullptr);
  fonts->mColorNames[hashName("red")] = {1.0f, 0.5f, 0.5f, 1.0f};
  fonts->setGlyphAlias(hashName("heart"), "A");
  const Shape read = layOut(*fonts, bitmap, 1, options, text, vars);
  if (text.find('<') == std::string::npos) {
    const Shape plain = layOut(*fonts, bitmap, 0, options, text, vars);
    check(plain.boxes == read.boxes && std::memcmp(plain.bounds, read.bounds, sizeof read.bounds) == 0);
  }
  QelSFontEng::destroy();
  return 0;
}
