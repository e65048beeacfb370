// The screen checks' contrast measure on a picture a player met: the
// pilot's pause page as it was drawn with dark-blue panel titles, hard to
// read on its dark panels, while its weapon names and its highlighted title
// are not (tests/game/replay/pictures).
// The stand-in pattern's finder on tiles the demo draws, in a 1248 x 720
// frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "port/gpu/testing/QelPng.h"
#include "tests/game/replay/ScreenCheck.h"
#include "tools/demo/QelDemoArt.h"

namespace {

TEST(ScreenCheck, TheContrastFloorRefusesThePausePagesDarkBlueTitlesAndPassesItsBrightWords) {
  ScreenShot shot;
  ASSERT_TRUE(qelPngRead(QEL_SOURCE_DIR "/tests/game/replay/pictures/pilot_page_dark_titles.png", shot.image.width,
                         shot.image.height, shot.image.pixels));
  ASSERT_EQ(shot.image.width, 416u) << "the page at the view's own size";
  struct Case {
    const char* words;
    ScreenBox box;
    bool readable;
  };
  const Case cases[] = {
      {"the sub-weapons' title", {-21.2f, 40.8f, 75.8f, 88.8f}, false},
      {"the shortcuts' title", {59.8f, 131.8f, 101.8f, 114.8f}, false},
      {"the counters' title", {123.8f, 175.8f, 75.8f, 88.8f}, false},
      {"the chosen window's title", {-176.2f, -104.2f, 76.8f, 89.8f}, true},
      {"the main weapon's name", {-147.2f, -105.3f, 65.8f, 78.8f}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(screenTextContrast(shot, c.box) >= kScreenContrastFloor, c.readable)
        << c.words << " at " << c.box.describe() << ": contrast " << screenTextContrast(shot, c.box);
}

// A frame of the 416 x 240 view at three pixels a view pixel, dark blue, a
// 48 x 32 patch of tiles drawn by `texel` at view pixel (x, y) from its
// top-left.
QelGpuImage frameWithPatch(uint32_t x, uint32_t y, const std::function<uint32_t(uint32_t, uint32_t)>& texel) {
  QelGpuImage image;
  image.width = 1248;
  image.height = 720;
  image.pixels.assign(size_t{image.width} * image.height, 0xFF182848u);
  for (uint32_t py = 0; py < 32 * 3; ++py)
    for (uint32_t px = 0; px < 48 * 3; ++px)
      image.pixels[size_t(y * 3 + py) * image.width + (x * 3 + px)] = texel(px / 3 % 16, py / 3 % 16);
  return image;
}

TEST(ScreenCheck, TheStandInFinderSeesAFourPixelCheckerboardAndNoneOfTheDemosTileArt) {
  struct Case {
    const char* art;
    std::function<uint32_t(uint32_t, uint32_t)> texel;
    bool found;
  };
  const Case cases[] = {
      {"the grey stand-in checkerboard", [](uint32_t x, uint32_t y) { return (x / 4 + y / 4) % 2 ? 0xFF606878u : 0xFF505868u; },
       true},
      {"a two-colour checkerboard of eight-pixel squares",
       [](uint32_t x, uint32_t y) { return (x / 8 + y / 8) % 2 ? 0xFF40A060u : 0xFFA0FFC0u; }, false},
      {"the laid stone", [](uint32_t x, uint32_t y) { return qeldemo::stoneTexel(x, y, 0x5C6474); }, false},
      {"the hazard strip's stripes", [](uint32_t x, uint32_t y) { return (x + y) % 4 < 2 ? 0xFFE0D020u : 0xFF302820u; },
       false},
      {"a plain wall", [](uint32_t, uint32_t) { return 0xFF606878u; }, false},
  };
  for (const Case& c : cases) {
    const std::string where = findCheckerboard(frameWithPatch(100, 60, c.texel));
    EXPECT_EQ(!where.empty(), c.found) << c.art << ": " << where;
  }
  // Found where it is drawn: the patch's top-left at view x -108, y 60.
  EXPECT_EQ(findCheckerboard(frameWithPatch(100, 60, cases[0].texel)), "view x -108, y 60");
}

}  // namespace
