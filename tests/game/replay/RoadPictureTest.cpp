// What a player reads on area A's road, on the screen: the first-area
// replay from boot stops at each talk page once it stands, captures the frame on the software device and checks that the
// speaker's window lies on the screen, that its text is there and lies
// inside the window's frame, and that the frame matches its golden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/math/QelMatrix.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/menus/HudWorkTalk.h"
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
struct Box {
  float left, right, bottom, top;
  bool inside(const Box& outer) const {
    return left >= outer.left && right <= outer.right && bottom >= outer.bottom && top <= outer.top;
  }
};

std::string describe(const Box& b) {
  char text[96];
  std::snprintf(text, sizeof text, "x %.0f..%.0f, y %.0f..%.0f", b.left, b.right, b.bottom, b.top);
  return text;
}

constexpr Box kScreen = {-208.0f, 208.0f, -120.0f, 120.0f};

QelVec3 place(QelObjParams& params, float x, float y) {
  const float* m = params.getWorldMatrix().values();
  return QelVec3(x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13], 0.0f);
}

// The talk window's frame, from its place and the demo's frame size.
Box frameBox(HudWorkTalk::cTalkWindow& window) {
  const QelVec3 c = place(window, 0.0f, 0.0f);
  const float w = qeldemo::kTalkWindowWidth / 2.0f, h = qeldemo::kTalkWindowHeight / 2.0f;
  return {c.x - w, c.x + w, c.y - h, c.y + h};
}

// The laid-out text's box: its bounds (left, top, width, height, y down)
// through the sprite's transform.
Box textBox(cTextSprite& text) {
  const float* b = text.sprite()->bounds;
  const QelVec3 a = place(text, b[0], -b[1]), z = place(text, b[0] + b[2], -(b[1] + b[3]));
  return {std::min(a.x, z.x), std::max(a.x, z.x), std::min(a.y, z.y), std::max(a.y, z.y)};
}

cHudWorkTalk* talk() {
  cApplication* app = getCurrentApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  return game && game->getDemo() ? game->getDemo()->getTalk() : nullptr;
}

// Follows the talk frame by frame: a page counts as shown once its text has
// stood unchanged for longer than a reveal step, whether the player waited
// for it or cut it short with Decide.
struct PageWatch {
  static constexpr int kStableFrames = 4;
  std::string last;
  int stable = 0;
  std::string pictured;
  int shown = 0;
  // The speaker's text while a talk runs, empty otherwise.
  static std::string speakerText(cHudWorkTalk* t) {
    if (!t || !t->mBusy) return "";
    for (int32_t slot : {cHudWorkTalk::kMain, cHudWorkTalk::kSub}) {
      cHudTextBase* text = t->text(slot);
      cTextSprite* sprite = text ? text->textSprite() : nullptr;
      if (sprite && sprite->mText.charCount() > 0) return std::to_string(slot) + sprite->mText.c_str();
    }
    return "";
  }
  // True in the frame a new page has just come to stand.
  bool pageStands(cHudWorkTalk* t) {
    const std::string now = speakerText(t);
    stable = now == last ? stable + 1 : 0;
    last = now;
    if (now.empty() || stable != kStableFrames || now == pictured) return false;
    pictured = now;
    return true;
  }
};

TEST(RoadPicture, EveryTalkPageOnAreaARoadStandsOnTheScreenInsideItsWindow) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(readGameReplay("first-area-playthrough.replay", log, &error)) << error;
  static PageWatch pages;
  pages = PageWatch();
  GameReplaySetup setup;
  setup.name = "road-picture";
  setup.pixels = true;
  // Only the frames of talks are rasterised.
  setup.started = [](QelTestEngine&) { qelGpuSetPixelsSkipped(true); };
  setup.finished = [](QelTestEngine&) { qelGpuSetPixelsSkipped(false); };
  setup.watch = [](uint32_t frame) {
    cHudWorkTalk* t = talk();
    qelGpuSetPixelsSkipped(!t || !t->mBusy);
    if (!pages.pageStands(t)) return;
    const std::string page = "talk_page_" + std::to_string(++pages.shown);
    int open = 0;
    for (int32_t slot : {cHudWorkTalk::kMain, cHudWorkTalk::kSub}) {
      HudWorkTalk::cTalkWindow* window = t->window(slot);
      if (!window || window->mState != HudWorkTalk::cHudWorkTalkBase::kOpen) continue;
      ++open;
      const Box frameOnScreen = frameBox(*window);
      EXPECT_TRUE(frameOnScreen.inside(kScreen)) << page << " (frame " << frame << "): slot " << slot
                                                 << "'s window stands off the screen at " << describe(frameOnScreen);
      cHudTextBase* text = t->text(slot);
      cTextSprite* sprite = text ? text->textSprite() : nullptr;
      ASSERT_TRUE(sprite && sprite->sprite()) << page << ": slot " << slot << " has no text";
      EXPECT_GT(sprite->mText.charCount(), 0u) << page << ": slot " << slot << "'s window is empty";
      const Box laidOut = textBox(*sprite);
      EXPECT_TRUE(laidOut.right > laidOut.left && laidOut.top > laidOut.bottom)
          << page << ": slot " << slot << "'s text has no box";
      EXPECT_TRUE(laidOut.inside(frameOnScreen)) << page << ": slot " << slot << "'s text at " << describe(laidOut)
                                                 << " runs out of its window at " << describe(frameOnScreen);
    }
    EXPECT_EQ(open, 1) << page << " (frame " << frame << "): one speaker's window is open";
    QelGpuImage img;
    ASSERT_TRUE(qelGpuSucceeded(QelSGraEng::getInstance()->device().mDevice->capture(nullptr, img)));
    const char* tmp = std::getenv("QEL_TEST_TMP");
    const std::string actualDir = tmp != nullptr ? tmp : QEL_BINARY_DIR "/testtmp";
    EXPECT_EQ(qelMatchGolden(QEL_SOURCE_DIR "/tests/golden/game/road", actualDir, page, img.width, img.height,
                             img.pixels),
              "");
  };
  playGameReplay(log, setup);
  // The arrival's two pages, the rock step's, the sinking sand's four and
  // the boss's start talk's two.
  EXPECT_EQ(pages.shown, 9) << "talk pages pictured";
}

}  // namespace
