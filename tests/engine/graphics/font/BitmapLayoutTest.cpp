// Text laid out with a bitmap font written by the ".bfb" writer: language
// trees, the "Invalid" glyph, colour runs as batches and whole-pixel quads.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/graphics/font/QelResBMPFont.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/engine/graphics/font/FontTestEnv.h"
#include "tools/objseq/QelFaceFontWriter.h"
#include "tools/objseq/QelGfxDataWriters.h"

namespace {

namespace w = qelgfxwriter;

// Glyphs 7 texels wide and 11 high with an advance of 7.5 pixels (so that a
// centred line of odd width lands between pixels), on a 64 x 64 page.
w::Glyph glyph(const char* text, uint16_t x) {
  return {text, x, 0, 7, 11, static_cast<int16_t>(7.5 * 64), 64, 10 * 64};
}

w::Font japaneseFont() {
  w::Font f;
  f.ascent = 12 * 64 + 32;  // 12.5: the layout drops the fraction
  f.descent = 3 * 64;
  f.width = f.height = 64;
  f.centring = 3;
  f.page.assign(64 * 64 * 4, 0xff);
  f.languages.push_back({"ja", true, {glyph("A", 0), glyph("B", 8), glyph(" ", 16), glyph("Invalid", 24)}});
  return f;
}

class BitmapLayoutTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    if (IsSkipped()) return;
    load(japaneseFont());
  }
  void load(const w::Font& f) {
    const w::Bytes bytes = w::writeFont(f);
    QelSharedBuffer::SPtr file(qelNewSharedBuffer(bytes.data(), static_cast<int32_t>(bytes.size())));
    font = new QelResBMPFont("BMPFont12.bfb");
    std::string reason;
    loaded = qelBuildBMPFont(*font, *file, reason);
  }
  QelSFontEng::QelTextSprite::SPtr bitmapSprite() {
    QelSFontEng::QelTextSprite::SPtr s = sprite();
    s->style.fontName = "BMPFont12.bfb";
    return s;
  }
  void layoutBitmap(QelSFontEng::QelTextSprite* s, const char* text, int32_t h = 0, int32_t v = 0) {
    QelString t(text);
    mFonts->layoutBitmapText(s, h, v, t);
  }
  struct Quad { float x0, y0, x1, y1, u0; };
  // The quads of every batch, in order.
  static std::vector<Quad> quads(QelSFontEng::QelTextSprite* s) {
    std::vector<Quad> out;
    for (const QelSOSprite::Batch& b : s->sprite->mBatches) {
      uint32_t n = 0;
      std::memcpy(&n, b.cells->data() + 4 + 16, 4);
      for (uint32_t q = 0; q < n / 4; ++q) {
        float v[4][5];
        std::memcpy(v, b.cells->data() + 28 + q * 80, sizeof v);
        out.push_back({v[0][0], v[0][1], v[3][0], v[3][1], v[0][3]});
      }
    }
    return out;
  }

  QelResBMPFont::SPtr font;
  bool loaded = false;
};

TEST_F(BitmapLayoutTest, AFontWithoutTheLanguageChangesNothing) {
  ASSERT_TRUE(loaded);
  auto s = bitmapSprite();
  layoutBitmap(s.get(), "AB");
  ASSERT_EQ(s->sprite->mBatches.size(), 1u) << "ja";
  mFonts->mLanguage = "en";
  s->bounds[2] = 99;
  layoutBitmap(s.get(), "A");
  EXPECT_EQ(s->sprite->mBatches.size(), 1u) << "en on a ja-only font";
  EXPECT_EQ(quads(s.get()).size(), 2u);
  EXPECT_EQ(s->bounds[2], 99) << "the sprite is untouched";
}

TEST_F(BitmapLayoutTest, AMissingCharacterIsDrawnAsTheInvalidGlyph) {
  ASSERT_TRUE(loaded);
  auto s = bitmapSprite();
  layoutBitmap(s.get(), "A\xe3\x81\x82" "B");  // "A", hiragana a, "B"
  const std::vector<Quad> q = quads(s.get());
  ASSERT_EQ(q.size(), 3u);
  EXPECT_FLOAT_EQ(q[1].u0, 24.0f / 64) << "the Invalid glyph's texels";
  EXPECT_EQ(s->glyphBoxes.size(), 3u);
  EXPECT_FLOAT_EQ(s->glyphBoxes[1].width, 7.5f) << "with the Invalid glyph's advance";
}

