// The breakable block field: which blocks get sprites in each play mode,
// the weak and strong breakers with the direction rule, one break and one
// sound for several hits, the empty codes of areas 2 and 6, the break
// effects of both views, the ensure routine and the area package table.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/effects/cEffWork00.h"
#include "game/gimmicks/cGmkBreakBlock.h"
#include "tests/game/gimmicks/CellFixture.h"

namespace {

// Records each sound label instead of playing it, so tests can count the breaks.
struct SoundBlocks : cGmkBreakBlock {
  void playSound(SoundSPtr&, uint32_t label, uint32_t, float, int32_t) override { sounds.push_back(label); }
  std::vector<uint32_t> sounds;
};

// Where each type's anchor lies: types 0 to 5 on row 2 and 6 to 10 on row
// 6, four columns apart from column 1; type 1's second anchor at (22, 6).
std::pair<int32_t, int32_t> anchorOf(int32_t type) {
  return type < 6 ? std::pair{1 + type * 4, 2} : std::pair{1 + (type - 6) * 4, 6};
}

// Every block type once.
CellTiles everyBlock() {
  // Codes run row by row from the anchor cell, and the unused tail of a row stays 0. For the two
  // by two type 3, 0x36 and 0x37 fill the first row, 0x34 and 0x35 the second.
  const uint16_t codes[11][4] = {{0x20},
                                 {0x33, 0x32},
                                 {0x30, 0x31},
                                 {0x36, 0x37, 0x34, 0x35},
                                 {0x3A, 0x3B, 0x38, 0x39},
                                 {0x42, 0x41, 0x40},
                                 {0x52, 0x51, 0x50},
                                 {0x56, 0x57, 0x54, 0x55},
                                 {0x46, 0x47, 0x44, 0x45},
                                 {0x4A, 0x4B, 0x48, 0x49},
                                 {0x5A, 0x5B, 0x58, 0x59}};
  CellTiles t;
  for (int32_t type = 0; type < 11; ++type) {
    int32_t columns, rows;
    cGmkBreakBlock::blockSize(type, columns, rows);
    const auto [c0, r0] = anchorOf(type);
    int k = 0;
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < columns; ++c) t[{c0 + c, r0 + r}] = codes[type][k++];
  }
  t[{22, 6}] = 0x3F;
  t[{22, 7}] = 0x3E;
  return t;
}

class BreakBlockTest : public CellTest {
 protected:
  void SetUp() override {
    CellTest::SetUp();
    for (const char* name : {"Set99_02.osb", "Set99_06.osb"}) addPackage(name, qeldemo::breakBlockPackage());
  }
  // Starts a fresh field, and may be called several times in one test. Set layer1 and layer4
  // beforehand, because they are copied into the map here.
  SoundBlocks* start(uint8_t playMode, uint32_t areaCode = 0x1000002, const Tiles& extra = {}) {
    if (blocks) blocks->setKill(true);
    endShots();
    // Gives the killed gimmick and the ended shots a step to go before the map under them is
    // replaced.
    step();
    // Mode and area come before the gimmick is placed: they decide which blocks get sprites and
    // which empty code each sprite stores.
    game().mGameRecord[cGameManager::kRecMode] = playMode;
    game().mAreaCode = areaCode;
    Tiles t = everyBlock();
    for (const auto& [cell, code] : extra) t[cell] = code;
    startMap({{0, t}, {1, layer1}, {2, {}}, {3, {}}, {4, layer4}});
    cameraAt(208, 120);
    blocks = place(new SoundBlocks, 2);
    step(2);
    return blocks;
  }
  // Sprites are keyed by anchor cell alone, so asking for another cell of a larger block finds
  // nothing.
  bool hasBlock(int32_t column, int32_t row) const { return blocks->mBlocks.count(cGmkBreakBlock::keyOf(column, row)); }
  bool hasBlock(std::pair<int32_t, int32_t> cell) const { return hasBlock(cell.first, cell.second); }
  static QelVec3 centre(int32_t type) {
    return cGmkBreakBlock::blockCentre(type, anchorOf(type).first, anchorOf(type).second);
  }
  uint16_t anchorTile(int32_t type) const { return tile(anchorOf(type).first, anchorOf(type).second); }
  template <class T>
  std::vector<T*> onLayer8() {
    // The cast gives null for children of other types, which are skipped. The result holds plain
    // pointers in child order, so use them before a later step can remove the effects.
    std::vector<T*> out;
    for (const auto& child : mScene->context().layerTask(8)->getChildren())
      if (T* t = T::castFrom(child.get())) out.push_back(t);
    return out;
  }
  SoundBlocks* blocks = nullptr;
  Tiles layer1, layer4;
};

