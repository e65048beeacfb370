// The demo's words at every size its packages draw them: each glyph comes
// whole into its picture, clear of the picture's edges by the texel its rim
// needs, and a line at each size matches its golden.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "port/gpu/testing/QelPng.h"
#include "tools/demo/QelDemoWords.h"
#include "tools/objseq/QelFaceFontWriter.h"

namespace {

using qeldemo::Words;

// The pixel sizes the demo's packages give their words.
constexpr uint32_t kSizes[] = {10, 12, 14, 16, 24, 28, 40};

uint32_t inkSum(const std::vector<uint8_t>& coverage) {
  return std::accumulate(coverage.begin(), coverage.end(), 0u);
}

// The ink of the character as the face renders it alone.
uint32_t faceInk(const std::string& c, uint32_t size) {
  qelgfxwriter::Font font;
  std::string why;
  EXPECT_TRUE(qelgfxwriter::renderFaceFont({qeldemo::demoFacePath(), size, 512, {{"one", c}}, false}, font, why))
      << why;
  return inkSum(font.page);
}

// Where ink touches the picture's edge, empty when nowhere.
std::string inkOnEdge(const Words& w) {
  for (uint32_t x = 0; x < w.width; ++x) {
    if (w.coverage[x] != 0) return "the top row";
    if (w.coverage[size_t{w.height - 1} * w.width + x] != 0) return "the bottom row";
  }
  for (uint32_t y = 0; y < w.height; ++y) {
    if (w.coverage[size_t{y} * w.width] != 0) return "the left column";
    if (w.coverage[size_t{y} * w.width + w.width - 1] != 0) return "the right column";
  }
  return "";
}

TEST(DemoWords, EveryGlyphIsWholeAndClearOfItsPicturesEdgesAtEverySize) {
  if (qeldemo::demoFacePath().empty()) GTEST_SKIP() << "the demo's face (VL Gothic) is not installed";
  std::string characters;
  for (char c = '!'; c <= '~'; ++c) characters += c;
  for (const char* kana : {"エ", "リ", "ア", "プ", "レ", "イ", "時", "間", "キ", "ー"}) characters += kana;
  for (uint32_t size : kSizes) {
    for (size_t at = 0; at < characters.size();) {
      const size_t n = static_cast<uint8_t>(characters[at]) < 0x80 ? 1 : 3;
      const std::string c = characters.substr(at, n);
      at += n;
      Words w;
      std::string error;
      ASSERT_TRUE(qeldemo::renderWords(c, size, w, &error)) << error;
      EXPECT_EQ(inkOnEdge(w), "") << "\"" << c << "\" at " << size << " pixels touches its picture's edge";
      EXPECT_EQ(inkSum(w.coverage), faceInk(c, size)) << "\"" << c << "\" at " << size << " pixels lost ink";
    }
  }
}

TEST(DemoWords, ALineAtEachSizeMatchesItsGolden) {
  if (qeldemo::demoFacePath().empty()) GTEST_SKIP() << "the demo's face (VL Gothic) is not installed";
  const char* tmp = std::getenv("QEL_TEST_TMP");
  const std::string actualDir = tmp != nullptr ? tmp : QEL_BINARY_DIR "/testtmp";
  for (uint32_t size : kSizes) {
    Words w;
    std::string error;
    ASSERT_TRUE(qeldemo::renderWords("File 01 No Data Ver. 20191129 Nq", size, w, &error)) << error;
    const qeldemo::Texel ink = qeldemo::inked(w, 0xFFF0F0F8u, 0xC0101018u, 0xFF304060u);
    std::vector<uint32_t> argb(size_t{w.width} * w.height);
    for (uint32_t y = 0; y < w.height; ++y)
      for (uint32_t x = 0; x < w.width; ++x) argb[size_t{y} * w.width + x] = ink(x, y);
    EXPECT_EQ(qelMatchGolden(QEL_SOURCE_DIR "/tests/golden/tools/demo", actualDir, "words_" + std::to_string(size),
                             w.width, w.height, argb),
              "");
  }
}

}  // namespace
