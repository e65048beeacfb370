// The weighted choice of the next action: draws by remainder over the
// summed weights, and the repeat limit that replaces a run's next draw by
// the following entry.
#include <vector>

#include <gtest/gtest.h>

#include "game/actor/cActionSelectControl.h"

namespace {

using Entries = std::vector<cActionSelectData>;

// The side-view enemy's table: weights 8, 6, 2 for ids 0, 1, 2.
const Entries kThreeActions = {{8, 0}, {6, 1}, {2, 2}};

// The remainder of random by the summed weights is matched against a running sum, and the first
// entry whose sum is strictly above it wins. With weights 8, 6, 2 the total is 16: remainders 0 to
// 7 give id 0, 8 to 13 give id 1, 14 and 15 give id 2. The strict comparison is what lets a
// zero-weight entry be passed over, since it leaves the running sum unchanged.
TEST(ActionSelect, PickChoosesByRemainderOverTheTotalWeight) {
  struct Case {
    const char* what;
    Entries entries;
    uint32_t random;
    int32_t id;
    uint32_t lastIndex;  // after the draw; starts at 0
  };
  const Case cases[] = {
      {"remainder 0", kThreeActions, 0, 0, 0},
      {"remainder 7", kThreeActions, 16 * 5 + 7, 0, 0},
      {"remainder 8", kThreeActions, 8, 1, 1},
      {"remainder 13", kThreeActions, 16 * 9 + 13, 1, 1},
      {"remainder 14", kThreeActions, 14, 2, 2},
      {"remainder 15", kThreeActions, 0xFFFFFFFFu, 2, 2},
      {"weight 0 is never drawn", {{5, 7}, {0, 9}, {5, 3}}, 5, 3, 2},
      {"random 0 takes the first weighted entry", {{0, 3}, {2, 6}}, 0, 6, 1},
      {"no weight: zero entry", {{0, 3}, {0, 6}}, 1, 0, 0},
      {"weights summing to 2^32 total 0", {{0xFFFFFFFFu, 4}, {1, 5}}, 7, 0, 0},
      // The float sum of the two weights rounds to 2^32, which is not above
      // the remainder rounded the same way.
      {"float rounding chooses nothing", {{3000000000u, 1}, {1294967295u, 2}}, 4294967294u, 0, 0},
      {"no entries", {}, 3, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh table for each case, because pick also writes mLastIndex and a case that draws
    // nothing expects the starting 0. The table points into the case's vector, so the cases must
    // outlive it.
    cSelectDataTable<cActionSelectData> table;
    table.mData = c.entries.data();
    table.mNum = static_cast<uint32_t>(c.entries.size());
    const cActionSelectData got = table.pick(c.random);
    EXPECT_EQ(got.mActionId, c.id) << c.what;
    EXPECT_EQ(table.mLastIndex, c.lastIndex) << c.what;
  }
}

// The count holds repeats after the first draw of a run, so it is 0 on a new id. With limit 2,
// draws 8, 9, 10 all pick id 1: the count goes 0, 1, and the third draw would bring it to 2, so
// the next entry by position, id 2, is returned and the count returns to 0. mLastAction starts at
// 0, which is why an opening id 0 already counts as a repeat.
TEST(ActionSelect, RepeatLimitReplacesTheDrawThatWouldExceedIt) {
  struct Case {
    const char* what;
    Entries entries;
    int16_t limit;
    std::vector<uint32_t> randoms;
    std::vector<int32_t> ids;
    int32_t lastAction;
    uint16_t repeatCount;
  };
  const Case cases[] = {
      {"X, X, X becomes X, X, next", kThreeActions, 2, {8, 9, 10}, {1, 1, 2}, 2, 0},
      {"a run starts again after the replacement", kThreeActions, 2, {8, 8, 8, 8, 8}, {1, 1, 2, 1, 1}, 1, 1},
      {"a first id 0 already repeats the start", kThreeActions, 2, {0, 0, 0}, {0, 1, 0}, 0, 0},
      {"another id resets the count", kThreeActions, 2, {8, 0, 8, 8}, {1, 0, 1, 1}, 1, 1},
      {"the replacement may have weight 0", {{5, 7}, {0, 9}, {5, 3}}, 2, {0, 0, 0}, {7, 7, 9}, 9, 0},
      {"the replacement may be the same id", {{1, 4}, {1, 4}, {1, 5}}, 2, {0, 0, 0}, {4, 4, 4}, 4, 0},
      {"the replacement wraps to the first entry", kThreeActions, 2, {14, 15, 14}, {2, 2, 0}, 0, 0},
      {"limit 0 never replaces", kThreeActions, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0},
      {"limit -1 never replaces", kThreeActions, -1, {8, 8, 8}, {1, 1, 1}, 1, 0},
      // No entry follows in an empty table: id 0 stands.
      {"an empty table with a limit answers 0", {}, 2, {5, 5, 5}, {0, 0, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    cActionSelectControl control;
    control.mTable.mData = c.entries.data();
    control.mTable.mNum = static_cast<uint32_t>(c.entries.size());
    control.mRepeatLimit = c.limit;
    std::vector<int32_t> ids;
    // One control serves the whole sequence, since the last action and the count carry over from
    // draw to draw.
    for (uint32_t r : c.randoms) ids.push_back(control.selectAction(r));
    EXPECT_EQ(ids, c.ids) << c.what;
    EXPECT_EQ(control.mLastAction, c.lastAction) << c.what;
    EXPECT_EQ(control.mRepeatCount, c.repeatCount) << c.what;
  }
}

TEST(ActionSelect, CreatedByClassNameEmptyAndUnlimited) {
  const QelDTI* type = QelDTI::findByName("cActionSelectControl");
  ASSERT_NE(type, nullptr);
  cActionSelectControl::SPtr control(cActionSelectControl::castFrom(type->create()));
  ASSERT_TRUE(control);
  EXPECT_EQ(control->mTable.mData, nullptr);
  EXPECT_EQ(control->mTable.mNum, 0u);
  EXPECT_EQ(control->mTable.mLastIndex, 0u);
  EXPECT_EQ(control->mLastAction, 0);
  // A limit of -1 switches replacement off, so a new control repeats freely until a limit is set.
  EXPECT_EQ(control->mRepeatLimit, -1);
  EXPECT_EQ(control->mRepeatCount, 0);
  EXPECT_EQ(control->selectAction(12345), 0);
}

}  // namespace