TEST_F(BitmapLayoutTest, EachColourRunIsABatchAndEmptyRunsMakeNone) {
  ASSERT_TRUE(loaded);
  auto s = bitmapSprite();
  layoutBitmap(s.get(), "A<color/red>B<color><color/blue>A");
  const auto& batches = s->sprite->mBatches;
  ASSERT_EQ(batches.size(), 3u) << "the run between the two colour tags is empty";
  EXPECT_FLOAT_EQ(batches[0].modColor[1], 1.0f) << "the style colour";
  EXPECT_FLOAT_EQ(batches[1].modColor[0], 1.0f);
  EXPECT_FLOAT_EQ(batches[1].modColor[1], 0.5f) << "red is (1.0, 0.5, 0.5, 1.0)";
  EXPECT_FLOAT_EQ(batches[2].modColor[2], 1.0f) << "blue";
  for (const auto& b : batches) EXPECT_EQ(b.textures.get(), font->textureSet().get());
}

TEST_F(BitmapLayoutTest, QuadsLandOnWholePixelsAlsoOnCentredLinesOfOddWidth) {
  ASSERT_TRUE(loaded);
  for (int32_t h : {0, 1, 2}) {
    auto s = bitmapSprite();
    layoutBitmap(s.get(), "ABA\nAB", h, 0);  // lines 22.5 and 15 wide
    const std::vector<Quad> q = quads(s.get());
    ASSERT_EQ(q.size(), 5u) << h;
    for (const Quad& quad : q) {
      EXPECT_EQ(quad.x0, std::floor(quad.x0)) << "alignment " << h;
      EXPECT_EQ(quad.y0, std::floor(quad.y0)) << "alignment " << h;
      EXPECT_EQ(quad.x1 - quad.x0, 6) << "one texel less than the glyph";
    }
    // The first glyph's top: bearing 10 below the line top less the whole ascent 12.
    EXPECT_EQ(q[0].y0, -2) << h;
    EXPECT_EQ(s->bounds[2], 22) << h;
  }
}

TEST_F(BitmapLayoutTest, VerticallyCentredTextMovesByTheCentringCorrectionToo) {
  ASSERT_TRUE(loaded);
  auto top = bitmapSprite(), centred = bitmapSprite();
  layoutBitmap(top.get(), "A\nB");
  layoutBitmap(centred.get(), "A\nB", 0, 1);
  // Two lines of 16 (15.5 rounded) with spacing 4: 36 high, half is 18.
  EXPECT_EQ(top->bounds[3], 36);
  EXPECT_FLOAT_EQ(quads(centred.get())[0].y0 - quads(top.get())[0].y0, 18 - 3);
}

TEST_F(BitmapLayoutTest, AGlyphWiderThanTheWrapWidthBuildsNothingAndKeepsTheOldBatches) {
  ASSERT_TRUE(loaded);
  auto s = bitmapSprite();
  layoutBitmap(s.get(), "AB");
  s->style.wrapWidth = 5;
  layoutBitmap(s.get(), "A");
  EXPECT_EQ(quads(s.get()).size(), 2u);
  EXPECT_TRUE(s->glyphBoxes.empty());
}

TEST_F(BitmapLayoutTest, TheHeightLimitDropsAWholeLineWithoutLeavingARunBehind) {
  ASSERT_TRUE(loaded);
  auto s = bitmapSprite();
  s->style.heightLimit = 20;
  layoutBitmap(s.get(), "A\n<color/red>B");
  EXPECT_EQ(quads(s.get()).size(), 1u);
  EXPECT_EQ(s->sprite->mBatches.size(), 1u) << "the red run lost its quad with its line";
}

