/*
 * Checks the rounding of coordinates to 16-pixel cells and the script type behind the mixin that
 * hit works carry. The type is looked up by hashed name, asked for its operators and fields, and
 * then used to create an instance.
 */
#include <gtest/gtest.h>

#include "engine/core/kvr/QelKVRTypeInfo.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cAdjUtil.h"
#include "game/actor/cHitWork.h"

namespace {

// The fraction is dropped toward zero before rounding down to a multiple of 16, so -0.5 lands in
// cell 0 and -16.5 in cell -16, while -17 goes to -32. Values beyond the int range clamp to its
// ends.
TEST(AdjUtil, CellsAreSixteenPixelsWithFractionsBelowZeroInTheCellAtZero) {
  const struct {
    float x, start;
  } cases[] = {
      {0, 0}, {15.99f, 0}, {16, 16}, {31.9f, 16}, {-0.5f, 0}, {-1, -16},
      {-16, -16}, {-16.5f, -16}, {-17, -32}, {1e20f, 2147483632.0f}, {-1e20f, -2147483648.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(cAdjUtil::cellStart(c.x), c.start) << c.x;
  // The end lies 1/256 short of the next cell's start.
  EXPECT_FLOAT_EQ(cAdjUtil::cellEnd(0), 15.99609375f);
  EXPECT_FLOAT_EQ(cAdjUtil::cellEnd(-1), -0.00390625f);
  EXPECT_FLOAT_EQ(cAdjUtil::cellEnd(31.9f), 31.99609375f);
}

TEST(AdjUtil, TheScriptTypeHasOnlyItsAssignmentAndTheConditional) {
  const QelKVRTypeInfo& type = adjUtilType();
  const uint32_t own = hashName("cAdjUtil");
  EXPECT_EQ(QelKVRTypeInfo::find(own), &type);
  EXPECT_EQ(type.getParent(), nullptr);
  EXPECT_EQ(type.findOperator(kKVROpAssign, own), kvrOpPop);
  EXPECT_EQ(type.findOperator(kKVROpConditional, 0), kvrOpConditional);
  for (int code = 0; code < kKVROperatorCount; ++code) {
    if (code == kKVROpAssign || code == kKVROpConditional) continue;
    EXPECT_EQ(type.findOperator(code, own), nullptr) << code;
    EXPECT_EQ(type.findOperator(code, 0), nullptr) << code;
  }
  // Assignment is found only under the type's own hash, the conditional under operand 0.
  EXPECT_EQ(type.findOperator(kKVROpAssign, 0), nullptr);
  const QelKVRTypeInfo* owner = nullptr;
  EXPECT_EQ(type.findField(hashName("mHp"), &owner), nullptr);
  // Instances are made and destroyed through the type.
  auto* one = static_cast<cAdjUtil*>(type.newInstance());
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->getAdjUtilTypeInfo(), &type);
  delete one;
  // Every hit work carries the mixin.
  cHitWork work;
  const cAdjUtil& mixin = work;
  EXPECT_EQ(mixin.getAdjUtilTypeInfo(), &type);
}

}  // namespace
