// The first form's rain attack in a side-view arena: where the radiators
// fly and settle, which columns a volley fires, the charge and pause by the
// boss's damage count, an arena with nothing to probe, a force quit in the
// middle of the flight and a force quit out of turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/final_boss/BsWork07Rain.h"
#include "tests/game/final_boss/Bs07Fixture.h"

namespace {

using namespace BsWork07::FirstForm;
using BsWork07::cFirstForm;

constexpr uint32_t kMove = hashName("coActionMove"), kRadiation = hashName("coActionRadiation"),
                   kStandby = hashName("coActionStandby");

class Bs07RainTest : public Bs07Test {
 protected:
  // A manager set up as the form sets it up, at the form's home point.
  cRainManager* manager(const QelVec3& at, cFirstForm* owner = nullptr) {
    cRainManager* m = new cRainManager(0, 0, 0, 0);
    placeSubActor(*m, at);
    m->attachOwner(owner);
    m->attachToLayer(kManagerGroup, nullptr);
    return m;
  }
  bool anyIn(cRainManager* m, uint32_t action) { return m->anyRadiatorIn(action); }
  const QelVec3 home{512.0f, 96.0f, 0.0f};
};

TEST_F(Bs07RainTest, RadiatorsRiseToTheTurnHeightJumpToTheirColumnsAndSettleExactly) {
  arena(true, true);
  playerAt(QelVec3(400, 40, 0));
  cRainManager* m = manager(home);
  frames(2);
  EXPECT_FLOAT_EQ(m->mBaseHeight, bs07test::kFloorTop);
  EXPECT_NEAR(m->mTurnHeight, bs07test::kCeilingUnder, 0.01f);
  EXPECT_FLOAT_EQ(m->mColumnLeftX, home.x - 256.0f);
  EXPECT_EQ(m->mActionHash, kStandby);
  m->mRequest = 1;
  float highest = 0.0f;
  ASSERT_GT(until([&] {
              for (auto& r : m->mRadiators) highest = std::max(highest, pos(r.get()).y);
              return m->mActionHash == kRadiation && !anyIn(m, kMove);
            }, 600), 0);
  EXPECT_GE(highest, m->mTurnHeight) << "they climb to the turn height before the jump";
  for (int32_t c = 0; c < cRainManager::kColumns; ++c) {
    cRainRadiationer* r = m->mRadiators[static_cast<size_t>(c)].get();
    EXPECT_FLOAT_EQ(pos(r).x, home.x - 256.0f + 32.0f + 64.0f * float(c)) << "column " << c;
    EXPECT_EQ(pos(r).y, bs07test::kFloorTop + 162.0f) << "column " << c;
    EXPECT_NE(r->mHitFlags & cHitWork::kHitEnable, 0u) << "column " << c;
  }
}

TEST_F(Bs07RainTest, AnArenaWithoutFloorOrCeilingUsesTheOriginHeight) {
  arena(false, false);
  cRainManager* m = manager(home);
  frames(1);
  EXPECT_FLOAT_EQ(m->mBaseHeight, home.y);
  EXPECT_FLOAT_EQ(m->mTurnHeight, home.y);
  m->mRequest = 1;
  ASSERT_GT(until([&] { return m->mActionHash == kRadiation && !anyIn(m, kMove); }, 600), 0);
  for (auto& r : m->mRadiators) EXPECT_EQ(pos(r.get()).y, home.y + 162.0f);
}

TEST(Bs07Volley, TheNearestColumnAndDistinctNeighboursOfItsWindowFireWithoutAScene) {
  std::array<float, cRainManager::kColumns> xs{};
  for (int i = 0; i < cRainManager::kColumns; ++i) xs[static_cast<size_t>(i)] = 32.0f + 64.0f * float(i);
  struct Case {
    float playerX;
    int32_t nearest, low, high;
  };
  // Far left: the window 0 to 3 fires whole. Above column 3: the window
  // 0 to 6. Half-way between 2 and 3: the lower column.
  for (const Case& c : {Case{-500.0f, 0, 0, 3}, Case{xs[3], 3, 0, 6}, Case{(xs[2] + xs[3]) / 2, 2, 0, 5},
                        Case{2000.0f, 7, 4, 7}}) {
    const std::vector<int32_t> v = cRainManager::chooseVolley(xs, c.playerX);
    ASSERT_EQ(v.size(), 4u) << "player at " << c.playerX;
    EXPECT_EQ(v[0], c.nearest) << "player at " << c.playerX;
    EXPECT_EQ(std::set<int32_t>(v.begin(), v.end()).size(), 4u) << "player at " << c.playerX;
    for (int32_t col : v) {
      EXPECT_GE(col, c.low) << "player at " << c.playerX;
      EXPECT_LE(col, c.high) << "player at " << c.playerX;
    }
  }
}

TEST_F(Bs07RainTest, VolleysFireFourColumnsAndChargeAndPauseShrinkWithTheDamageCount) {
  EXPECT_EQ(cRainRadiationer::chargeTime(0), 80.0f);
  EXPECT_EQ(cRainRadiationer::chargeTime(1), 60.0f);
  EXPECT_EQ(cRainRadiationer::chargeTime(2), 40.0f);
  EXPECT_EQ(cRainManager::volleyPause(0), 30.0f);
  EXPECT_EQ(cRainManager::volleyPause(1), 15.0f);
  EXPECT_EQ(cRainManager::volleyPause(2), 5.0f);
  arena(true, true);
  cTestPlayer* p = playerAt(QelVec3(0, 40, 0));
  (void)p;
  cFirstForm* f = form(home, false);
  cRainManager* m = manager(home, f);
  frames(1);
  for (uint32_t count : {0u, 1u, 5u}) {
    f->mDamageCount = count;
    for (auto& r : m->mRadiators) EXPECT_EQ(r->getStage(), std::min(count, 2u));
  }
  f->mDamageCount = 1;
  m->mRequest = 1;
  ASSERT_GT(until([&] { return anyIn(m, kRadiation); }, 600), 0);
  std::set<int32_t> firing;
  for (int32_t c = 0; c < cRainManager::kColumns; ++c)
    if (m->mRadiators[static_cast<size_t>(c)]->mActionHash == kRadiation) firing.insert(c);
  EXPECT_EQ(firing, (std::set<int32_t>{0, 1, 2, 3})) << "the player at the far left";
  cRainRadiationer* r0 = m->mRadiators[0].get();
  cRainLaser* laser = r0->laser();
  ASSERT_NE(laser, nullptr);
  // The standby track, then the charge of stage 1, then the beam.
  const int beam = until([&] { return laser->mVisible != 0; }, 400);
  EXPECT_EQ(beam, int(qeldemo::kBs07RainStandbyLength + 60.0f)) << "the charge at stage 1";
  EXPECT_FLOAT_EQ(pos(laser).y, pos(r0).y - 14.0f);
  const int over = until([&] { return !anyIn(m, kRadiation); }, 400);
  EXPECT_GT(over, 60);
  const int next = until([&] { return anyIn(m, kRadiation); }, 400);
  // The manager sees the volley end one frame after the radiators leave it.
  EXPECT_EQ(next, 15 + 1) << "the pause at stage 1";
  ASSERT_GT(until([&] { return m->mActionHash == kStandby; }, 2000), 0) << "three volleys and the wind-down";
  for (auto& r : m->mRadiators) {
    EXPECT_EQ(r->mActionHash, 0u);
    EXPECT_EQ(r->mVisible, 0);
  }
}

TEST_F(Bs07RainTest, AForceQuitInFlightLeavesRadiatorsHarmlessWhereTheyAreAndIsIgnoredOutOfTurn) {
  arena(true, true);
  cRainManager* m = manager(home);
  frames(1);
  m->forceQuit();
  frames(1);
  EXPECT_EQ(m->mActionHash, kStandby) << "a manager in standby ignores it";
  m->mRequest = 1;
  frames(20);
  ASSERT_EQ(m->mActionHash, kRadiation);
  ASSERT_TRUE(anyIn(m, kMove));
  std::vector<QelVec3> at;
  std::vector<uint32_t> tracks;
  for (auto& r : m->mRadiators) tracks.push_back(track(r->mObjSeq.get()));
  m->forceQuit();
  frames(1);
  for (auto& r : m->mRadiators) at.push_back(pos(r.get()));
  ASSERT_GT(until([&] { return m->mActionHash == kStandby; }, 60), 0);
  m->forceQuit();
  frames(5);
  EXPECT_EQ(m->mActionHash, kStandby);
  for (size_t i = 0; i < m->mRadiators.size(); ++i) {
    cRainRadiationer* r = m->mRadiators[i].get();
    EXPECT_EQ(r->mActionHash, 0u) << "column " << i;
    EXPECT_EQ(r->mVisible, 0) << "column " << i;
    EXPECT_EQ(r->mHitFlags & cHitWork::kHitEnable, 0u) << "column " << i;
    EXPECT_EQ(pos(r), at[i]) << "column " << i << " stopped where it was";
    EXPECT_EQ(track(r->mObjSeq.get()), tracks[i]) << "column " << i;
  }
}

TEST_F(Bs07RainTest, AManagersEndRemovesItsRadiatorsAndTheirLasersInTheSameFrame) {
  arena(true, true);
  cRainManager* m = manager(home);
  frames(1);
  std::vector<QelTWeakPointer<BsWork07::FirstForm::cEshWork>> held;
  for (auto& r : m->mRadiators) {
    held.push_back(r.get());
    held.push_back(r->laser());
  }
  m->setKill(true);
  frames(1);
  for (auto& h : held) EXPECT_TRUE(!h || h->isKill());
}

}  // namespace
