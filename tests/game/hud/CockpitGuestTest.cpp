// The guest pilot set's cockpits: the dash cells filling, emptying and
// recharging, the weapon gauge's shortage look, the guest's own weapon key,
// icons that follow changes made by the player's own controls, and the
// guest menus that equip as the cursor moves.
#include <cmath>
#include <limits>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/hud/cHudPL_03Side.h"
#include "game/hud/cHudPL_03Top.h"
#include "tests/game/hud/CockpitFixture.h"

namespace {

// Exercises the guest's side and top cockpits by changing the guest information object directly,
// or by pressing keys in the menu, and reading the resulting tracks and counters. The start helper
// prepares the guest information, the player and the link between them before the cockpit's first
// frame, so that frame synchronises with known values. Later writes show up from the next frame.
// Weapon tests go both ways: a weapon set in the information object changes the cockpit, and a
// cursor move in the menu changes the information object.
constexpr int32_t kVehicleKey = 30, kGuestKey = 31, kKeyDown = 25, kKeyRight = 23;
constexpr uint32_t kDashFillCue = 0x2ad23334u;

class GuestCockpit : public CockpitTest {
 protected:
  // Hides the fixture's start(), whose second argument is hit points; here it is the number of
  // dash charges. The guest kind is set first because the information object comes from it, and
  // the player link needs the player to exist.
  template <class C>
  Recording<C>* start(int32_t kind, int32_t charges = 3) {
    game->setGuestInfo(kind);
    guest = cPlSkarleInformation::getInstance();
    EXPECT_NE(guest, nullptr);
    guest->mDashCharges = charges;
    pilot = playerOfKind(kind, 8);
    game->setGuestInfoPlayer(pilot);
    Recording<C>* hud = cockpit<C>(kind % 3);
    frames(1);
    return hud;
  }
  // Hidden cells are reported as 0, so a single comparison checks both which cells show and what
  // they play.
  template <size_t N>
  static std::vector<uint32_t> tracks(const cHudPLSprite (&cells)[N]) {
    std::vector<uint32_t> out;
    for (const cHudPLSprite& c : cells) out.push_back(c.isShown() ? c.track() : 0);
    return out;
  }

