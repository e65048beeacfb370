// The generator tables: the file format as the table tool writes it and the
// reader takes it (repeated groups, cut files), and the registry that reads
// each file once through a reader task, shared by every generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/gimmicks/record/GnrtTable.h"
#include "tests/game/gimmicks/GnrtFixture.h"

namespace {

using namespace gnrttest;

// Parses `bytes` and checks that the return value and the error text agree: a whole table returns
// true with no error, a cut one returns false with a message. The groups come back in both cases,
// so a test of a cut file can look at what was kept before the data ran out.
GmkWorkGnrt::cGnrtGroupMap parse(const std::vector<uint8_t>& bytes, bool expectWhole = true) {
  GmkWorkGnrt::cGnrtGroupMap groups;
  std::string error;
  EXPECT_EQ(GmkWorkGnrt::parseGnrtTable(bytes.data(), bytes.size(), groups, &error), expectWhole) << error;
  EXPECT_EQ(error.empty(), expectWhole) << error;
  return groups;
}

TEST(GnrtTableFormat, RowsKeepTheirFieldsAndTheDelaysBits) {
  qelgtb::Row r = row(260, Delay::frames(-1.0f), -1, 7, 0x10);
  r.args[2] = -3;
  r.args[3] = 0x7fffffff;
  const std::vector<uint8_t> bytes = qelgtb::writeGeneratorTable({{3, {r, row(2, Delay::integer(-1))}}});
  // Eight bytes of head, one byte for the group count, two per group (id and row count) and 28 per
  // row: enemy, four arguments, mark and delay at four bytes each. One group of two rows gives 67
  // bytes.
  ASSERT_EQ(bytes.size(), 8u + 1 + 2 + 2 * 28);
  EXPECT_EQ(bytes[8], 1) << "group count";
  EXPECT_EQ(bytes[9], 3) << "group id";
  EXPECT_EQ(bytes[10], 2) << "row count";
  const GmkWorkGnrt::cGnrtGroupMap groups = parse(bytes);
  ASSERT_EQ(groups.at(3).size(), 2u);
  const GmkWorkGnrt::cGnrtRow& a = groups.at(3)[0];
  EXPECT_EQ(a.category(), 1);
  EXPECT_EQ(a.enemy(), 260);
  EXPECT_EQ(a.arg(0), 7);
  EXPECT_EQ(a.arg(1), 0x10);
  EXPECT_EQ(a.arg(2), -3);
  EXPECT_EQ(a.arg(3), 0x7fffffff);
  EXPECT_EQ(a.mark(), -1);
  EXPECT_EQ(a.delay(), -1.0f);
  const GmkWorkGnrt::cGnrtRow& b = groups.at(3)[1];
  // The delay is stored as raw bits, so integer -1 and float -1.0 stay distinct. All bits set is a
  // NaN when read as a float, and a NaN equals nothing, hence the isnan check instead of a
  // comparison.
  EXPECT_EQ(b.mWords[7], 0xffffffffu) << "the integer's bits stay";
  EXPECT_TRUE(std::isnan(b.delay()));
}

TEST(GnrtTableFormat, ARepeatedGroupIdKeepsTheSecondBlocksRows) {
  const GmkWorkGnrt::cGnrtGroupMap groups = parse(qelgtb::writeGeneratorTable(
      {{5, {row(1, Delay::frames(1)), row(2, Delay::frames(2)), row(3, Delay::frames(3))}},
       {0, {}},
       {5, {row(9, Delay::frames(9))}}}));
  // Three blocks but two ids: the later block 5 replaces the earlier one instead of adding to it,
  // so one row is left and not four.
  ASSERT_EQ(groups.size(), 2u);
  ASSERT_EQ(groups.at(5).size(), 1u);
  EXPECT_EQ(groups.at(5)[0].enemy(), 9);
  EXPECT_TRUE(groups.at(0).empty()) << "a group of 0 rows loads empty";
}

TEST(GnrtTableFormat, ACutFileKeepsItsCompleteRowsAndDropsThePartialOne) {
  const std::vector<uint8_t> whole = qelgtb::writeGeneratorTable(
      {{1, {row(11, Delay::frames(1)), row(12, Delay::frames(2))}}, {2, {row(21, Delay::frames(1))}}});
  // The cut lengths below count from this layout: group 1's rows start at byte 11, group 2's id is
  // at byte 67, and the total is 97.
  ASSERT_EQ(whole.size(), 9u + 2 + 56 + 2 + 28);
  // Cut after: part of the head, the count, a group id, a row count, one
  // field of the first row, one and a half rows, a whole first group, and
  // the last byte.
  struct Case {
    size_t length;
    std::vector<int32_t> first, second;  // enemies kept in groups 1 and 2
    // Tells a group that is missing from one that is present without rows; the enemy lists alone
    // are empty for both.
    bool hasFirst, hasSecond;
  };
  // A group enters the map once its row count has been read, even if no row follows. Length 10
  // ends after the id and gives no group, while 15 holds four bytes of the first row and gives an
  // empty group 1. Length 53 keeps one row of two, 68 has only the id of group 2, and 96 leaves
  // group 2 present but empty.
  for (const Case& c : {Case{5, {}, {}, false, false}, Case{9, {}, {}, false, false}, Case{10, {}, {}, false, false},
                       Case{15, {}, {}, true, false}, Case{11 + 28 + 14, {11}, {}, true, false},
                       Case{11 + 56 + 1, {11, 12}, {}, true, false},
                       Case{whole.size() - 1, {11, 12}, {}, true, true}}) {
    const GmkWorkGnrt::cGnrtGroupMap groups = parse({whole.begin(), whole.begin() + c.length}, false);
    EXPECT_EQ(groups.count(1) != 0, c.hasFirst) << c.length;
    EXPECT_EQ(groups.count(2) != 0, c.hasSecond) << c.length;
    std::vector<int32_t> first, second;
    if (groups.count(1))
      for (const auto& r : groups.at(1)) first.push_back(r.enemy());
    if (groups.count(2))
      for (const auto& r : groups.at(2)) second.push_back(r.enemy());
    EXPECT_EQ(first, c.first) << c.length;
    EXPECT_EQ(second, c.second) << c.length;
  }
  // Bytes after the last group are not read.
  std::vector<uint8_t> longer = whole;
  longer.insert(longer.end(), {1, 2, 3});
  EXPECT_EQ(parse(longer).at(1).size(), 2u);
}

TEST(GnrtTableFormat, TheWriterRefusesCountsAByteCannotHold) {
  // 255 is the largest count one byte holds; at 256 groups or rows the writer returns no bytes at
  // all rather than a wrapped count.
  EXPECT_TRUE(qelgtb::writeGeneratorTable(std::vector<qelgtb::Group>(256)).empty());
  EXPECT_TRUE(qelgtb::writeGeneratorTable({{0, std::vector<qelgtb::Row>(256)}}).empty());
  EXPECT_EQ(qelgtb::writeGeneratorTable({{0, std::vector<qelgtb::Row>(255)}}).size(), 9u + 2 + 255 * 28);
}

TEST_F(GnrtTest, ATableIsReadOnceByItsReaderTaskWithinAFrame) {
  writeGroups({{4, {row(kSmall, Delay::frames(5)), row(kMedium, Delay::frames(0))}}});
  EXPECT_FALSE(isTableRegistered(kTable));
  requestTableLoad(kTable);
  EXPECT_TRUE(isTableRegistered(kTable));
  EXPECT_FALSE(isTableLoaded(kTable)) << "the reader runs with the tree";
  // Kept as a plain pointer before any frame runs, so the second request can be compared against
  // the same reader.
  QelTask* reader = getTable(kTable)->mReader.get();
  ASSERT_NE(reader, nullptr);
  requestTableLoad(kTable);
  EXPECT_EQ(getTable(kTable)->mReader.get(), reader) << "a second request starts no second reader";
  frames(2);
  EXPECT_TRUE(isTableLoaded(kTable));
  std::vector<GmkWorkGnrt::cGnrtRow> rows;
  appendTableRows(kTable, 4, rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].enemy(), kSmall);
  EXPECT_EQ(rows[1].enemy(), kMedium);
  // Groups outside the table, or ids no byte holds, give no rows.
  for (int32_t group : {0, 5, 256, -1, 284}) {
    // Rows are appended to the vector, so those left from group 4 would fail the empty check.
    rows.clear();
    appendTableRows(kTable, group, rows);
    EXPECT_TRUE(rows.empty()) << group;
  }
  rows.clear();
  appendTableRows(nullptr, 4, rows);
  EXPECT_TRUE(rows.empty());
}

