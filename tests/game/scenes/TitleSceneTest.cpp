// The title screen as the player uses it: the menu, its keys and timing,
// the screens it opens and comes back from, the idle return to the opening
// demo, and quitting.
#include <string>
#include <utility>
#include <vector>

#include "game/flow/cKeyConfig.h"
#include "game/menus/cHudTitleMenu.h"
#include "game/scenes/cSceneOption.h"
#include "game/scenes/cSceneTitle.h"
#include "tests/game/scenes/FrontEndTestEnv.h"

namespace {

using DM = cDataManager;

class TitleScene : public FrontEndTest {
 protected:
  cSceneTitle* title() const { return dynamic_cast<cSceneTitle*>(mMgr->topScene()); }
  // Pushes the title and steps to the frame whose cursor coroutine began
  // (the menu shown, its cursor enabled).
  cSceneTitle* openTitle() {
    mMgr->pushScene("cSceneTitle", nullptr, true, false);
    cSceneTitle* t = title();
    EXPECT_TRUE(mEngine->runUntil([&] { return t->menu() && t->isCursorShown(); }, 30, "the menu"));
    return t;
  }
};

TEST_F(TitleScene, TheMenuListsItsSixEntriesDownFromTheCentre) {
  cSceneTitle* t = openTitle();
  const cHudTitleMenu* menu = t->menu();
  const char* tracks[] = {"GameStart", "Options", "Controller_Settings", "HowToPlay", "Extra", "Quit_Game"};
  const int32_t ids[] = {0, 1, 4, 2, 3, 5};
  ASSERT_EQ(menu->itemCount(), 6);
  ASSERT_EQ(t->mCount, 6);
  for (int i = 0; i < 6; ++i) {
    QelObjSeq* item = menu->item(i);
    EXPECT_EQ(item->trackHash(), hashName(tracks[i])) << tracks[i];
    EXPECT_EQ(item->mParams.mLocalMatrix[13], -12.0f - 16.0f * i) << tracks[i];
    EXPECT_EQ(t->mEntryIds[i], ids[i]) << tracks[i];
  }
  EXPECT_EQ(menu->logo()->trackHash(), hashName("TitleLogo"));
  EXPECT_EQ(menu->mLayerIndex, 18);
  EXPECT_EQ(mApp->mBgmCue, cSceneTitle::kTitleBGMCue) << "the title music";
  EXPECT_EQ(mApp->mBgmId, 0x8000);
}

TEST_F(TitleScene, DecideCountsFromTheCursorsSeventeenthFrameAndThePauseFollowsTheFadeIn) {
  struct Case {
    int pressFrame;  // frames after the menu appeared
    bool accepted;
  };
  for (const Case c : {Case{16, false}, Case{17, true}}) {
    SCOPED_TRACE(testing::Message() << "Decide on frame " << c.pressFrame);
    mMgr->popScenes(mMgr->count());
    cSceneTitle* t = openTitle();
    // A menu slower than the cursor: Decide lands inside its fade-in.
    t->menu()->mLocalTimeScale = 0.5f;
    frames(c.pressFrame - 1);
    press(kKeyDecide);
    frames(1);
    mEngine->releaseKeys();
    EXPECT_EQ(t->mChosen, c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(t->mChosenId, cSceneTitle::kGameStart);
    ASSERT_TRUE(t->menu()->isFading()) << "accepted while the menu fades in";
    // The menu fades in to its end, then 30 frames of pause, then it fades out.
    int fadedIn = -1, fadeOut = -1;
    for (int f = 1; f < 100 && fadeOut < 0; ++f) {
      frames(1);
      if (fadedIn < 0 && !t->menu()->isFading()) fadedIn = f;
      if (fadedIn >= 0 && t->menu()->isFading()) fadeOut = f;
    }
    EXPECT_EQ(fadeOut - fadedIn, 31) << "the fade-out starts after the whole pause";
  }
}

TEST_F(TitleScene, TheCursorWrapsAtBothEndsAndIgnoresTheScenesInputLock) {
  cSceneTitle* t = openTitle();
  frames(17);
  t->context().mInputLock = true;  // the menu reads the application's keys
  struct Step {
    int32_t key;
    int32_t cursor;
  };
  for (const Step s : {Step{kKeyMultiUp, 5}, Step{kKeyMultiDown, 0}, Step{kKeyMultiDown, 1}, Step{kKeyMultiUp, 0}}) {
    tap(s.key);
    EXPECT_EQ(t->mCursor, s.cursor) << kLogicalKeyNames[s.key];
    EXPECT_EQ(t->menu()->cursor()->mObjController.mPosition.y, -12.0f - 16.0f * s.cursor) << "the cursor follows";
    frames(1);
  }
}

TEST_F(TitleScene, OptionsOpensAfterThePauseAndTheFadeOutAndComesBackToAFreshTitle) {
  cSceneTitle* t = openTitle();
  frames(20);
  tap(kKeyMultiDown);
  tap(kKeyDecide);
  EXPECT_EQ(t->mChosenId, cSceneTitle::kOptions);
  int f = 0;
  while (topName() == "cSceneTitle" && f < 100) {
    frames(1);
    ++f;
  }
  // 30 frames of pause, the 16 of the fade-out's palette animation, the
  // frame its player ends and the one the fade sees it.
  EXPECT_EQ(f, 48);
  EXPECT_EQ(stack(), (std::vector<std::string>{"cSceneTitle", "cSceneOption"}));
  frames(1);
  EXPECT_EQ(mMgr->fadeOverlay()->mParams.mLocalColor[3], 1.0f) << "the screen is covered";
  auto* option = dynamic_cast<cSceneOption*>(mMgr->topScene());
  ASSERT_NE(option, nullptr);
  ASSERT_TRUE(mEngine->runUntil([&] { return option->mStep == cSceneOption::kStepSelect; }, 100, "the options"));
  frames(1);
  tap(kKeyCancel);
  ASSERT_TRUE(runTo("cSceneTitle", 100));
  EXPECT_EQ(title()->mCursor, 0);
  EXPECT_EQ(stack(), std::vector<std::string>{"cSceneTitle"});
}

TEST_F(TitleScene, EachEntryOpensItsOwnScreenOverTheTitle) {
  const std::pair<int, const char*> cases[] = {{0, "cSceneFileSelect"},
                                               {1, "cSceneOption"},
                                               {2, "cSceneCalibration"},
                                               {3, "cSceneHowToPlay"},
                                               {4, "cSceneExtra"}};
  for (const auto& [entry, screen] : cases) {
    SCOPED_TRACE(screen);
    mMgr->popScenes(mMgr->count());
    openTitle();
    frames(20);
    for (int i = 0; i < entry; ++i) {
      tap(kKeyMultiDown);
      frames(1);
    }
    tap(kKeyDecide);
    ASSERT_TRUE(runTo(screen, 100));
    EXPECT_EQ(stack(), (std::vector<std::string>{"cSceneTitle", screen}));
  }
}

TEST_F(TitleScene, AnIdleTitleGivesWayToTheOpeningAndItsMusicStopsAtOnce) {
  cSceneTitle* t = openTitle();
  ASSERT_EQ(mApp->mBgmCue, cSceneTitle::kTitleBGMCue);
  // Idle time counts in the scene's time: four units a frame here.
  t->mParams.mLocalTimeScale = 4.0f;
  frames(100);
  tap(kKeyMultiDown);  // cursor moves do not reset the idle time
  int f = 101;
  while (!t->mChosen && f < 2000) {
    frames(1);
    ++f;
  }
  EXPECT_EQ(t->mChosenId, cSceneTitle::kNone);
  // 16 units of waiting, then 4020 idle ones, the first in the frame after.
  EXPECT_EQ(f, 16 / 4 + 4020 / 4);
  ASSERT_TRUE(runTo("cSceneOPDemo", 100));
  EXPECT_EQ(stack(), std::vector<std::string>{"cSceneOPDemo"});
  EXPECT_EQ(mApp->mBgmCue, -1) << "the music stopped with the change";
}

// The whole loop from boot, with the scenes' time sped up: the opening
// demo and the idle title follow each other without the stack growing.
TEST_F(TitleScene, IdleCyclesDoNotGrowTheSceneStack) {
  putSaveFile({{DM::kSetCalibrated, 1}});
  boot();
  ASSERT_TRUE(runTo("cSceneOPDemo", 600));
  const std::vector<std::string> base = {"cSceneBoot", "cSceneLogo"};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    for (const char* next : {"cSceneTitle", "cSceneOPDemo"}) {
      ASSERT_TRUE(mEngine->runUntil(
          [&] {
            if (cScene* top = mMgr->topScene()) top->mParams.mLocalTimeScale = 40.0f;
            return topName() == next;
          },
          400, next));
      std::vector<std::string> expected = base;
      expected.push_back(next);
      EXPECT_EQ(stack(), expected);
    }
  }
}

class TitleSceneWindow : public TitleScene {
 protected:
  TitleSceneWindow() {
    mMainWindow = true;
    mExtraSingletons.push_back("QelSFrameWindow");
  }
};

TEST_F(TitleSceneWindow, QuitEndsTheProgramAndWritesNothing) {
  openTitle();
  frames(17);
  tap(kKeyMultiUp);
  tap(kKeyDecide);
  EXPECT_LT(mEngine->stepFrames(100), 100u) << "the loop ends";
  EXPECT_FALSE(mEngine->running());
  EXPECT_FALSE(std::filesystem::exists(cTaskBackup::filePath())) << "no save written";
}

}  // namespace
