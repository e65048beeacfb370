/*
 * Lists the talk windows and the message box now on show, each with its frame and text, and tells
 * when that page has settled and whether it is laid out properly. shownNow builds the list afresh
 * from the running game. PageWatch::stands compares it with the list of the call before, so it has
 * to be called steadily, and checkShown tests each entry's frame against the screen and its text
 * against the frame.
 */
#include "tests/game/replay/TalkPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/math/QelMatrix.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/cHudMessageWindow.h"
#include "game/menus/cHudTextBase.h"
#include "tools/demo/QelDemoWindows.h"

namespace {

using HudWorkTalk::cHudWorkTalk;

std::string describe(const RoadPictureBox& b) {
  char text[96];
  std::snprintf(text, sizeof text, "x %.0f..%.0f, y %.0f..%.0f", b.left, b.right, b.bottom, b.top);
  return text;
}

// Applies the column-major world matrix to a local point, dropping z: scaled by 2 and moved by
// (10, 5), the point (3, 4) lands at (16, 13).
QelVec3 roadPicturePlace(QelObjParams& params, float x, float y) {
  const float* m = params.getWorldMatrix().values();
  return QelVec3(x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13], 0.0f);
}

// A frame of the demo's size centred on the window's roadPicturePlace.
RoadPictureBox frameBox(QelObjParams& window, float width, float height) {
  // Width and height are taken as world units; the window's own scale does not stretch them.
  const QelVec3 c = roadPicturePlace(window, 0.0f, 0.0f);
  return {c.x - width / 2.0f, c.x + width / 2.0f, c.y - height / 2.0f, c.y + height / 2.0f};
}

// The laid-out text's box: its bounds (left, top, width, height, y down)
// through the sprite's transform.
RoadPictureBox roadPictureTextBox(cTextSprite& text) {
  const float* b = text.sprite()->bounds;
  // The bounds' y runs down and the world's up, hence the minus signs: bounds 0, 0, 100, 20 give
  // the corners (0, 0) and (100, -20). The min and max below put them in order.
  const QelVec3 a = roadPicturePlace(text, b[0], -b[1]), z = roadPicturePlace(text, b[0] + b[2], -(b[1] + b[3]));
  return {std::min(a.x, z.x), std::max(a.x, z.x), std::min(a.y, z.y), std::max(a.y, z.y)};
}

cHudWorkTalk* talk() {
  cApplication* app = getCurrentApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  return game && game->getDemo() ? game->getDemo()->getTalk() : nullptr;
}

}  // namespace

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

bool PageWatch::stands(const std::vector<Shown>& shown) {
  std::string now;
  for (const Shown& s : shown) now += s.what + ":" + textOf(s) + "|";
  // The first sight of a page counts 0, and a change in a slot or its text starts the count again.
  stable = now == last ? stable + 1 : 0;
  last = now;
  // Testing for equality reports a page on one frame only. The same page coming back after a gap
  // stays unreported unless another was reported in between.
  if (shown.empty() || stable != kStableFrames || now == pictured) return false;
  pictured = now;
  return true;
}

void checkShown(const std::string& name, uint32_t frame, const std::vector<Shown>& shown) {
  for (const Shown& s : shown) {
    EXPECT_TRUE(s.frame.inside(kRoadPictureScreen)) << name << " (frame " << frame << "): the " << s.what
                                         << " stands off the screen at " << describe(s.frame);
    cTextSprite* sprite = s.text ? s.text->textSprite() : nullptr;
    // A failed ASSERT leaves the function, so the entries after this one go unchecked.
    ASSERT_TRUE(sprite && sprite->sprite()) << name << ": the " << s.what << " has no text";
    EXPECT_GT(sprite->mText.charCount(), 0u) << name << " (frame " << frame << "): the " << s.what << " is empty";
    const RoadPictureBox laidOut = roadPictureTextBox(*sprite);
    EXPECT_TRUE(laidOut.right > laidOut.left && laidOut.top > laidOut.bottom)
        << name << ": the " << s.what << "'s text has no box";
    EXPECT_TRUE(laidOut.inside(s.frame)) << name << ": the " << s.what << "'s text at " << describe(laidOut)
                                         << " runs out of its frame at " << describe(s.frame);
  }
}

bool roadPictureBeyondAscii(const std::string& text) {
  // Where char is signed, bytes from 0x80 up are negative and would fail the comparison without
  // the cast.
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}
