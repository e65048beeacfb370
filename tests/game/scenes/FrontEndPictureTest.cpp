// What the window shows of the front end: the program from boot on the demo
// data with the game's hooks, frame-exact on the software device, captured
// from the back buffer. The save file asks for the smallest window, where the
// scenes' 416 x 240 target meets the back buffer pixel for pixel.
#include "game/menus/cHudTitleMenu.h"
#include "game/scenes/cSceneTitle.h"
#include "tests/game/support/ProgramPicture.h"

namespace {

class FrontEndPicture : public ProgramPictureTest {
 protected:
  std::string matchGolden(const char* name) const {
    return ProgramPictureTest::matchGolden(capture(), "game/scenes", name);
  }
  // The fade overlay at the alpha, fading in from white.
  bool whiteFadeAt(float alpha) const {
    const QelObjSeq* overlay = manager() ? manager()->fadeOverlay() : nullptr;
    return overlay && manager()->isFading() && overlay->mParams.mLocalAddColor[0] == 1.0f &&
           overlay->mParams.mLocalColor[3] == alpha;
  }
};

TEST_F(FrontEndPicture, TheFirstLogoOnTheEighthFrameOfItsWhiteFadeIn) {
  start(true);
  ASSERT_TRUE(runTo("cSceneLogo", 60));
  // Frame c of a 16-frame fade-in leaves the overlay at 1 - c / 16.
  ASSERT_TRUE(mEngine->runUntil([&] { return whiteFadeAt(1.0f - 8.0f / 16.0f); }, 60, "frame 8 of the fade-in"));
  const std::string diff = matchGolden("logo_white_fade_in_frame_8");
  EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(FrontEndPicture, TheTitleAfterItsFadeInWithTheCursorOnOptions) {
  start(true);
  skipPixels();
  ASSERT_TRUE(runTo("cSceneOPDemo", 400)) << "both logos run their whole time";
  ASSERT_TRUE(mEngine->runUntil([&] { return openingRuns(); }, 120, "the opening"));
  tap(kKeyStart);
  ASSERT_TRUE(runTo("cSceneTitle", 60)) << "the opening is skipped";
  auto* title = static_cast<cSceneTitle*>(manager()->topScene());
  ASSERT_TRUE(mEngine->runUntil(
      [&] { return title->menu() && !title->menu()->isFading() && !manager()->fadeOverlay()->mParams.mVisible; },
      60, "the menu's fade-in"));
  // The press's frame is the picture's.
  drawPixels();
  tap(kKeyMultiDown);
  ASSERT_EQ(title->mCursor, 1) << "the cursor moved on the press";
  const std::string diff = matchGolden("title_cursor_on_options");
  EXPECT_TRUE(diff.empty()) << diff;
}

}  // namespace
