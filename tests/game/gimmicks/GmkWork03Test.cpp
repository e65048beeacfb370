// Gimmick 03: the crystal blocks' hit, the cells under their footprint that
// make them shatter, fill a pit or sink, the pit tiles left as floor, the
// spawner's codes (repeat interval, face), the shuttle's legs and rest, and
// blocks ending with their spawner.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cHitParams.h"
#include "game/gimmicks/cGmkWork03.h"
#include "tests/game/gimmicks/StageGimmickFixture.h"
#include "tools/demo/QelDemoStageGimmicks.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

// Tile 0 is floor (code 0), tile 4 a pit, tile 5 a hole of map-code kind 10.
constexpr uint16_t kPit = 4, kHole = 5;
// Indexed by tile number, so the order must agree with kPit and kHole: entry 4 is the pit's code
// and entry 5 the hole's.
const std::vector<uint32_t> kCodes = {0, 0, 0, 0, 0x10, 0x00100010};

// Every test starts a map before it places a spawner, runs two frames, and then reaches the block
// through the spawner's mLastBlock. Blocks end with their spawner, so a test that looks at one
// afterwards takes its own weak or shared pointer first.
class GmkWork03Test : public StageGimmickTest {
 protected:
  static constexpr uint32_t kColumns = 32, kRows = 32;
  void SetUp() override {
    StageGimmickTest::SetUp();
    setupMapCodeTable(true);
    addPackage("Set03_01.osb", qeldemo::crystalBlockPackage());
  }
  // The map codes set up in SetUp are destroyed last, after the base fixture has taken down what
  // it built on them.
  void TearDown() override {
    StageGimmickTest::TearDown();
    QelMapCodeManager::destroy();
  }
  // Floor everywhere but the given cells of layer 0.
  void startMap(const std::vector<std::pair<std::pair<int32_t, int32_t>, uint16_t>>& cells = {}) {
    qelscroll::TileLayer l;
    l.tiles.assign(size_t{kColumns} * kRows, 0);
    // Tiles are stored row by row: cell (5, 6) is index 6 * 32 + 5 = 197.
    for (const auto& [cell, tile] : cells) l.tiles[size_t(cell.second) * kColumns + size_t(cell.first)] = tile;
    scroll = startStageScroll(qelscroll::tileMap(kColumns, kRows, {l}, 8, kCodes));
    frames(1);
  }
  cGmkWork03* spawner(int32_t kind, int32_t b, int32_t c, int32_t d, float x = 100, float y = 100) {
    cGmkWork03* s = place(new cGmkWork03(kind, b, c, d), 2);
    s->setPosition(x, y, 0);
    return s;
  }
  // The 2 x 2 footprint of a shape-0 block of a spawner at (100, 100):
  // columns 5 and 6, rows 5 and 6.
  static std::vector<std::pair<std::pair<int32_t, int32_t>, uint16_t>> footprint(uint16_t a, uint16_t b, uint16_t c,
                                                                                  uint16_t d) {
    // The first two tiles are the lower row, the last two the upper one, each from left to right.
    return {{{5, 5}, a}, {{6, 5}, b}, {{5, 6}, c}, {{6, 6}, d}};
  }
  void strike(const cGmkWork03BlockBase* b) {
    // Aims 16 below the block's position: a block at y 108 is struck at y 92.
    StageGimmickTest::strike(b->mObjController.mPosition.x, b->mObjController.mPosition.y - 16, 0);
  }
  QelScroll* scroll = nullptr;
};

TEST_F(GmkWork03Test, AHitWithoutTheFreshFlagOrOnAFallingBlockChangesNothing) {
  startMap();
  cGmkWork03* s = spawner(0, 0x00, 0x00, 0);
  frames(2);
  cGmkWork03BlockBase* b = s->mLastBlock.get();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->mObjController.mPosition.y, 108.0f) << "made 8 above its spawner";
  QelHitContact contact;
  cHitResultData result;
  // The second argument carries the fresh flag: 0 is ignored, 1 counts. The next call passes 1 but
  // finds the block falling, so only the last one, with the flags cleared, records the hit.
  b->onDamageApplied(contact, 0, result);
  EXPECT_EQ(b->mFlags, 0u);
  b->mFlags |= cGmkWork03BlockBase::kFalling;
  b->onDamageApplied(contact, 1, result);
  EXPECT_EQ(b->mFlags, uint32_t{cGmkWork03BlockBase::kFalling});
  b->mFlags = 0;
  b->onDamageApplied(contact, 1, result);
  EXPECT_NE(b->mFlags & cGmkWork03BlockBase::kHitTaken, 0u);
}

