// Map-cell hit gimmicks: hit sprites only over pattern cells, one sprite
// per several-cell block, the upkeep as the code under a sprite changes or
// the camera moves, and hits applying a pattern once with one sound.
#include <gtest/gtest.h>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/gimmicks/cGmkHitCell.h"
#include "tests/game/gimmicks/CellFixture.h"

namespace {

constexpr uint32_t kSound = 0x1234;

// A 1 x 1 pattern 5 -> 6 and a 2 x 2 pattern 0x10..0x13 -> 0x20..0x23.
struct TestCells : cGmkHitCell {
  TestCells() { buildPatterns(); }
  void buildPatterns() override {
    addPattern(1, 1, {{5, 6}}, kSound);
    addPattern(2, 2, {{0x10, 0x20}, {0x11, 0x21}, {0x12, 0x22}, {0x13, 0x23}}, kSound + 1);
  }
  void playSound(SoundSPtr&, uint32_t label, uint32_t, float, int32_t) override { sounds.push_back(label); }
  std::vector<uint32_t> sounds;
};

class HitCellTest : public CellTest {
 protected:
  TestCells* start(const Tiles& tiles, float cx = 208, float cy = 120) {
    startMap({{0, tiles}});
    cameraAt(cx, cy);
    cells = place(new TestCells, 2);
    step(2);
    return cells;
  }
  static QelVec3 spriteCentre(const cCellHitSeq& s) {
    const QelMatrix& m = s.mSeq.get()->mParams.mLocalMatrix;
    return QelVec3(m[12], m[13], 0);
  }
  TestCells* cells = nullptr;
};

TEST_F(HitCellTest, OnlyPatternCellsGetSpritesAndABlockGetsOne) {
  start({{{3, 2}, 5}, {{4, 2}, 7}, {{8, 4}, 0x10}, {{9, 4}, 0x11}, {{8, 5}, 0x12}, {{9, 5}, 0x13}});
  EXPECT_EQ(cells->mLastCameraX, 208.0f) << "the camera stays where the test holds it";
  ASSERT_EQ(cells->mSprites.size(), 2u);
  EXPECT_FALSE(cells->mSprites.count(cGmkHitCell::keyOf(4, 2))) << "code 7 is in no pattern";
  const cCellHitSeq& single = *cells->mSprites.at(cGmkHitCell::keyOf(3, 2));
  const cCellHitSeq& block = *cells->mSprites.at(cGmkHitCell::keyOf(8, 4));
  // Relative to the gimmick at (8, 8): the single cell's centre, the
  // block's centre, scaled to the block.
  EXPECT_EQ(spriteCentre(single), QelVec3(48, 32, 0));
  EXPECT_EQ(spriteCentre(block), QelVec3(136, 72, 0));
  EXPECT_EQ(block.mSeq.get()->mParams.mLocalMatrix[0], 2.0f);
  EXPECT_EQ(block.mSeq.get()->mParams.mLocalMatrix[5], 2.0f);
}

TEST_F(HitCellTest, ASpriteWhoseCodeChangedGoesInTheSameFramesUpkeep) {
  start({{{3, 2}, 5}, {{6, 2}, 5}});
  ASSERT_EQ(cells->mSprites.size(), 2u);
  scroll->setTile(0, 3, 2, 9);
  step();
  EXPECT_FALSE(cells->mSprites.count(cGmkHitCell::keyOf(3, 2)));
  EXPECT_TRUE(cells->mSprites.count(cGmkHitCell::keyOf(6, 2)));
}

TEST_F(HitCellTest, TheUpkeepFollowsTheCameraWithinTwiceTheHalfView) {
  Tiles tiles;
  for (int32_t c = 0; c < int32_t(kColumns); ++c) tiles[{c, 3}] = 5;
  start(tiles);
  const size_t first = cells->mSprites.size();
  EXPECT_GE(first, 26u) << "the view's columns";
  for (int i = 0; i < 40; ++i) {
    cameraPos.x += 8;
    step();
    for (const auto& [key, s] : cells->mSprites) {
      EXPECT_GE(s->mColumn, gmkCellOf(cameraPos.x - 416)) << i;
      EXPECT_LE(s->mColumn, gmkCellOf(cameraPos.x + 416)) << i;
    }
  }
  // Every column in view carries its sprite after the pan.
  for (int32_t c = gmkCellOf(cameraPos.x - 208); c < gmkCellOf(cameraPos.x + 208); ++c)
    EXPECT_TRUE(cells->mSprites.count(cGmkHitCell::keyOf(c, 3))) << c;
}

TEST_F(HitCellTest, AHitRewritesThePatternOnceWithOneSound) {
  start({{{3, 2}, 5}, {{8, 4}, 0x10}, {{9, 4}, 0x11}, {{8, 5}, 0x12}, {{9, 5}, 0x13}});
  // Two shots on the single cell in one frame, one on the block's corner;
  // world centres: the cell (56, 40), the block (144, 80).
  shot(56, 40, 0x10);
  shot(58, 42, 0x20);
  shot(150, 86, 0x10);
  step(2);
  EXPECT_EQ(tile(3, 2), 6);
  EXPECT_EQ(tile(8, 4), 0x20);
  EXPECT_EQ(tile(9, 4), 0x21);
  EXPECT_EQ(tile(8, 5), 0x22);
  EXPECT_EQ(tile(9, 5), 0x23);
  EXPECT_TRUE(cells->mSprites.empty());
  std::sort(cells->sounds.begin(), cells->sounds.end());
  EXPECT_EQ(cells->sounds, (std::vector<uint32_t>{kSound, kSound + 1}));
}

TEST_F(HitCellTest, AnAttackWithoutBreakerBitsIsNotAccepted) {
  start({{{3, 2}, 5}});
  shot(56, 40, 0x02);
  step(3);
  EXPECT_EQ(tile(3, 2), 5);
  EXPECT_TRUE(cells->sounds.empty());
}

}  // namespace
