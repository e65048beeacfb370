#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/menus/HudWorkFade.h"
#include "tests/game/menus/MenuTestEnv.h"

namespace {

using HudWorkFade::cFade;

class ScreenFadeTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    startScene();
    frames(1);
  }
  void TearDown() override {
    mFade.reset();
    MenuTest::TearDown();
  }
  // A fade on layer 1, as the event sequence makes it; it runs from the
  // next frame.
  cFade* makeFade() {
    mFade = cFade::create();
    return place(mFade.get(), 1);
  }
  // A fade already uncovered by a fade-in of no length.
  cFade* clearFade() {
    cFade* fade = makeFade();
    fade->pushCommand(cFade::kDuration, 0.0f);
    fade->pushCommand(cFade::kFadeIn);
    frames(1);
    EXPECT_EQ(fade->mState, cFade::kClear);
    return fade;
  }
  static float time(const cFade* fade) { return fade->wipe()->player() ? fade->wipe()->player()->mTime : -1.0f; }

  cFade::SPtr mFade;
};

TEST_F(ScreenFadeTest, ANewFadeStartsCoveredAndItsEndTakesTheFlagBack) {
  cFade* fade = makeFade();
  EXPECT_EQ(fade->mState, cFade::kCovered);
  EXPECT_TRUE(hasFlag("Hud Fade"));
  EXPECT_EQ(fade->wipe()->trackHash(), hashName("Center_Out"));
  EXPECT_EQ(time(fade), 36.0f) << "the closed frame";
  EXPECT_TRUE(fade->wipe()->mParams.mVisible);
  EXPECT_FALSE(fade->black()->mParams.mVisible);
  EXPECT_EQ(fade->wipe()->layer(), 34);
  EXPECT_EQ(fade->black()->layer(), 34);
  EXPECT_EQ(fade->black()->mParams.mLocalMatrix[0], 160.25f);
  EXPECT_EQ(fade->black()->mParams.mLocalMatrix[5], 90.25f);
  EXPECT_EQ(fade->mDuration, -1.0f);
  EXPECT_EQ(fade->mPattern, cFade::kCenter);

  // A scene dropped while the screen is covered: the fade goes with it.
  fade->setKill(true);
  frames(1);
  mFade.reset();
  EXPECT_FALSE(hasFlag("Hud Fade"));
}

TEST_F(ScreenFadeTest, WipeFadesFollowTheirDuration) {
  cFade* fade = clearFade();
  // Duration 18 plays the 36-frame wipe at double speed.
  fade->pushCommand(cFade::kDuration, 18.0f);
  fade->pushCommand(cFade::kFadeOut);
  frames(1);
  EXPECT_EQ(fade->mState, cFade::kFadingOut);
  EXPECT_TRUE(hasFlag("Hud Fade"));
  EXPECT_EQ(fade->wipe()->trackHash(), hashName("Center_Out"));
  EXPECT_EQ(fade->wipe()->mParams.mLocalTimeScale, 2.0f);
  EXPECT_EQ(time(fade), 2.0f);
  frames(17);
  EXPECT_EQ(fade->mState, cFade::kFadingOut);
  frames(1);
  EXPECT_EQ(fade->mState, cFade::kCovered) << "18 frames after it started";
  EXPECT_GE(time(fade), 36.0f) << "the closed frame";

  // The default duration with the top wipe: "Top_In" at normal speed for 36
  // frames; the end of a fade-in clears the flag.
  fade->pushCommand(cFade::kDuration, -1.0f);
  fade->pushCommand(cFade::kPattern, cFade::kTop);
  fade->pushCommand(cFade::kFadeIn);
  frames(1);
  EXPECT_EQ(fade->mState, cFade::kFadingIn);
  EXPECT_EQ(fade->wipe()->trackHash(), hashName("Top_In"));
  EXPECT_EQ(fade->wipe()->mParams.mLocalTimeScale, 1.0f);
  frames(35);
  EXPECT_EQ(fade->mState, cFade::kFadingIn);
  EXPECT_TRUE(hasFlag("Hud Fade"));
  frames(1);
  EXPECT_EQ(fade->mState, cFade::kClear);
  EXPECT_FALSE(hasFlag("Hud Fade"));
  EXPECT_FALSE(fade->wipe()->mParams.mVisible);

  // Duration 0 with the side wipe: the closed frame at once.
  fade->pushCommand(cFade::kDuration, 0.0f);
  fade->pushCommand(cFade::kPattern, cFade::kSide);
  fade->pushCommand(cFade::kFadeOut);
  frames(1);
  EXPECT_EQ(fade->mState, cFade::kCovered);
  EXPECT_EQ(fade->wipe()->trackHash(), hashName("Side_Out"));
  EXPECT_GE(time(fade), 36.0f);
}

