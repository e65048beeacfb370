#include <cfloat>
#include <cmath>
#include <vector>

#include "tests/engine/maps/adjust/AdjustFixture.h"

namespace {

// What the test state saw.
struct StateLog {
  int enters = 0, leaves = 0, chooses = 0, steps = 0, ends = 0;
  std::vector<QelVec3> subSteps;
  QelVec3 extra;  // added to every step's position
  uint32_t flags = 0;  // the flags every step reports
};
StateLog gLog;

}  // namespace

// A state that moves the box as asked and stays where it is.
class AdjTestState : public QelAdjustControlState {
  QEL_DECLARE_DTI(AdjTestState)
 public:
  void onEnter(QelAdjustControl&) override { ++gLog.enters; }
  void onLeave(QelAdjustControl&) override { ++gLog.leaves; }
  int32_t chooseState(QelAdjustControl& c, const QelVec3&, const QelVec3&, bool, bool) override {
    ++gLog.chooses;
    return c.mState;
  }
  void step(QelAdjustControlResult& out, QelAdjustControl&, const QelVec3& position, const QelVec3& movement, bool,
            bool, bool, bool) override {
    ++gLog.steps;
    gLog.subSteps.push_back(movement);
    out = QelAdjustControlResult();
    out.position = position + movement + gLog.extra;
    out.flags = gLog.flags;
  }
  int32_t endStep(QelAdjustControl& c, const QelAdjustControlResult&) override {
    ++gLog.ends;
    return c.mState;
  }
};
QEL_DEFINE_DTI(AdjTestState, QelAdjustControlState)

// A creatable class that is no adjust state.
class AdjTestNotAState : public QelObject {
  QEL_DECLARE_DTI(AdjTestNotAState)
};
QEL_DEFINE_DTI(AdjTestNotAState, QelObject)

