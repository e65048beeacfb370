// Both behaviours of QEL_ASSERT in one build: this file takes the release
// one (log once, fall back), the death test the debug one through the
// reporting call itself.
#define QEL_ASSERT_FATAL 0
#include "engine/core/object/QelAssert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int clampedKind(int kind) {
  if (!QEL_ASSERT(kind <= 1, "kind is 0 or 1")) kind &= 1;
  return kind;
}

TEST(Assert, ReleaseFormLogsOncePerPlaceAndFallsBack) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(clampedKind(1), 1);
  EXPECT_EQ(clampedKind(2), 0);
  EXPECT_EQ(clampedKind(3), 1);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("kind is 0 or 1 (kind <= 1)"), std::string::npos) << log;
  EXPECT_EQ(log.find("kind is 0 or 1", log.find("kind is 0 or 1") + 1), std::string::npos) << log;
}

TEST(AssertDeathTest, DebugFormAbortsWithTheMessage) {
  bool reported = false;
  EXPECT_DEATH(qelAssertFailed("p != nullptr", "pass the owner", "here.cpp", 7, true, &reported),
               "here.cpp:7: assertion failed: p != nullptr\n  pass the owner");
}

}  // namespace
