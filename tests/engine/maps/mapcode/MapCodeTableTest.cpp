/*
 * Checks the table that decides whether a 32-bit map code belongs to a numbered kind.
 * setupMapCodeTable fills the shared QelMapCodeManager with one of two rule sets, and the tests
 * then query it by kind number, by named test and through its public fields. Because the manager
 * is a singleton, state would leak from test to test unless it were destroyed after each one.
 */
#include <gtest/gtest.h>

#include "engine/maps/mapcode/QelMapCodeManager.h"

namespace {

class MapCodeTableTest : public ::testing::Test {
 protected:
  // Without this, the check in a later test that getInstance() is null before any setup would
  // depend on test order.
  void TearDown() override { QelMapCodeManager::destroy(); }
  // Dereferences the instance, so setupMapCodeTable or create must have run earlier in the test.
  static QelMapCodeManager& table() { return *QelMapCodeManager::getInstance(); }
};

TEST_F(MapCodeTableTest, BothRuleSetsAnswerTheirKinds) {
  struct Case {
    bool second;
    uint32_t code, kind;
    bool match;
  } cases[] = {
      // The two-bit flow field: 1 toward -x, 2 toward +x, 3 is kind 17 only.
      {false, 0x20000000u, 1, true},  {false, 0x20000000u, 2, false}, {false, 0x20000000u, 17, false},
      {false, 0x60000000u, 17, true}, {false, 0x60000000u, 1, false}, {false, 0x60000000u, 2, false},
      {false, 0x40000000u, 2, true},  {false, 0x80000010u, 0, true},  {false, 0x00800000u, 13, true},
      {false, 0x10000000u, 7, true},  {false, 0x10000000u, 16, true}, {false, 0x02000000u, 25, true},
      {false, 0x00001000u, 6, true},  {false, 0x02000000u, 8, false}, {false, 0x10000000u, 28, false},
      // The second set: both bits, or none.
      {true, 0x20040000u, 21, true},  {true, 0x20000000u, 21, false}, {true, 0x20000000u, 1, true},
      {true, 0x00040000u, 21, false}, {true, 0x02000000u, 8, true},   {true, 0x04000000u, 9, true},
      {true, 0x0c000000u, 27, true},  {true, 0x10000000u, 28, true},  {true, 0x00200000u, 26, true},
      {true, 0x02000000u, 25, false}, {true, 0x00001000u, 6, false},  {true, 0x00080000u, 20, true},
      // Kinds 3 to 5 have no rule anywhere.
      {false, 0xffffffffu, 3, false}, {true, 0xffffffffu, 5, false},
  };
  for (const Case& c : cases) {
    // Installing the set again for each case keeps the cases independent of their order, even
    // where the two sets alternate.
    setupMapCodeTable(c.second);
    EXPECT_EQ(table().matchKind(c.kind, c.code), c.match)
        << "set " << (c.second ? 2 : 1) << ", kind " << c.kind << ", code 0x" << std::hex << c.code;
  }
  // The named tests are the same test.
  setupMapCodeTable(true);
  EXPECT_TRUE(table().getMapCodeKind28Value(0x10000000u));
  EXPECT_TRUE(table().isMapCodeKind27(0x08000000u));
  EXPECT_FALSE(table().isMapCodeKind2(0x20000000u));
  EXPECT_TRUE(table().isMapCodeKind20(0x00080000u));
}

TEST_F(MapCodeTableTest, EachSetupReplacesAllRulesAndTheOneWayFlag) {
  EXPECT_EQ(QelMapCodeManager::getInstance(), nullptr);
  setupMapCodeTable(false);
  // The first set has a rule for kind 6, and that alone raises the flag; the second set has none,
  // so its setup must bring it back to 0.
  EXPECT_EQ(table().mOneWayBodies, 1);  // kind 6
  EXPECT_EQ(table().rules().size(), 17u);
  setupMapCodeTable(true);
  EXPECT_EQ(table().mOneWayBodies, 0);
  EXPECT_EQ(table().rules().size(), 24u);
  // Tries each of the 32 single-bit codes; shifting 0x80000000 left once more gives 0, which ends
  // the loop.
  for (uint32_t code = 1; code != 0; code <<= 1) {
    EXPECT_FALSE(table().matchKind(6, code)) << "code 0x" << std::hex << code;
  }
  setupMapCodeTable(false);
  // Bit 0x02000000 means kind 8 in the second set and kind 25 in the first, so a rule left over
  // from the previous setup would show here.
  EXPECT_FALSE(table().matchKind(8, 0x02000000u));
  EXPECT_TRUE(table().matchKind(25, 0x02000000u));

  // Any of kinds 3 to 6 raises the flag; others leave it.
  setupMapCodeTable(true);
  table().setKind(7, {QelMapCodeRule::kAnyBit, 1, 0, {}});
  EXPECT_EQ(table().mOneWayBodies, 0);
  table().setKind(4, {QelMapCodeRule::kAnyBit, 1, 0, {}});
  EXPECT_EQ(table().mOneWayBodies, 1);
  EXPECT_EQ(table().getKindBits(4), 1u);
  EXPECT_EQ(table().getKindBits(3), 0u);
}

TEST_F(MapCodeTableTest, TileSizeAndConveyorParameter) {
  QelMapCodeManager::create();
  // create() alone leaves 32-pixel tiles with shift 5 (1 << 5 = 32); a setup changes them to 16
  // and shift 4. Size and shift must always agree.
  EXPECT_EQ(table().mTileWidth, 32u);
  EXPECT_EQ(table().mTileHeightShift, 5u);
  setupMapCodeTable(false);
  EXPECT_EQ(table().mTileWidth, 16u);
  EXPECT_EQ(table().mTileHeight, 16u);
  EXPECT_EQ(table().mTileWidthShift, 4u);
  EXPECT_EQ(table().mTileHeightShift, 4u);

  QelString speed;
  table().getConveyorParam(speed);
  EXPECT_EQ(speed.flags(), uint32_t{QelString::kFloat});
  EXPECT_EQ(speed.toInt64(), 2);
  // With the rule under key 1 gone, the query must still overwrite the string: the float 2 from
  // before becomes the integer 0.
  table().mRules.erase(1);
  table().getConveyorParam(speed);
  EXPECT_EQ(speed.flags(), uint32_t{QelString::kInt});
  EXPECT_EQ(speed.toInt64(), 0);
}

}  // namespace
