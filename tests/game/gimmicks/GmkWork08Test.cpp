// Gimmick 08: launchers over runs of sand and snow that throw a piece out
// of each cell along the hit row, the pieces' rise and landing, and the
// flowing-snow destroyer clearing its run row by row; nothing outside the
// sand and snow area.
#include <gtest/gtest.h>

#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/gimmicks/cGmkWork08.h"
#include "tests/game/gimmicks/CellFixture.h"

namespace {

using namespace GmkWork08;

constexpr uint16_t kGround = 2;

class GmkWork08Test : public CellTest {
 protected:
  void TearDown() override {
    CellTest::TearDown();
    QelMapCodeManager::destroy();
  }
  // Layer index 0 (id 0) is the picture layer and the terrain, with a
  // solid floor on row 0; index 1 (id 1) the attribute layer.
  void start(const CellTiles& attributes, CellTiles pictures = {}, uint32_t area = cGmkWork08::kAreaA) {
    game().mAreaCode = area;
    setupMapCodeTable(false);
    for (int32_t c = 0; c < int32_t(kColumns); ++c) pictures[{c, 0}] = kGround;
    std::vector<uint32_t> codes(kGround + 1, 0);
    codes[kGround] = 16;
    std::vector<qelscroll::TileLayer> layers(2);
    layers[0].id = 0;
    layers[1].id = 1;
    for (int i = 0; i < 2; ++i) {
      layers[i].tiles.assign(size_t{kColumns} * kRows, 0);
      for (const auto& [cell, t] : i == 0 ? pictures : attributes)
        layers[i].tiles[size_t(cell.second) * kColumns + size_t(cell.first)] = t;
    }
    scroll = startStageScroll(qelscroll::tileMap(kColumns, kRows, layers, 0x800, codes));
    cameraAt(208, 120);
    step();
  }
  static size_t pieces(cLauncher* l) { return l->liveObjects(); }
};

TEST_F(GmkWork08Test, ASingleSandCellLaunchesOnlyAtTheHitCell) {
  start({{{5, 1}, cGmkWork08::kSand}, {{6, 1}, cGmkWork08::kSnow}});
  cLauncher* l = createLauncherAtCell(5, 1);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->material(), 0);
  EXPECT_EQ(l->mRegion.width, 1);
  EXPECT_EQ(l->mObjController.mPosition, QelVec3(80, 16, 0));
  QelTWeakPointer<cLauncher> link = l;
  step(1);
  EXPECT_EQ(pieces(l), 1u);
  EXPECT_EQ(l->mSideThreads, 0);
  step(6);
  EXPECT_EQ(pieces(l), 1u) << "the snow beside it is another material";
  ASSERT_TRUE(mEngine->runUntil([&] { return !link; }, 200, "the launcher ends once its piece has landed"));
}

TEST_F(GmkWork08Test, ThreeSnowCellsHitInTheMiddleLaunchOutwardEveryOneAndAHalfFrames) {
  start({{{4, 1}, cGmkWork08::kSand},
         {{5, 1}, cGmkWork08::kSnow},
         {{6, 1}, cGmkWork08::kSnow},
         {{7, 1}, cGmkWork08::kSnow},
         {{8, 1}, cGmkWork08::kSand}});
  cLauncher* l = createLauncherAtCell(6, 1);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->material(), 1);
  EXPECT_EQ(l->mRegion.width, 3);
  EXPECT_EQ(l->mRegion.centreColumn, 6);
  EXPECT_EQ(createLauncherAtCell(5, 1), nullptr) << "a live launcher covers the run";
  std::vector<size_t> counts;
  for (int f = 0; f < 6; ++f) {
    step();
    counts.push_back(l->mObjects.size());
  }
  // Frame 1 the hit cell, frame 2 half way, frame 3 both sides; the sand
  // stops the side threads.
  EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 3, 3, 3, 3}));
  EXPECT_EQ(l->mSideThreads, 0);
  std::vector<float> xs;
  for (const auto& o : l->mObjects) xs.push_back(o->mHome.x);
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{88, 104, 120}));
}

TEST_F(GmkWork08Test, APieceRisesAboutThirtySixFramesAndOneHundredTwentyEightPixels) {
  start({{{5, 4}, cGmkWork08::kSand}});
  cLauncher* l = createLauncherAtCell(5, 4);
  ASSERT_NE(l, nullptr);
  step();
  ASSERT_EQ(l->mObjects.size(), 1u);
  QelTWeakPointer<cLaunchedObject> piece = l->mObjects.front();
  const float home = piece->mHome.y;
  float top = home;
  int peakFrame = 0;
  for (int f = 1; f <= 60 && piece; ++f) {
    step();
    if (piece->mObjController.mPosition.y > top) {
      top = piece->mObjController.mPosition.y;
      peakFrame = f;
    }
  }
  EXPECT_NEAR(top - home, 128.0f, 4.0f);
  EXPECT_NEAR(peakFrame, 36, 2);
  ASSERT_TRUE(mEngine->runUntil([&] { return !piece; }, 200, "the piece lands and ends"));
}

