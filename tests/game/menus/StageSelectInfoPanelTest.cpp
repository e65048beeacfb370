// The planet map's button panel and the info panels' base: the state bits
// of a fresh panel, the sub-screen flag holding the opening back, a close
// request during the opening, the names of what lies under the ship (the
// two planets F, unknown planets, the dim teal of a locked hole), the name
// under the window's "Eria_Name" node, and the base's own 16-frame opening.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudStageSelectInfo.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/menus/StageSelectTestEnv.h"

namespace {

using Info = cHudStageSelectInfoBase;
using Button = menutest::Hearing<cHudStageSelectBtnInfo>;

class StageSelectInfo : public StageSelectTest {
 protected:
  Button* button() {
    mButton = new Button(0, 0, 0, 0);
    open(mButton.get());
    frames(1);
    return mButton.get();
  }
  uint32_t flags() const { return mButton->mPanelFlags; }
  uint32_t windowTrack() const { return mButton->window()->trackHash(); }
  std::string nameShown() const { return mButton->nameText()->textSprite()->mText.c_str(); }
  const float* nameColour() const { return mButton->nameText()->textSprite()->mLocalColor; }
  // Frames until the bits are all set (at most `limit`).
  int framesUntil(uint32_t bits, int limit = 60) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if ((flags() & bits) == bits) return n;
    }
    return -1;
  }

  QelTSharedPointer<Button> mButton;
};

TEST_F(StageSelectInfo, AFreshButtonPanelWaitsClosedForTheScene) {
  button();
  EXPECT_EQ(flags(), Info::kClosed | Info::kClosing);
  frames(30);
  EXPECT_EQ(flags(), Info::kClosed | Info::kClosing);
  EXPECT_FALSE(mButton->window()->mParams.mVisible);
  EXPECT_EQ(windowTrack(), hashName("Info_Base_Out"));
  EXPECT_EQ(mButton->window()->layer(), 28);
}

TEST_F(StageSelectInfo, TheSubScreenFlagHoldsTheOpeningBack) {
  mMap->kind = cStageSelectView::kLargePlanet;
  button();
  mMap->flags = cStageSelectView::kSubScreenFlag;
  mButton->mPanelFlags |= Info::kOpenRequest;
  frames(10);
  EXPECT_EQ(flags(), Info::kOpenRequest | Info::kClosed | Info::kClosing) << "opened under a sub-screen";
  mMap->flags = 0;
  frames(1);
  EXPECT_EQ(flags() & (Info::kOpenRequest | Info::kClosing | Info::kOpening), Info::kOpening);
  EXPECT_TRUE(mButton->window()->mParams.mVisible);
  EXPECT_EQ(windowTrack(), hashName("Info_Base_In"));
  EXPECT_TRUE(mButton->nameText()->QelObjParams::mVisible);
  // Fully open once the in-track has played.
  EXPECT_EQ(framesUntil(Info::kOpen), int(stageselecttest::kInLength));
  EXPECT_EQ(flags() & (Info::kClosed | Info::kOpen), Info::kOpen);
  EXPECT_EQ(windowTrack(), hashName("Info_Base"));
}

TEST_F(StageSelectInfo, ACloseRequestDuringTheOpeningWaitsUntilItIsOpen) {
  mMap->kind = cStageSelectView::kWarpHole;
  button();
  mButton->mPanelFlags |= Info::kOpenRequest;
  frames(3);
  mButton->mPanelFlags |= Info::kCloseRequest;
  while (!(flags() & Info::kOpen)) {
    ASSERT_TRUE(flags() & Info::kCloseRequest) << "taken while opening";
    ASSERT_TRUE(flags() & Info::kOpening);
    frames(1);
  }
  // The out-track starts on the frame bit 5 gives way to bit 6.
  for (int n = 0; n < 3 && (flags() & Info::kOpening); ++n) frames(1);
  EXPECT_EQ(flags() & (Info::kCloseRequest | Info::kOpening | Info::kClosing), Info::kClosing);
  EXPECT_EQ(windowTrack(), hashName("Info_Base_Out"));
  EXPECT_EQ(framesUntil(Info::kClosed), int(stageselecttest::kOutLength));
  EXPECT_FALSE(flags() & Info::kOpen);
  // The name keeps following the window; the panel waits to open again.
  EXPECT_TRUE(mButton->nameText()->QelObjParams::mVisible);
  mButton->mPanelFlags |= Info::kOpenRequest;
  frames(1);
  EXPECT_EQ(windowTrack(), hashName("Info_Base_In")) << "opens again";
}

