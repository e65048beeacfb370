/*
 * Follows glyphs from a raw bitmap to texels, through the cache and FreeType, up to a frame
 * compared with a golden image. The first tests call the glyph code directly, with FakeFace where
 * only caching matters. The fixture tests drop that fake source, and each points QEL_FONTS_DIR at
 * a directory before it asks for glyphs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/text/QelString.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/engine/graphics/font/FontTestEnv.h"

namespace {

const char* const kVlGothic = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

QelSharedBuffer::SPtr readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. A file that does not open gives zero bytes, not an error.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return qelNewSharedBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

TEST(GlyphTest, ABitmapBecomesABlockWithTwoClearColumnsAndRows) {
  // Ten one-bit pixels need two bytes a row, and the six spare bits are set as well: they must not
  // show in the clear columns 10 and 11.
  std::vector<uint8_t> gray(10 * 12, 0x80), mono(2 * 12, 0xff);
  for (auto [bytes, mode, pitch] : {std::tuple{gray.data(), kQelPixelGray, 10}, {mono.data(), kQelPixelMono, 2}}) {
    QelSharedBuffer::SPtr block(qelNewGlyphBlock(bytes, 10, 12, pitch, mode));
    ASSERT_EQ(block->size(), 672);
    const auto* t = reinterpret_cast<const uint32_t*>(block->data());
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 12; ++x) {
        const uint32_t want = (x >= 10 || y >= 12) ? 0u : mode == kQelPixelGray ? 0x80ffffffu : 0xffffffffu;
        ASSERT_EQ(t[y * 12 + x], want) << "mode " << int(mode) << " at " << x << "," << y;
      }
  }
}

TEST(GlyphTest, TheCacheEvictsTheLeastRecentlyRequested) {
  FakeFace face(16, "");
  auto get = [&face](uint32_t i) {
    QelString c;
    c.format("c%u", i);
    return face.getGlyphData(c, false, 1);
  };
  QelGlyph::DataPtr first = get(0), second = get(1);
  // Together with 0 and 1 this fills the cache to its 1024 entries, so the request for 1024 below
  // has to push one out.
  for (uint32_t i = 2; i < 1024; ++i) get(i);
  EXPECT_EQ(get(0), first);  // now the most recent; 1 is the oldest
  get(1024);
  EXPECT_EQ(face.cacheCount(), 1024u);
  EXPECT_EQ(get(0), first);
  const int renders = face.renders;
  // second is still held here, so a glyph rendered anew cannot come back at the same address.
  EXPECT_NE(get(1), second);
  EXPECT_EQ(face.renders, renders + 1);
}

TEST(GlyphTest, FreeTypeRendersWhatTheFaceHas) {
  // The pointer from readFile goes at the end of this statement, yet FreeType reads the bytes at
  // each later render: the face must keep its own hold on them.
  QelGlyph face(16, readFile(kVlGothic).get());
  ASSERT_TRUE(face.isOpen());
  EXPECT_GT(face.ascender(), 0);
  EXPECT_LT(face.descender(), 0);
  QelString kana("あ"), none("\xee\x80\x80"), a("A");
  QelGlyph::DataPtr g = face.getGlyphData(kana, false, 1);
  ASSERT_TRUE(g);
  EXPECT_GT(g->advance, 0);
  EXPECT_EQ(g->pixels->size(), g->cellWidth * g->cellHeight * 4);
  EXPECT_FALSE(face.getGlyphData(none, false, 1));
  EXPECT_EQ(face.cacheCount(), 1u);
  // One-bit rendering gives only clear and opaque white texels.
  QelGlyph::DataPtr m = face.getGlyphData(a, false, 0);
  ASSERT_TRUE(m);
  const auto* t = reinterpret_cast<const uint32_t*>(m->pixels->data());
  // Without this flag an entirely clear block would pass the loop.
  bool opaque = false;
  for (int i = 0; i < m->cellWidth * m->cellHeight; ++i) {
    ASSERT_TRUE(t[i] == 0 || t[i] == 0xffffffffu) << i;
    opaque = opaque || t[i] != 0;
  }
  EXPECT_TRUE(opaque);
}

TEST(GlyphTest, AFileFreeTypeCannotOpenGivesNoGlyphs) {
  const char junk[] = "not a font at all";
  QelSharedBuffer::SPtr bytes(qelNewSharedBuffer(junk, sizeof junk));
  QelGlyph face(16, bytes.get());
  EXPECT_FALSE(face.isOpen());
  QelString a("A");
  EXPECT_FALSE(face.getGlyphData(a, false, 1));
  EXPECT_EQ(face.ascender(), 0);
}

// With no face source set the font engine loads font files itself. QEL_FONTS_DIR belongs to the
// whole process, so TearDown removes it before it can reach later tests.
class SystemFontTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    if (IsSkipped()) return;
    mFonts->setFaceSource(nullptr, nullptr);
  }
  void TearDown() override {
    unsetenv("QEL_FONTS_DIR");
    FontTest::TearDown();
  }
};

TEST_F(SystemFontTest, ABadFontFileIsAFailedLoadWithItsName) {
  const std::filesystem::path dir = std::filesystem::path(actualDir()) / "badfonts";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "meiryo.ttc") << "garbage";
  setenv("QEL_FONTS_DIR", dir.c_str(), 1);
  QelString key;
  EXPECT_EQ(mFonts->getGlyphList(key), nullptr);
  ASSERT_EQ(mFonts->failedFontFiles().size(), 1u);
  EXPECT_NE(mFonts->failedFontFiles()[0].find("meiryo.ttc"), std::string::npos);
}

// Japanese and English through VL Gothic, in two colours, drawn by the
// default pass on the software device.
TEST_F(SystemFontTest, JapaneseAndEnglishRenderTheGoldenFrame) {
  setenv("QEL_FONTS_DIR", "/usr/share/fonts/truetype/vlgothic", 1);
  initDevice(256, 96);
  mEng->createDefaultRenderers();
  auto s = sprite();
  s->style.size = 20;
  layout(s.get(), "日本語とEnglish\n<color/red>赤い<color>text。", 1, 1, 1);
  // Eleven characters on the first line and seven on the second; tags and the line feed get no
  // box.
  ASSERT_EQ(s->glyphBoxes.size(), 18u);
  QelGpuImage img;
  ASSERT_NO_FATAL_FAILURE(drawAndCapture(s.get(), 256, 96, img));
  const std::string diff = qelMatchGolden(QEL_SOURCE_DIR "/tests/golden/engine/graphics/font", actualDir(),
                                          "japanese_and_english", img.width, img.height, img.pixels);
  EXPECT_TRUE(diff.empty()) << diff;
}

}  // namespace
