// The demo's talk played headless on the demo data folder: its window and
// portrait packages loaded as a scene loads them, its table loaded by the
// talk itself, two speakers taking turns and everything closed at the end.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cKeyConfig.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/support/DemoDataOnce.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/demo/QelDemoWindows.h"
#include "tools/demo/QelDemoWriter.h"

namespace {

using HudWorkTalk::cHudWorkTalk;
using HudWorkTalk::cHudWorkTalkBase;

struct DemoScene : cScene {
  using cScene::cScene;
  bool sceneInit(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({"Window.osb|Face01_01.osb|Face02_01.osb"}));
    loaded = true;
    QEL_CO_END();
  }
  bool loaded = false;
};

class DemoTalk : public GameTest {
 protected:
  DemoTalk() {
    mExtraSingletons = {"QelSStorageEng", "QelSInputEng"};
    mWriteData = [](const std::string& folder, std::string* error) { return writeDemoDataOnce(folder, error); };
  }
  std::string shown(int32_t slot) const {
    cHudTextBase* t = talk->text(slot);
    return t ? t->textSprite()->mText.c_str() : "";
  }
  void tapDecide() {
    const int vk = keyboardSlotVirtualKey(mApp->mKeyConfig.mKeyboard.mCodes[kKeyDecide][0]);
    mEngine->keyDown(vk);
    frames(1);
    mEngine->keyUp(vk);
    frames(1);
  }

  cHudWorkTalk* talk = nullptr;
};

}  // namespace

TEST_F(DemoTalk, TwoSpeakersTakeTurnsAndTheTalkClosesAtItsEnd) {
  DemoScene* scene = startScene<DemoScene>();
  ASSERT_TRUE(mEngine->runUntil([&] { return scene->loaded; }, 60, "packages loaded"));
  talk = cHudWorkTalk::create(0);
  ASSERT_NE(talk, nullptr);
  frames(1);
  talk->startText(qeldemo::kDemoTalkTable, qeldemo::kDemoTalkLabel, true);

  // Each page: its speaker's window opens with the portrait the page names,
  // the other slot stands closed, and decide shows the page, then turns it.
  struct Page {
    int32_t slot;
    int32_t face;
    const char* text;
  };
  const Page pages[] = {{0, 1, "The gate is shut.\nThe core lies somewhere below us."},
                        {1, 4, "Then we go down.\nStay close and watch the shafts."},
                        {0, 1, "Right behind you."}};
  for (const Page& p : pages) {
    ASSERT_TRUE(mEngine->runUntil([&] { return !shown(p.slot).empty(); }, 60, p.text));
    EXPECT_TRUE(talk->mBusy);
    EXPECT_EQ(talk->window(p.slot)->mState, cHudWorkTalkBase::kOpen) << p.text;
    EXPECT_EQ(talk->window(p.slot)->frame()->trackHash(), hashName("MessageWindow_Wait")) << p.text;
    EXPECT_EQ(talk->face(p.slot)->faceType(), p.face) << p.text;
    ASSERT_NE(talk->face(p.slot)->portrait(), nullptr) << "the package is in the pool";
    EXPECT_NE(talk->window(1 - p.slot)->mState, cHudWorkTalkBase::kOpen) << p.text;
    tapDecide();
    EXPECT_EQ(shown(p.slot), p.text);
    frames(6);
    tapDecide();
  }
  ASSERT_TRUE(mEngine->runUntil([&] { return !talk->mBusy; }, 60, "talk ended"));
  EXPECT_TRUE(talk->isAllClosed());
  EXPECT_EQ(talk->text(0), nullptr);
  EXPECT_EQ(talk->text(1), nullptr);
}
