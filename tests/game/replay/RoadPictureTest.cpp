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

#include "engine/core/math/QelMatrix.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/cHudMessageWindow.h"
#include "game/menus/cHudTextBase.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoWindows.h"

namespace {

using HudWorkTalk::cHudWorkTalk;

// A rectangle on the screen in the scenes' units: the origin at the
// screen's centre, y up.
struct RoadPictureBox {
  float left, right, bottom, top;
  bool inside(const RoadPictureBox& outer) const {
    return left >= outer.left && right <= outer.right && bottom >= outer.bottom && top <= outer.top;
  }
};

std::string describe(const RoadPictureBox& b) {
  char text[96];
  std::snprintf(text, sizeof text, "x %.0f..%.0f, y %.0f..%.0f", b.left, b.right, b.bottom, b.top);
  return text;
}

constexpr RoadPictureBox kRoadPictureScreen = {-208.0f, 208.0f, -120.0f, 120.0f};

QelVec3 roadPicturePlace(QelObjParams& params, float x, float y) {
  const float* m = params.getWorldMatrix().values();
  return QelVec3(x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13], 0.0f);
}

// A frame of the demo's size centred on the window's roadPicturePlace.
RoadPictureBox frameBox(QelObjParams& window, float width, float height) {
  const QelVec3 c = roadPicturePlace(window, 0.0f, 0.0f);
  return {c.x - width / 2.0f, c.x + width / 2.0f, c.y - height / 2.0f, c.y + height / 2.0f};
}

// The laid-out text's box: its bounds (left, top, width, height, y down)
// through the sprite's transform.
RoadPictureBox roadPictureTextBox(cTextSprite& text) {
  const float* b = text.sprite()->bounds;
  const QelVec3 a = roadPicturePlace(text, b[0], -b[1]), z = roadPicturePlace(text, b[0] + b[2], -(b[1] + b[3]));
  return {std::min(a.x, z.x), std::max(a.x, z.x), std::min(a.y, z.y), std::max(a.y, z.y)};
}

// What stands on the screen for the player to read: a window's frame and
// its text.
struct Shown {
  std::string what;
  RoadPictureBox frame;
  cHudTextBase* text = nullptr;
};

cHudWorkTalk* talk() {
  cApplication* app = getCurrentApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  return game && game->getDemo() ? game->getDemo()->getTalk() : nullptr;
}

// The open talk windows, then the message box once it waits for the key.
std::vector<Shown> shownNow() {
  std::vector<Shown> shown;
  if (cHudWorkTalk* t = talk(); t && t->mBusy)
    for (int32_t slot : {cHudWorkTalk::kMain, cHudWorkTalk::kSub}) {
      HudWorkTalk::cTalkWindow* window = t->window(slot);
      if (!window || window->mState != HudWorkTalk::cHudWorkTalkBase::kOpen) continue;
      shown.push_back({"talk slot " + std::to_string(slot),
                       frameBox(*window, qeldemo::kTalkWindowWidth, qeldemo::kTalkWindowHeight), t->text(slot)});
    }
  if (cHudMessageWindow* message = cHudMessageWindow::current(); message && message->isAction("coWait"))
    shown.push_back({"message box", frameBox(*message, qeldemo::kPopupWidth, qeldemo::kPopupHeight),
                     message->message()});
  return shown;
}

std::string textOf(const Shown& s) {
  cTextSprite* sprite = s.text ? s.text->textSprite() : nullptr;
  return sprite ? sprite->mText.c_str() : "";
}

// Follows what is shown frame by frame: a page or message counts as shown
// once it has stood unchanged for longer than a talk's reveal step, whether
// the player waited for it or cut it short.
struct PageWatch {
  static constexpr int kStableFrames = 4;
  std::string last;
  int stable = 0;
  std::string pictured;
  int pages = 0;
  int messages = 0;
  bool stands(const std::vector<Shown>& shown) {
    std::string now;
    for (const Shown& s : shown) now += s.what + ":" + textOf(s) + "|";
    stable = now == last ? stable + 1 : 0;
    last = now;
    if (shown.empty() || stable != kStableFrames || now == pictured) return false;
    pictured = now;
    return true;
  }
  // Whether the next frame is the one a page still unpictured is caught on,
  // should it stay unchanged: only that frame needs its pixels.
  bool picturesNext() const { return !last.empty() && stable == kStableFrames - 1 && last != pictured; }
};

void checkShown(const std::string& name, uint32_t frame, const std::vector<Shown>& shown) {
  for (const Shown& s : shown) {
    EXPECT_TRUE(s.frame.inside(kRoadPictureScreen)) << name << " (frame " << frame << "): the " << s.what
                                         << " stands off the screen at " << describe(s.frame);
    cTextSprite* sprite = s.text ? s.text->textSprite() : nullptr;
    ASSERT_TRUE(sprite && sprite->sprite()) << name << ": the " << s.what << " has no text";
    EXPECT_GT(sprite->mText.charCount(), 0u) << name << " (frame " << frame << "): the " << s.what << " is empty";
    const RoadPictureBox laidOut = roadPictureTextBox(*sprite);
    EXPECT_TRUE(laidOut.right > laidOut.left && laidOut.top > laidOut.bottom)
        << name << ": the " << s.what << "'s text has no box";
    EXPECT_TRUE(laidOut.inside(s.frame)) << name << ": the " << s.what << "'s text at " << describe(laidOut)
                                         << " runs out of its frame at " << describe(s.frame);
  }
}

// Whether the text holds a character beyond ASCII: a Japanese page does.
bool roadPictureBeyondAscii(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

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
