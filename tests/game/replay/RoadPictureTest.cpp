// What a player reads on area A's road, on the screen: the first-area
// replay from boot stops at each talk page and each message box once it
// stands, captures the frame on the software device and checks that the
// window lies on the screen, that its text is there and lies inside the
// window's frame, and that the frame matches its golden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/TalkPages.h"
#include "tests/support/QelTestEngine.h"

namespace {

// The road as a first start shows it: on a system without a locale in
// English, on a Japanese system in Japanese, each with goldens of its own.
struct RoadPictureLanguage {
  const char* name;
  const char* locale;
  const char* suffix;
  bool japanese;
};
void PrintTo(const RoadPictureLanguage& l, std::ostream* out) { *out << l.name; }

class RoadPicture : public ::testing::TestWithParam<RoadPictureLanguage> {};

TEST_P(RoadPicture, EveryTalkPageAndMessageOnAreaARoadStandsOnTheScreenInsideItsWindow) {
  static RoadPictureLanguage language;
  language = GetParam();
  struct Locale {
    explicit Locale(const char* name) {
      if (name) setenv("LANG", name, 1);
    }
    ~Locale() { unsetenv("LANG"); }
  } locale(language.locale);
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(readGameReplay("first-area-playthrough.replay", log, &error)) << error;
  static PageWatch watch;
  watch = PageWatch();
  GameReplaySetup setup;
  setup.name = "road-picture";
  setup.pixels = true;
  // Only the frame each page or message is caught on is rasterised.
  setup.started = [](QelTestEngine&) { qelGpuSetPixelsSkipped(true); };
  setup.finished = [](QelTestEngine&) { qelGpuSetPixelsSkipped(false); };
  setup.watch = [](uint32_t frame) {
    const std::vector<Shown> shown = shownNow();
    const bool stands = watch.stands(shown);
    qelGpuSetPixelsSkipped(!watch.picturesNext());
    if (!stands) return;
    const bool message = shown.back().what == "message box";
    const std::string name =
        (message ? "message_" + std::to_string(++watch.messages) : "talk_page_" + std::to_string(++watch.pages)) +
        language.suffix;
    if (!message) EXPECT_EQ(shown.size(), 1u) << name << " (frame " << frame << "): one speaker's window is open";
    checkShown(name, frame, shown);
    for (const Shown& s : shown)
      EXPECT_EQ(roadPictureBeyondAscii(textOf(s)), language.japanese)
          << name << ": the " << s.what << " reads \"" << textOf(s) << "\" in the other language";
    QelGpuImage img;
    ASSERT_TRUE(qelGpuSucceeded(QelSGraEng::getInstance()->device().mDevice->capture(nullptr, img)));
    const char* tmp = std::getenv("QEL_TEST_TMP");
    const std::string actualDir = tmp != nullptr ? tmp : QEL_BINARY_DIR "/testtmp";
    EXPECT_EQ(qelMatchGolden(QEL_SOURCE_DIR "/tests/golden/game/road", actualDir, name, img.width, img.height,
                             img.pixels),
              "");
  };
  playGameReplay(log, setup);
  // The arrival's two pages, the rock step's, the sinking sand's four and
  // the boss's start talk's two; the life-up's message.
  EXPECT_EQ(watch.pages, 9) << "talk pages pictured";
  EXPECT_EQ(watch.messages, 1) << "messages pictured";
}

INSTANTIATE_TEST_SUITE_P(Languages, RoadPicture,
                         ::testing::Values(RoadPictureLanguage{"English", nullptr, "", false},
                                           RoadPictureLanguage{"Japanese", "ja_JP.UTF-8", "_ja", true}),
                         [](const ::testing::TestParamInfo<RoadPictureLanguage>& info) { return info.param.name; });

}  // namespace