TEST_F(ScreenFadeTest, PlainBlackRunsItsOpacityFromTheFirstFrame) {
  cFade* fade = clearFade();
  // Duration, pattern and fade-out queued in one frame apply in one frame.
  fade->pushCommand(cFade::kDuration, 30.0f);
  fade->pushCommand(cFade::kPattern, cFade::kBlack);
  fade->pushCommand(cFade::kFadeOut);
  frames(1);
  EXPECT_EQ(fade->mState, cFade::kFadingOut);
  EXPECT_TRUE(fade->black()->mParams.mVisible);
  EXPECT_NEAR(fade->black()->mParams.mLocalColor[3], 1.0f / 30.0f, 1e-6);
  frames(14);
  EXPECT_NEAR(fade->black()->mParams.mLocalColor[3], 0.5f, 1e-6);
  frames(15);
  EXPECT_EQ(fade->mState, cFade::kFadingOut);
  EXPECT_FLOAT_EQ(fade->black()->mParams.mLocalColor[3], 1.0f);
  frames(1);
  EXPECT_EQ(fade->mState, cFade::kCovered);

  // The fade-in keeps the pattern and duration the fade-out left.
  fade->pushCommand(cFade::kFadeIn);
  frames(1);
  EXPECT_EQ(fade->mState, cFade::kFadingIn);
  EXPECT_FALSE(fade->wipe()->mParams.mVisible);
  EXPECT_NEAR(fade->black()->mParams.mLocalColor[3], 29.0f / 30.0f, 1e-6);
  frames(30);
  EXPECT_EQ(fade->mState, cFade::kClear);
  EXPECT_EQ(fade->black()->mParams.mLocalColor[3], 0.0f);

  // Without a length the plain fade ends in its first frame.
  fade->pushCommand(cFade::kPattern, cFade::kBlack);
  fade->pushCommand(cFade::kFadeOut);
  frames(1);
  EXPECT_EQ(fade->mState, cFade::kCovered);
  EXPECT_EQ(fade->black()->mParams.mLocalColor[3], 1.0f);
}

TEST_F(ScreenFadeTest, EveryFadeInPutsTheSettingsBack) {
  cFade* fade = clearFade();
  // A white fade on another layer: both sequences stay brightened while
  // covered and through the fade-in, which then resets everything.
  fade->pushCommand(cFade::kLayer, 20);
  fade->pushCommand(cFade::kColor, 0.0f, 1.0f, 1.0f, 1.0f);
  fade->pushCommand(cFade::kDuration, 10.0f);
  fade->pushCommand(cFade::kPattern, cFade::kSide);
  fade->pushCommand(42);  // an unknown kind is skipped
  fade->pushCommand(cFade::kFadeOut);
  frames(1);
  EXPECT_EQ(fade->mState, cFade::kFadingOut);
  frames(20);
  EXPECT_EQ(fade->mState, cFade::kCovered);
  for (const QelObjSeq* seq : {fade->wipe(), fade->black()}) {
    EXPECT_EQ(seq->layer(), 20);
    const float* add = seq->mParams.mLocalAddColor;
    EXPECT_EQ((std::vector<float>{add[0], add[1], add[2], add[3]}), (std::vector<float>{1, 1, 1, 0}));
  }
  // A wait before the fade-in.
  fade->pushCommand(cFade::kWait, 5.0f);
  fade->pushCommand(cFade::kFadeIn);
  frames(5);
  EXPECT_EQ(fade->mState, cFade::kCovered);
  frames(1);
  EXPECT_EQ(fade->mState, cFade::kFadingIn);
  EXPECT_EQ(fade->wipe()->trackHash(), hashName("Side_In"));
  EXPECT_EQ(fade->wipe()->mParams.mLocalTimeScale, 3.6f);
  EXPECT_EQ(fade->wipe()->mParams.mLocalAddColor[0], 1.0f);
  frames(10);
  EXPECT_EQ(fade->mState, cFade::kClear);
  for (const QelObjSeq* seq : {fade->wipe(), fade->black()}) {
    EXPECT_EQ(seq->layer(), 34);
    const float* add = seq->mParams.mLocalAddColor;
    EXPECT_EQ(add[0] + add[1] + add[2] + add[3], 0.0f);
  }
  EXPECT_EQ(fade->mDuration, -1.0f);
  EXPECT_EQ(fade->mPattern, cFade::kCenter);
  EXPECT_EQ(fade->wipe()->mParams.mLocalTimeScale, 1.0f);
}

TEST_F(ScreenFadeTest, CentredWipesFollowThePlayerOnScreen) {
  cFade* fade = clearFade();
  fade->pushCommand(cFade::kDuration, 0.0f);
  fade->pushCommand(cFade::kFadeOut);
  frames(1);
  EXPECT_EQ(fade->mObjController.mPosition, QelVec3()) << "no player: the origin";

  cWork* player = place(new cWork, 5);
  player->setControllerPosition(QelVec3(300.0f, 140.0f, 0.0f));
  getGameManager()->setPlayer(player);
  struct Case {
    int32_t pattern;
    QelVec3 centre;
  };
  const Case cases[] = {{cFade::kCenter, QelVec3(50.0f, 20.0f, 0.0f)},
                        {cFade::kBlack, QelVec3()},
                        {cFade::kSide, QelVec3()},
                        {cFade::kTop, QelVec3(50.0f, 20.0f, 0.0f)}};
  for (const Case& c : cases) {
    fade->setControllerPosition(QelVec3(1.0f, 1.0f, 1.0f));
    // The camera runs on its later layer: the fade sees where it stands now.
    mScene->getCamera()->mPosition = QelVec3(250.0f, 120.0f, 0.0f);
    fade->pushCommand(cFade::kPattern, c.pattern);
    fade->pushCommand(cFade::kDuration, 0.0f);
    fade->pushCommand(cFade::kFadeIn);
    frames(1);
    EXPECT_EQ(fade->mObjController.mPosition, c.centre) << "pattern " << c.pattern;
  }
  getGameManager()->setPlayer(nullptr);

  // The owner's helpers do nothing without a fade.
  cFade::setPattern(nullptr, 1);
  cFade::requestFadeIn(nullptr);
  cFade::setPattern(fade, 1);
  cFade::requestFadeIn(fade);
  ASSERT_EQ(fade->commands().size(), 2u);
  EXPECT_EQ(fade->commands()[0].kind, cFade::kPattern);
  EXPECT_EQ(fade->commands()[0].a.asInt(), 1);
  EXPECT_EQ(fade->commands()[1].kind, cFade::kFadeIn);
}

}  // namespace