// The map is the same both times; only the mode differs. In mode 1 the count is the 11 types plus
// the second anchor of type 1, which makes 12.
TEST_F(BreakBlockTest, PlayModeZeroGivesOnlyTheOneCellBlocksSprites) {
  start(0);
  ASSERT_EQ(blocks->mBlocks.size(), 1u);
  EXPECT_TRUE(hasBlock(anchorOf(0)));
  start(1);
  EXPECT_EQ(blocks->mBlocks.size(), 12u) << "every anchor, the second anchor of type 1 too";
  for (int32_t type = 0; type < 11; ++type) EXPECT_TRUE(hasBlock(anchorOf(type))) << type;
  EXPECT_TRUE(hasBlock(22, 6));
}

// Option 0x10 breaks one-cell blocks only, 0x20 breaks every type, and 0x02 breaks nothing. Types
// 7 to 10 also ask for a side: 7 wants the shot at positive y, 8 at negative y, 9 at negative x
// and 10 at positive x. The longer offset decides the side, so (10, 11) counts as y and leaves
// type 10 whole.
TEST_F(BreakBlockTest, WeakBreakersBreakOnlyOneCellBlocksAndStrongOnesAnyFromTheRightSide) {
  struct Case {
    int32_t type;
    uint32_t options;
    float dx, dy;  // the shot's offset from the block's centre
    bool breaks;
  };
  const Case cases[] = {
      {0, 0x10, 0, 0, true},    {1, 0x10, 0, 0, false},  {3, 0x10, 0, 0, false}, {3, 0x20, 0, 0, true},
      {5, 0x20, 0, 0, true},    {6, 0x30, 0, 0, true},   {2, 0x02, 0, 0, false}, {7, 0x20, 0, 14, true},
      {7, 0x20, 14, 0, false},  {8, 0x20, 0, -14, true}, {8, 0x20, 0, 14, false}, {9, 0x20, -14, 0, true},
      {9, 0x20, 14, 0, false},  {10, 0x20, 14, 0, true}, {10, 0x20, 10, 11, false},
  };
  for (const Case& c : cases) {
    // A break changes the tiles, so every case gets a new field.
    start(1);
    const QelVec3 at = centre(c.type);
    shot(at.x + c.dx, at.y + c.dy, c.options, 4);
    step(3);
    // In area 1 a broken cell turns into 0x21, so the anchor tile alone tells whether the block
    // broke.
    const bool empty = anchorTile(c.type) == 0x21;
    EXPECT_EQ(empty, c.breaks) << "type " << c.type << " options " << c.options << " at " << c.dx << ", " << c.dy;
  }
}

TEST_F(BreakBlockTest, SeveralHitsBreakABlockOnceAndEveryCellEmptiesTogether) {
  start(1);
  const QelVec3 at = centre(3);
  CellAttacker* a = shot(at.x - 6, at.y, 0x20);
  CellAttacker* b = shot(at.x + 6, at.y + 4, 0x20);
  const auto [c, r] = anchorOf(3);
  // Stops on the very frame the anchor empties. The checks below then prove that the other three
  // cells and the sprite went in that frame too, not a little later.
  for (int i = 0; i < 4 && tile(c, r) != 0x21; ++i) step();
  for (const auto& [dc, dr] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) EXPECT_EQ(tile(c + dc, r + dr), 0x21);
  EXPECT_FALSE(hasBlock(c, r)) << "the sprite goes in the same frame";
  EXPECT_EQ(blocks->sounds, (std::vector<uint32_t>{cGmkBreakBlock::kBreakSound}));
  EXPECT_EQ(a->told + b->told, 2) << "each attacker is told once";
  EXPECT_GE(a->blockHits, 1);
  step(3);
  // Three further steps must not bring a second sound for the same block.
  EXPECT_EQ(blocks->sounds.size(), 1u);
}

// The code left by a break depends on the area and on what other layers hold in that cell. In area
// 2 layer 4 decides, and only in side view: 0x60 gives 0x10 under 0x2000005 but 0x21 under
// 0x2010005. In area 6 layer 1 decides. Area 1 ignores both and gives 0x21.
TEST_F(BreakBlockTest, TheEmptyCodesOfAreasTwoAndSix) {
  struct Case {
    uint32_t area;
    uint16_t layer1, layer4;
    uint16_t empty;
  };
  const Case cases[] = {
      {0x2000005, 0, 0x60, 0x10},  {0x2000005, 0, 0x40, 0x21}, {0x2010005, 0, 0x60, 0x21},
      {0x6000003, 0x68, 0, 0x23},  {0x6000003, 0x9E, 0, 0x23}, {0x6000003, 0x60, 0, 0x24},
      {0x6000003, 0xCE5, 0, 0x22}, {0x6000003, 0x9D, 0, 0x21}, {0x1000002, 0x68, 0x60, 0x21},
  };
  for (const Case& c : cases) {
    const auto [column, row] = anchorOf(0);
    layer1 = {{{column, row}, c.layer1}};
    layer4 = {{{column, row}, c.layer4}};
    start(0, c.area);
    EXPECT_EQ(blocks->emptyCodeAt(column, row), c.empty) << std::hex << c.area << " " << c.layer1 << " " << c.layer4;
    ASSERT_TRUE(hasBlock(column, row));
    // The sprite already carries its empty code before anything has hit it.
    EXPECT_EQ(blocks->mBlocks.at(cGmkBreakBlock::keyOf(column, row))->mEmptyCode, c.empty);
  }
}

