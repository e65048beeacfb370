// The warp-hole panel: the destination of each hole, the lock asked anew
// for every track and showing, the fixed 7-frame opening, the destination
// placed where the open layout has it while the window starts on its
// in-track, and the panel ending itself once closed.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudStageSelectWarpInfo.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/menus/StageSelectTestEnv.h"

namespace {

using Info = cHudStageSelectInfoBase;
using Warp = menutest::Hearing<cHudStageSelectWarpInfo>;

// Shared steps for the warp panel tests. The scene's fields have to be set before a frame runs,
// because the panel asks the map for its hole and lock while it works.
class StageSelectWarpInfo : public StageSelectTest {
 protected:
  // Nothing has opened yet on return: the request bit is raised here and the panel acts on it when
  // the test next runs a frame.
  Warp* openWarp(int32_t hole, bool open) {
    mMap->kind = cStageSelectView::kWarpHole;
    mMap->warp = hole;
    mMap->open = open;
    mWarp = new Warp(0, 0, 0, 0);
    // The bool parameter hides the fixture's method of the same name, so the call needs the
    // explicit this.
    this->open(mWarp.get());
    mWarp->mPanelFlags |= Info::kOpenRequest;
    return mWarp.get();
  }
  uint32_t windowTrack() const { return mWarp->window()->trackHash(); }
  QelTSharedPointer<Warp> mWarp;
};

TEST(StageSelectWarpTable, EachHoleLeadsToTheAreaOfItsRow) {
  const char* want[] = {"AREA_B", "AREA_A", "AREA_C", "AREA_B", "AREA_E", "AREA_C",   "AREA_F-1",
                        "AREA_C", "AREA_D", "AREA_A", "AREA_F-2", "AREA_D", "AREA_G", "AREA_F-1"};
  for (int32_t hole = 0; hole < 14; ++hole)
    EXPECT_STREQ(cHudStageSelectWarpInfo::destinationTrack(hole), want[hole]) << "hole " << hole;
  // Valid holes run from 0 to 13; an index past either end gives null instead of a track name.
  EXPECT_EQ(cHudStageSelectWarpInfo::destinationTrack(14), nullptr);
  EXPECT_EQ(cHudStageSelectWarpInfo::destinationTrack(-1), nullptr);
}

TEST_F(StageSelectWarpInfo, AnOpenHoleShowsItsDestinationAtTheOpenLayoutsAreaText) {
  openWarp(10, true);
  frames(1);
  ASSERT_NE(mWarp->areaSeq(), nullptr);
  EXPECT_EQ(mWarp->areaSeq()->trackHash(), hashName("AREA_F-2"));
  // Elements 12 and 13 hold the x and y translation. The in-track has its area node at (30, -30)
  // and the steady track at (0, -10), so the two sources can't be confused.
  const QelMatrix& m = mWarp->areaSeq()->mParams.mLocalMatrix;
  EXPECT_FLOAT_EQ(m[12], stageselecttest::kAreaText[0]) << "the steady track's place, not the in-track's";
  EXPECT_FLOAT_EQ(m[13], stageselecttest::kAreaText[1]);
  EXPECT_EQ(windowTrack(), hashName("Warp_Window_In"));
  EXPECT_EQ(mWarp->count(Info::kOpenSound), 1);
  EXPECT_FALSE(mWarp->areaSeq()->mParams.mVisible);
  const float* colour = mWarp->text()->textSprite()->mLocalColor;
  EXPECT_FLOAT_EQ(colour[1], 1.0f) << "an open hole's name is white";
  // Open after 7 frames, the 10-frame in-track still playing.
  int opening = 1;
  // The count starts at 1 for the frame already run, so a 7-frame opening ends with 8. The limit
  // of 30 turns a panel that never opens into a failed check, not an endless loop.
  while (!(mWarp->mPanelFlags & Info::kOpen) && opening < 30) {
    frames(1);
    ++opening;
  }
  EXPECT_EQ(opening, int(cHudStageSelectWarpInfo::kOpeningFrames) + 1);
  EXPECT_EQ(windowTrack(), hashName("Warp_Window"));
  EXPECT_TRUE(mWarp->areaSeq()->mParams.mVisible);
  EXPECT_TRUE(mWarp->text()->QelObjParams::mVisible);
  EXPECT_EQ(std::string(mWarp->text()->textSprite()->mText.c_str()), "WARP_HOLE_NAME");
}

TEST_F(StageSelectWarpInfo, TheLockIsAskedForEachTrackAndShowing) {
  openWarp(12, false);
  frames(1);
  EXPECT_EQ(windowTrack(), hashName("Lock_Window_In"));
  const float* colour = mWarp->text()->textSprite()->mLocalColor;
  EXPECT_FLOAT_EQ(colour[0], 0.0f);
  EXPECT_FLOAT_EQ(colour[1], 130.0f / 255);
  EXPECT_FLOAT_EQ(colour[2], 140.0f / 255);
  // With the frame above this makes 8, the same count at which an open hole's panel is open.
  frames(int(cHudStageSelectWarpInfo::kOpeningFrames));
  ASSERT_TRUE(mWarp->mPanelFlags & Info::kOpen);
  EXPECT_EQ(windowTrack(), hashName("Lock_Window"));
  EXPECT_FALSE(mWarp->areaSeq()->mParams.mVisible) << "a locked hole's destination stays hidden";
  // The hole opens while the panel is up: the next track is the open one.
  mMap->open = true;
  // The weak link outlives the test's own reference, which would otherwise keep the panel alive
  // and hide whether it ended itself.
  cHudStageSelectWarpInfo::WPtr link(mWarp.get());
  mWarp->mPanelFlags |= Info::kCloseRequest;
  frames(2);
  EXPECT_EQ(windowTrack(), hashName("Warp_Window_Out"));
  EXPECT_EQ(mWarp->count(Info::kCloseSound), 1);
  mWarp.reset();
  // One frame more than the 6-frame out-track.
  frames(int(stageselecttest::kOutLength) + 1);
  EXPECT_EQ(link.get(), nullptr) << "the panel ended itself";
}

// Over another scene: hole 0, the open window, a dim title, no destination.
class StageSelectWarpOffMap : public StageSelectWarpInfo {
 protected:
  // SetUp reads this flag to choose the scene, so it is set in the constructor, which runs
  // earlier.
  StageSelectWarpOffMap() { mPlainScene = true; }
};

TEST_F(StageSelectWarpOffMap, ThePanelUsesTheOpenWindowADimTitleAndNoDestination) {
  // The helper openWarp can't serve here: it writes through mMap, which stays null over a plain
  // scene.
  mWarp = new Warp(0, 0, 0, 0);
  open(mWarp.get());
  mWarp->mPanelFlags |= Info::kOpenRequest;
  frames(1);
  EXPECT_EQ(windowTrack(), hashName("Warp_Window_In"));
  EXPECT_EQ(mWarp->areaSeq()->trackHash(), hashName("AREA_B")) << "hole 0";
  // The same green value as a locked hole's title, although the window is the open one.
  EXPECT_FLOAT_EQ(mWarp->text()->textSprite()->mLocalColor[1], 130.0f / 255);
  frames(int(cHudStageSelectWarpInfo::kOpeningFrames));
  ASSERT_TRUE(mWarp->mPanelFlags & Info::kOpen);
  EXPECT_FALSE(mWarp->areaSeq()->mParams.mVisible);
}

}  // namespace
