/*
 * Takes hit parameter tables from JSON text to a binary image and back, and checks that nothing is
 * lost on the way. Text passes through qelReadHitParamJson into a QelHitParamTable, through
 * qelHitParamImage into bytes, then through qelHitParamFromImage and qelHitParamJson into text
 * again, so one string comparison covers the whole path. The failure tests start from
 * smallTable(), spoil one thing and look in the error for the place of the fault. The helpers
 * share no state, and the build test keeps its files in a scratch folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/kvr/QelRecordTable.h"
#include "engine/core/text/QelHashName.h"
#include "tests/support/QelTestScratch.h"
#include "tools/hitparam/QelHitParamTable.h"

namespace {

std::string readText(const std::string& path) {
  // Binary mode keeps line ends as stored, since the text is later compared byte for byte. A file
  // that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

uint32_t word(const std::vector<uint8_t>& image, size_t at) {
  // Least significant byte first: 18 00 00 00 in hex reads as 24. The caller must keep at + 3
  // inside the image, as the index is not checked.
  return uint32_t(image[at]) | uint32_t(image[at + 1]) << 8 | uint32_t(image[at + 2]) << 16 |
         uint32_t(image[at + 3]) << 24;
}

QelHitParamRow row(uint32_t id, const std::string& name, int16_t hp) {
  QelHitParamRow r;
  r.objectId = id;
  r.name = name;
  r.data.mHp = hp;
  // Array elements not set here keep their defaults. The bad-input test finds reaction 3 and
  // element 2 by the text "0", so giving them a value here would break its edits.
  r.data.mDropType = 3;
  r.data.mHitReactionReaction[2] = 4;
  r.data.mElementReaction[1] = 1;
  return r;
}

// Three records, the second indexed under another id than its name.
QelHitParamTable smallTable() {
  QelHitParamTable t;
  t.rows = {row(1, "EMH01_01", 20), row(2, "MBS_O02", 4000), row(3, "BS03", 9000)};
  t.rows[1].label = "MBS_O01_02";
  return t;
}

// Replaces the first `from` after `anchor` in `text`.
std::string edit(std::string text, const std::string& anchor, const std::string& from, const std::string& to) {
  // Searching from the anchor reaches a property in the wanted record, although earlier records
  // have the same one. A missing anchor or value returns a message in place of the JSON, so an
  // outdated fixture cannot pass as the unedited table.
  const size_t a = text.find(anchor);
  const size_t at = text.find(from, a == std::string::npos ? 0 : a);
  if (a == std::string::npos || at == std::string::npos) return "fixture anchor not found: " + anchor;
  return text.replace(at, from.size(), to);
}

}  // namespace

// Both tables of the repository compile to the documented layout and read back
// to the very same text.
TEST(HitParamTool, RepositoryTablesRoundTripAndKeepTheirLayout) {
  for (const char* name : {"HitParamDB.json", "HitParamHardDB.json"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string(QEL_SOURCE_DIR) + "/game/actor/data/" + name;
    const std::string text = readText(path);
    QelHitParamTable table;
    std::string error;
    ASSERT_TRUE(qelReadHitParamJson(text, path, table, error)) << error;
    ASSERT_EQ(table.rows.size(), 109u);
    const std::vector<uint8_t> image = qelHitParamImage(table, error);
    ASSERT_FALSE(image.empty()) << error;
    // One more than the 109 rows, because record 0 is a blank one ahead of them; row i of the
    // table is therefore record i + 1.
    const uint32_t n = 110;
    EXPECT_EQ(word(image, 0), n);
    EXPECT_EQ(word(image, 4), 24u);
    EXPECT_EQ(word(image, 8), 20u);
    EXPECT_EQ(word(image, 12), 20u + 16u * n);
    // Records lie 24 bytes apart, but the last one takes only 22. With n = 110 they start at 20 +
    // 1760 = 1780 and end at 1780 + 2616 + 22 = 4418.
    EXPECT_EQ(word(image, 16), 20u + 16u * n + 24u * (n - 1) + 22u);
    // The extra entry of record 0: key 0, both links 0, after the tree.
    const size_t extra = 20 + 16 * size_t(n - 1);
    // The entry spans bytes 1764 to 1779, right up to the first record.
    EXPECT_EQ(word(image, extra), 0u);
    EXPECT_EQ(word(image, extra + 4), 0u);
    EXPECT_EQ(word(image, extra + 8), 0u);
    EXPECT_EQ(word(image, extra + 12), 0u);
    const QelRecordTable view(image.data(), image.size());
    for (uint32_t i = 0; i < 24; ++i) EXPECT_EQ(view.record(0)[i], 0) << "record 0 byte " << i;
    EXPECT_EQ(view.recordByLabel("EMH01_01"), view.record(1));
    EXPECT_STREQ(view.string(0), "");

    QelHitParamTable back;
    ASSERT_TRUE(qelHitParamFromImage(image.data(), image.size(), back, error)) << error;
    // The tables in the repository must be formatted exactly as the writer formats them: a hand
    // edit that changes only the spacing fails here too.
    EXPECT_EQ(qelHitParamJson(back), text);
  }
}

TEST(HitParamTool, SmallTableRoundTripsThroughJsonAndImage) {
  const std::string json = qelHitParamJson(smallTable());
  QelHitParamTable read;
  std::string error;
  ASSERT_TRUE(qelReadHitParamJson(json, "small.json", read, error)) << error;
  const std::vector<uint8_t> image = qelHitParamImage(read, error);
  ASSERT_FALSE(image.empty()) << error;
  const QelRecordTable view(image.data(), image.size());
  // A label takes the place of the name in the lookup, so the name finds nothing. The name must
  // still survive in the image, or the JSON comparison below would fail.
  EXPECT_EQ(view.recordByLabel("MBS_O01_02"), view.record(2));
  EXPECT_EQ(view.recordByLabel("MBS_O02"), nullptr);
  QelHitParamTable back;
  ASSERT_TRUE(qelHitParamFromImage(image.data(), image.size(), back, error)) << error;
  EXPECT_EQ(qelHitParamJson(back), json);
}

// Each bad table fails naming the file, the record and the field.
TEST(HitParamTool, BadInputNamesFileRecordAndField) {
  QelHitParamTable t = smallTable();
  const std::string good = qelHitParamJson(t);
  // These prefixes stop just before the value, so a case swaps that value alone and leaves the
  // rest of the record as it was. The writer puts numbers in quotes, hence "9000" as the text to
  // find.
  const std::string hp = "\"mHp\":{\"ArrayNum\":1,\"Value\":[{\"\":";
  const std::string reaction = std::string("\"") + HitParam::kReactionProperty[3] + "\":{\"ArrayNum\":1,\"Value\":[{\"\":";
  const std::string element = std::string("\"") + HitParam::kElementProperty[2] + "\":{\"ArrayNum\":1,\"Value\":[{\"\":";
  const std::string third = "\"ObjectId\":3,";

  QelHitParamTable dupId = smallTable();
  dupId.rows[2].name = "EMH01_01";
  QelHitParamTable dupHash = smallTable();
  dupHash.rows[0].name = "EMAT0QF";
  dupHash.rows[2].name = "EMLAF0A";  // the same name hash
  // Guards the fixture: if the hash function changed, these names might no longer collide and the
  // case would test nothing.
  ASSERT_EQ(hashName("EMAT0QF"), hashName("EMLAF0A"));
  QelHitParamTable longName = smallTable();
  longName.rows[2].name = std::string(257, 'X');

  struct Case {
    const char* what;
    std::string json;
    std::string record;
    std::string field;
  };
  // 70000 is above 65535 and -40000 below -32768, so neither fits 16 bits, signed or unsigned. For
  // duplicates the error names the later record, 3, not the one it clashes with.
  const std::vector<Case> cases = {
      {"hp above 16 bits", edit(good, third, hp + "\"9000\"", hp + "\"70000\""), "ObjectId 3 (mName \"BS03\")", "mHp"},
      {"hp below 16 bits", edit(good, third, hp + "\"9000\"", hp + "-40000"), "ObjectId 3 (mName \"BS03\")", "mHp"},
      {"hp not a number", edit(good, third, hp + "\"9000\"", hp + "\"9k\""), "ObjectId 3 (mName \"BS03\")", "mHp"},
      {"reaction above a byte", edit(good, third, reaction + "\"0\"", reaction + "\"256\""),
       "ObjectId 3 (mName \"BS03\")", HitParam::kReactionProperty[3]},
      {"element below zero", edit(good, third, element + "\"0\"", element + "\"-1\""), "ObjectId 3 (mName \"BS03\")",
       HitParam::kElementProperty[2]},
      {"name over 256 characters", qelHitParamJson(longName), "ObjectId 3 (mName \"" + std::string(257, 'X'),
       "mName"},
      {"missing property", edit(good, third, "\"mDropType\":", "\"mDropTypo\":"), "ObjectId 3 (mName \"BS03\")",
       "mDropType"},
      {"two records with one actor id", qelHitParamJson(dupId), "ObjectId 3 (mName \"EMH01_01\")", "mName"},
      {"two ids with one name hash", qelHitParamJson(dupHash), "ObjectId 3 (mName \"EMLAF0A\")", "mName"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QelHitParamTable out;
    std::string error;
    EXPECT_FALSE(qelReadHitParamJson(c.json, "bad.json", out, error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind("bad.json: ", 0), 0u) << error;
    EXPECT_NE(error.find("record " + c.record), std::string::npos) << error;
    EXPECT_NE(error.find("field " + c.field + ":"), std::string::npos) << error;
  }
}

// A failed build step writes nothing, so the last good source stays.
TEST(HitParamTool, FailedBuildKeepsTheLastGoodSource) {
  const std::string dir = qelTestScratchFolder("hitparam");
  const std::string json = dir + "/HitParamDB.json", out = dir + "/HitParamDB_table.cpp";
  // The temporary stream closes at the end of the statement, so the JSON is fully on disk before
  // the build reads it.
  std::ofstream(json, std::ios::binary) << qelHitParamJson(smallTable());
  std::string error;
  ASSERT_TRUE(qelHitParamBuildSource(json, out, "kSmall", error)) << error;
  const std::string good = readText(out);
  EXPECT_NE(good.find("extern const uint8_t kSmall[]"), std::string::npos);

  QelHitParamTable bad = smallTable();
  bad.rows[1].name = "EMH01_01";
  // Without its label, record 2 is indexed by its name again, which is now the same as that of
  // record 1.
  bad.rows[1].label.clear();
  std::ofstream(json, std::ios::binary | std::ios::trunc) << qelHitParamJson(bad);
  EXPECT_FALSE(qelHitParamBuildSource(json, out, "kSmall", error));
  EXPECT_NE(error.find(json + ": record ObjectId 2"), std::string::npos) << error;
  EXPECT_EQ(readText(out), good);
  EXPECT_FALSE(std::ifstream(out + ".part").good());
}
