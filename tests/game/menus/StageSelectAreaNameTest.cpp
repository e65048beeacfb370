// The planet map's area name: the name at the frame's "Text" node, the
// track of each zone value (33 is F-2, values without a row read as A),
// the name changing on the frame the value changes and not restarting
// while it stays.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/menus/cHudStageSelect.h"
#include "tests/game/menus/StageSelectTestEnv.h"

namespace {

class StageSelectAreaName : public StageSelectTest {
 protected:
  cHudStageSelectAreaName* startPanel() {
    mPanel = new cHudStageSelectAreaName(0, 0, 0, 0);
    open(mPanel.get());
    frames(1);
    return mPanel.get();
  }
  uint32_t shown() const { return mPanel->mNameSeq.get()->trackHash(); }
  QelTSharedPointer<cHudStageSelectAreaName> mPanel;
};

TEST_F(StageSelectAreaName, TheNameStandsAtTheFramesTextNode) {
  startPanel();
  ASSERT_NE(mPanel->mNameSeq.get(), nullptr);
  const QelMatrix& m = mPanel->mNameSeq.get()->mParams.mLocalMatrix;
  EXPECT_FLOAT_EQ(m[12], stageselecttest::kTextNode[0]);
  EXPECT_FLOAT_EQ(m[13], stageselecttest::kTextNode[1]);
  EXPECT_EQ(mPanel->mBaseSeq.get()->trackHash(), hashName("Area_Base"));
  EXPECT_EQ(mPanel->mBaseSeq.get()->layer(), 26);
  EXPECT_TRUE(mPanel->mNameSeq.get()->mParams.mVisible);
}

TEST_F(StageSelectAreaName, EachZoneShowsItsAreaOnTheFrameItChanges) {
  struct Case {
    int32_t zone;
    const char* track;
  };
  const Case cases[] = {{1, "AREA_A"}, {0, "AREA_A"}, {2, "AREA_B"},  {5, "AREA_E"},  {6, "AREA_F-1"},
                        {7, "AREA_G"}, {33, "AREA_F-2"}, {8, "AREA_F-2"}, {9, "AREA_A"}, {-4, "AREA_A"}};
  startPanel();
  for (const Case& c : cases) {
    game()->mCosmosZone = c.zone;
    frames(1);
    EXPECT_EQ(shown(), hashName(c.track)) << "zone " << c.zone;
  }
}

TEST_F(StageSelectAreaName, TheNameIsNotRestartedWhileTheZoneStays) {
  game()->mCosmosZone = 3;
  startPanel();
  QelObjSeq::QelPlayer* player = mPanel->mNameSeq.get()->player();
  ASSERT_NE(player, nullptr);
  const float before = player->mTime;
  frames(3);
  EXPECT_EQ(shown(), hashName("AREA_C"));
  EXPECT_GT(mPanel->mNameSeq.get()->player()->mTime, before) << "the track was started again";
}

}  // namespace