namespace {

class AdjustControlTest : public AdjustTest {
 protected:
  void SetUp() override {
    AdjustTest::SetUp();
    gLog = StateLog();
  }
  // A 16 x 32 box standing on its position, in the test state at index 1.
  QelAdjustControl::SPtr moving(const QelVec3& at = {100, 100, 0}) {
    QelAdjustControl::SPtr c = makeControl(at, {0, 16, 16, 32, 0}, QelAdjustControl::kFly);
    EXPECT_TRUE(c->registerState(QelAdjustControl::kFly, &AdjTestState::sDTI, true));
    return c;
  }
  QelAdjustControlResult frame(QelAdjustControl& c, const QelVec3& delta, float scaleX = 1, float scaleY = 1) {
    moverOf(c).mMoveDelta = delta;
    QelAdjustControlResult r;
    c.update(r, false, false, scaleX, scaleY);
    return r;
  }
};

TEST_F(AdjustControlTest, MovementIsSplitIntoSubStepsOfAtMostHalfATile) {
  const struct {
    QelVec3 move;
    int parts;
    QelVec3 moved;
  } cases[] = {
      {{20, 0, 0}, 3, {20, 0, 0}},
      {{8, 8, 0}, 1, {8, 8, 0}},
      {{8.01f, 0, 0}, 2, {8.01f, 0, 0}},
      {{-3, -17, 5}, 3, {-3, -17, 5}},
      // Nothing to split: a non-finite request moves nothing.
      {{NAN, 4, 0}, 1, {0, 0, 0}},
      {{INFINITY, 0, 0}, 1, {0, 0, 0}},
      // An enormous one is cut into the most sub-steps there are.
      {{1.0e30f, 0, 0}, QelAdjustControl::kMaxSubSteps, {1.0e30f, 0, 0}},
  };
  for (const auto& c : cases) {
    QelAdjustControl::SPtr ctl = moving({0, 0, 0});
    gLog.subSteps.clear();
    const QelAdjustControlResult r = frame(*ctl, c.move);
    ASSERT_EQ(static_cast<int>(gLog.subSteps.size()), c.parts) << c.move.x << "," << c.move.y;
    // z is carried whole by every sub-step.
    EXPECT_FLOAT_EQ(gLog.subSteps[0].x, c.moved.x / static_cast<float>(c.parts)) << c.move.x;
    EXPECT_FLOAT_EQ(gLog.subSteps[0].y, c.moved.y / static_cast<float>(c.parts)) << c.move.x;
    EXPECT_FLOAT_EQ(gLog.subSteps[0].z, c.moved.z) << c.move.x;
    if (c.parts < 10) {
      EXPECT_NEAR(r.position.x, c.moved.x, 1e-4) << c.move.x;
      EXPECT_NEAR(r.position.y, c.moved.y, 1e-4) << c.move.x;
    }
    EXPECT_EQ(moverOf(*ctl).mPosition, r.position);
    EXPECT_EQ(moverOf(*ctl).mBasePosition, r.position);
  }
  gLog.subSteps.clear();
  QelAdjustControl::SPtr ctl = moving({0, 0, 0});
  frame(*ctl, {20, 0, 0});
  EXPECT_NEAR(gLog.subSteps[0].x, 6.6667, 1e-3);
}

TEST_F(AdjustControlTest, TheFirstSubStepEntersTheFirstState) {
  QelAdjustControl::SPtr c = moving();
  EXPECT_EQ(c->mState, QelAdjustControl::kFree);
  frame(*c, {20, 0, 0});
  EXPECT_EQ(c->mState, QelAdjustControl::kFly);
  EXPECT_EQ(gLog.enters, 1);
  EXPECT_EQ(gLog.leaves, 0);
  // Every sub-step asks the state before and after it.
  EXPECT_EQ(gLog.chooses, 3);
  EXPECT_EQ(gLog.ends, 3);
  // Requests are taken at the start of the next sub-step: index 2 holds
  // nothing here, so the step keeps the position.
  c->mNextState = QelAdjustControl::kRise;
  ASSERT_TRUE(c->mStates.erase(QelAdjustControl::kRise) <= 1);
  const QelAdjustControlResult r = frame(*c, {4, 0, 0});
  EXPECT_EQ(c->mState, QelAdjustControl::kRise);
  EXPECT_EQ(gLog.leaves, 1);
  EXPECT_FLOAT_EQ(r.position.x, 120);
}

TEST_F(AdjustControlTest, MoveLimitsCapTheFrameBeforeTheSplit) {
  QelAdjustControl::SPtr c = moving();
  // The hit work's cap: 8 pixels a frame vertically.
  cQelAdjustMoveLimit* own = c->getMoveLimit();
  ASSERT_NE(own, nullptr);
  own->mMode = cQelAdjustMoveLimit::kClampAxes;
  own->mLimitA = FLT_MAX;
  own->mLimitB = 8;
  QelAdjustControlResult r = frame(*c, {30, -12, 0});
  EXPECT_FLOAT_EQ(r.position.y, 92);
  EXPECT_FLOAT_EQ(r.position.x, 130);
  ASSERT_EQ(gLog.subSteps.size(), 4u);

  // The greatest live key wins; a dead entry is dropped on the way.
  cQelAdjustMoveLimit::SPtr length(new cQelAdjustMoveLimit());
  length->mMode = cQelAdjustMoveLimit::kClampLength;
  length->mLimitA = 5;
  c->registerMoveLimit(3, length.get());
  {
    cQelAdjustMoveLimit::SPtr gone(new cQelAdjustMoveLimit());
    c->registerMoveLimit(9, gone.get());
  }
  r = frame(*c, {6, 8, 0});
  EXPECT_FLOAT_EQ(r.position.x, 133);
  EXPECT_FLOAT_EQ(r.position.y, 96);
  EXPECT_EQ(c->mMoveLimits.count(9), 0u);
  // Key 0 is taken: a second registration there changes nothing.
  c->registerMoveLimit(0, length.get());
  EXPECT_EQ(c->getMoveLimit(), own);

  // Without any live limit the movement goes through whole.
  c->mMoveLimits.clear();
  r = frame(*c, {0, -12, 0});
  EXPECT_FLOAT_EQ(r.position.y, 84);
}

TEST_F(AdjustControlTest, ACorrectionOfTheMaximumIsDiscarded) {
  QelAdjustControl::SPtr c = moving();
  c->mMaxCorrection = 32;
  // The state adds 30 to a 2-pixel move (scaled down to 1): 31 is kept.
  gLog.extra = {30, 0, 0};
  QelAdjustControlResult r = frame(*c, {2, 0, 0}, 0.5f, 1);
  EXPECT_FLOAT_EQ(r.position.x, 131);
  EXPECT_EQ(r.flags & QelAdjustControlResult::kCorrectionDiscarded, 0u);
  // Exactly 32 is discarded: the actor moves by the raw, unscaled delta.
  gLog.extra = {31, 0, 0};
  gLog.flags = QelAdjustControlResult::kOnTiles;
  r = frame(*c, {2, 0, 0}, 0.5f, 1);
  EXPECT_FLOAT_EQ(r.position.x, 133);
  EXPECT_EQ(r.flags, QelAdjustControlResult::kOnTiles | QelAdjustControlResult::kCorrectionDiscarded);
  EXPECT_EQ(c->mResult.flags, r.flags);
  EXPECT_FLOAT_EQ(moverOf(*c).mPosition.x, 133);
}

TEST_F(AdjustControlTest, ABoxWithoutSizeMovesWithoutItsState) {
  for (const QelAdjustHitBox& box : {QelAdjustHitBox{0, 16, 0, 32, 0}, QelAdjustHitBox{0, 16, 16, 0, 0}}) {
    QelAdjustControl::SPtr c = moving();
    gLog.flags = QelAdjustControlResult::kOnTiles;
    frame(*c, {1, 0, 0});
    const int steps = gLog.steps;
    c->mHitBox = box;
    gLog.flags = 0;
    const QelAdjustControlResult r = frame(*c, {20, -4, 0});
    EXPECT_EQ(gLog.steps, steps);
    EXPECT_FLOAT_EQ(r.position.x, 121);
    EXPECT_FLOAT_EQ(r.position.y, 96);
    // The flags of the last boxed step stay.
    EXPECT_EQ(r.flags, QelAdjustControlResult::kOnTiles);
  }
}

TEST_F(AdjustControlTest, RegisteringAStateChecksTheClassFirst) {
  QelAdjustControl::SPtr c = moving();
  ASSERT_TRUE(c->registerState(7, &AdjTestState::sDTI, false));
  QelAdjustControlState* first = c->getState(7);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(c->registerState(7, &AdjTestState::sDTI, false));
  // A refused class leaves the old state in place.
  EXPECT_FALSE(c->registerState(7, &AdjTestNotAState::sDTI, true));
  EXPECT_FALSE(c->registerState(7, &QelAdjustControlState::sDTI, true));  // abstract: nothing to create
  EXPECT_FALSE(c->registerState(7, nullptr, true));
  EXPECT_EQ(c->getState(7), first);
  EXPECT_FALSE(c->registerState(8, &AdjTestNotAState::sDTI, false));
  EXPECT_EQ(c->mStates.count(8), 0u);
  EXPECT_TRUE(c->registerState(7, &AdjTestState::sDTI, true));
  EXPECT_NE(c->getState(7), nullptr);
  EXPECT_NE(c->getState(7), first);
}

TEST_F(AdjustControlTest, ReleaseCutsEveryWayBackToTheOwner) {
  QelAdjustControl::SPtr c = moving();
  QelObjParams node;
  c->createObjAdjust(&node, {0, 0, 16, 16}, 1, {});
  QelObjAdjust::SPtr body = c->getObjAdjust();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->isLinked());
  EXPECT_EQ(QelAdjustControl::ownerOf(body.get()), c.get());
  QelAdjustControl::SPtr rider = moving();
  rider->setTrack(c.get(), QelAdjustControl::kAttachTop);
  EXPECT_TRUE(c->isRider(rider.get()));

