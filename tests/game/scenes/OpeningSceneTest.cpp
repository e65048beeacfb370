// The opening cut-scene on the opening map's placeholder script: the picture
// is shown for 600 frames unless a skip (Start, or Decide on the keyboard)
// cuts it, then the title takes the opening's place on the stack.
#include "game/flow/cKeyConfig.h"
#include "tests/game/scenes/FrontEndTestEnv.h"

namespace {

using OpeningScene = FrontEndTest;

TEST_F(OpeningScene, TheOpeningRunsItsTimeOrUntilStartOrDecideThenTheTitleReplacesIt) {
  struct Case {
    const char* what;
    int32_t key;  // pressed on the picture's tenth frame; -1 none
    int shown;    // frames with the picture uncovered, the leaving frame included
  };
  // The script counts its 600 frames from the picture's first one and hears
  // a skip in the frame after the press.
  for (const Case c : {Case{"untouched", -1, 600 + 1}, Case{"Start", kKeyStart, 11}, Case{"Decide", kKeyDecide, 11}}) {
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
        100, "the picture"));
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