TEST_F(GmkWork03Test, TheCellsUnderTheFootprintDecideHowTheBlockFalls) {
  struct Case {
    const char* what;
    uint16_t tiles[4];
    int32_t landing;
  };
  // A single floor cell is enough to break the block, whatever the other three are. Without floor,
  // one pit among the holes is enough to stop it, and it vanishes only when all four cells are
  // holes.
  for (const Case& c : {Case{"pits everywhere", {kPit, kPit, kPit, kPit}, cGmkWork03BlockBase::kLandStop},
                        Case{"one floor cell among pits", {kPit, kPit, 0, kPit}, cGmkWork03BlockBase::kLandBreak},
                        Case{"kind-10 holes only", {kHole, kHole, kHole, kHole}, cGmkWork03BlockBase::kLandVanish},
                        Case{"holes and one pit", {kHole, kPit, kHole, kHole}, cGmkWork03BlockBase::kLandStop}}) {
    startMap(footprint(c.tiles[0], c.tiles[1], c.tiles[2], c.tiles[3]));
    cGmkWork03* s = spawner(0, 0x00, 0x00, 0);
    frames(2);
    cGmkWork03BlockBase* b = s->mLastBlock.get();
    ASSERT_NE(b, nullptr);
    // Asks for the verdict directly, so no block has to be struck or fall in this test.
    EXPECT_EQ(b->checkLandingCells(), c.landing) << c.what;
    // The spawner and its block are ended before the next case starts a new map under the same
    // place.
    s->setKill(true);
    frames(3);
  }
}

TEST_F(GmkWork03Test, ABlockHitOverPitsFillsThemAndTheFloorStaysAfterItsSpawnerEnds) {
  startMap(footprint(kPit, kPit, kPit, kPit));
  cGmkWork03* s = spawner(0, 0x00, 0x00, 0);
  frames(2);
  // A weak link, so that it can go empty once the spawner ends; a shared pointer would keep the
  // block alive and defeat the check at the end.
  QelTWeakPointer<cGmkWork03BlockBase> weak = s->mLastBlock;
  cGmkWork03BlockBase* b = weak.get();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->isBodyEnabled());
  strike(b);
  ASSERT_GT(until([&] { return (b->mFlags & cGmkWork03BlockBase::kSettled) != 0; }, 60), 0);
  // Over the pit cells, within the pixel the move control stops at.
  EXPECT_NEAR(b->mObjController.mPosition.x, 96.0f, 1.0f);
  // Columns and rows 5 and 6 span 80 to 112 with 16-pixel tiles, so 96 is the centre of the
  // footprint, 12 below where the block was made.
  EXPECT_NEAR(b->mObjController.mPosition.y, 96.0f, 1.0f);
  EXPECT_FALSE(b->isBodyEnabled());
  // All four pit cells now hold tile 0, the plain floor tile.
  for (int32_t col : {5, 6})
    for (int32_t row : {5, 6}) EXPECT_EQ(scroll->getTile(0, col, row), 0) << col << "," << row;
  s->setKill(true);
  frames(3);
  EXPECT_EQ(weak.get(), nullptr) << "the settled block ends with its spawner";
  EXPECT_EQ(scroll->getTile(0, 5, 5), 0) << "the filled pit stays floor";
}

TEST_F(GmkWork03Test, AShatteredBlockEndsAndASunkOneGoesOffScreen) {
  // Only the cell at column 6, row 5 is floor, which makes the block shatter over the other three
  // pits.
  startMap(footprint(kPit, 0, kPit, kPit));
  cGmkWork03* s = spawner(0, 0x00, 0x00, 0);
  frames(2);
  // A shared pointer this time, because the block's flags are read after it has been killed.
  cGmkWork03BlockBase::SPtr b(s->mLastBlock.get());
  strike(b.get());
  ASSERT_GT(until([&] { return b->isKill(); }, 120), 0);
  EXPECT_NE(b->mFlags & cGmkWork03BlockBase::kFinished, 0u);
  EXPECT_EQ(scroll->getTile(0, 5, 5), kPit) << "a shattered block fills nothing";
}