  c->release();
  EXPECT_EQ(c->mWork, nullptr);
  EXPECT_EQ(c->mMover, nullptr);
  EXPECT_FALSE(body->isLinked());
  EXPECT_EQ(QelAdjustControl::ownerOf(body.get()), nullptr);
  EXPECT_TRUE(c->mMoveLimits.empty());
  // Without its object controller the control answers a default result.
  QelAdjustControlResult r;
  r.flags = 7;
  c->update(r, false, false);
  EXPECT_EQ(r.flags, 0u);
  EXPECT_EQ(r.position, QelVec3{});
  // A step after the release still moves, unlimited.
  c->step(r, {0, 0, 0}, {0, -12, 0}, false, false);
  EXPECT_FLOAT_EQ(r.position.y, -12);

  // A control that dies leaves its riders' links empty.
  c.reset();
  EXPECT_EQ(rider->getCarrier(), nullptr);
  EXPECT_EQ(rider->mFloors[0].get(), nullptr);
}

TEST_F(AdjustControlTest, TheHighestFloorBecomesTheCarrierAndTheEarlierOnATie) {
  Body low = makeBody({50, 10, 0}, 40, 20, 1);   // top 20
  Body tieA = makeBody({90, 20, 0}, 40, 20, 1);  // top 30
  Body tieB = makeBody({130, 20, 0}, 40, 20, 1); // top 30
  QelAdjustControl::SPtr c = moving({90, 30, 0});
  c->addFloor(low.control.get(), false);
  c->addFloor(tieA.control.get(), false);
  c->addFloor(tieB.control.get(), false);
  c->addFloor(tieA.control.get(), false);  // already there
  EXPECT_EQ(c->mFloors.size(), 3u);
  QelAdjustControlResult r;
  c->selectFloorCarrier({90, 30, 0}, &r);
  EXPECT_EQ(c->getCarrier(), tieA.control.get());
  EXPECT_EQ(c->mAttachSide, QelAdjustControl::kAttachTop);
  EXPECT_EQ(r.flags, QelAdjustControlResult::kCarrierChanged);
  EXPECT_TRUE(tieA.control->isRider(c.get()));
  // The same carrier again: no change reported.
  r.flags = 0;
  c->selectFloorCarrier({90, 30, 0}, &r);
  EXPECT_EQ(r.flags, 0u);
  // A carrier held by another side is kept.
  c->setTrack(low.control.get(), QelAdjustControl::kAttachLeft);
  c->selectFloorCarrier({90, 30, 0}, &r);
  EXPECT_EQ(c->getCarrier(), low.control.get());
  c->dropTrack();
  EXPECT_EQ(c->getCarrier(), low.control.get());
  // clearFloors undoes both ends.
  c->clearFloors();
  EXPECT_TRUE(c->mFloors.empty());
  EXPECT_FALSE(tieA.control->isRider(c.get()));
}

