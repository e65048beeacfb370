// The area tests the gimmicks' neighbours share.
#include <gtest/gtest.h>

#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkAreas.h"
#include "tests/game/gimmicks/GimmickActors.h"

namespace {

using GmkAreasTest = GmkTest;

// Puts a table of area codes one by one into the game manager and checks isSandSnowArea for each:
// 0x600000C and 0x600002A answer true, while a code differing only in its last or first digit, and
// zero, answer false.
TEST_F(GmkAreasTest, OnlyTheTwoSandAndSnowAreasAreSandAndSnow) {
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  struct Case {
    uint32_t area;
    bool sandSnow;
  };
  for (const Case& c : {Case{0x600000C, true}, Case{0x600002A, true}, Case{0x600000D, false},
                        Case{0x500000C, false}, Case{0, false}}) {
    game->mAreaCode = c.area;
    EXPECT_EQ(isSandSnowArea(), c.sandSnow) << std::hex << c.area;
  }
}

}  // namespace
