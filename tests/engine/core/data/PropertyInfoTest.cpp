#include <gtest/gtest.h>

#include <vector>

#include "engine/core/data/QelPropertyBuild.h"
#include "engine/core/data/QelStringSlots.h"

namespace {

TEST(StringSlots, ReusedLastFreedFirst) {
  // The table is process-wide: work relative to what other tests left in it.
  uint32_t a = allocStringSlot();
  uint32_t b = allocStringSlot();
  EXPECT_EQ(b, a + 1);
  *stringSlot(a) = "kept";
  freeStringSlot(a);
  freeStringSlot(b);
  EXPECT_EQ(allocStringSlot(), b);
  uint32_t again = allocStringSlot();
  EXPECT_EQ(again, a);
  EXPECT_EQ(stringSlot(again)->toStdString(), "kept") << "a freed slot's string stays until written";
  // An index never handed out is not taken back, nor readable.
  uint32_t size = stringSlotTableSize();
  freeStringSlot(size + 5);
  EXPECT_EQ(stringSlot(size + 5), nullptr);
  EXPECT_EQ(allocStringSlot(), size);
  // The table is process-wide and hands out the last freed slot first: free
  // b, then a, so a second run takes a and b again, in that order. The slot
  // at the old end stays taken, so a second run's end slot is a fresh one too.
  freeStringSlot(b);
  freeStringSlot(again);
}

struct Plain : QelObject {
  int32_t hp = 0;
  QelTSharedPointer<QelObject> link;
  std::vector<QelTSharedPointer<QelObject>> pages;
  void collectProperties(std::vector<QelPropertyInfo>& list) override {
    list.push_back(qelProperty(this, "mHp", &hp));
    list.push_back(qelObjectProperty(this, "mLink", &link));
    list.push_back(qelObjectProperty(this, "mPages", &pages));
  }
};

TEST(PropertyInfo, BuildersFillDescriptors) {
  QelObject none;
  std::vector<QelPropertyInfo> list;
  none.collectProperties(list);
  EXPECT_TRUE(list.empty());

  Plain p;
  p.collectProperties(list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].typeCode, kQelPropS32);
  EXPECT_EQ(list[0].elementSize, 4);
  EXPECT_EQ(list[0].count, 1);
  EXPECT_EQ(list[0].address, &p.hp);
  EXPECT_EQ(list[0].nameHash, hashName("mHp"));
  EXPECT_EQ(list[1].typeCode, kQelPropShared);
  EXPECT_EQ(list[2].flags, kQelPropIndexed | kQelPropVector);
  EXPECT_EQ(list[2].count, -1);
}

}  // namespace