TEST_F(AdjustControlTest, SandStopsTheNextFramesMovementBySide) {
  Body sand = makeBody({100, 140, 0}, 64, 16, adjcode::kSandBody);  // bottom 132
  QelAdjustControl::SPtr c = moving({100, 100, 0});                  // box 100..132
  // Touching the sand's underside: pushed mostly vertically.
  frame(*c, {0, 1, 0});
  ASSERT_EQ(c->mSands.size(), 1u);
  EXPECT_EQ(c->mSands[0].mMode, QelAdjustControl::cSand::kBlockUpward);
  EXPECT_TRUE(c->isSandOwner(sand.control.get()));
  QelAdjustControlResult r = frame(*c, {3, 2, 0});
  EXPECT_FLOAT_EQ(r.position.x, 103);
  EXPECT_FLOAT_EQ(r.position.y, 101);
  // Downward movement is never stopped.
  r = frame(*c, {0, -5, 0});
  EXPECT_FLOAT_EQ(r.position.y, 96);
  EXPECT_TRUE(c->mSands.empty());

  // From the side: horizontal movement stops.
  moveBody(sand, {100 + 8 + 32 - 1, 110, 0});
  moveBody(sand, {100 + 8 + 32 - 1, 110, 0});  // now at rest
  frame(*c, {0, 0, 0});
  ASSERT_EQ(c->mSands.size(), 1u);
  EXPECT_EQ(c->mSands[0].mMode, QelAdjustControl::cSand::kBlockSideways);
  r = frame(*c, {4, 2, 0});
  EXPECT_FLOAT_EQ(r.position.x, 103);
  EXPECT_FLOAT_EQ(r.position.y, 98);
  // Option bit 0 off: no sand is recorded.
  c->mOptions = 0;
  frame(*c, {0, 0, 0});
  EXPECT_TRUE(c->mSands.empty());
}