TEST_F(GnrtTest, MissingAndCutFilesLoadAsWhatTheyHold) {
  requestTableLoad("gnrt_tbl_missing.gtb");
  std::vector<uint8_t> cut = qelgtb::writeGeneratorTable({{1, {row(kSmall, Delay::frames(1)), row(kLarge, Delay::frames(1))}}});
  // The 67 bytes become 64: the first row ends at byte 39 and stays, the second has 25 of its 28
  // bytes and is dropped.
  cut.resize(cut.size() - 3);
  writeTable(cut, "gnrt_tbl_cut.gtb");
  requestTableLoad("gnrt_tbl_cut.gtb");
  frames(2);
  // Loaded means the read has finished, not that it found anything: a missing file counts as
  // loaded with no groups.
  EXPECT_TRUE(isTableLoaded("gnrt_tbl_missing.gtb"));
  EXPECT_TRUE(getTable("gnrt_tbl_missing.gtb")->mGroups.empty());
  EXPECT_TRUE(isTableLoaded("gnrt_tbl_cut.gtb"));
  ASSERT_EQ(getTable("gnrt_tbl_cut.gtb")->mGroups.at(1).size(), 1u);
  // A name never requested is not loaded (asking makes its entry), and a
  // request after the asking still reads it.
  writeGroups({{0, {row(kSmall, Delay::frames(1))}}}, "gnrt_tbl_other.gtb");
  EXPECT_FALSE(isTableLoaded("gnrt_tbl_other.gtb"));
  EXPECT_TRUE(isTableRegistered("gnrt_tbl_other.gtb"));
  requestTableLoad("gnrt_tbl_other.gtb");
  frames(2);
  EXPECT_TRUE(isTableLoaded("gnrt_tbl_other.gtb"));
  EXPECT_EQ(getTable("gnrt_tbl_other.gtb")->mGroups.at(0).size(), 1u);
}

TEST_F(GnrtTest, WithoutASceneContextTheTableIsReadAtOnce) {
  writeGroups({{0, {row(kSmall, Delay::frames(5))}}});
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* current = scenes->current();
  // No frame runs between the request and the checks, so the table can only have been read inside
  // the request itself. The context is put back right after it, before anything else uses the
  // scene.
  scenes->setCurrent(nullptr);
  requestTableLoad(kTable);
  scenes->setCurrent(current);
  EXPECT_TRUE(isTableLoaded(kTable));
  EXPECT_EQ(getTable(kTable)->mGroups.at(0).size(), 1u);
}

}  // namespace
