// The side-view cockpits of pilot sets 1 and 2: the two-stage energy bar and
// its trail, the short press and the menu's commit, the main weapon's stock
// digit, the plate that follows the pilot, and pilot set 2's energy cells
// and the companion that takes the cockpit's place on foot.
#include "engine/core/text/QelHashName.h"
#include "game/hud/cHudPL_01Side.h"
#include "game/hud/cHudPL_02Side.h"
#include "tests/game/hud/CockpitFixture.h"

namespace {

constexpr int32_t kWeaponKey = 30, kCockpitSideKeyDown = 25, kCockpitSideKeyRight = 23;

class SideCockpit : public CockpitTest {
 protected:
  template <class C>
  Recording<C>* start(int32_t kind, uint8_t energy, int32_t hp = 8) {
    game->energyGauge() = energy;
    return CockpitTest::start<C>(kind, hp);
  }
};

TEST_F(SideCockpit, EnergyAboveOneHundredFillsTheSecondBar) {
  auto* hud = start<cHudPL_01Side>(0, 150);
  EXPECT_EQ(xScale(hud->mEnergyBar), 31.0f);
  EXPECT_TRUE(hud->mEnergyBar2.isShown());
  EXPECT_FLOAT_EQ(xScale(hud->mEnergyBar2), 15.5f);
  game->energyGauge() = 62;
  frames(1);
  EXPECT_FLOAT_EQ(xScale(hud->mEnergyBar), 62 * 31.0f / 100);
  EXPECT_FALSE(hud->mEnergyBar2.isShown());
  // The trail of the loss crosses the hundred: both trails show.
  EXPECT_TRUE(hud->mEnergyTrail.isShown());
  EXPECT_EQ(xScale(hud->mEnergyTrail), 31.0f);
  EXPECT_FLOAT_EQ(xScale(hud->mEnergyTrail2), 15.5f);
}

TEST_F(SideCockpit, AnEnergyFallOfThreeDrainsTheTrailAtOnce_OfFourHoldsItTwentyFiveFrames) {
  auto* hud = start<cHudPL_01Side>(0, 80);
  struct Step {
    int fall;
    std::vector<int> trail;  // frame by frame after the fall
  };
  const Step steps[] = {{3, {79, 78, 77, 77}}, {4, {77, 77, 77}}};
  int energy = 80;
  for (const Step& s : steps) {
    energy -= s.fall;
    game->energyGauge() = static_cast<uint8_t>(energy);
    std::vector<int> trail;
    for (size_t f = 0; f < s.trail.size(); ++f) {
      frames(1);
      trail.push_back(hud->mEnergyTrailValue);
    }
    EXPECT_EQ(trail, s.trail) << "a fall of " << s.fall;
  }
  // The hold of the fall of four: the trail stays for 24 frames, then drains.
  frames(21);
  EXPECT_EQ(hud->mEnergyTrailValue, 77);
  frames(1);
  EXPECT_EQ(hud->mEnergyTrailValue, 76);
  frames(3);
  EXPECT_EQ(hud->mEnergyTrailValue, 73);
  EXPECT_FALSE(hud->mEnergyTrail.isShown()) << "the trail met the value";
  // A rise climbs two units a frame with no trail.
  game->energyGauge() = 90;
  frames(2);
  EXPECT_EQ(hud->mEnergyShown, 77);
  EXPECT_FALSE(hud->mEnergyTrail.isShown());
}

TEST_F(SideCockpit, WithOneSubWeaponAShortPressChangesNothingSilently) {
  auto* hud = start<cHudPL_01Side>(0, 50);
  tap(kWeaponKey);
  EXPECT_EQ(game->vehicleSubWeapon(), 0);
  EXPECT_TRUE(hud->cues.empty());
}

TEST_F(SideCockpit, TheStockDigitShowsOnlyForTheThirdMainWeaponWhileTheMenuIsClosed) {
  game->setGameFlag(348, true);
  game->vehicleMainWeapon2Ammo() = 7;
  auto* hud = start<cHudPL_01Side>(0, 50);
  EXPECT_FALSE(hud->mOnesDigits[0].isShown()) << "main weapon 0";
  game->vehicleMainWeapon() = 2;
  frames(1);
  EXPECT_TRUE(hud->mOnesDigits[0].isShown());
  EXPECT_EQ(track(hud->mOnesDigits[0]), hashName("07M"));
  game->vehicleMainWeapon2Ammo() = 200;
  frames(1);
  EXPECT_EQ(track(hud->mOnesDigits[0]), hashName("09M")) << "a stock past 9 shows 9";
  openMenu();
  EXPECT_FALSE(hud->mOnesDigits[0].isShown());
  EXPECT_EQ(track(hud->mMainPairs[0].icon), hashName("R-BUSTER"));
}

TEST_F(SideCockpit, ReleasingTheKeyCommitsTheEntryUnderTheCursor) {
  for (int32_t flag : {347, 350, 351}) game->setGameFlag(flag, true);
  auto* hud = start<cHudPL_01Side>(0, 50);
  openMenu();
  ASSERT_TRUE(hud->mCursor.isShown());
  EXPECT_EQ(hud->mCursorRow, cHudPL_01Side::kSubRow);
  tap(kCockpitSideKeyDown);
  tap(kCockpitSideKeyDown);
  EXPECT_EQ(hud->mCursorColumn, 2);
  EXPECT_EQ(track(hud->mSubPairs[0].icon), hashName("BURN"));
  EXPECT_EQ(game->vehicleSubWeapon(), 0) << "not yet committed";
  release(kWeaponKey);
  frames(1);
  EXPECT_EQ(game->vehicleSubWeapon(), 2);
  // Right commits the row and moves to the main column at its selection.
  openMenu();
  tap(kCockpitSideKeyRight);
  EXPECT_EQ(hud->mCursorRow, cHudPL_01Side::kMainRow);
  tap(kCockpitSideKeyDown);
  release(kWeaponKey);
  frames(1);
  EXPECT_EQ(game->vehicleMainWeapon(), 1);
  EXPECT_EQ(game->vehicleSubWeapon(), 2);
  EXPECT_EQ(hud->count(cHudPL::kCursorCue), 4);
}

TEST_F(SideCockpit, ThePlatePlaysTheChangeAndSettlesOnThePilot) {
  auto* hud = start<cHudPL_01Side>(0, 50);
  EXPECT_EQ(track(hud->mPilotPlate), hashName("P_MA"));
  game->setPlayerKind(1);
  frames(1);
  EXPECT_EQ(hud->mForm, cHudPL::kFormSidePilot);
  EXPECT_EQ(track(hud->mPilotPlate), hashName("P_Change01"));
  EXPECT_EQ(track(hud->mLifeCells[0]), hashName("Life_Hu01")) << "the cells take the pilot's look";
  frames(static_cast<uint32_t>(qeldemo::kPlateChangeFrames));
  EXPECT_EQ(track(hud->mPilotPlate), hashName("P_Hu"));
  frames(5);
  EXPECT_EQ(track(hud->mPilotPlate), hashName("P_Hu"));
}

TEST_F(SideCockpit, PilotSet2ShowsItsEnergyInCells_SixteenAtMost) {
  struct Case {
    uint8_t energy;
    int secondRow, firstRow;
  };
  // A byte past the two rows (a bad save) fills them.
  for (const Case& c : {Case{9, 1, 7}, Case{16, 8, 0}, Case{150, 8, 0}}) {
    auto* hud = start<cHudPL_02Side>(3, c.energy);
    EXPECT_EQ(shown(hud->mLevelCells, hashName("SP_02")), c.secondRow) << int(c.energy);
    EXPECT_EQ(shown(hud->mLevelCells, hashName("SP")), c.firstRow) << int(c.energy);
    hud->detach(true);
  }
}

TEST_F(SideCockpit, PilotSet2MovesAsideForItsCompanionOnlyOnceThePlateChangeHasEnded) {
  auto* hud = start<cHudPL_02Side>(3, 8);
  ASSERT_TRUE(hud->mTopCompanion);
  cHudPL_02Top* companion = hud->mTopCompanion.get();
  EXPECT_EQ(companion->getParent(), hud->getParent()) << "beside the cockpit on the HUD layer";
  EXPECT_EQ(hud->mObjController.mPosition.x, -208.0f);
  EXPECT_EQ(companion->mObjController.mPosition.x, -416.0f);
  game->setPlayerKind(4);
  frames(1);
  ASSERT_EQ(track(hud->mPilotPlate), hashName("P_Change01"));
  int changeFrames = 1;
  while (track(hud->mPilotPlate) == hashName("P_Change01") && changeFrames < 60) {
    EXPECT_EQ(hud->mObjController.mPosition.x, -208.0f) << "frame " << changeFrames << " of the change";
    EXPECT_EQ(track(hud->mModeLabel), hashName("S"));
    frames(1);
    ++changeFrames;
  }
  // The frame that started it and the track's whole length.
  EXPECT_EQ(changeFrames, static_cast<int>(qeldemo::kPlateChangeFrames) + 1);
  EXPECT_EQ(track(hud->mPilotPlate), hashName("P_Hu"));
  EXPECT_EQ(hud->mObjController.mPosition.x, -416.0f);
  EXPECT_EQ(companion->mObjController.mPosition.x, -208.0f);
  EXPECT_EQ(track(hud->mModeLabel), hashName("I"));
  // Its companion stays locked on foot, and never opens a menu of its own.
  hold(kWeaponKey);
  frames(20);
  EXPECT_FALSE(hud->mMenuOpen);
  EXPECT_FALSE(companion->mMenuOpen);
  release(kWeaponKey);
  game->setPlayerKind(3);
  frames(1 + static_cast<uint32_t>(qeldemo::kPlateChangeFrames));
  ASSERT_EQ(hud->mObjController.mPosition.x, -208.0f);
  openMenu();
  EXPECT_TRUE(hud->mMenuOpen);
  EXPECT_FALSE(companion->mMenuOpen);
  EXPECT_EQ(hud->count(cHudPL::kMenuOpenCue), 1);
}

TEST_F(SideCockpit, PilotSet2EndsItsCompanionWhenItEnds) {
  struct Case {
    const char* what;
    bool detach;
  };
  for (const Case c : {Case{"detached", true}, Case{"destroyed", false}}) {
    QelTSharedPointer<cHudPL_02Side> hud(start<cHudPL_02Side>(3, 8));
    cHudPL_02Top::SPtr companion = hud->mTopCompanion;
    ASSERT_TRUE(companion);
    if (c.detach) {
      hud->detach(true);
    } else {
      hud->setKill(true);
      frames(1);
      hud.reset();
    }
    frames(2);
    EXPECT_EQ(companion->getParent(), nullptr) << c.what << ": the companion left the HUD layer";
  }
}

}  // namespace