TEST_F(AdjustControlTest, PutOnGroundMovesTheActorAndRequestsGroundOutsideFly) {
  setTerrain({
      ".....",
      ".....",
      "#####",
  });
  QelAdjustControl::SPtr c = moving({40, 40, 0});
  frame(*c, {0, 0, 0});
  ASSERT_EQ(c->mState, QelAdjustControl::kFly);
  ASSERT_TRUE(c->putOnGround({40, 40, 0}));
  EXPECT_EQ(moverOf(*c).mPosition, (QelVec3{40, 16, 0}));
  EXPECT_EQ(moverOf(*c).mBasePosition, (QelVec3{40, 16, 0}));
  EXPECT_EQ(c->mNextState, QelAdjustControl::kFly);
  EXPECT_EQ(c->mResult.flags & QelAdjustControlResult::kOnTiles, 0u);
  c->mState = c->mNextState = QelAdjustControl::kFall;
  ASSERT_TRUE(c->putOnGround({20, 30, 0}));
  EXPECT_EQ(c->mNextState, QelAdjustControl::kGround);
  EXPECT_NE(c->mResult.flags & QelAdjustControlResult::kOnTiles, 0u);
  // Beyond 15 tiles nothing is found and nothing moves.
  EXPECT_FALSE(c->putOnGround({20, 16 + 16 * 15 + 1, 0}));
  EXPECT_EQ(moverOf(*c).mPosition, (QelVec3{20, 16, 0}));
}

}  // namespace

namespace {

TEST_F(AdjustControlTest, TheOwnBodyFollowsItsNodeAndRecordsItsMove) {
  Body b = makeBody({100, 50, 0}, 32, 8, 0x1);
  QelObjAdjust::SPtr body = b.control->getObjAdjust();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->isLinked());
  EXPECT_FLOAT_EQ(body->mMinX, 84);
  EXPECT_FLOAT_EQ(body->mMaxY, 54);
  EXPECT_EQ(body->mLastMove, QelVec3{});
  moveBody(b, {103, 48, 0});
  EXPECT_EQ(body->mLastMove, (QelVec3{3, -2, 0}));
  EXPECT_FLOAT_EQ(body->mMinX, 87);
  EXPECT_FLOAT_EQ(body->mMinY, 44);
  // The body's offset shifts the rectangle, not the move.
  b.control->createObjAdjust(b.node, {10, 0, 32, 8}, 0x1, {});
  EXPECT_FALSE(body->isLinked());
  QelObjAdjust::SPtr shifted = b.control->getObjAdjust();
  EXPECT_FLOAT_EQ(shifted->mMinX, 97);
  // Disabled bodies are invisible to the queries.
  b.control->setObjAdjustEnable(false);
  EXPECT_FALSE(shifted->isLinked());
  EXPECT_EQ(mContext.findObjAdjust(nullptr, {113, 48, 0}, {1, 1, 0}, 0), nullptr);
  b.control->setObjAdjustEnable(true);
  EXPECT_EQ(mContext.findObjAdjust(nullptr, {113, 48, 0}, {1, 1, 0}, 0), shifted.get());
}

}  // namespace