TEST_F(GmkWork03Test, TheSpawnerCodes) {
  EXPECT_EQ(cGmkWork03::repeatInterval(7), 210.0f);
  EXPECT_EQ(cGmkWork03::repeatInterval(4), 370.0f);
  startMap();
  // A repeating source with interval code 7: a new block every 210 frames.
  cGmkWork03* r = spawner(2, 0x00, 0x06, 7, 100, 100);
  std::vector<int> made;
  cGmkWork03BlockBase* last = nullptr;
  // Three blocks 210 frames apart need 420 frames after the first: one made in frame 1 is followed
  // by others in frames 211 and 421, just inside the 430.
  for (int f = 1; f <= 430; ++f) {
    frames(1);
    // A new block is recognised by its pointer differing from the last one seen. Frames in which
    // the link is empty are passed over.
    if (r->mLastBlock.get() != last && r->mLastBlock.get() != nullptr) {
      last = r->mLastBlock.get();
      made.push_back(f);
    }
  }
  ASSERT_GE(made.size(), 3u);
  EXPECT_EQ(made[1] - made[0], 210);
  EXPECT_EQ(made[2] - made[1], 210);
  r->setKill(true);
  frames(2);
  // The second argument is the face code. Code 5 gives face index 4, so code and index are not the
  // same number.
  cGmkWork03* all = spawner(0, 0x05, 0, 0);
  frames(2);
  EXPECT_EQ(all->mLastBlock.get()->mFaceIndex, 4) << "face code 5 is all sides";
  EXPECT_EQ(all->mLastBlock.get()->mSeqCore.get()->trackHash(), hashName("32_32_HitDefAll"));
  std::set<int32_t> faces;
  for (int i = 0; i < 12; ++i) {
    cGmkWork03* any = spawner(0, 0x04, 0, 0, 100 + 40.0f * i, 300);
    frames(2);
    faces.insert(any->mLastBlock.get()->mFaceIndex);
  }
  // The face is drawn anew for each spawner, so the test asks only for two different faces among
  // twelve and for none above index 4.
  EXPECT_GE(faces.size(), 2u) << "face code 4 draws a face";
  EXPECT_LE(*faces.rbegin(), 4);
}

TEST_F(GmkWork03Test, TheShuttleMovesItsTilesBySixteenPerLegPairThenRests) {
  startMap();
  // Two tiles to the right (direction 6) at 1 pixel a frame: each half-leg
  // covers 16 pixels in 16 frames.
  cGmkWork03* s = spawner(3, 0x00, 0x06, 0x2);
  frames(2);
  cGmkWork03BlockBase* b = s->mLastBlock.get();
  ASSERT_NE(b, nullptr);
  // Measured from the block's home and not from its present place, as it may already have moved
  // during the two frames above.
  const float x0 = b->mHomePos.x;
  // Two tiles are 32 pixels, which takes 32 frames at 1 pixel a frame.
  frames(32);
  EXPECT_NEAR(b->mObjController.mPosition.x, x0 + 32.0f, 0.05f);
  const float x1 = b->mObjController.mPosition.x;
  frames(28);
  EXPECT_NEAR(b->mObjController.mPosition.x, x1, 0.01f) << "resting 30 frames";
  // The 28 frames above stay within the 30-frame rest. These 36 outlast it and bring the block
  // well over 8 pixels back, so the bound need not match the exact frame on which it sets off.
  frames(36);
  EXPECT_LT(b->mObjController.mPosition.x, x1 - 8.0f) << "and back";
  s->setKill(true);
  frames(2);
  // Same kind and direction, but the last argument now gives a length of 0 tiles.
  cGmkWork03* none = spawner(3, 0x00, 0x06, 0x0);
  frames(2);
  cGmkWork03BlockBase* still = none->mLastBlock.get();
  // y holds the block's x, the axis direction 6 moves along.
  const float y = still->mObjController.mPosition.x;
  frames(60);
  EXPECT_EQ(still->mObjController.mPosition.x, y) << "a shuttle of no tiles stays where it is";
}

}  // namespace
