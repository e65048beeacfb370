// The screen checks' contrast measure on a picture a player met: the
// pilot's pause page as it was drawn with dark-blue panel titles, hard to
// read on its dark panels, while its weapon names and its highlighted title
// are not (tests/game/replay/pictures).
#include <gtest/gtest.h>

#include <string>

#include "port/gpu/testing/QelPng.h"
#include "tests/game/replay/ScreenCheck.h"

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

}  // namespace
