// Gimmick 50: the slow field's rate by distance and radii, the groups it
// slows and those it leaves alone, and the entry it hands the scene's slow
// manager (rate, hold 4 and recovery 0.4 in their places).
#include <gtest/gtest.h>

#include "game/flow/cScene.h"
#include "game/gimmicks/cGmkWork50.h"
#include "game/scenes/cSlowManager.h"
#include "tests/game/gimmicks/TopGimmickFixture.h"

namespace {

// An acting work listed in one of the game manager's groups.
struct Member : cActWork {
  // The member joins its group on construction. If the group does not exist it stays ungrouped
  // without any error, and the field will not find it.
  explicit Member(int32_t group) {
    if (cWorkGroup* g = getWorkGroup(group)) g->add(this);
  }
};

class GmkWork50Test : public TopGimmickTest {
 protected:
  // The high hex digit of the radii is the inner radius and the low digit the outer one, in cells
  // of 16. So 0x14 means 16 and 64.
  cGmkWork50* field(int32_t radii, const QelVec3& at = {200, 100, 0}) {
    cGmkWork50* g = gimmick(new cGmkWork50(0, radii, 0, 0, 0), at);
    frames(1);
    return g;
  }
  template <class W>
  W* at(W* w, float x, float y) {
    place(w, 5);
    w->setPosition(x, y, 0);
    held.emplace_back(w);
    return w;
  }
  // Entries are matched by identity, and nullptr means the work was not slowed. The result points
  // into the manager's own list, so it must not be used after clearSlow().
  const cWorkSlowData* entry(QelWorkBase* w) {
    for (const cWorkSlowData& d : mScene->getSlowManager()->mWorks)
      if (d.mWork.get() == w) return &d;
    return nullptr;
  }
  void clearSlow() { mScene->getSlowManager()->mWorks.clear(); }
};

TEST_F(GmkWork50Test, TheRateRisesFromTheInnerRadiusToTheOuter) {
  topStage();
  struct Case {
    int32_t radii;
    float distance;
    float rate;  // 0: not slowed
  };
  // With 0x14, a distance of 40 gives (40 - 16) / (64 - 16) = 0.5, so the rate is 0.2 + 0.8 * 0.5
  // = 0.6. The outer radius itself is outside. With 0x52 the inner radius of 80 exceeds the outer
  // 32, so there is no slope: 0.2 up to the outer edge, then nothing.
  const Case cases[] = {
      {0x00, 10, 0.2f},    {0x00, 15.9f, 0.2f}, {0x00, 16, 0},  // 0 counts as one cell both ways
      {0x14, 40, 0.6f},    {0x14, 16, 0.2f},    {0x14, 8, 0.2f},  {0x14, 64, 0}, {0x14, 63, 0.2f + 0.8f * 47 / 48},
      {0x52, 20, 0.2f},    {0x52, 31, 0.2f},    {0x52, 32, 0},    // inner not smaller than outer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radii " << c.radii << " at " << c.distance);
    cGmkWork50* g = field(c.radii);
    Member* m = at(new Member(cWorkGroup::kEnemies), 200 - c.distance, 100);
    // Emptied first, so that an entry found below can only come from the direct call to
    // applySlowField().
    clearSlow();
    g->applySlowField();
    const cWorkSlowData* d = entry(m);
    if (c.rate == 0) {
      EXPECT_EQ(d, nullptr);
    } else {
      ASSERT_NE(d, nullptr);
      EXPECT_NEAR(d->mRate, c.rate, 1e-5f);
      EXPECT_EQ(d->mHold, cGmkWork50::kSlowHold);
      EXPECT_EQ(d->mRecovery, cGmkWork50::kSlowRecovery);
    }
    g->setKill(true);
    m->setKill(true);
    frames(1);
  }
}

TEST_F(GmkWork50Test, PlayersEnemiesAndShotsAreSlowedButNotGimmicksOrOtherWorks) {
  topStage();
  // The outer radius is 64 and all the works below stand within 16 of the centre, so a missing
  // entry is due to the kind of work, not to its distance.
  cGmkWork50* g = field(0x04);
  Member* player = at(new Member(cWorkGroup::kPlayers), 200, 100);
  Member* enemy = at(new Member(cWorkGroup::kEnemies), 210, 100);
  Member* ownShot = at(new Member(cWorkGroup::kPlayerShots), 200, 110);
  Member* enemyShot = at(new Member(cWorkGroup::kEnemyShots), 190, 95);
  Member* side = at(new Member(cWorkGroup::kPlayerSide), 200, 100);
  cGmkWork50* other = gimmick(new cGmkWork50(0, 0, 0, 0, 0), {205, 100, 0});
  cWork* plain = new cWork;
  place(plain, 5);
  held.emplace_back(plain);
  getWorkGroup(cWorkGroup::kEnemies)->add(plain);
  Member* ended = at(new Member(cWorkGroup::kEnemies), 200, 100);
  // No frame runs between this and the call, so the field has to pass over the ended member
  // itself.
  ended->setKill(true);
  clearSlow();
  g->applySlowField();
  for (QelWorkBase* w : {static_cast<QelWorkBase*>(player), static_cast<QelWorkBase*>(enemy),
                         static_cast<QelWorkBase*>(ownShot), static_cast<QelWorkBase*>(enemyShot)})
    EXPECT_NE(entry(w), nullptr);
  EXPECT_EQ(entry(side), nullptr) << "other groups";
  EXPECT_EQ(entry(other), nullptr) << "gimmicks";
  EXPECT_EQ(entry(plain), nullptr) << "members that are not acting works";
  EXPECT_EQ(entry(ended), nullptr) << "a member that has ended";
}

TEST_F(GmkWork50Test, AWorkInsideKeepsItsRateAndOneThatLeavesRecovers) {
  topStage();
  field(0x00);
  Member* m = at(new Member(cWorkGroup::kEnemies), 200, 100);
  frames(10);
  EXPECT_NEAR(m->mLocalTimeScale, 0.2f, 1e-5f);
  m->setPosition(300, 100, 0);
  // Four frames of hold come first. Recovery by 0.4 then leads from 0.2 through 0.6 to 1.0, and
  // the check asks for more than the first step.
  frames(4 + 2 + 1);
  EXPECT_GT(m->mLocalTimeScale, 0.2f + 0.4f);
  frames(10);
  EXPECT_EQ(m->mLocalTimeScale, 1.0f);
}

}  // namespace
