// The true ending's scenes on the demo data, started directly (no map of
// the demo leads there yet): the true ending's scene asks for event 73,
// whose talks are read with Decide, and makes way for the staff roll; the
// epilogue's scene, once the true ending was seen, plays event 74 and makes
// way for the next.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cTextSprite.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/cHudTextBase.h"
#include "game/scenes/cSceneDemo.h"
#include "tests/game/support/ProgramPicture.h"

namespace {

class TrueEndingScenes : public ProgramPictureTest {
 protected:
  static constexpr int32_t kDecide = 36;
  std::string shownTalk() const {
    cGameManager* game = mApp->getGameManager();
    const EvCmdSeq::cDemo* demo = game ? game->peekDemo() : nullptr;
    const HudWorkTalk::cHudWorkTalk* talk = demo ? demo->getTalk() : nullptr;
    for (int32_t slot : {0, 1})
      if (cHudTextBase* t = talk ? talk->text(slot) : nullptr)
        if (t->textSprite()->mText.charCount() > 0) return t->textSprite()->mText.c_str();
    return "";
  }
  // Taps Decide every 20 frames until `done`; the first lines of the pages
  // seen on the way.
  template <class F>
  std::vector<std::string> readUntil(F&& done, uint32_t limit) {
    std::vector<std::string> pages;
    for (uint32_t n = 0; n < limit && !done(); ++n) {
      const std::string shown = shownTalk();
      const std::string first = shown.substr(0, shown.find('\n'));
      if (!first.empty() && (pages.empty() || first.rfind(pages.back(), 0) != 0)) pages.push_back(first);
      else if (!first.empty()) pages.back() = first;
      if (n % 20 == 10) tap(kDecide);
      else mEngine->stepFrames(1);
    }
    return pages;
  }
};

TEST_F(TrueEndingScenes, TheTrueEndingPlaysItsTalksThenTheStaffRoll) {
  start(true);
  // The talks are checked by their text: no picture is taken.
  skipPixels();
  ASSERT_TRUE(startOnScene(&cSceneEDTrueDemo::sDTI));
  const std::vector<std::string> pages = readUntil([&] { return topName() == "cSceneStaffRoll"; }, 3000);
  EXPECT_EQ(topName(), "cSceneStaffRoll");
  // The save the fixture starts from is set to Japanese.
  EXPECT_EQ(pages, (std::vector<std::string>{"聞いて。星がまた歌っている。", "七つの世界すべてが光の中に。"}));
  EXPECT_TRUE(mApp->getGameManager()->isGameFlag(168));
}

TEST_F(TrueEndingScenes, TheEpilogueAfterATrueEndingPlaysItsTalksAndMakesWay) {
  start(true);
  skipPixels();
  ASSERT_TRUE(runTo("cSceneLogo", 60));
  mApp->getGameManager()->setGameFlag(168, true);
  ASSERT_TRUE(startOnScene(&cSceneOmakeDemo::sDTI));
  const std::vector<std::string> pages = readUntil([&] { return topName() != "cSceneOmakeDemo"; }, 3000);
  EXPECT_NE(topName(), "cSceneOmakeDemo");
  EXPECT_EQ(pages, (std::vector<std::string>{"オメル：守り手たちはもう眠れるわ。", "なら帰ろう。"}));
}

}  // namespace