TEST_F(BitmapLayoutTest, ABrokenFontFileIsAFailedLoadAndLaysNothingOut) {
  w::Bytes bytes = w::writeFont(japaneseFont());
  bytes.resize(60);  // the glyph trees are gone
  QelSharedBuffer::SPtr file(qelNewSharedBuffer(bytes.data(), static_cast<int32_t>(bytes.size())));
  font = nullptr;
  QelResBMPFont::SPtr broken(new QelResBMPFont("BMPFont12.bfb"));
  std::string reason;
  EXPECT_FALSE(qelBuildBMPFont(*broken, *file, reason));
  EXPECT_FALSE(reason.empty());
  auto s = bitmapSprite();
  layoutBitmap(s.get(), "AB");
  EXPECT_TRUE(s->sprite->mBatches.empty());
}

// A font rendered from the distribution's Gothic face by the font writer and
// stored as the demo data's is, drawn by the default pass: text shows in the
// colour it is given, one-row strokes included.
TEST_F(BitmapLayoutTest, TextFromAFaceFontShowsInItsColour) {
  const char* face = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
  if (!std::filesystem::exists(face)) GTEST_SKIP() << "needs VL Gothic (Debian fonts-vlgothic)";
  const char* kText = "A\xe3\x83\xbc\xe3\x83\xbb";  // "A", a long-vowel bar and a middle dot
  w::Font f;
  std::string why;
  ASSERT_TRUE(w::renderFaceFont({face, 12, 256, {{"ja", kText}}, true}, f, why)) << why;
  w::whiteFontPage(f);
  initDevice(64, 32);
  load(f);  // the page's texture is made on the device
  ASSERT_TRUE(loaded);
  mEng->createDefaultRenderers();
  auto s = bitmapSprite();
  s->style.color = {1.0f, 0.5f, 0.0f, 1.0f};
  layoutBitmap(s.get(), kText, 1, 1);
  ASSERT_EQ(s->glyphBoxes.size(), 3u);
  QelGpuImage img;
  ASSERT_NO_FATAL_FAILURE(drawAndCapture(s.get(), 64, 32, img));
  ASSERT_EQ(img.width, 64u);

  // Every pixel lies between the clear colour and the text colour, and the
  // text shows clearly in it (an alpha-only page would draw it black).
  const uint32_t clear = img.pixels[0];
  const auto channel = [](uint32_t p, int shift) { return int((p >> shift) & 0xFF); };
  const int want[3] = {255, 128, 0};  // red, green, blue
  int best = 0;
  for (uint32_t y = 0; y < img.height; ++y)
    for (uint32_t x = 0; x < img.width; ++x) {
      const uint32_t p = img.pixels[y * img.width + x];
      const int r = channel(p, 16), r0 = channel(clear, 16);
      best = std::max(best, r - r0);
      if (r == r0) continue;
      const float a = float(r - r0) / float(want[0] - r0);
      for (int c = 1; c < 3; ++c) {
        const int c0 = channel(clear, 16 - 8 * c);
        EXPECT_NEAR(channel(p, 16 - 8 * c), c0 + a * (want[c] - c0), kQelGoldenChannelTolerance + 1)
            << "channel " << c << " at " << x << "," << y << " of 0x" << std::hex << p;
      }
    }
  EXPECT_GE(best, 160) << "the text does not show in its colour";

  // The thin strokes show as well: the bar is a row of at least 8 clearly
  // inked pixels, and the dot, the rightmost ink, is clearly inked.
  int longestRun = 0, dot = 0;
  uint32_t dotColumn = 0;
  for (uint32_t y = 0; y < img.height; ++y) {
    int run = 0;
    for (uint32_t x = 0; x < img.width; ++x) {
      const int ink = channel(img.pixels[y * img.width + x], 16) - channel(clear, 16);
      run = ink >= 128 ? run + 1 : 0;
      longestRun = std::max(longestRun, run);
      if (ink > 0) dotColumn = std::max(dotColumn, x);
    }
  }
  for (uint32_t y = 0; y < img.height; ++y)
    for (uint32_t x = dotColumn - std::min(dotColumn, 3u); x <= dotColumn; ++x)
      dot = std::max(dot, channel(img.pixels[y * img.width + x], 16) - channel(clear, 16));
  EXPECT_GE(longestRun, 8) << "the long-vowel bar is faint or missing";
  EXPECT_GE(dot, 128) << "the middle dot is faint";
}

}  // namespace
