/*
 * Checks the table of set kinds and the two ways to look a kind up. The first test walks the whole
 * table for duplicates and null fields, then compares chosen rows through the engine's index. The
 * second looks kinds up by category and number, including one that does not exist.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/resource/QelSSetEng.h"
#include "tests/support/QelTestSingletons.h"

namespace {

class SetRegistryTest : public ::testing::Test {
 protected:
  // Declared before mEng because members are initialised in order: the singleton has to be set up
  // before getInstance() runs.
  QelTestSingletons mSingletons{{"QelSSetEng"}};
  QelSSetEng* mEng = QelSSetEng::getInstance();
};

TEST_F(SetRegistryTest, EveryKindOnceWithItsLayerListAndMargin) {
  ASSERT_EQ(qelSetKindCount(), 124);
  std::set<uint32_t> kinds;
  for (int i = 0; i < qelSetKindCount(); ++i) {
    const QelSetKindRecord& r = qelSetKindTable()[i];
    EXPECT_TRUE(kinds.insert(r.kind).second) << std::hex << "kind 0x" << r.kind << " twice";
    EXPECT_NE(r.create, nullptr) << std::hex << "kind 0x" << r.kind;
    ASSERT_NE(r.resources, nullptr) << std::hex << "kind 0x" << r.kind;
  }
  // Category defaults and the exceptions behind them.
  struct Case { uint32_t kind, layer; float margin; const char* list; };
  // Layer and margin do not follow from the category alone: 0x60100 has layer 3 and margin 1024,
  // while 0x60103 has 2 and 512.
  const Case cases[] = {
      {0x10001, 6, 32, "Emv01_01.osb"},
      {0x10103, 6, 1024, "Emh03_01.osb"},
      {0x10115, 6, 32, "Emh15_01.osb|Pl01_SubWeapon_T.osb"},
      {0x20006, 6, 512, nullptr},
      {0x20132, 6, 512, "Mbsd02_01.osb|Battle.osb|MapEff_\xEF\xBC\xA7.osb"},
      {0x20501, 6, 512, "Bs07_02.osb|Bs07_03.osb|Set98_03.osb"},
      {0x5000F, 8, 32, "Demo_A-Blast.osb"},
      {0x60001, 2, 32, "Set99_01.osb"},
      {0x6000B, 2, 512, "Set13_01.osb"},
      {0x600FF, 2, 512, ""},
      {0x60100, 3, 1024, "Planet_Select.osb"},
      {0x60103, 2, 512, "Planet_Select.osb"},
      {0x600E9, 2, 32, "Set28_01.osb|Warning_Text.osb|"},
      {0x70001, 10, 32, "Item_Pl03.osb"},
      {0xA0000, 6, 32, "Set97_01.osb"},
  };
  mEng->registerSetKinds();
  mEng->registerSetKinds();  // twice gives the same index
  for (const Case& c : cases) {
    const QelSetKindRecord* r = mEng->find(c.kind);
    ASSERT_NE(r, nullptr) << std::hex << "kind 0x" << c.kind;
    EXPECT_EQ(r->layer, c.layer) << std::hex << "kind 0x" << c.kind;
    EXPECT_EQ(r->margin, c.margin) << std::hex << "kind 0x" << c.kind;
    // A null list means that the row's resources are not compared here; 0x20006 has its own check
    // below.
    if (c.list) {
      EXPECT_STREQ(r->resources, c.list) << std::hex << "kind 0x" << c.kind;
    }
  }
  // 27 characters end inside the second file name, so only the start of the list is fixed.
  EXPECT_EQ(std::string(mEng->find(0x20006)->resources).substr(0, 27), "Set28_01.osb|Warning_Text.o");
  EXPECT_EQ(mEng->find(0x600FD), nullptr);
}

TEST_F(SetRegistryTest, FindSetKindByCategoryAndNumber) {
  // The category sits above the low 16 bits: 6 and 0x1F give 0x6001F.
  QelSetKindRecord r = QelSSetEng::findSetKind(6, 0x1F);
  EXPECT_EQ(r.kind, 0x6001Fu);
  EXPECT_STREQ(r.resources, "Set01_01.osb");
  EXPECT_EQ(r.layer, 2u);
  // Between 0x600FC and 0x600FE there is nothing: the all-zero record.
  r = QelSSetEng::findSetKind(6, 0xFD);
  // find() answers null for this same gap, but findSetKind() returns a record by value, so a
  // caller has to test its fields.
  EXPECT_EQ(r.kind, 0u);
  EXPECT_EQ(r.layer, 0u);
  EXPECT_EQ(r.resources, nullptr);
  EXPECT_EQ(r.create, nullptr);
  EXPECT_EQ(r.margin, 0.0f);
  // Kinds not built yet make no work.
  r = QelSSetEng::findSetKind(1, 1);
  // The function pointer itself is set for such kinds; it is the result of the call that has to be
  // tested for null.
  EXPECT_EQ(r.create({0, 0, 0}, r.kind, 0, 0, 0, 0, 0), nullptr);
}

}  // namespace
