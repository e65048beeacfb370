/*
 * Checks the lists that hold a player's shots, the clamped ammunition count, and two helpers that
 * read a work's movement and a group's enemies. The lists hold weak handles: a shot enters a side
 * list from its constructor or a top list through registerShotInCountControl, and its node stays
 * after the shot dies until something prunes it. Counts therefore cover nodes, not living shots,
 * and the tests drop their own strong pointers to make dead nodes.
 */
#include <cstdint>
#include <limits>
#include <vector>

#include "game/actor/cEmWork.h"
#include "game/player_shots/cPshCountControl.h"
#include "game/player_shots/cPshWorkSideBase.h"
#include "tests/game/player_shots/ShotFixture.h"

namespace {

// A side-view shot of no sprite, registered in the block's limiter.
struct BareShot : cPshWorkSideBase {
  explicit BareShot(cPshSideCountControl* limiter) : cPshWorkSideBase(0, block(limiter)) {}
  // Static because it runs while the base is being constructed, before the object exists. A null
  // limiter is allowed and leaves the shot unregistered.
  static cBootParam block(cPshSideCountControl* limiter) {
    cBootParam b;
    b.mCountControl = limiter;
    return b;
  }
};

using CountControlTest = ShotTest;

TEST_F(CountControlTest, DeadHandlesCountUntilPrunedAndPruningKeepsOrder) {
  cPshSideCountControl::SPtr limiter(new cPshSideCountControl);
  cPshWorkSideBase::SPtr a(new BareShot(limiter.get())), b(new BareShot(limiter.get())),
      c(new BareShot(limiter.get()));
  ASSERT_EQ(limiter->count(), 3u) << "every shot registers from its constructor";
  // The test's pointer is the one strong reference, so clearing it destroys the shot and leaves a
  // dead handle in the list.
  a = nullptr;
  c = nullptr;
  EXPECT_EQ(limiter->count(), 3u) << "dead handles still count";
  EXPECT_EQ(limiter->getFirstLiveShot().get(), b.get()) << "the first live shot skips the dead front";
  limiter->removeEndedShots();
  ASSERT_EQ(limiter->count(), 1u);
  EXPECT_EQ(limiter->mShots.front().get(), b.get());
  // Removing by pointer works on a living shot: b is still held here and simply leaves the list.
  limiter->removeShot(b.get());
  EXPECT_EQ(limiter->count(), 0u);
  EXPECT_EQ(limiter->getFirstLiveShot().get(), nullptr);
  // A shot without a limiter registers nowhere, and one that outlives its
  // limiter only holds a dead link.
  cPshWorkSideBase::SPtr loose(new BareShot(nullptr));
  cPshWorkSideBase::SPtr orphan(new BareShot(limiter.get()));
  limiter = nullptr;
  EXPECT_EQ(orphan->mCountControl.get(), nullptr);
}

TEST_F(CountControlTest, EndingTheOldestWalksDeadNodesAndEndingAllKeepsNodes) {
  cPshTopCountControl::SPtr top(new cPshTopCountControl);
  cPshSideCountControl::SPtr holder(new cPshSideCountControl);
  std::vector<cPshWorkSideBase::SPtr> shots;
  for (int i = 0; i < 3; ++i) {
    // The constructor puts the shot in the side list; the call below adds it to the top list, the
    // one under test.
    shots.emplace_back(new BareShot(holder.get()));
    registerShotInCountControl(top.get(), shots.back().get());
  }
  shots[0] = nullptr;
  // Two nodes from the front: the dead first one and the second.
  top->endOldestShots(2);
  // The dead node uses up one of the two, so just one living shot is asked to end and the third is
  // untouched.
  EXPECT_EQ(shots[1]->mEndRequest, 1);
  EXPECT_EQ(shots[2]->mEndRequest, 0);
  ASSERT_EQ(top->count(), 2u) << "the dead node stays, the ended one goes";
  EXPECT_EQ(top->mShots.back().get(), shots[2].get());

  top->endAllShots();
  // The second call finds shots already asked to end and must change nothing.
  top->endAllShots();
  EXPECT_EQ(shots[2]->mEndRequest, 1);
  EXPECT_EQ(top->count(), 2u) << "ending all leaves the nodes for the prune";

  cPshTopCountControl::SPtr empty(new cPshTopCountControl);
  empty->endAllShots();
  empty->endAllShots();
  empty->endOldestShots(5);
  EXPECT_EQ(empty->count(), 0u);
}

TEST_F(CountControlTest, AmmunitionStaysBetweenZeroAndItsMaximum) {
  struct Case {
    int32_t count, max, delta, stored, returned;
  };
  const int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  // Above the maximum both values are clamped: 5 + 9 gives 10. Below zero the store stops at 0 but
  // the raw sum is returned: 5 - 8 stores 0 and returns -3, so a caller can see the shortfall. The
  // kMax case would overflow a 32-bit sum.
  for (const Case& c : {Case{5, 10, 3, 8, 8}, Case{5, 10, 9, 10, 10}, Case{5, 10, -5, 0, 0},
                        Case{5, 10, -8, 0, -3}, Case{0, 0, 1, 0, 0}, Case{kMax, kMax, kMax, kMax, kMax},
                        Case{0, 10, kMin, 0, kMin}}) {
    cPshBulletNumControl::SPtr ammo(new cPshBulletNumControl);
    ammo->mCount = c.count;
    ammo->mMax = c.max;
    EXPECT_EQ(ammo->addCount(c.delta), c.returned) << c.count << " + " << c.delta;
    EXPECT_EQ(ammo->mCount, c.stored) << c.count << " + " << c.delta;
  }
}

TEST_F(CountControlTest, MoveVectorFallsBackToTheFrameDeltaAndEnemiesAreListed) {
  cActWork* mover = place(new cActWork, 5);
  mover->setTweenVelocity(0, 3.0f, QelObjController::kForever);
  mover->setTweenVelocity(1, -4.0f, QelObjController::kForever);
  QelVec3 v = getWorkMoveVector(mover);
  EXPECT_EQ(v.x, 3.0f);
  EXPECT_EQ(v.y, -4.0f);
  // The tweens run forever and take precedence, so they must stop before the frame's move delta
  // can show through.
  mover->stopAllTweens();
  mover->mObjController.mMoveDelta = QelVec3(1.0f, 2.0f, 5.0f);
  v = getWorkMoveVector(mover);
  EXPECT_EQ(v.z, 5.0f) << "no motion values: this frame's move delta";
  EXPECT_EQ(getWorkMoveVector(nullptr).x, 0.0f);

  cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
  ASSERT_NE(enemies, nullptr);
  cEmWork* enemy = place(new cEmWork, 5);
  cActWork* other = place(new cActWork, 5);
  // A work that is no cEmWork is put in the group by hand, so the list has something to leave out.
  enemies->add(other);
  // The leading null shows that the call appends and does not clear the vector.
  std::vector<cEmWork*> list{nullptr};
  enemies->getEmWorkList(list);
  EXPECT_EQ(list, (std::vector<cEmWork*>{nullptr, enemy})) << "appended, enemies only";
}

}  // namespace
