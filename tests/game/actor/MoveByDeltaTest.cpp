#include <cfloat>
#include <vector>

#include "game/flow/cWorkGroup.h"
#include "game/actor/cWork.h"
#include "tests/game/actor/MoveControlFixture.h"

namespace {

class MoveByDelta : public MoveControlTest {};

// A wall from x 64 to 80, three rows high, on a floor.
const std::vector<std::string> kWall = {
    "................", "....#...........", "....#...........", "....#...........", "################",
};

TEST_F(MoveByDelta, MovesThroughTheTerrainAtOnceAndStopsAtAWall) {
  setTerrain(kWall);
  cActWork* w = spawn({40, 32, 0}, 8, 8);
  frames(1);
  const QelVec3 start = pos(w);
  // Free air: the whole vector, before any frame runs.
  w->moveByDelta(6.0f, 3.0f, 0.0f);
  EXPECT_EQ(pos(w).x, start.x + 6.0f);
  EXPECT_EQ(pos(w).y, start.y + 3.0f);
  EXPECT_EQ(w->mObjController.mBasePosition.x, pos(w).x) << "no delta is left for the next frame";
  // Far into the wall: the box stops against its west face (x 64).
  w->moveByDelta(40.0f, 0.0f, 0.0f);
  EXPECT_NEAR(pos(w).x, 60.0f, 0.01f);
  EXPECT_EQ(pos(w).y, start.y + 3.0f);
  const float stopped = pos(w).x;
  // Facing left only mirrors the box, not the move.
  w->setDirection(cActWork::kDirLeft);
  w->moveByDelta(-10.0f, 0.0f, 0.0f);
  EXPECT_EQ(pos(w).x, stopped - 10.0f);
  // The zero vector leaves it where it is.
  w->moveByDelta(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(pos(w).x, stopped - 10.0f);
  EXPECT_EQ(returnOneInt(), 1);
}

// An action actor whose centre lies 10 above its position.
struct Raised : cActWork {
  void getCenterPos(QelVec3& out) override { out = mObjController.mPosition + QelVec3(0, 10, 0); }
};

TEST_F(MoveByDelta, ActorsInRangeAreTheActionActorsWithCentresStrictlyInsideInListOrder) {
  cWorkGroup group;
  struct Case {
    float x, y;
    bool in;
  };
  // Around the point (100, 100) with 50 across and 20 up and down; the
  // centres are the positions raised by 10.
  const Case cases[] = {{149, 90, true}, {150, 90, false}, {51, 80, true},  {50, 80, false},
                        {100, 109, true}, {100, 110, false}, {100, 71, true}, {100, 70, false}};
  std::vector<cActWork*> expected;
  for (const Case& c : cases) {
    cActWork* a = place(new Raised, 5);
    a->setPosition(c.x, c.y, 0);
    group.add(a);
    if (c.in) expected.push_back(a);
    // A plain work at the same place is no action actor.
    cWork* plain = place(new cWork, 5);
    plain->setControllerPosition(QelVec3(100, 100, 0));
    group.add(plain);
  }
  std::vector<cActWork*> found;
  group.getActWorkListInRange(found, {100, 100, 0}, 20.0f, 50.0f);
  EXPECT_EQ(found, expected);
  // The largest float takes any height; the output list is appended to.
  group.getActWorkListInRange(found, {100, 100, 0}, FLT_MAX, 50.0f);
  EXPECT_EQ(found.size(), 10u);
  group.removeAll();
}

}  // namespace
