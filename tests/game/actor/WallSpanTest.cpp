#include <string>
#include <vector>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cWallSpan.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

class WallSpanTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    startScene();
    // 10 by 4 tiles of 16, the top row first: a wall at x 48 to 64 in the
    // two lower rows, a wall row at y 32 to 48, and column 7 (x 112 to
    // 128) open from the bottom edge to the top one.
    setupMapCodeTable(true);
    std::vector<std::string> rows = {
        "......#...",
        "######..##",
        "...#..#...",
        "...#......",
    };
    startStageScroll(qelscroll::terrainMap(rows, {{'#', 16}}));
    frames(1);
  }
  void TearDown() override {
    GameTest::TearDown();
    QelMapCodeManager::destroy();
  }
};

TEST_F(WallSpanTest, EachEndStopsInTheFirstWallTileIn8PixelSteps) {
  cWallLine line;
  extendToWallsHorizontal({20, 20, 0}, line);
  EXPECT_EQ(line.mA, QelVec3(0, 20, 0)) << "the left edge of the map";
  EXPECT_EQ(line.mB, QelVec3(52, 20, 0)) << "8-pixel steps from 20 first reach the wall at 52";
  EXPECT_TRUE(line.isHorizontal());
  extendToWallsVertical({40, 20, 0}, line);
  EXPECT_EQ(line.mA, QelVec3(40, 0, 0));
  EXPECT_EQ(line.mB, QelVec3(40, 36, 0));
  EXPECT_FALSE(line.isHorizontal());
}

TEST_F(WallSpanTest, AnOpenColumnEndsAtTheMapsEdgeAndASolidPointStays) {
  const QelScroll* scroll = QelAdjustControl::stageScroll();
  ASSERT_NE(scroll, nullptr);
  // The terrain's grid may be larger than the rows drawn (the writer pads
  // it); its edge is where a sweep ends.
  const QelTileLayerView& t = scroll->terrain();
  const float top = static_cast<float>(t.mRows * t.mTileHeight), right = static_cast<float>(t.mColumns * t.mTileWidth);
  ASSERT_GE(top, 64.0f);
  cWallLine line;
  extendToWallsVertical({120, 20, 0}, line);
  EXPECT_EQ(line.mA, QelVec3(120, 0, 0));
  EXPECT_EQ(line.mB, QelVec3(120, top, 0)) << "the top edge";
  extendToWallsHorizontal({130, 8, 0}, line);
  EXPECT_EQ(line.mB, QelVec3(right, 8, 0)) << "the right edge";
  extendToWallsHorizontal({56, 8, 0}, line);
  EXPECT_EQ(line.mA, QelVec3(56, 8, 0)) << "inside a wall tile both ends stay";
  EXPECT_EQ(line.mB, QelVec3(56, 8, 0));
}

}  // namespace