TEST_F(BreakBlockTest, ASideViewBreakThrowsDebris) {
  start(1);
  // Taken before the shot, so the check below shows that one break adds exactly one debris effect.
  const size_t before = onLayer8<cEffBrokenPiece02>().size();
  const QelVec3 at = centre(3);
  shot(at.x, at.y, 0x20);
  step(3);
  const std::vector<cEffBrokenPiece02*> debris = onLayer8<cEffBrokenPiece02>();
  ASSERT_EQ(debris.size(), before + 1);
  const cEffBrokenPiece02& d = *debris.back();
  EXPECT_EQ(d.mObjController.mPosition, at);
  ASSERT_FALSE(d.mPieces.empty());
  for (const auto& piece : d.mPieces) {
    const QelObjSeq* seq = piece.seq.get();
    ASSERT_NE(seq, nullptr);
    const uint32_t t = seq->trackHash();
    EXPECT_TRUE(t == hashName("Side01") || t == hashName("Side02") || t == hashName("Side03") ||
                t == hashName("Side04"));
  }
}

// The 01 in the second byte of the area code selects the top view. The sand track needs both area
// 6 and the second anchor of type 1: the first anchor there, or the second one in area 1, plays
// the plain track.
TEST_F(BreakBlockTest, TopViewBreaksPlayTheirTracks) {
  struct Case {
    uint32_t area;
    int32_t type;
    bool secondAnchor;
    const char* track;
  };
  const Case cases[] = {{0x1010002, 0, false, "Top"},
                        {0x1010002, 3, false, "Bomb32_32"},
                        {0x1010002, 1, true, "Bomb32_16"},
                        {0x6010003, 1, true, "Bomb32_16_sand"},
                        {0x6010003, 1, false, "Bomb32_16"}};
  for (const Case& c : cases) {
    start(1, c.area);
    const QelVec3 at = c.secondAnchor ? cGmkBreakBlock::blockCentre(1, 22, 6) : centre(c.type);
    shot(at.x, at.y, 0x20);
    step(3);
    const std::vector<cEffWork00*> effects = onLayer8<cEffWork00>();
    ASSERT_FALSE(effects.empty()) << c.track;
    const cEffWork00& e = *effects.back();
    EXPECT_EQ(e.mSeq.get()->trackHash(), hashName(c.track)) << c.track;
    EXPECT_EQ(e.mObjController.mPosition, at) << c.track;
    // Clears the effects so that back() in the next case cannot pick up one from this break; the
    // step inside start() removes them.
    for (cEffWork00* old : effects) old->setKill(true);
  }
}

// The top byte of the area code is the index. 0x6000014 and 0x7000014 differ only there, yet give
// Set99_99 and Set99_07, so the number in the name cannot be worked out from the index. 0x2A and
// 0xFF lie past the table and get the first package, not a failure.
TEST_F(BreakBlockTest, TheAreaPackageComesFromTheTableAndAnOutsideIndexTakesTheFirst) {
  struct Case {
    uint32_t area;
    const char* package;
  };
  for (const Case c : {Case{0x1000002, "Set99_01.osb"}, Case{0x2000002, "Set99_02.osb"},
                       Case{0x6000014, "Set99_99.osb"}, Case{0x7000014, "Set99_07.osb"},
                       Case{0x8000003, "Set99_08.osb"}, Case{0x2A000003, "Set99_01.osb"},
                       Case{0xFF000003, "Set99_01.osb"}}) {
    game().mAreaCode = c.area;
    EXPECT_STREQ(cGmkBreakBlock::areaPackage(), c.package) << std::hex << c.area;
  }
}

TEST_F(BreakBlockTest, TheEnsureRoutineKeepsOneGimmickPerLink) {
  startMap({{0, everyBlock()}});
  // A weak link: it finds the gimmick but does not keep it alive, so it empties once the killed
  // gimmick is gone and the next ensure() makes a new one.
  QelTWeakPointer<QelObject> link;
  cGmkBreakBlock* first = cGmkBreakBlock::ensure(link);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cGmkBreakBlock::ensure(link), first);
  EXPECT_EQ(first->getParent(), mScene->context().layerTask(2));
  first->setKill(true);
  frames(2);
  cGmkBreakBlock* second = cGmkBreakBlock::ensure(link);
  // The new gimmick is not compared with first, whose object may be gone by now and whose address
  // could have been used again.
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(link.get(), second);
}

}  // namespace
