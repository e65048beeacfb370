#include <vector>

#include "game/actor/cActWork.h"
#include "tests/engine/maps/adjust/AdjustFixture.h"

namespace {

// Twenty tile rows, ground only in the bottom one (its top at y 16).
std::vector<std::string> groundAtTheBottom() {
  std::vector<std::string> rows(19, "....");
  rows.push_back("####");
  return rows;
}

TEST_F(AdjustTest, PlacingOnTheGroundLooksAtMost240PixelsDown) {
  setTerrain(groundAtTheBottom());
  struct Case {
    float y;
    uint32_t mode;
    float placedY;
  };
  const Case cases[] = {
      {100.0f, 1, 16.0f},     // ground 84 below
      {250.0f, 1, 16.0f},     // 234 below
      {300.0f, 1, 300.0f},    // 284 below: out of reach, placed where asked
      {100.0f, 0, 100.0f},    // not asked for the ground
      {100.0f, 0x11, 16.0f},  // only the low four bits count
      {100.0f, 2, 100.0f},
  };
  for (const Case& c : cases) {
    cActWork::SPtr a(new cActWork);
    cActWork::placeAt(a.get(), QelVec3(24.0f, c.y, 0.0f), c.mode);
    EXPECT_EQ(a->mObjController.mPosition.y, c.placedY) << c.y << " " << c.mode;
    EXPECT_EQ(a->mObjController.mBasePosition.y, c.placedY);
    EXPECT_EQ(a->mPlacedPos.y, c.placedY);
    EXPECT_EQ(a->mObjController.mPosition.x, 24.0f);
  }
  cActWork::placeAt(nullptr, QelVec3(24.0f, 100.0f, 0.0f), 1);  // nothing to place
}

}  // namespace
