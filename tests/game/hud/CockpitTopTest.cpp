// The top-view cockpits of pilot sets 1 and 2: gun-level cells and the guns
// they offer, the selected gun's look, the counter bar, the sub weapons'
// stocks, the area counter's absence outside counted areas, the three-row
// menu, and pilot set 2's two-entry toggle.
#include "engine/core/text/QelHashName.h"
#include "game/hud/cHudPL_01Top.h"
#include "game/hud/cHudPL_02Top.h"
#include "tests/game/hud/CockpitFixture.h"

namespace {

constexpr int32_t kCockpitTopWeaponKey = 30, kCockpitTopKeyDown = 25, kKeyLeft = 22, kCockpitTopKeyRight = 23;

class TopCockpit : public CockpitTest {};

// A gun level of n lights n + 1 cells and offers as many guns, so level 0 still leaves gun 0 to
// fire. The test sets no level itself and relies on the game starting at 0.
TEST_F(TopCockpit, GunLevelZeroLightsOneCellAndOffersOneGun) {
  auto* hud = start<cHudPL_01Top>(2);
  EXPECT_EQ(shown(hud->mLevelCells), 1);
  EXPECT_EQ(hud->getTopMainCount(), 1);
  tap(kCockpitTopWeaponKey);
  EXPECT_EQ(game->pilotMainWeapon(), 0);
  // This check has to come before openMenu, because opening the menu plays a cue of its own.
  EXPECT_TRUE(hud->cues.empty()) << "nothing to cycle to";
  openMenu();
  // Gun g stands at pair g + 1, and pair 0 is the slot for the current choice. Pair 2 is therefore
  // gun 1, which level 0 does not offer yet.
  EXPECT_TRUE(hud->mMainPairs[1].frame.isShown()) << "every gun's frame stands in the menu";
  EXPECT_TRUE(hud->mMainPairs[8].frame.isShown());
  EXPECT_TRUE(hud->mMainPairs[1].icon.isShown());
  EXPECT_FALSE(hud->mMainPairs[2].icon.isShown()) << "only the offered guns show their icon";
}

TEST_F(TopCockpit, TheSelectedGunsCellPlaysItsLookLitOrDecreasing) {
  game->pilotGunLevel() = 5;
  game->pilotMainWeapon() = 3;
  auto* hud = start<cHudPL_01Top>(2);
  const uint32_t selected = hashName("Gun_Selact_Lv");
  EXPECT_EQ(shown(hud->mLevelCells), 6);
  EXPECT_EQ(track(hud->mLevelCells[3]), selected);
  // Level 5 lights cells 0 to 5. Cell 3 plays the selected track instead of the plain one, which
  // leaves five.
  EXPECT_EQ(shown(hud->mLevelCells, hashName("Gun")), 5);
  game->pilotGunLevel() = 1;
  frames(1);
  // From level 5 to 1, cells 0 and 1 stay lit while 2, 4 and 5 play the decrease track. Cell 3 is
  // lost too but keeps the selected track, so neither count includes it.
  EXPECT_EQ(shown(hud->mLevelCells, hashName("Gun")), 2);
  EXPECT_EQ(shown(hud->mLevelCells, hashName("Gun_Decrease")), 3);
  EXPECT_EQ(track(hud->mLevelCells[3]), selected) << "in its decrease look";
  // Lost cells stand for the trail's hold and then hide, the selected one among them.
  frames(static_cast<uint32_t>(cHudPL::kTrailHoldFrames));
  EXPECT_EQ(shown(hud->mLevelCells), 2);
  EXPECT_FALSE(hud->mLevelCells[3].isShown()) << "a hidden cell stays hidden";
  // A level from the save above the table counts as the highest.
  game->pilotGunLevel() = 200;
  // The count follows the level with no frame in between, while the cells get 40 frames to catch
  // up.
  EXPECT_EQ(hud->getTopMainCount(), 8);
  frames(40);
  EXPECT_EQ(shown(hud->mLevelCells), 8);
  // And a cockpit made on such a level shows its eight cells at once.
  auto* next = start<cHudPL_01Top>(2);
  EXPECT_EQ(shown(next->mLevelCells), 8);
}

TEST_F(TopCockpit, TheCounterBarIsFortyEightUnitsAtOneHundred) {
  game->counterGauge() = 100;
  auto* hud = start<cHudPL_01Top>(2);
  frames(1);
  EXPECT_EQ(xScale(hud->mCounterBar), 48.0f);
  game->counterGauge() = 25;
  frames(1);
  // 25 * 48 / 100 is exactly 12 in a float, so the comparison needs no tolerance.
  EXPECT_EQ(xScale(hud->mCounterBar), 12.0f);
  EXPECT_TRUE(hud->mCounterTrail.isShown());
  EXPECT_EQ(xScale(hud->mCounterTrail), 48.0f) << "the loss holds its trail";
}

TEST_F(TopCockpit, StocksShowZeroToNinetyNine) {
  game->setGameFlag(356, true);
  auto* hud = start<cHudPL_01Top>(2);
  struct Case {
    int32_t weapon;
    uint8_t stock;
    uint32_t tens, ones;
  };
  // The fifth case leaves weapon 1's stock at 250, and the menu check after the loop depends on
  // it.
  const Case cases[] = {{0, 0, 0, 0}, {0, 7, 0, 7}, {1, 42, 4, 2}, {1, 99, 9, 9}, {1, 250, 9, 9}, {9, 0, 0, 0}};
  for (const Case& c : cases) {
    game->pilotSubWeapon() = static_cast<uint8_t>(c.weapon);
    // A selection at or past kPilotSubWeaponCount has no stock to write, so only the selection is
    // set and the digits must read 00.
    if (c.weapon < cGameManager::kPilotSubWeaponCount) game->pilotSubWeaponAmmo(c.weapon) = c.stock;
    frames(1);
    EXPECT_EQ(track(hud->mTensDigits[0]), kHudPLDigitTracks[c.tens]) << "weapon " << c.weapon << " stock " << +c.stock;
    EXPECT_EQ(track(hud->mOnesDigits[0]), kHudPLDigitTracks[c.ones]) << "weapon " << c.weapon << " stock " << +c.stock;
  }
  // The open menu shows each offered sub weapon's stock at its entry.
  game->pilotSubWeaponAmmo(0) = 12;
  openMenu();
  // Digit pair 0 belongs to the selected weapon and the menu's entries start at pair 1, so a stock
  // of 12 puts a 2 in mOnesDigits[1].
  EXPECT_TRUE(hud->mTensDigits[1].isShown());
  EXPECT_EQ(track(hud->mOnesDigits[1]), kHudPLDigitTracks[2]);
  EXPECT_EQ(track(hud->mTensDigits[2]), kHudPLDigitTracks[9]) << "weapon 1's 250 shown as 99";
  EXPECT_FALSE(hud->mTensDigits[3].isShown()) << "only two sub weapons are offered";
}

TEST_F(TopCockpit, NoAreaCounterOutsideCountedAreas) {
  auto* hud = start<cHudPL_01Top>(2);
  // Outside counted areas these parts do not exist at all, rather than being hidden, so code that
  // uses them must test them first.
  EXPECT_FALSE(hud->mCountColon);
  EXPECT_FALSE(hud->mCountDigit);
}

TEST_F(TopCockpit, TheMenuMovesAcrossItsThreeRowsAndCommitsEachRowItLeaves) {
  game->pilotGunLevel() = 2;
  for (int32_t flag : {357, 325}) game->setGameFlag(flag, true);
  auto* hud = start<cHudPL_01Top>(2);
  EXPECT_EQ(hud->getTopCounterCount(), 2) << "the counter weapons offered by the flags that list them";
  openMenu();
  EXPECT_EQ(hud->mCursorRow, cHudPL_01Top::kGunRow);
  // Level 2 offers guns 0 to 2, so two steps down from gun 0 reach the last one.
  tap(kCockpitTopKeyDown);
  tap(kCockpitTopKeyDown);
  tap(kCockpitTopKeyRight);
  EXPECT_EQ(game->pilotMainWeapon(), 2) << "leaving the gun row committed it";
  EXPECT_EQ(hud->mCursorRow, cHudPL_01Top::kSubRow);
  tap(kCockpitTopKeyDown);
  tap(kCockpitTopKeyRight);
  // The cursor column counts offered entries while the record keeps weapon numbers: column 1
  // commits weapon 2 here, since weapon 1 is not offered.
  EXPECT_EQ(game->pilotSubWeapon(), 2) << "TORCH, the second offered sub weapon";
  tap(kCockpitTopKeyDown);
  // The icon follows the cursor at once; the record changes only when the row is left or the key
  // released.
  EXPECT_EQ(track(hud->mCounterPairs[0].icon), hashName("S-ATTACKER"));
  tap(kKeyLeft);
  EXPECT_EQ(game->pilotCounter(), 1);
  EXPECT_EQ(hud->mCursorRow, cHudPL_01Top::kSubRow);
  // Coming back, the cursor finds weapon 2's column again. A reset to column 0 would make the
  // release below commit weapon 0.
  EXPECT_EQ(hud->mCursorColumn, 1) << "back at the sub row's column";
  release(kCockpitTopWeaponKey);
  frames(1);
  EXPECT_EQ(game->pilotSubWeapon(), 2);
  // Four steps down, two right and one left make seven cues; the release adds none.
  EXPECT_EQ(hud->count(cHudPL::kCursorCue), 7);
}

TEST_F(TopCockpit, PilotSet2TogglesBetweenItsTwoEntries) {
  game->pilotSubWeapon() = 5;
  game->vehicle2Ammo() = 37;
  auto* hud = start<cHudPL_02Top>(5);
  // With sub weapon 5 selected, the digits read vehicle2Ammo, 37, and not a pilot sub weapon's
  // stock.
  EXPECT_EQ(track(hud->mTensDigits[0]), kHudPLDigitTracks[3]);
  EXPECT_EQ(track(hud->mOnesDigits[0]), kHudPLDigitTracks[7]);
  openMenu();
  EXPECT_TRUE(hud->mEquipMarks[0].isShown());
  EXPECT_TRUE(hud->mEquipMarks[1].isShown());
  tap(kCockpitTopKeyRight);
  EXPECT_EQ(hud->mCursorRow, cHudPL_02Top::kCounterRow);
  tap(kCockpitTopKeyDown);
  EXPECT_EQ(hud->mCursorColumn, 0) << "one entry a row";
  release(kCockpitTopWeaponKey);
  frames(1);
  // Both entries share the pilotSubWeapon byte: 5 is the sub weapon and 0 the counter, so
  // committing one replaces the other.
  EXPECT_EQ(game->pilotSubWeapon(), 0) << "the counter entry committed";
  // Only the move right sounds; the press down in a row of one entry moves nothing and stays
  // silent.
  EXPECT_EQ(hud->count(cHudPL::kCursorCue), 1);
}

}  // namespace