TEST_F(StageSelectInfo, TheButtonNamesWhatLiesUnderTheShip) {
  struct Case {
    uint8_t kind;
    int32_t index;
    int32_t flag;  // set for the case; -1 none
    bool open;
    const char* name;
    bool teal;
  };
  const Case cases[] = {
      {cStageSelectView::kLargePlanet, 4, 142, true, "PLANET_F", false},
      {cStageSelectView::kLargePlanet, 5, 144, true, "PLANET_F", false},
      {cStageSelectView::kLargePlanet, 5, 142, true, "PLANET_UNKNOWN", false},
      {cStageSelectView::kLargePlanet, 0, -1, true, "PLANET_UNKNOWN", false},
      {cStageSelectView::kLargePlanet, 7, 96, true, "PLANET_UNKNOWN", false},
      {cStageSelectView::kMediumPlanet, 3, 265, true, "PLANET_B_1", false},
      {cStageSelectView::kMediumPlanet, 23, 285, true, "PLANET_G_4", false},
      {cStageSelectView::kMediumPlanet, 3, 264, true, "PLANET_UNKNOWN", false},
      {cStageSelectView::kMediumPlanet, 24, 286, true, "PLANET_UNKNOWN", false},
      {cStageSelectView::kWarpHole, 0, -1, true, "WARP_HOLE_NAME", false},
      {cStageSelectView::kWarpHole, 0, -1, false, "WARP_HOLE_NAME", true},
  };
  button();
  for (const Case& c : cases) {
    for (int32_t f : {96, 142, 144, 264, 265, 285, 286}) setFlag(f, false);
    if (c.flag >= 0) setFlag(c.flag);
    mMap->kind = c.kind;
    mMap->planet = c.index;
    mMap->open = c.open;
    mButton->updateText();
    const std::string what = "kind " + std::to_string(c.kind) + " index " + std::to_string(c.index);
    EXPECT_EQ(nameShown(), c.name) << what;
    const float* colour = nameColour();
    if (c.teal) {
      EXPECT_FLOAT_EQ(colour[0], 0.0f) << what;
      EXPECT_FLOAT_EQ(colour[1], 130.0f / 255) << what;
      EXPECT_FLOAT_EQ(colour[2], 140.0f / 255) << what;
    } else {
      for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(colour[i], 1.0f) << what;
    }
  }
  // A kind that names nothing leaves the name as it was.
  mMap->kind = cStageSelectView::kNothing;
  mButton->updateText();
  EXPECT_EQ(nameShown(), "WARP_HOLE_NAME");
}

TEST_F(StageSelectInfo, TheNameHangsFromTheWindowsEriaNameNode) {
  button();
  QelObjSeq::QelNode* node = mButton->window()->findNode(hashName("Eria_Name"));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(mButton->nameText()->QelObjParams::mParent, &node->mParams);
  const QelVec3& at = mButton->nameText()->mObjController.mPosition;
  EXPECT_EQ(at, QelVec3(0.0f, 1.0f, 0.0f));
  EXPECT_FALSE(mButton->nameText()->QelObjParams::mVisible);
}

// The base alone runs on its request bytes and opens for 16 frames.
struct PlainPanel : cHudStageSelectInfoBase {
  PlainPanel() : cHudStageSelectInfoBase(0, 0, 0, 0) {}
  uint32_t getTrackHash(uint8_t kind) override {
    const char* tracks[] = {"Info_Base_In", "Info_Base", "Info_Base_Out"};
    return hashName(tracks[kind]);
  }
  void onClose() override { ++closes; }
  int closes = 0;
};

TEST_F(StageSelectInfo, TheBaseMachineOpensForSixteenFrames) {
  QelTSharedPointer<PlainPanel> panel(new PlainPanel);
  open(panel.get());
  frames(2);
  EXPECT_FALSE(panel->window()->mParams.mVisible);
  EXPECT_EQ(panel->mPanelFlags, 0u) << "the base keeps no state bits";
  panel->mOpenRequest = 1;
  frames(1);
  EXPECT_EQ(panel->mOpenRequest, 0);
  EXPECT_TRUE(panel->window()->mParams.mVisible);
  EXPECT_EQ(panel->window()->trackHash(), hashName("Info_Base_In"));
  int opening = 0;
  while (panel->window()->trackHash() != hashName("Info_Base") && opening < 40) {
    frames(1);
    ++opening;
  }
  EXPECT_EQ(opening, 16);
  panel->mCloseRequest = 1;
  frames(1);
  EXPECT_EQ(panel->window()->trackHash(), hashName("Info_Base_Out"));
  EXPECT_EQ(panel->closes, 1);
  frames(int(stageselecttest::kOutLength) + 1);
  EXPECT_FALSE(panel->window()->mParams.mVisible) << "closed and waiting";
  panel->detach(true);
}

}  // namespace
