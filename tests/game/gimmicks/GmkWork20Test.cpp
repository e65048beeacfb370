// Gimmick 20: bedrock tiles of intact blocks get hit sprites near the
// camera, a fresh shot of attack type 11 or 45 breaks the whole block once,
// lower rows first, its tiles turn white for two updates and vanish with a
// sound, a shake and debris; the manager exists only in the areas with
// bedrock and keeps its sprites inside one view beyond the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cWorkDTI.h"
#include "game/gimmicks/cGmkHitCell.h"
#include "game/gimmicks/cGmkWork20.h"
#include "tests/game/gimmicks/CellFixture.h"
#include "tools/demo/QelDemoSideGimmicks.h"

namespace {

struct SoundBedrock : cGmkWork20 {
  void playSound(SoundSPtr&, uint32_t label, uint32_t, float, int32_t) override { sounds.push_back(label); }
  std::vector<uint32_t> sounds;
};

// The tiles of a block of the kind with its anchor at (column, row).
CellTiles block(int32_t kind, int32_t column, int32_t row) {
  // The anchor is the top left cell and depth counts rows downward from it. Indices follow the
  // layout's order, so block(14, 6, 6) puts 2572, 2573 and 2574 in columns 6, 7 and 8 of row 6.
  CellTiles t;
  const std::vector<cGmkWork20::Place>& places = cGmkWork20::layout(kind);
  for (size_t i = 0; i < places.size(); ++i)
    t[{column + places[i].column, row - places[i].depth}] = uint16_t(cGmkWork20::firstTileOf(kind) + i);
  return t;
}

CellTiles operator+(CellTiles a, const CellTiles& b) {
  // Where the two sets overlap, the tile of b replaces that of a.
  for (const auto& [cell, tile] : b) a[cell] = tile;
  return a;
}

class GmkWork20Test : public CellTest {
 protected:
  void SetUp() override {
    CellTest::SetUp();
    for (const auto& [name, package] : qeldemo::sideGimmickPackages()) addPackage(name, package);
  }
  SoundBedrock* start(const Tiles& tiles, float cx = 208, float cy = 120, uint32_t columns = kColumns,
                      uint32_t rows = kRows) {
    // The area has to be one with bedrock.
    game().mAreaCode = 0x1000013;
    startMap({{0, tiles}}, 0x1000, columns, rows);
    cameraAt(cx, cy);
    rock = place(new SoundBedrock, 2);
    step(2);
    return rock;
  }
  // The sprites are keyed by cell, so this tells whether a tile can be hit at all, whatever the
  // map holds there.
  bool covered(int32_t column, int32_t row) const { return rock->mBedrock.count(cGmkWork20::keyOf(column, row)) != 0; }
  // A shot of the attack type over the tile's centre for one frame, and
  // the manager's next update, which breaks what it hit.
  void shoot(int32_t column, int32_t row, uint32_t type = cGmkWork20::kAttackTypeA, int32_t size = 4) {
    // The shot is centred on the 16-pixel tile, and the default size of 4 keeps it off the
    // neighbouring tiles.
    shot(float(column * 16 + 8), float(row * 16 + 8), 0, size, type);
    step();
    endShots();
    step();
  }
  size_t debris() {
    size_t n = 0;
    for (const auto& child : mScene->context().layerTask(8)->getChildren())
      if (cEffBrokenPiece02::castFrom(child.get()) != nullptr) ++n;
    return n;
  }
  SoundBedrock* rock = nullptr;
};

TEST_F(GmkWork20Test, OnlyTilesOfIntactBlocksGetHitSprites) {
  Tiles broken = block(7, 12, 8);
  broken[{13, 8}] = 0;
  start(block(0, 3, 8) + broken);
  for (const cGmkWork20::Place& p : cGmkWork20::layout(0)) EXPECT_TRUE(covered(3 + p.column, 8 - p.depth));
  EXPECT_FALSE(covered(12, 8)) << "a block with a tile missing";
  shoot(12, 7);
  step(4);
  // The tile that was shot is itself present, and it keeps its index because one hole at (13, 8)
  // makes the whole block unbreakable.
  EXPECT_EQ(tile(12, 7), cGmkWork20::firstTileOf(7) + 4) << "and it cannot be broken";
  EXPECT_TRUE(rock->sounds.empty());
}

TEST_F(GmkWork20Test, EveryKindBreaksWholeFromAnyTileAndLeavesEmptyCells) {
  for (int32_t kind = 0; kind < cGmkWork20::kKindCount; ++kind) {
    // The manager of the previous kind is killed before start() places a new one; on the first
    // pass there is none yet.
    if (rock) rock->setKill(true);
    start(block(kind, 10, 9));
    const std::vector<cGmkWork20::Place>& places = cGmkWork20::layout(kind);
    // The hit goes to the last tile of the layout, so breaking the block means working back to its
    // anchor first.
    const cGmkWork20::Place& p = places.back();
    shoot(10 + p.column, 9 - p.depth);
    ASSERT_EQ(rock->mWhiteCells.size(), places.size()) << "kind " << kind;
    for (size_t i = 0; i < places.size(); ++i)
      EXPECT_EQ(tile(10 + places[i].column, 9 - places[i].depth), cGmkWork20::kWhiteTile + (cGmkWork20::firstTileOf(kind) + i) % 16)
          << "kind " << kind << " tile " << i;
    step(3);
    for (const cGmkWork20::Place& q : places) EXPECT_EQ(tile(10 + q.column, 9 - q.depth), 0) << "kind " << kind;
    EXPECT_TRUE(rock->mBedrock.empty()) << "kind " << kind;
  }
}

TEST_F(GmkWork20Test, AnchorsOfTheRowKindsAndOfKindOne) {
  struct Case {
    uint16_t tile;
    int32_t column, row;  // the anchor of a tile at (10, 10)
  };
  // A tile's place in its block is subtracted to get the anchor. Tile 2574 is two columns in, so
  // column 10 gives 8; 2576 lies one row below its anchor, so row 10 gives 11; 2571 is one column
  // in and five rows down, giving (9, 15).
  for (const Case& c : {Case{2572, 10, 10}, Case{2573, 9, 10}, Case{2574, 8, 10}, Case{2591, 7, 10},
                        Case{2576, 10, 11}, Case{2582, 10, 10}, Case{2587, 5, 10}, Case{2571, 9, 15}}) {
    int32_t column, row;
    cGmkWork20::anchorOf(c.tile, 10, 10, column, row);
    EXPECT_EQ(column, c.column) << c.tile;
    EXPECT_EQ(row, c.row) << c.tile;
  }
  // Index 2575 lies in a gap between blocks: 2574 ends kind 14 and 2576 begins kind 1.
  EXPECT_EQ(cGmkWork20::kindOf(2575), -1);
  EXPECT_EQ(cGmkWork20::kindOf(2783), 13);
  EXPECT_EQ(cGmkWork20::kindOf(2784), -1);
}

TEST_F(GmkWork20Test, OneShotOnTwoTilesBreaksTheBlockOnceAndTwoBlocksLowerRowFirst) {
  // A shot over the edge between two tiles of one kind-15 block.
  start(block(15, 4, 6));
  // The shot is centred at x 96, the edge between columns 5 and 6, and hits two tiles of the same
  // block. Four white cells and not eight show that the second hit did not break it again.
  shot(float(5 * 16 + 16), float(6 * 16 + 8), 0, 12, cGmkWork20::kAttackTypeB);
  step();
  endShots();
  step();
  EXPECT_EQ(rock->mWhiteCells.size(), 4u);
  rock->setKill(true);
  // Two kind-14 blocks, one above the other's row: the lower one first.
  start(block(14, 6, 7) + block(14, 9, 6));
  // The centre (144, 112) is the corner where tile (8, 7) of one block meets tile (9, 6) of the
  // other, so a single shot touches both.
  shot(float(8 * 16 + 16), float(7 * 16), 0, 12, cGmkWork20::kAttackTypeA);
  step();
  endShots();
  step();
  ASSERT_EQ(rock->mWhiteCells.size(), 6u);
  // Rows count upward, so row 6 is the lower one, and its block comes first although it was hit by
  // the same shot.
  EXPECT_EQ(rock->mWhiteCells.front()->mRow, 6);
  EXPECT_EQ(rock->mWhiteCells.front()->mCol, 9);
  EXPECT_EQ(rock->mWhiteCells.back()->mRow, 7);
}

TEST_F(GmkWork20Test, OnlyAttackTypesElevenAndFortyFiveBreak) {
  // Types 44 and 46 stand on either side of the accepted 45, so a range check in place of an exact
  // match would fail here.
  for (const uint32_t type : {0u, 1u, 13u, 36u, 44u, 46u}) {
    if (rock) rock->setKill(true);
    start(block(14, 6, 6));
    shoot(7, 6, type);
    step(3);
    EXPECT_EQ(tile(7, 6), 2573) << "type " << type;
  }
}

TEST_F(GmkWork20Test, WhiteCellsEndInTheThirdUpdateWithSoundShakeAndDebris) {
  start(block(14, 6, 6));
  const size_t before = debris();
  shoot(6, 6);
  // The white tile keeps the low four bits of the old index: 2572 % 16 is 12.
  EXPECT_EQ(tile(6, 6), cGmkWork20::kWhiteTile + 2572 % 16);
  step(2);
  EXPECT_EQ(tile(6, 6), cGmkWork20::kWhiteTile + 2572 % 16) << "2.0, 1.0, then 0.0";
  EXPECT_TRUE(rock->sounds.empty());
  step(1);
  EXPECT_EQ(tile(6, 6), 0);
  EXPECT_EQ(rock->sounds, std::vector<uint32_t>(3, cGmkWork20::kBreakSound)) << "one per tile";
  // Three tiles broke, so the bounds allow between one and two pieces per tile on average. The
  // counts are unsigned: a drop below the starting count would wrap round and fail the upper
  // bound.
  EXPECT_GE(debris() - before, 3u);
  EXPECT_LE(debris() - before, 6u);
  EXPECT_FLOAT_EQ(std::fabs(camera->mShakeAmplitude.x), cGmkWork20::kShake) << "with a random sign";
  EXPECT_FLOAT_EQ(camera->mShakeDuration.x, cGmkWork20::kShakeFrames);
}

TEST_F(GmkWork20Test, ABlockAcrossTheViewEdgeBreaksWhole) {
  // Columns 27 to 30 lie past the first scan's last column 26.
  start(block(1, 25, 5));
  EXPECT_TRUE(covered(25, 5));
  EXPECT_FALSE(covered(30, 5));
  shoot(25, 4);
  // All twelve tiles turn white although those past column 26 had no hit sprite, so the rest of
  // the block must be found from the map and not from the sprites.
  EXPECT_EQ(rock->mWhiteCells.size(), 12u);
  EXPECT_EQ(tile(30, 4), cGmkWork20::kWhiteTile + 2581 % 16);
}

TEST_F(GmkWork20Test, SpritesStayInsideTheKeptWindowAfterACameraJump) {
  Tiles t;
  // Three-tile blocks fill every row from column 0 to 197; the last two columns stay empty because
  // a block would not fit.
  for (int32_t c = 0; c + 2 < 200; c += 3)
    for (int32_t r = 0; r < 40; ++r)
      for (int32_t k = 0; k < 3; ++k) t[{c + k, r}] = uint16_t(2572 + k);
  start(t, 208, 120, 200, 40);
  EXPECT_FALSE(rock->mBedrock.empty());
  // The jump is far longer than a view, so the sprites around the old position must all be dropped
  // in the one update that follows.
  cameraAt(208 + 1600, 120 + 200);
  step();
  for (const auto& [key, b] : rock->mBedrock)
    EXPECT_TRUE(gmkCellNearCamera(b->mCol, b->mRow, cameraPos)) << b->mCol << ", " << b->mRow;
  cameraAt(2400, 200);
  step(2);
  // Tile (150, 12) has its centre at (2408, 200), next to the new camera position. The loop above
  // would also pass with no sprites left, so this check shows that new ones are made.
  EXPECT_TRUE(covered(150, 12));
}

TEST_F(GmkWork20Test, OnlyAreasOneFiveAndSixWithoutTheViewByteGetAManager) {
  startMap({{0, {}}});
  struct Case {
    uint32_t area;
    bool made;
  };
  // The top byte selects the area group, and the byte below it must be zero: 0x1010013 and
  // 0x1800013 are in group 1 but get no manager.
  for (const Case& c : {Case{0x1000013, true}, Case{0x5000001, true}, Case{0x6000002, true}, Case{0x2000001, false},
                        Case{0x7000001, false}, Case{0x1010013, false}, Case{0x1800013, false}}) {
    game().mAreaCode = c.area;
    // Each case starts with an empty link, since ensure() hands back the manager the link already
    // holds.
    QelTWeakPointer<QelObject> link;
    cGmkWork20* made = cGmkWork20::ensure(link);
    EXPECT_EQ(made != nullptr, c.made) << std::hex << c.area;
    if (made == nullptr) continue;
    EXPECT_EQ(cGmkWork20::ensure(link), made) << "one manager per link";
    made->setKill(true);
  }
  // The area code is still 0x1800013, where ensure() makes nothing, so creation by name does not
  // depend on the area.
  cWork::SPtr byName(createWorkByName("cGmkWork20", 0, 0, 0, 0));
  EXPECT_NE(cGmkWork20::castFrom(byName.get()), nullptr);
}

}  // namespace
