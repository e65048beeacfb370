// The demo's talks of middle area G, the final area and both endings as a
// player reads them: each page of each label shown to its end in the talk
// window on the demo data, its text lying inside the window's text area
// (from the text's place 8 pixels in from the window's left edge to 8 from
// its right, and down to 4 above its bottom edge).
#include <string>

#include <gtest/gtest.h>

#include "engine/graphics/font/QelSFontEng.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cKeyConfig.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/support/DemoDataOnce.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/demo/QelDemoStoryEnd.h"
#include "tools/demo/QelDemoWindows.h"

namespace {

using HudWorkTalk::cHudWorkTalk;

struct TalkScene : cScene {
  using cScene::cScene;
  bool sceneInit(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({"Window.osb|Face01_01.osb|Face02_01.osb"}));
    loaded = true;
    QEL_CO_END();
  }
  bool loaded = false;
};

class StoryEndTalks : public GameTest {
 protected:
  StoryEndTalks() {
    mExtraSingletons = {"QelSStorageEng", "QelSInputEng", "QelSFontEng"};
    mWriteData = [](const std::string& folder, std::string* error) { return writeDemoDataOnce(folder, error); };
  }
  void tapDecide() {
    const int vk = keyboardSlotVirtualKey(mApp->mKeyConfig.mKeyboard.mCodes[kKeyDecide][0]);
    mEngine->keyDown(vk);
    frames(1);
    mEngine->keyUp(vk);
    frames(1);
  }
  // The laid-out text of the slot: its width and height in pixels, and
  // whether it shows anything.
  bool extent(int32_t slot, float& width, float& height) const {
    cHudTextBase* t = talk->text(slot);
    cTextSprite* s = t ? t->textSprite() : nullptr;
    if (!s || !s->sprite() || s->mText.charCount() == 0) return false;
    width = s->sprite()->bounds[2] * cHudWorkTalk::kTextSize / 12.0f;
    height = s->sprite()->bounds[3] * cHudWorkTalk::kTextSize / 12.0f;
    return true;
  }
  cHudWorkTalk* talk = nullptr;
};

TEST_F(StoryEndTalks, EveryPageFitsInsideItsTalkWindow) {
  TalkScene* scene = startScene<TalkScene>();
  ASSERT_TRUE(mEngine->runUntil([&] { return scene->loaded; }, 60, "packages loaded"));
  talk = cHudWorkTalk::create(0);
  ASSERT_NE(talk, nullptr);
  frames(1);
  // The text starts 132 pixels left of the window's centre and 15 above it.
  const float maxWidth = qeldemo::kTalkWindowWidth / 2 + 132.0f - 8.0f;
  const float maxHeight = 15.0f + qeldemo::kTalkWindowHeight / 2 - 4.0f;
  for (const auto& [file, labels] : qeldemo::storyEndTalkLabels()) {
    for (const std::string& label : labels) {
      SCOPED_TRACE(file + " " + label);
      talk->startText(file.c_str(), label.c_str(), true);
      ASSERT_TRUE(mEngine->runUntil([&] { return talk->mBusy; }, 60, "the talk's start"));
      int pages = 0;
      for (int page = 0; page < 4 && talk->mBusy; ++page) {
        float width = 0, height = 0;
        int32_t slot = -1;
        ASSERT_TRUE(mEngine->runUntil(
            [&] {
              for (int32_t s : {0, 1})
                if (extent(s, width, height)) slot = s;
              return slot >= 0 || !talk->mBusy;
            },
            120, "a page"));
        if (slot < 0) break;
        tapDecide();  // the whole page at once
        extent(slot, width, height);
        ++pages;
        EXPECT_GT(width, 0.0f) << "page " << page;
        EXPECT_LE(width, maxWidth) << "page " << page;
        EXPECT_LE(height, maxHeight) << "page " << page;
        frames(6);
        tapDecide();
        frames(2);
      }
      EXPECT_GT(pages, 0) << "the label shows";
      ASSERT_TRUE(mEngine->runUntil([&] { return !talk->mBusy; }, 120, "the talk's end"));
    }
  }
}

}  // namespace
