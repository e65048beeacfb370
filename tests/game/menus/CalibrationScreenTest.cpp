// The controller-settings screen: its parts with their shared palettes,
// the lit input, and the fades that show the help line only once the
// pictures have come in.
#include <gtest/gtest.h>

#include <string>

#include "game/events/cTextSprite.h"
#include "game/menus/cHudCalibration.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/menus/FrontMenuEnv.h"

namespace {

using namespace menutest;
using Hud = cHudCalibration;

// Packages, palette fades and the text table are registered before the scene starts, and the
// screen is created one frame after that. The tests read tracks, texture sets and the help text
// right after creation, so all the data has to be in place by then.
class CalibrationScreenTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    std::vector<std::string> names = {"BG", "Controller", "Controller_In", "Controller_Out"};
    // The order matches the indicator's indices, counted from 0: "UP" is 0, "B" is 5 and "RIGHT3"
    // is 23, which are the pairs the indicator test relies on.
    for (const char* t : {"UP", "DOWN", "LEFT", "RIGHT", "A", "B", "X", "Y", "LB", "RB", "LT", "RT", "LSB", "RSB",
                          "BACK", "START", "UP2", "DOWN2", "LEFT2", "RIGHT2", "UP3", "DOWN3", "LEFT3", "RIGHT3"})
      names.push_back(t);
    w::Package calibration = package(stills(names, 30));
    addFades(calibration, {{"Calibration.osp", 20, 20}});
    addPackage("Calibration.osb", calibration);
    w::Package parts = package(stills({"Text_Black_01", "Frame03"}));
    addFades(parts, {{"Parts_P.osp", 20, 20}});
    addPackage("parts.osb", parts);
    w::Package text = package(stills({"ControllerSettings"}));
    addFades(text, {{"GraphicText02.osp", 20, 20}});
    addPackage("GraphicText02.osb", text);
    addTable("sys_option.tb2", table({{"CALIBRATION_INFO_SETTING", {"Press the button to assign."}}}));
    startScene();
    frames(1);
    mHud = Hud::create();
  }
  // True only when every part agrees with the argument. With some parts shown and others hidden,
  // both partsShown(true) and partsShown(false) are false, so neither call can be replaced by
  // negating the other.
  bool partsShown(bool shown) const {
    for (int p = 0; p < Hud::kPartCount; ++p)
      if ((mHud->part(Hud::Part(p))->mParams.mVisible != 0) != shown) return false;
    return true;
  }
  Hud::SPtr mHud;
};

TEST_F(CalibrationScreenTest, TheScreenStartsHiddenOnTheHudLayerWithItsPalettesShared) {
  EXPECT_EQ(mHud->getParent(), mScene->context().layerTask(18));
  EXPECT_EQ(mHud->mObjController.mPosition.x, 0.0f);
  const int32_t layers[Hud::kPartCount] = {31, 32, 33, 34, 35};
  const char* tracks[Hud::kPartCount] = {"BG", "Text_Black_01", "Frame03", "ControllerSettings", "Controller"};
  for (int p = 0; p < Hud::kPartCount; ++p) {
    EXPECT_EQ(mHud->part(Hud::Part(p))->layer(), layers[p]) << tracks[p];
    EXPECT_EQ(mHud->part(Hud::Part(p))->trackHash(), hashName(tracks[p])) << tracks[p];
  }
  EXPECT_TRUE(partsShown(false));
  EXPECT_EQ(seqY(mHud->part(Hud::kTitle)), 120.0f);
  // The controller recolours with the background, the frame with the shade.
  EXPECT_EQ(mHud->part(Hud::kController)->textureSet(), mHud->part(Hud::kBackground)->textureSet());
  EXPECT_EQ(mHud->part(Hud::kFrame)->textureSet(), mHud->part(Hud::kShade)->textureSet());
  EXPECT_NE(mHud->part(Hud::kShade)->textureSet(), mHud->part(Hud::kBackground)->textureSet());
  cHudTextBase* help = mHud->helpText();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->getParent(), mHud.get());
  EXPECT_EQ(help->mObjController.mPosition.x, -154.0f);
  EXPECT_EQ(help->mObjController.mPosition.y, -104.0f);
  EXPECT_EQ(help->textSprite()->mPassIndex, 34);
  EXPECT_STREQ(help->textSprite()->mText.c_str(), "Press the button to assign.");
  EXPECT_EQ(help->QelObjParams::mVisible, 0);
  EXPECT_NE(QelDTI::findByName("cHudCalibration"), nullptr);
}

TEST_F(CalibrationScreenTest, TheLitInputChangesOnlyWhenTheIndexDoes) {
  QelObjSeq* controller = mHud->part(Hud::kController);
  mHud->setIndicator(5);
  EXPECT_EQ(controller->trackHash(), hashName("B"));
  // The player has to move off 0 first, otherwise a restarted track could not be told from one
  // that was left alone.
  frames(4);
  const float time = controller->player()->mTime;
  EXPECT_GT(time, 0.0f);
  mHud->setIndicator(5);
  EXPECT_EQ(controller->player()->mTime, time) << "the same index restarts nothing";
  // The index without a picture leaves the track and its time untouched but is still remembered as
  // the current one. That is why the following 5 counts as a change and replays "B" from 0.
  mHud->setIndicator(uint32_t(-1));
  EXPECT_EQ(controller->trackHash(), hashName("B")) << "an input without a picture keeps B lit";
  EXPECT_EQ(controller->player()->mTime, time);
  mHud->setIndicator(5);
  EXPECT_EQ(controller->player()->mTime, 0.0f) << "B again after -1: replayed";
  mHud->setIndicator(23);
  EXPECT_EQ(controller->trackHash(), hashName("RIGHT3"));
}

TEST_F(CalibrationScreenTest, TheHelpLineFollowsThePicturesIn) {
  mHud->startFadeIn(512);
  frames(1);
  EXPECT_TRUE(partsShown(true));
  EXPECT_EQ(mHud->part(Hud::kController)->trackHash(), hashName("Controller_In"));
  for (Hud::Part p : {Hud::kBackground, Hud::kShade, Hud::kTitle})
    EXPECT_TRUE(isPaletteAnimating(mHud->part(p))) << p;
  int helpAt = -1;
  // Each pass looks first and runs a frame only if the help line is still hidden. Finding it at f
  // = 27 therefore means 26 frames run in this loop, after the one run before it. The limit of 40
  // ends the loop if the help never appears.
  for (int f = 1; f <= 40 && helpAt < 0; ++f) {
    if (mHud->helpText()->QelObjParams::mVisible) helpAt = f;
    else frames(1);
  }
  EXPECT_EQ(helpAt, 27) << "26 frames after the fade-in began";
  // The help line becomes visible while the fade still counts as running, so one more frame is run
  // before isFading is checked.
  frames(1);
  EXPECT_FALSE(mHud->isFading());

  mHud->startFadeOut(512);
  frames(1);
  EXPECT_EQ(mHud->helpText()->QelObjParams::mVisible, 0) << "the help goes first";
  EXPECT_TRUE(partsShown(true));
  EXPECT_EQ(mHud->part(Hud::kController)->trackHash(), hashName("Controller_Out"));
  // With the frame already run, this makes 27 frames of fade-out. The pictures must stay visible
  // through the first and be hidden by the last, with the fade finished as well.
  frames(26);
  EXPECT_TRUE(partsShown(false));
  EXPECT_FALSE(mHud->isFading());
}

}  // namespace
