// The opening cut-scene on the demo data: the title script shows its nine
// pictures one after another under their narration and the title takes the
// opening's place; Start, or Decide on the keyboard, skips it on its first
// run.
#include "engine/core/text/QelHashName.h"
#include "game/events/EvCmdSeqBg.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "tests/game/scenes/FrontEndTestEnv.h"
#include "tests/game/support/DemoDataOnce.h"

namespace {

class OpeningScene : public FrontEndTest {
 protected:
  OpeningScene() { mWriteData = &writeDemoDataOnce; }
  EvCmdSeq::cDemo* demo() const { return mApp->getGameManager()->getDemo(); }
};

TEST_F(OpeningScene, ThePicturesPlayInTurnOrASkipCutsThemThenTheTitleReplacesTheOpening) {
  struct Case {
    const char* what;
    int32_t key;  // pressed on the opening's tenth frame; -1 none
  };
  for (const Case c : {Case{"untouched", -1}, Case{"Start", kKeyStart}, Case{"Decide", kKeyDecide}}) {
    SCOPED_TRACE(c.what);
    mMgr->popScenes(mMgr->count());
    mMgr->pushScene("cSceneLogo", nullptr, true, false);
    mMgr->pushScene("cSceneOPDemo", nullptr, true, false);
    ASSERT_TRUE(runTo("cSceneOPDemo", 10));
    ASSERT_TRUE(mEngine->runUntil([&] { return demo()->checkFlagBit(6); }, 200, "the opening's demo"));
    std::vector<std::string> pictures;
    int n = 0;
    for (; topName() == "cSceneOPDemo" && n < 5000; ++n) {
      if (n == 9 && c.key >= 0) press(c.key);
      frames(1);
      mEngine->releaseKeys();
      const EvCmdSeq::cHudWorkBg* bg = demo()->getBg() ? demo()->getBg()->find(hashName("main")) : nullptr;
      if (bg && (pictures.empty() || pictures.back() != bg->mPackage)) pictures.push_back(bg->mPackage);
    }
    if (c.key < 0) {
      EXPECT_EQ(pictures, (std::vector<std::string>{"Demo01.osb", "Demo02.osb", "Demo03.osb", "Demo04.osb",
                                                    "Demo05.osb", "Demo06.osb", "Demo07.osb", "Demo08.osb",
                                                    "Demo09.osb"}));
      // Nine narrations of 240 frames each, the pictures and the closing waits.
      EXPECT_GT(n, 9 * 240);
    } else {
      EXPECT_LE(pictures.size(), 1u) << "cut in the first picture";
      EXPECT_LT(n, 60);
    }
    EXPECT_EQ(stack(), (std::vector<std::string>{"cSceneLogo", "cSceneTitle"}));
  }
}

}  // namespace
