// The first top-view pilot's weapons together, as a player meets them: the
// recoveries that fill the ammunition, the counter field's boost (eight
// Absorbers, every hit taken as one), the stabs a detonated flash striker
// strikes through, and the full charge's form from the sub-weapon.
#include "game/player_shots/cPshWorkT01.h"
#include "game/player_shots/cPshWorkT01Absorber.h"
#include "game/player_shots/cPshWorkT02Bombs.h"
#include "tests/game/player_shots/TopWeaponFixture.h"

namespace {

using S = cPshWorkT02Control;
using weapontest::cCounterTarget;

class TopDorranWeapons : public TopWeaponTest {
 protected:
  cPlTDorran* gunner(int gunType, int subWeapon, std::vector<uint8_t> ammo = {10, 8, 4, 6, 3, 8, 4, 10}) {
    game->pilotGunLevel() = 7;
    game->pilotMainWeapon() = static_cast<uint8_t>(gunType);
    return armed(subWeapon, ammo);
  }
};

TEST_F(TopDorranWeapons, RecoveriesFillEveryAmmunitionCountUpToItsCapacity) {
  armed(0, {8, 5, 2, 3, 0, 6, 1, 9});
  pilot->applyRecovery(7);
  const uint8_t expected[8] = {10, 8, 4, 6, 3, 8, 4, 10};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(sub()->mAmmo[i].mCount, expected[i]) << i;
    EXPECT_EQ(game->pilotSubWeaponAmmo(i), expected[i]) << i;
  }
  armed(0, {0, 0, 0, 0, 0, 0, 0, 0});
  pilot->applyRecovery(6);
  EXPECT_EQ(sub()->mAmmo[4].mCount, 2);
  // A damaged save's counts above the capacity read as the capacity.
  armed(0, {200, 255, 9, 7, 4, 9, 5, 11});
  for (int i = 0; i < 8; ++i) EXPECT_EQ(sub()->mAmmo[i].mCount, expected[i]) << i;
}

TEST_F(TopDorranWeapons, TheFieldBoostsTheGunAndTakesEveryHitAsOne) {
  gunner(cPshWorkT01Control::kAbsorber, S::kCounterField);
  tap(28);
  ASSERT_EQ(pilot->mWeaponState, 2);
  for (int i = 0; i < 9; ++i) tap(27);
  EXPECT_EQ(live<cPshWorkT01Absorber>().size(), 8u) << "eight Absorbers while boosted";
  // A bite of 2 takes 1.
  pilot->mInvincibleTime = 0.0f;
  const int32_t before = hp();
  toptest::cTestEnemy* e = enemy(pos(pilot), 50, true);
  frames(2);
  EXPECT_EQ(hp(), before - 1);
  e->setKill(true);
}

TEST_F(TopDorranWeapons, AStabStrikesThroughADetonatedFlashStriker) {
  gunner(cPshWorkT01Control::kStinger, S::kFlashStriker);
  cCounterTarget* e = place(new cCounterTarget(1000), 6);
  e->setPosition(pos(pilot).x + 60.0f, pos(pilot).y + 6.0f, 0.0f);
  tap(27);
  ASSERT_GT(until([&] { return e->getHp() < 1000; }, 30), 0);
  frames(30);
  const int16_t stabbed = e->getHp();
  EXPECT_EQ(stabbed, 980) << "the needle's 20, the stab alone harmless";
  tap(28);
  cPshWorkT02F_Striker* striker = one<cPshWorkT02F_Striker>();
  ASSERT_NE(striker, nullptr);
  // The second press detonates it; the stab counts from that frame.
  hold(28, true);
  frames(1);
  ASSERT_NE(sub()->findActiveStriker(), nullptr);
  hold(28, false);
  const int first = 1 + until([&] { return e->getHp() < stabbed; }, 30);
  EXPECT_NEAR(first, 10, 1) << "the first strike";
  const int16_t once = e->getHp();
  const int second = until([&] { return e->getHp() < once; }, 40);
  EXPECT_NEAR(second, 20, 1) << "then every 20 frames";
  EXPECT_GT(sub()->mLinkSoundTime, 0.0f) << "the link sound plays on";
}

TEST_F(TopDorranWeapons, TheFullChargeWithTheAbsoluteCometFiresTheIceForm) {
  gunner(cPshWorkT01Control::kExCharge, S::kAbsoluteComet);
  hold(27, true);
  frames(92);
  hold(27, false);
  frames(1);
  std::vector<cPshWorkT01Ex_Charge*> shots = live<cPshWorkT01Ex_Charge>();
  int ice = 0;
  for (cPshWorkT01Ex_Charge* s : shots)
    if (s->kind() == 2 && s->mSeqIndex == 3) ++ice;
  EXPECT_GE(ice, 1);
}

}  // namespace