  cPlSkarleInformation* guest = nullptr;
};

const uint32_t kOn = hashName("Blitz_On"), kIn = hashName("Blitz_In"), kOut = hashName("Blitz_Out"),
               kOff = hashName("Blitz_Off"), kStep1 = hashName("Blitz01"), kStep2 = hashName("Blitz02");

TEST_F(GuestCockpit, ASpentDashCellEmptiesThenShowsItsRechargeAndFillsAgain) {
  auto* hud = start<cHudPL_03Side>(7);
  EXPECT_EQ(tracks(hud->mDashCells), (std::vector<uint32_t>{kOn, kOn, kOn, 0, 0, 0})) << "three cells owned";
  guest->mDashCharges = 2;
  frames(1);
  EXPECT_EQ(track(hud->mDashCells[2]), kOut);
  // Running the whole emptying track leads to the off look, and the recharge steps begin one frame
  // later.
  frames(static_cast<uint32_t>(qeldemo::kDashOutFrames));
  EXPECT_EQ(track(hud->mDashCells[2]), kOff);
  frames(1);
  EXPECT_EQ(track(hud->mDashCells[2]), kStep1);
  // 95 / 90 is 1 when cut to a whole number, which selects the second recharge look.
  guest->mDashTimer = 95.0f;
  frames(1);
  EXPECT_EQ(track(hud->mDashCells[2]), kStep2) << "one step each 90 frames";
  // The quotient is far too large for an integer, so the step must be bounded before it is
  // converted.
  guest->mDashTimer = 1e30f;
  frames(1);
  EXPECT_EQ(track(hud->mDashCells[2]), hashName("Blitz06")) << "the last step at most";
  EXPECT_EQ(hud->count(kDashFillCue), 0);
  guest->mDashCharges = 3;
  frames(1);
  EXPECT_EQ(track(hud->mDashCells[2]), kIn);
  EXPECT_EQ(hud->count(kDashFillCue), 1);
  // The cue belongs to the start of the filling; reaching the lit look must not play it again.
  frames(static_cast<uint32_t>(qeldemo::kDashInFrames));
  EXPECT_EQ(track(hud->mDashCells[2]), kOn);
  EXPECT_EQ(hud->count(kDashFillCue), 1);
}

TEST_F(GuestCockpit, AtMostSixDashCellsShow) {
  // The 200 charges are far more than the cells. Three cells are owned without flags, and the
  // three flags set below bring that to six.
  auto* hud = start<cHudPL_03Top>(8, 200);
  for (int32_t flag : {355, 357, 432}) game->setGameFlag(flag, true);
  frames(1);
  EXPECT_EQ(tracks(hud->mDashCells), (std::vector<uint32_t>(6, kOn)));
  // The cells past the owned ones wait in their lit look, hidden.
  game->setGameFlag(432, false);
  frames(1);
  EXPECT_FALSE(hud->mDashCells[5].isShown());
  EXPECT_EQ(track(hud->mDashCells[5]), kOn);
}

TEST_F(GuestCockpit, TheBarShowsItsShortageLookBelowTheWeaponsCost) {
  game->setGameFlag(428, true);
  auto* hud = start<cHudPL_03Side>(7);
  guest->mSideWeapon = 3;  // GlowTrap, which draws on gauge 3 at a cost of 30
  struct Case {
    float gauge;
    uint32_t track;
    int32_t value;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 30 equals the cost and is enough, so the comparison is strict: 25 is short, 30 is not. NaN
  // counts as an empty gauge.
  const Case cases[] = {{25.0f, hashName("EX_Lack"), 25}, {30.0f, hashName("SP01"), 30},
                        {100.5f, hashName("SP01"), 100}, {-8.0f, hashName("EX_Lack"), 0}, {nan, hashName("EX_Lack"), 0}};
  for (const Case& c : cases) {
    guest->mWeaponGauge[3] = c.gauge;
    // Leaves the shown number time to climb, for instance from 30 to 100 between the second and
    // third case.
    frames(60);
    EXPECT_EQ(track(hud->mEnergyBar), c.track) << "gauge " << c.gauge;
    EXPECT_EQ(hud->mEnergyShown, c.value) << "gauge " << c.gauge;
  }
  // Past the nine gauges the bar reads gauge 0.
  guest->mSideWeapon = 12;
  guest->mWeaponGauge[0] = 55.0f;
  frames(60);
  EXPECT_EQ(hud->mEnergyShown, 55);
}

TEST_F(GuestCockpit, TheGuestOnFootOpensTheMenuWithItsOwnKey) {
  auto* hud = start<cHudPL_03Side>(7);
  hold(kVehicleKey);
  // Longer than the 15 frames that open the menu, so the key is being ignored and not merely held
  // too briefly.
  frames(20);
  EXPECT_FALSE(hud->mMenuOpen);
  release(kVehicleKey);
  frames(1);
  openMenu(kGuestKey);
  EXPECT_TRUE(hud->mMenuOpen);
  release(kGuestKey);
  frames(1);
  // In its vehicle the guest uses the vehicle's key.
  game->setPlayerKind(6);
  frames(1);
  openMenu(kVehicleKey);
  EXPECT_TRUE(hud->mMenuOpen);
}

TEST_F(GuestCockpit, AWeaponChangedByThePlayersControlsShowsItsIconWithTheCue) {
  game->setGameFlag(364, true);
  auto* hud = start<cHudPL_03Side>(7);
  EXPECT_EQ(track(hud->mSubPairs[0].icon), hashName("FlintNovar_Sub"));
  EXPECT_TRUE(hud->cues.empty()) << "the first synchronisation is silent";
  // Filled before the weapon changes, so the frame that notices the new weapon already finds 70 in
  // its gauge. The number jumps there instead of climbing.
  guest->mWeaponGauge[1] = 70.0f;
  guest->mSideWeapon = 1;
  frames(1);
  EXPECT_EQ(track(hud->mSubPairs[0].icon), hashName("DropCatch_Sub"));
  EXPECT_EQ(hud->count(cHudPL::kCursorCue), 1);
  EXPECT_EQ(hud->mEnergyShown, 70) << "the new gauge shows at once";
  EXPECT_FALSE(hud->mEnergyTrail.isShown());
  // The cue marks the change of weapon; an unchanged weapon over the next frames must stay silent.
  frames(5);
  EXPECT_EQ(hud->count(cHudPL::kCursorCue), 1);
}

TEST_F(GuestCockpit, TheGuestsBarStartsAtItsGaugeNotAtTheVehiclesEnergy) {
  game->energyGauge() = 150;
  for (int32_t kind : {7, 8}) {
    game->setGuestInfo(kind);
    // Written before start(), which sets the same guest kind again; the 40 has to survive that
    // second call.
    cPlSkarleInformation::getInstance()->mWeaponGauge[0] = 40.0f;
    cHudPL* hud = kind == 7 ? static_cast<cHudPL*>(start<cHudPL_03Side>(kind)) : start<cHudPL_03Top>(kind);
    EXPECT_EQ(hud->mEnergyShown, 40) << kind;
    EXPECT_EQ(hud->mEnergyTrailValue, 40) << kind << ": no trail from 150 down";
    EXPECT_FALSE(hud->mEnergyTrail.isShown()) << kind;
    // Takes this cockpit off its layer so that it does not run beside the one of the next round.
    hud->detach(true);
  }
}

TEST_F(GuestCockpit, TheGuestMenuEquipsAsTheCursorMoves) {
  game->setGameFlag(364, true);
  game->setGameFlag(363, true);
  auto* hud = start<cHudPL_03Side>(7);
  openMenu(kGuestKey);
  EXPECT_EQ(hud->mPendingGuestWeapon, 0);
  tap(kKeyDown);
  EXPECT_EQ(guest->mSideWeapon, 1) << "equipped at once";
  // Moving to the other row leaves the equipped weapon alone, and that weapon is where the cursor
  // returns.
  tap(kKeyRight);
  EXPECT_EQ(hud->mPendingGuestWeapon, 1);
  EXPECT_EQ(hud->mCursorRow, cHudPL_03Side::kMainRow);
  tap(kKeyRight);
  EXPECT_EQ(hud->mCursorColumn, 1) << "back on the equipped weapon";
  tap(kKeyDown);
  EXPECT_EQ(guest->mSideWeapon, 2);
  release(kGuestKey);
  // The release closes the menu, which keeps the weapon already equipped and resets the pending
  // one to -1.
  frames(1);
  EXPECT_EQ(guest->mSideWeapon, 2);
  EXPECT_EQ(hud->mPendingGuestWeapon, -1);
}

TEST_F(GuestCockpit, TheTopCockpitReadsTheTopWeaponsGauge) {
  game->setGameFlag(356, true);
  auto* hud = start<cHudPL_03Top>(8);
  struct Case {
    int32_t weapon;
    int32_t gauge;
    float cost;
  };
  // Weapons 0 to 4 draw on gauges 0, 1, 6, 7 and 8; one past them on gauge 0.
  const Case cases[] = {{2, 6, 15.0f}, {0, 0, 20.0f}, {9, 0, 20.0f}};
  for (const Case& c : cases) {
    // With the other gauges at 90, above each cost in the table, the shortage look can come only
    // from the gauge under test: for weapon 2, gauge 6 at 14 against a cost of 15.
    for (float& g : guest->mWeaponGauge) g = 90.0f;
    guest->mWeaponGauge[c.gauge] = c.cost - 1.0f;
    guest->mTopWeapon = c.weapon;
    frames(60);
    EXPECT_EQ(track(hud->mEnergyBar), hashName("EX_Lack")) << "weapon " << c.weapon;
    guest->mWeaponGauge[c.gauge] = c.cost;
    frames(1);
    EXPECT_EQ(track(hud->mEnergyBar), hashName("SP01")) << "weapon " << c.weapon;
  }
  guest->mTopWeapon = 0;
  // Lets the cockpit take in weapon 0 before the menu opens, so the cursor starts there.
  frames(1);
  openMenu(kGuestKey);
  // A single step down goes from weapon 0 to 2, passing over weapon 1.
  tap(kKeyDown);
  EXPECT_EQ(guest->mTopWeapon, 2) << "RingBlad, equipped as the cursor moves";
  tap(kKeyRight);
  EXPECT_EQ(hud->mCursorRow, cHudPL_03Top::kMainRow);
  EXPECT_EQ(hud->mPendingGuestWeapon, 2);
  release(kGuestKey);
  frames(1);
  EXPECT_EQ(guest->mTopWeapon, 2);
}

}  // namespace
