// The placeholder opening: shown for 600 frames unless Start or Decide cut
// it, then the title takes its place on the stack.
#include "game/flow/cKeyConfig.h"
#include "game/scenes/cSceneStandIn.h"
#include "tests/game/scenes/FrontEndTestEnv.h"

namespace {

using StandInScene = FrontEndTest;

TEST_F(StandInScene, TheOpeningRunsItsTimeOrUntilStartOrDecideThenTheTitleReplacesIt) {
  struct Case {
    const char* what;
    int32_t key;  // pressed on the picture's tenth frame; -1 none
    int shown;    // frames with the picture uncovered, the leaving frame included
  };
  // The 600 frames count from the end of the one-frame fade-in (two frames).
  for (const Case c : {Case{"untouched", -1, 2 + 600}, Case{"Start", kKeyStart, 10}, Case{"Decide", kKeyDecide, 10}}) {
    SCOPED_TRACE(c.what);
    mMgr->popScenes(mMgr->count());
    mMgr->pushScene("cSceneLogo", nullptr, true, false);
    mMgr->pushScene("cSceneOPDemo", nullptr, true, false);
    bool refusedWhileLoading = false;
    ASSERT_TRUE(mEngine->runUntil(
        [&] {
          refusedWhileLoading |= !mApp->isSoftResetAllowed();
          return showsTrack(mMgr->topScene(), "cSceneOPDemo");
        },
        30, "the picture"));
    EXPECT_TRUE(refusedWhileLoading) << "no soft reset while the opening loads";
    EXPECT_TRUE(mApp->isSoftResetAllowed());
    int shown = 0;
    while (topName() == "cSceneOPDemo" && shown < 700) {
      if (c.key >= 0 && shown == 9) press(c.key);
      frames(1);
      mEngine->releaseKeys();
      const QelObjParams& o = mMgr->fadeOverlay()->mParams;
      shown += o.mVisible && o.mLocalColor[3] > 0.0f ? 0 : 1;
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(stack(), (std::vector<std::string>{"cSceneLogo", "cSceneTitle"}));
  }
}

}  // namespace
