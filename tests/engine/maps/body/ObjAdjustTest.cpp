#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/body/QelObjAdjust.h"

namespace {

// Bodies in a scroll context's ring, placed by their world rectangles.
class ObjAdjustTest : public ::testing::Test {
 protected:
  QelObjAdjust* body(float minX, float minY, float maxX, float maxY, uint32_t attributes = 1,
                     const void* owner = nullptr) {
    bodies.emplace_back(new QelObjAdjust(owner, {}, attributes, {}));
    QelObjAdjust* b = bodies.back().get();
    b->mMinX = minX;
    b->mMinY = minY;
    b->mMaxX = maxX;
    b->mMaxY = maxY;
    b->linkTo(ctx.solidRing());
    return b;
  }
  QelScrollContext ctx;
  std::vector<QelObjAdjust::SPtr> bodies;
  const int asker = 0;
};

TEST_F(ObjAdjustTest, MinimumEdgesOverlapAndMaximumEdgesDoNot) {
  QelObjAdjust* b = body(0, 0, 10, 10, 0x5);
  const struct {
    QelVec3 centre, size;
    bool hit;
  } cases[] = {
      {{-2, 5, 0}, {4, 2, 0}, true},    // right edge on min x
      {{12, 5, 0}, {4, 2, 0}, false},   // left edge on max x
      {{5, -1, 0}, {2, 2, 0}, true},    // top edge on min y
      {{5, 10, 0}, {0, 0, 0}, false},   // a point on max y
      {{5, 0, 0}, {0, 0, 0}, true},     // a point on min y
      {{NAN, 5, 0}, {2, 2, 0}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ctx.findObjAdjust(&asker, c.centre, c.size, 0) == b, c.hit) << c.centre.x << "," << c.centre.y;
  EXPECT_EQ(ctx.getObjAdjustAttr(&asker, {5, 10, 0}), 0u);
  EXPECT_EQ(ctx.getObjAdjustAttr(&asker, {5, 9.5f, 0}), 0x5u);
  // A mask bit shared with the body's attributes hides it; so does owning it.
  EXPECT_EQ(ctx.findObjAdjust(&asker, {5, 5, 0}, {1, 1, 0}, 0x4), nullptr);
  b->mOwner = &asker;
  EXPECT_EQ(ctx.findObjAdjust(&asker, {5, 5, 0}, {1, 1, 0}, 0), nullptr);
  EXPECT_EQ(ctx.getObjAdjustAttr(&asker, {5, 5, 0}), 0u);
  // A destroyed body leaves the ring.
  bodies.clear();
  EXPECT_EQ(ctx.solidRing()->mNext, ctx.solidRing());
}

TEST_F(ObjAdjustTest, PushOutFollowsTheRelativeMotionAndPicksTheShorterAxis) {
  QelObjAdjust* b = body(0, 0, 100, 20);
  const float e = 1.0f / 256;
  const struct {
    const char* what;
    QelVec3 centre, size, move, bodyMove, push;
  } cases[] = {
      // Resting still on the body's top, 1 unit in: the shorter push per
      // axis; y wins a tie against a longer x push.
      {"still", {50, 20, 0}, {10, 2, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
      // The body moves up into a still box: pushed up.
      {"body rises", {50, 24, 0}, {10, 10, 0}, {0, 0, 0}, {0, 2, 0}, {0, 1, 0}},
      {"falling", {50, 24, 0}, {10, 10, 0}, {0, -5, 0}, {0, 0, 0}, {0, 6, 0}},
      {"rising", {50, -6, 0}, {10, 10, 0}, {0, 5, 0}, {0, 0, 0}, {0, -4 - e, 0}},
      {"moving right", {-6, 10, 0}, {10, 4, 0}, {5, 0, 0}, {0, 0, 0}, {-4 - e, 0, 0}},
  };
  for (const auto& c : cases) {
    b->mLastMove = c.bodyMove;
    QelVec3 push{9, 9, 9};
    QelObjAdjust* hit = ctx.getObjAdjustPushOut(&asker, nullptr, c.centre, c.size, c.move, 0, push);
    EXPECT_EQ(hit, b) << c.what;
    EXPECT_FLOAT_EQ(push.x, c.push.x) << c.what;
    EXPECT_FLOAT_EQ(push.y, c.push.y) << c.what;
    EXPECT_EQ(push.z, 0.0f) << c.what;
  }
}

TEST_F(ObjAdjustTest, AFallingBoxThatClipsACornerLandsOnTopWhenItFellFarEnough) {
  // After the move the box overlaps the body's top-left corner by 1 in x
  // and 3 in y.
  QelObjAdjust* b = body(0, 0, 100, 20);
  const QelVec3 size{10, 10, 0};
  const struct {
    float startX, fall;
    bool up;
  } cases[] = {
      {-4, -5, true},    // was over the body in x, fell 5 > 3: lands
      {-4, -3, false},   // fell exactly 3: sideways
      {-14, -5, false},  // was beside the body before moving: sideways
  };
  for (const auto& c : cases) {
    // Ends at centre (-4, 22) whatever the fall: box x [-9, 1), y [17, 27).
    const QelVec3 centre{c.startX, 22 - c.fall, 0}, move{-4 - c.startX, c.fall, 0};
    QelVec3 push;
    ASSERT_EQ(ctx.getObjAdjustPushOut(&asker, nullptr, centre, size, move, 0, push), b);
    if (c.up) {
      EXPECT_EQ(push.x, 0.0f) << c.startX << " " << c.fall;
      EXPECT_FLOAT_EQ(push.y, 3.0f) << c.startX << " " << c.fall;
    } else {
      EXPECT_EQ(push.y, 0.0f) << c.startX << " " << c.fall;
      EXPECT_LT(push.x, -1.0f) << c.startX << " " << c.fall;
    }
  }
}

TEST_F(ObjAdjustTest, AxisDistancesSkipBodiesWithoutRelativeMotion) {
  QelObjAdjust* still = body(20, 0, 30, 10);
  QelObjAdjust* moving = body(20, 0, 30, 10);
  moving->mLastMove = {-1, 0, 0};
  still->mLastMove = {2, 0, 0};
  float distance = 5, relative = 0;
  // Moving 2 to the right: the first body moves along (relative 0) and is passed over.
  EXPECT_EQ(ctx.getObjAdjustDistX(&asker, {16, 5, 0}, {4, 4, 0}, 2, 0, distance, relative, nullptr), moving);
  EXPECT_EQ(relative, 3.0f);
  EXPECT_FLOAT_EQ(distance, 20 - (18 + 2) - 1.0f / 256);
  EXPECT_EQ(ctx.getObjAdjustDistY(&asker, {25, 12, 0}, {4, 4, 0}, -1, 0, distance, relative, nullptr), still);
  EXPECT_FLOAT_EQ(distance, 10 - (11 - 2));
  // From the body after `still`, and with a mask hiding `moving`: nothing.
  moving->mAttributes = 8;
  EXPECT_EQ(ctx.getObjAdjustDistY(&asker, {25, 12, 0}, {4, 4, 0}, -1, 8, distance, relative, still), nullptr);
  EXPECT_EQ(distance, 0.0f);
}

}  // namespace