TEST_F(GmkWork08Test, TheDestroyerClearsARowEveryTenFramesFromTheTop) {
  // Five flowing-snow cells on rows 3 and 4 (columns 8 to 12) and one on
  // row 5 in column 10: a region five wide and three high, swept over
  // columns 7 to 13 from row 6 down to row 2. Pictures 1728 to 1730 on row
  // 4 with 1730 below them; beside them a picture of no snow with 1730
  // below it.
  CellTiles attributes, pictures;
  for (int32_t c = 8; c <= 12; ++c) {
    attributes[{c, 3}] = cGmkWork08::kSnow;
    attributes[{c, 4}] = cGmkWork08::kSnow;
    pictures[{c, 4}] = uint16_t(1728 + (c % 3));
    pictures[{c, 3}] = 1730;
  }
  attributes[{10, 5}] = cGmkWork08::kSnow;
  pictures[{10, 5}] = 1729;
  pictures[{13, 4}] = 500;
  pictures[{13, 3}] = 1730;
  start(attributes, pictures);
  cDestroyerFlowingSnow* d = createDestroyerAtCell(10, 4);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(createDestroyerAtCell(10, 3), nullptr) << "a live destroyer covers it";
  EXPECT_EQ(d->mRegion.width, 5);
  EXPECT_EQ(d->mRegion.height, 3);
  step();
  EXPECT_EQ(tile(10, 5, 1), cGmkWork08::kSnow) << "row 6 comes first and holds nothing";
  step(10);
  // Row 5: its single cell, no burst and no sound.
  EXPECT_EQ(tile(10, 5, 1), cGmkWork08::kClearedSnow);
  EXPECT_EQ(tile(10, 5), 1713);
  EXPECT_EQ(tile(10, 4), 1729) << "the picture below was not 1730";
  EXPECT_EQ(tile(10, 4, 1), cGmkWork08::kSnow);
  EXPECT_TRUE(effects.battles.empty());
  step(10);
  // Row 4: five cells, two bursts at distinct columns; 1730 below each
  // cleared picture became 1714, and nothing below the other picture.
  for (int32_t c = 8; c <= 12; ++c) {
    EXPECT_EQ(tile(c, 4, 1), cGmkWork08::kClearedSnow) << c;
    EXPECT_EQ(tile(c, 4), 1728 + (c % 3) - 16) << c;
    EXPECT_EQ(tile(c, 3), 1714) << c;
  }
  EXPECT_EQ(tile(13, 4), 500);
  EXPECT_EQ(tile(13, 3), 1730);
  ASSERT_EQ(effects.battles.size(), 2u);
  EXPECT_NE(effects.battles[0].position.x, effects.battles[1].position.x);
  for (const auto& b : effects.battles) {
    EXPECT_EQ(b.kind, kBattleEffectVapor);
    EXPECT_EQ(b.layer, 27);
    EXPECT_EQ(b.owner, d);
    EXPECT_EQ(b.position.y, 4 * 16 + 8);
  }
  QelTWeakPointer<cDestroyerFlowingSnow> link = d;
  ASSERT_TRUE(mEngine->runUntil([&] { return !link; }, 40, "the destroyer ends after its rows"));
  EXPECT_EQ(tile(10, 3, 1), cGmkWork08::kClearedSnow);
  EXPECT_EQ(createDestroyerAtCell(10, 4), nullptr) << "cleared cells make no new one";
}

TEST_F(GmkWork08Test, OutsideTheSandAndSnowAreaNothingIsCreated) {
  for (uint32_t area : {0x1000002u, 0x600000Du, 0x601000Cu}) {
    start({{{5, 1}, cGmkWork08::kSand}, {{6, 1}, cGmkWork08::kSnow}}, {}, area);
    EXPECT_EQ(createLauncherAtCell(5, 1), nullptr) << std::hex << area;
    EXPECT_EQ(createDestroyerAtCell(6, 1), nullptr) << std::hex << area;
  }
  start({{{5, 1}, 7}}, {}, cGmkWork08::kAreaB);
  EXPECT_EQ(createLauncherAtCell(5, 1), nullptr) << "not a sand or snow cell";
  EXPECT_EQ(createLauncherAtCell(-3, 1), nullptr);
}

}  // namespace
