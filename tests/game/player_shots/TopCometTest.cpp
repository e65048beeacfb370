// The first top-view pilot's comets as a player meets them: the barrier a
// grazing comet becomes, the launch of every comet at one target, each on
// its own frame, the spread that frees the list, and one barrier at a time.
#include <cmath>

#include "game/player_shots/cPshWorkT02Comets.h"
#include "tests/game/player_shots/TopWeaponFixture.h"

namespace {

using S = cPshWorkT02Control;
using weapontest::cCounterTarget;

class TopComet : public TopWeaponTest {
 protected:
  // The comets of the selected kind, fired one a press, grown out.
  void comets(int n, int kind = S::kReactiveComet) {
    armed(kind);
    for (int i = 0; i < n; ++i) tap(28);
    frames(50);
  }
};

TEST_F(TopComet, AGrazingCircleCometBecomesABarrierAndALaunchedOneDoesNot) {
  comets(1);
  QelTWeakPointer<cPshWorkT02R_Comet> comet(one<cPshWorkT02R_Comet>());
  ASSERT_NE(comet.get(), nullptr);
  QelVec3 c;
  pilot->getCenterPos(c);
  // An enemy on the orbit, 32 pixels out, where the comet passes.
  cCounterTarget* e = place(new cCounterTarget(100), 6);
  e->setPosition(c.x - 32.0f, c.y - 8.0f, 0.0f);
  const int n = until([&] { return e->getHp() < 100; }, 60);
  ASSERT_GT(n, 0) << "it grazed the enemy";
  EXPECT_EQ(one<cPshWorkT02CometBarrier>(), nullptr) << "not on the hit's own frame";
  frames(1);
  EXPECT_NE(one<cPshWorkT02CometBarrier>(), nullptr) << "a barrier on the next update";
  EXPECT_TRUE(comet.get() == nullptr || comet.get()->mEndRequest != 0) << "the comet went into it";
  EXPECT_GT(sub()->mBarrierTime, 25.0f);
  EXPECT_TRUE(pilot->isFloorDamageImmune()) << "the standing barrier keeps the floors off";
  e->setKill(true);
  ASSERT_GT(until([&] { return one<cPshWorkT02CometBarrier>() == nullptr; }, 80), 0) << "its animation ends it";

  // Launched at an enemy ahead, the comet hits it and flies on.
  game->pilotSubWeapon() = S::kReactiveComet;
  tap(28);
  frames(50);
  cCounterTarget* t = place(new cCounterTarget(100), 6);
  t->setPosition(c.x + 120.0f, c.y - 8.0f, 0.0f);
  QelVec3 at;
  t->getCenterPos(at);
  ASSERT_TRUE(sub()->shootComets(0, t, at));
  ASSERT_GT(until([&] { return t->getHp() < 100; }, 80), 0);
  frames(2);
  EXPECT_EQ(one<cPshWorkT02CometBarrier>(), nullptr);
}

TEST_F(TopComet, ThreeCometsSentAtATargetLeaveSixSixteenAndTwentySixFramesLater) {
  comets(3);
  std::vector<cPshWorkT02R_Comet*> all = live<cPshWorkT02R_Comet>();
  ASSERT_EQ(all.size(), 3u);
  std::vector<QelTWeakPointer<cPshWorkT02R_Comet>> held(all.begin(), all.end());
  ASSERT_TRUE(sub()->shootComets(0, nullptr, pos(pilot) + QelVec3(200.0f, 0.0f, 0.0f)));
  std::vector<int> left(3, -1);
  for (int f = 1; f <= 40; ++f) {
    frames(1);
    for (int k = 0; k < 3; ++k)
      if (left[k] < 0 && held[k].get() != nullptr && held[k].get()->mSpeed == 8.0f) left[k] = f;
  }
  EXPECT_NEAR(left[0], 6, 1);
  EXPECT_EQ(left[1] - left[0], 10);
  EXPECT_EQ(left[2] - left[1], 10);
}

TEST_F(TopComet, ASpreadFreesTheListAtOnceAndANewBarrierEndsTheOld) {
  comets(4, S::kAbsoluteComet);
  ASSERT_EQ(sub()->listCount(S::kAbsoluteList), 4u);
  ASSERT_TRUE(sub()->spreadComets(pilot));
  frames(1);
  EXPECT_EQ(sub()->listCount(S::kAbsoluteList), 0u);
  EXPECT_EQ(live<cPshWorkT02A_Comet>().size(), 4u) << "they fly outward";
  sub()->mAmmo[S::kAbsoluteComet].mCount = 4;
  for (int i = 0; i < 4; ++i) tap(28);
  EXPECT_EQ(sub()->listCount(S::kAbsoluteList), 4u) << "four new ones at once";
  frames(70);
  EXPECT_EQ(live<cPshWorkT02A_Comet>().size(), 4u) << "the spread ones are gone after 64 frames";

  sub()->createCometBarrier(pilot, true);
  QelTWeakPointer<cPshWorkT02CometBarrier> first(one<cPshWorkT02CometBarrier>());
  ASSERT_NE(first.get(), nullptr);
  EXPECT_TRUE(first.get()->isAbsolute());
  sub()->createCometBarrier(pilot, false);
  EXPECT_EQ(first.get()->mEndRequest, 1);
  frames(2);
  EXPECT_EQ(one<cPshWorkT02CometBarrier>(), sub()->mBarrier.get());
}

}  // namespace
