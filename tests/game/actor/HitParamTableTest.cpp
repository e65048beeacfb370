/*
 * Checks the lookup of hit parameters by hashed label, the decoding of records into HitParamData,
 * and the choice between the normal and the hard table. Several tests run the same expectations
 * over both compiled tables, whose values agree, so pointers rather than values tell the two
 * apart. Other tests build a small table image in memory to reach cases the compiled tables don't
 * hold. The table choice depends on a process-wide summary source, fed here from two variables and
 * removed again by a guard object.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/data/QelJSONDecoder.h"
#include "engine/core/kvr/QelRecordTable.h"
#include "engine/core/object/QelDTI.h"
#include "engine/platform/resource/QelObjectSerializer.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParamData.h"
#include "game/actor/cHitParamTable.h"
#include "tools/hitparam/QelHitParamTable.h"

namespace {

// Expected values of one record. The vectors need at least kReactionCount and kElementCount
// entries, since expectRow indexes them without a bounds check.
struct GivenRow {
  const char* id;
  int16_t hp, drop;
  std::vector<uint8_t> reactions, elements;
};

// A failed load ends only this helper, not the calling test, so the caller's loop goes on to its
// next row; the trace puts the row's id into each failure message.
void expectRow(const QelRecordTable& table, const GivenRow& row) {
  SCOPED_TRACE(row.id);
  HitParamData d;
  ASSERT_TRUE(HitParam::loadHitParam(table, row.id, d));
  EXPECT_EQ(d.mHp, row.hp);
  EXPECT_EQ(d.mDropType, row.drop);
  for (int i = 0; i < HitParam::kReactionCount; ++i) EXPECT_EQ(d.mHitReactionReaction[i], row.reactions[i]) << i;
  for (int i = 0; i < HitParam::kElementCount; ++i) EXPECT_EQ(d.mElementReaction[i], row.elements[i]) << i;
}

// These live outside the test because slotSummary gets no context argument through which a test
// could hand it values.
uint32_t slotWord = 0;
bool hasSlotWord = false;
// The return value tells whether a slot summary exists; the word is written in either case, so a
// caller has to look at the result first.
bool slotSummary(uint32_t& word) {
  word = slotWord;
  return hasSlotWord;
}

// Removes the source in its destructor, which also runs when a fatal assertion leaves the test
// early, so later tests don't see this test's slot word.
struct SummaryGuard {
  ~SummaryGuard() { HitParam::setSummarySource(nullptr); }
};

}  // namespace

TEST(HitParamTable, GivenRowsInBothTables) {
  // Parentheses matter here: zero(11, 0) is eleven zeros, while braces would make a list of the
  // two values 11 and 0.
  const std::vector<uint8_t> zero(11, 0), ones(3, 1);
  const std::vector<GivenRow> rows = {
      {"EMH01_01", 20, 8, {0, 0, 4, 0, 0, 0, 0, 0, 5, 5, 5}, {0, 0, 0}},
      {"EMH03_01", 32, 8, {0, 2, 0, 2, 0, 2, 0, 3, 2, 5, 0}, {0, 0, 1}},
      {"EMV01_01", 60, 1, zero, ones},
      {"MBS_F01", 1000, 0, zero, ones},
      {"BS07_01", 10000, 0, zero, ones},
      {"BS05_EYE", 1000, 7, {1, 1, 1, 1, 1, 1, 1, 1, 5, 1, 5}, ones},
  };
  for (const QelRecordTable* table : {&HitParam::normalTable(), &HitParam::hardTable()}) {
    ASSERT_TRUE(table->valid());
    // The count includes the empty record 0, so the named records run from 1 to 109 and BS05_EYE
    // at 109 is the last one.
    EXPECT_EQ(table->recordCount(), 110u);
    EXPECT_EQ(table->recordByLabel("EMH01_01"), table->record(1));
    EXPECT_STREQ(table->string(HitParam::recordNameOffset(table->record(109))), "BS05_EYE");
    for (const GivenRow& row : rows) expectRow(*table, row);
  }
}

// The key decides the lookup, not the stored name.
TEST(HitParamTable, IndexKeysDecideTheLookup) {
  for (const QelRecordTable* table : {&HitParam::normalTable(), &HitParam::hardTable()}) {
    const uint8_t* found = HitParam::findInIndexTree(*table, hashName("MBS_O01_02"));
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(table->string(HitParam::recordNameOffset(found)), "MBS_O02");
    // The name stored in the record found above has no key of its own, so a search that went by
    // names would wrongly succeed here.
    EXPECT_EQ(HitParam::findInIndexTree(*table, hashName("MBS_O02")), nullptr);
    EXPECT_EQ(HitParam::findInIndexTree(*table, hashName("DUMMY")), nullptr);
  }
}

// Keys with the top bit set sort above every key without it; a signed
// comparison anywhere would lose some of these.
TEST(HitParamTable, KeysCompareUnsigned) {
  const std::vector<std::string> ids = {"EMH01_01", "EMV01_01", "BS03", "A", "MBS_O02", "C", "EMH01_02"};
  QelHitParamTable t;
  bool high = false, low = false;
  for (size_t i = 0; i < ids.size(); ++i) {
    QelHitParamRow r;
    r.objectId = static_cast<uint32_t>(i + 1);
    r.name = ids[i];
    // Each row gets its own hit points, so a lookup that ends at the wrong record shows: BS03 at
    // index 2 must read 102.
    r.data.mHp = static_cast<int16_t>(100 + i);
    t.rows.push_back(r);
    (hashName(ids[i].c_str()) >> 31 ? high : low) = true;
  }
  // Without keys on both sides of the top bit, the lookups below would say nothing about signed
  // comparison.
  ASSERT_TRUE(high && low);
  std::string error;
  const std::vector<uint8_t> image = qelHitParamImage(t, error);
  ASSERT_FALSE(image.empty()) << error;
  // The table is given a pointer into the image's bytes, so the vector is kept unchanged for as
  // long as the table is used.
  const QelRecordTable table(image.data(), image.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    HitParamData d;
    ASSERT_TRUE(HitParam::loadHitParam(table, ids[i].c_str(), d)) << ids[i];
    EXPECT_EQ(d.mHp, 100 + int(i)) << ids[i];
  }
  EXPECT_EQ(HitParam::findInIndexTree(table, hashName("B")), nullptr);
  EXPECT_EQ(HitParam::findInIndexTree(table, hashName("DUMMY")), nullptr);
}

TEST(HitParamTable, HardTableWhenTheSummaryByteIsTwo) {
  SummaryGuard guard;
  // Has to come before the source is set, as it covers the case with no source at all.
  EXPECT_EQ(&HitParam::currentTable(), &HitParam::normalTable()) << "no game manager";
  HitParam::setSummarySource(slotSummary);
  hasSlotWord = false;
  EXPECT_EQ(&HitParam::currentTable(), &HitParam::normalTable()) << "no slot summary";
  hasSlotWord = true;
  struct Case { uint32_t word; bool hard; };
  for (const Case c : {Case{0x0200, true}, Case{0xff0002ff, true}, Case{0x0100, false}, Case{0x0002, false},
                       Case{0x020000, false}, Case{0x1200, false}}) {
    // Bits 8 to 15 decide, and they must equal 2 as a whole: 0xff0002ff has 0x02 there and picks
    // the hard table, while 0x1200 has 0x12 and doesn't, although the bit of value 2 is set in it.
    slotWord = c.word;
    const QelRecordTable& chosen = HitParam::currentTable();
    EXPECT_EQ(&chosen, c.hard ? &HitParam::hardTable() : &HitParam::normalTable()) << std::hex << c.word;
    // The record read is the chosen table's own, though the values agree.
    const int64_t index = chosen.indexOf(HitParam::findInIndexTree(chosen, hashName("EMH03_01")));
    EXPECT_EQ(index, 6) << std::hex << c.word;
  }
}

// An id without a record reads the empty record 0 and is reported once. The
// report is once per process, so the id is one no other test of the program
// loads (every new work loads "DUMMY").
TEST(HitParamTable, MissingIdGetsTheEmptyRecordAndIsLoggedOnce) {
  HitParamData d;
  // Values other than zero go in first, so the zeros expected below prove that the empty record
  // was written over them.
  d.mHp = 77;
  d.mElementReaction[2] = 1;
  testing::internal::CaptureStderr();
  HitParam::loadHitParam("NO_SUCH_RECORD", d);
  HitParam::loadHitParam("NO_SUCH_RECORD", d);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(d.mHp, 0);
  EXPECT_EQ(d.mElementReaction[2], 0);
  const size_t first = log.find("\"NO_SUCH_RECORD\"");
  EXPECT_NE(first, std::string::npos) << log;
  // The search restarts one character after the first match, so a second report from the second
  // load would be found.
  EXPECT_EQ(log.find("\"NO_SUCH_RECORD\"", first + 1), std::string::npos) << log;

  HitParam::loadHitParam("EMH01_01", d);
  EXPECT_EQ(d.mHp, 20);
}

// The repository's editable tables load through the object serializer into
// the database objects and agree, record for record, with the compiled ones.
TEST(HitParamTable, EditableTablesReadThroughTheSerializerMatchTheCompiledOnes) {
  // Pairs one database object with its file and its compiled table. The object is reached twice:
  // through db for the serializer and through tbl for the comparison of its entries.
  struct Db {
    const char* file;
    QelObject* db;
    std::vector<QelTSharedPointer<cHitParamData>>* tbl;
    const QelRecordTable* compiled;
  };
  cHitParamDB normal;
  cHitParamHardDB hard;
  EXPECT_EQ(normal.getFileName(), "HitParamDB.json");
  EXPECT_EQ(hard.getFileName(), "HitParamHardDB.json");
  for (const Db& d : {Db{"HitParamDB.json", &normal, &normal.mTbl, &HitParam::normalTable()},
                      Db{"HitParamHardDB.json", &hard, &hard.mTbl, &HitParam::hardTable()}}) {
    SCOPED_TRACE(d.file);
    std::ifstream in(std::string(QEL_SOURCE_DIR) + "/game/actor/data/" + d.file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    QelJSONValue::SPtr tree;
    ASSERT_TRUE(QelJSONDecoder::decode(text.str().c_str(), tree));
    QelObjectSerializer(0).readObjects(d.db, tree.get());
    // The editable list has no counterpart of the empty record 0, hence 109 entries against 110
    // records; entry i - 1 belongs to record i.
    ASSERT_EQ(d.tbl->size(), 109u);
    for (uint32_t i = 1; i <= 109; ++i) {
      const cHitParamData* obj = (*d.tbl)[i - 1].get();
      ASSERT_NE(obj, nullptr) << "record " << i;
      const uint8_t* rec = d.compiled->record(i);
      const HitParamData want = HitParam::decodeRecord(rec);
      EXPECT_STREQ(obj->name(), d.compiled->string(HitParam::recordNameOffset(rec))) << "record " << i;
      EXPECT_EQ(obj->mHp, want.mHp) << "record " << i;
      EXPECT_EQ(obj->mDropType, want.mDropType) << "record " << i;
      EXPECT_EQ(0, std::memcmp(obj->mHitReactionReaction, want.mHitReactionReaction, 11)) << "record " << i;
      EXPECT_EQ(0, std::memcmp(obj->mElementReaction, want.mElementReaction, 3)) << "record " << i;
    }
  }
  EXPECT_NE(QelDTI::findByName("cHitParamData"), nullptr);
  EXPECT_NE(QelDTI::findByName("cHitParamHardDB"), nullptr);
  EXPECT_TRUE(cDataBaseBase::staticDTI()->isBaseOf(cHitParamHardDB::staticDTI()));
}

// A table whose records are shorter than a hit-parameter record's data gives
// no parameters, where reading one would run past the image's end.
TEST(HitParamTable, TableOfShortRecordsGivesNone) {
  // Writes the value with its lowest byte first, so 20 becomes the bytes 20, 0, 0, 0. The vector
  // must already reach at least four bytes past the offset.
  auto put = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  // Header, one label node for "EMH01_01" at 20, one 8-byte record at 36,
  // the string area's empty text at 44, and nothing after.
  std::vector<uint8_t> image(45, 0);
  put(image, 0, 1);
  put(image, 4, 8);
  // The areas join without gaps: 20 bytes of header, 16 of label node up to 36, 8 of record up to
  // 44, and one zero byte that ends the empty text, 45 in all.
  put(image, 8, 20);
  put(image, 12, 36);
  put(image, 16, 44);
  put(image, 20, hashName("EMH01_01"));
  put(image, 24, 0xFFFFFFFFu);
  put(image, 28, 0xFFFFFFFFu);
  put(image, 32, 0);
  const QelRecordTable table(image.data(), image.size());
  // The table is valid and its key is found, so the refusal below comes from the record size and
  // not from a failed lookup.
  ASSERT_TRUE(table.valid());
  ASSERT_NE(HitParam::findInIndexTree(table, hashName("EMH01_01")), nullptr);
  HitParamData d;
  d.mHp = 7;
  // Unlike the form that takes no table, which fills in the empty record for a missing id, this
  // one returns false and leaves the caller's data as it was.
  EXPECT_FALSE(HitParam::loadHitParam(table, "EMH01_01", d));
  EXPECT_EQ(d.mHp, 7) << "nothing is read";
}
