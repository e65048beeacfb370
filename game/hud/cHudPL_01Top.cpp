/*
 * Runs the top-view cockpit of the pilot on foot: hit points, gun level, counter gauge, shield
 * marks, sub weapon stock and a weapon menu of three columns. The layout creates the frame first,
 * as the rest is placed at its nodes, and the weapon lists feed both the gauges and the menu.
 * Selections live in the game manager; the cursor keeps only a row, a column and one remembered
 * column per row. Opening the menu loads those columns from the selections, moving sideways stores
 * the row being left, and closing stores the last one. Pair 0 of each column is drawn by the
 * gauges while the menu is closed and by the cursor while it is open.
 */
#include "game/hud/cHudPL_01Top.h"

#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cPlWork.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudPLCockpitParts.h"

QEL_DEFINE_DTI(cHudPL_01Top, cHudPL)

using namespace hudplparts;

namespace {

// No gun has a gate flag, so all eight are listed and a gun's position equals its number. What
// limits the choice is the gun level, through getTopMainCount.
constexpr cHudPLWeaponDef kGunWeapons[8] = {{hashName("G-VOLLAN"), 0},  {hashName("STINGER"), 0},
                                            {hashName("SPLASHER"), 0},  {hashName("PERSISTER"), 0},
                                            {hashName("ABSORBER"), 0},  {hashName("WHIP"), 0},
                                            {hashName("EX-CHARGE"), 0}, {hashName("WIDE"), 0}};
constexpr cHudPLWeaponDef kSubWeapons[8] = {{hashName("GRENADE"), 0},   {hashName("SEARCH"), 356},
                                            {hashName("TORCH"), 357},   {hashName("F-SPHERE"), 358},
                                            {hashName("F-STRIKER"), 359}, {hashName("R-COMET"), 360},
                                            {hashName("A-COMET"), 361}, {hashName("A-CHANGER"), 362}};
// The counter weapons are offered and listed by the same two flags.
constexpr cHudPLWeaponDef kCounterWeapons[3] = {
    {hashName("R-STRIKER"), 0}, {hashName("S-ATTACKER"), 325}, {hashName("B-REFLECTOR"), 326}};
// These must stay the same flags as the gates in kSubWeapons; otherwise the count and the filled
// part of the list drift apart.
constexpr int32_t kSubFlags[7] = {356, 357, 358, 359, 360, 361, 362};
constexpr int32_t kCounterFlags[2] = {325, 326};
constexpr auto kGunIcons = iconsOf(kGunWeapons);
constexpr auto kSubIcons = iconsOf(kSubWeapons);
constexpr auto kCounterIcons = iconsOf(kCounterWeapons);

// Gun entry 0 sits at the bottom.
constexpr uint32_t kGunNodes[8] = {hashName("Gun08"), hashName("Gun07"), hashName("Gun06"), hashName("Gun05"),
                                   hashName("Gun04"), hashName("Gun03"), hashName("Gun02"), hashName("Gun01")};
constexpr uint32_t kBombNodes[8] = {hashName("Bomb01"), hashName("Bomb02"), hashName("Bomb03"), hashName("Bomb04"),
                                    hashName("Bomb05"), hashName("Bomb06"), hashName("Bomb07"), hashName("Bomb08")};
constexpr uint32_t kCounterNodes[3] = {hashName("Counter01"), hashName("Counter02"), hashName("Counter03")};
constexpr uint32_t kLevelNodes[8] = {hashName("Lv01"), hashName("Lv02"), hashName("Lv03"), hashName("Lv04"),
                                     hashName("Lv05"), hashName("Lv06"), hashName("Lv07"), hashName("Lv08")};
constexpr uint32_t kBomb00 = hashName("Bomb00");
constexpr uint32_t kGunCell = hashName("Gun"), kGunCellDecrease = hashName("Gun_Decrease");
constexpr uint32_t kGunCellSelected = hashName("Gun_Selact_Lv");
// Digit pair 0 stands left of the sub weapon's icon; the menu's pairs one
// pixel higher at their entries.
constexpr float kTensX = -5.0f, kOnesX = -1.0f;
// Lets the energy guard shield the gun level.
constexpr int32_t kShieldFlag = 317;

}  // namespace

void cHudPL_01Top::buildLayout() {
  cHudPL::buildLayout();
  const char* cockpit = getCockpitFileName();
  mFrameSeq = createSprite(cockpit, hashName("Frame_Open_Top"), true);
  mPilotPlate = createSprite(cockpit, kPlatePilot, true);
  mModeLabel = createSprite(cockpit, hashName("G"), true);
  buildLifeCells(*this, kPilotLifeTracks[0]);
  for (size_t i = 0; i < std::size(mLevelCells); ++i) {
    mLevelCells[i] = createSprite(cockpit, kGunCell, false);
    placeAtNode(mLevelCells[i], kLevelNodes[i], false);
  }
  buildCounterBars(*this, QelVec3(-1.0f, 0.0f, 0.0f));
  mShieldLevelMark = createSprite(cockpit, hashName("Gun_Select_Lv_Shield"), false);
  mShieldMark = createSprite(cockpit, hashName("Gun_Shield"), false);
  createIconPairs(mMainPairs, kGunIcons, kGunCount, below(nodePos(hashName("Gun00"))), kSelectTrack);
  createIconPairs(mSubPairs, kSubIcons, kSubCount, below(nodePos(kBomb00)), kSelectTrack);
  createIconPairs(mCounterPairs, kCounterIcons, kCounterCount, below(nodePos(hashName("Counter00"))), kSelectTrack);
  buildMarks(*this, 3);
  mCursor = createSprite(cockpit, kCursorTrack, false);
  for (size_t i = 0; i < std::size(mTensDigits); ++i) {
    mTensDigits[i] = createSprite(cockpit, kHudPLDigitTracks[0], false);
    mOnesDigits[i] = createSprite(cockpit, kHudPLDigitTracks[0], false);
  }
  // Starts the stock display with weapon 0; updateMenuMarkers replaces it with the selected sub
  // weapon's.
  showStock(0, 0, nodePos(kBomb00));
  buildAreaCounter(*this, mCountColon, mCountDigit);
}

void cHudPL_01Top::refreshWeaponLists() {
  collectAvailableWeapons(kGunWeapons, mMainList);
  collectAvailableWeapons(kSubWeapons, mSubList);
  collectAvailableWeapons(kCounterWeapons, mCounterList);
}

// The level is the highest usable gun index, so level 0 offers one gun and level 2 offers three.
// The cap keeps a higher level from offering more than the top one does.
int32_t cHudPL_01Top::getTopMainCount() {
  cGameManager* gm = game();
  return gm != nullptr ? std::min<int32_t>(gm->pilotGunLevel(), kTopGunLevel) + 1 : 1;
}
int32_t cHudPL_01Top::getTopSubCount() { return 1 + countSetFlags(kSubFlags); }
int32_t cHudPL_01Top::getTopCounterCount() { return 1 + countSetFlags(kCounterFlags); }

// A weapon number outside the ammo range, or no game manager, reads as a stock of 0.
int32_t cHudPL_01Top::stockOf(int32_t weapon) const {
  cGameManager* gm = game();
  if (gm == nullptr || weapon < 0 || weapon >= cGameManager::kPilotSubWeaponCount) return 0;
  return gm->pilotSubWeaponAmmo(weapon);
}

// Digit pair 0 belongs to the selected sub weapon and pair k + 1 to menu entry k. The index isn't
// checked here, so callers keep it within the digit arrays.
void cHudPL_01Top::showStock(int32_t pair, int32_t weapon, const QelVec3& at) {
  placeAt(mTensDigits[pair], QelVec3(at.x + kTensX, at.y, 0.0f), true);
  placeAt(mOnesDigits[pair], QelVec3(at.x + kOnesX, at.y, 0.0f), true);
  showDigits(mTensDigits[pair], mOnesDigits[pair], stockOf(weapon), true);
}

// Returns the address of the game manager's own byte, so a write through it changes the selection
// at once. A row that is neither the gun nor the sub row means the counter row.
uint8_t* cHudPL_01Top::selectionOf(int32_t row) const {
  cGameManager* gm = game();
  if (gm == nullptr) return nullptr;
  if (row == kGunRow) return &gm->pilotMainWeapon();
  return row == kSubRow ? &gm->pilotSubWeapon() : &gm->pilotCounter();
}

void cHudPL_01Top::updateGauges() {
  cGameManager* gm = game();
  if (gm == nullptr) return;
  updateLifeCells(kPilotLifeTracks);
  // Cell i is lit up to and including the level: level 0 lights one.
  const int32_t level = std::min<int32_t>(gm->pilotGunLevel(), kTopGunLevel);
  // The level is an index and not a count, so the loop below compares with <= where drawCells uses
  // <. After a fall from level 4 to 2, cells 0 to 2 stay lit and 3 and 4 show the decrease track
  // until the hold ends.
  const GaugeStep step = stepCellGauge(mLevelShown, mLevelTrail, mLevelHold, mLevelRise, level);
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(mLevelCells)); ++i) {
    uint32_t track = i <= step.value ? kGunCell : i <= step.trail ? kGunCellDecrease : 0;
    // The selected gun's track replaces only a track already chosen, so a cell above both level
    // and trail stays hidden even if its gun is selected.
    if (track != 0 && i == gm->pilotMainWeapon()) track = kGunCellSelected;
    if (track != 0) mLevelCells[i].keep(track);
    mLevelCells[i].show(track != 0);
  }
  mLevelShown = static_cast<int8_t>(step.value);
  mLevelTrail = static_cast<int8_t>(step.trail);
  updateCounterBar();
  cPlWork* pilot = cPlWork::dtiCast(currentPlayer());
  // The shield marks need a player that is a cPlWork, the game flag and a ready energy guard; the
  // level mark then sits on the selected gun's cell.
  const bool shield = pilot != nullptr && gm->isGameFlag(kShieldFlag) && pilot->isEnergyGuardReady();
  mShieldMark.show(shield);
  if (shield)
    placeAtMenuNode(mShieldLevelMark, kLevelNodes, gm->pilotMainWeapon());
  else
    mShieldLevelMark.show(false);
  updateAreaCounter(*this, mCountColon, mCountDigit);
  // With the menu open, updateMenuCursor previews entries on these same icons, so the stored
  // selections must not be drawn over them.
  if (!mMenuOpen) {
    showSelectedIcon(mMainPairs[0], mMainList, getTopMainCount(), gm->pilotMainWeapon());
    showSelectedIcon(mSubPairs[0], mSubList, getTopSubCount(), gm->pilotSubWeapon());
    showSelectedIcon(mCounterPairs[0], mCounterList, getTopCounterCount(), gm->pilotCounter());
  }
}

void cHudPL_01Top::layoutWeaponMenu(bool open) {
  const int32_t guns = getTopMainCount();
  // Unlike the other two columns, the gun column opens with a frame for each gun and an icon only
  // for those within the level. At level 2 that makes eight frames and three icons.
  for (int32_t k = 1; k <= kGunCount; ++k) {
    cHudPLIconPair& pair = mMainPairs[k];
    const QelVec3 at = nodePos(kGunNodes[k - 1]);
    placeAt(pair.frame, QelVec3(at.x, at.y, 0.0f), open);
    placeAt(pair.icon, QelVec3(at.x, at.y, 0.0f), open && k - 1 < guns);
  }
  layoutMenuColumn(getTopSubCount(), mSubPairs, mSubList, kBombNodes, open);
  layoutMenuColumn(getTopCounterCount(), mCounterPairs, mCounterList, kCounterNodes, open);
}

void cHudPL_01Top::updateMenuMarkers() {
  cGameManager* gm = game();
  if (gm == nullptr) return;
  const int32_t subs = getTopSubCount();
  // With the menu open, pair 0 shows the stock of the sub row's remembered entry, set by
  // updateMenuCursor.
  if (!mMenuOpen) showStock(0, gm->pilotSubWeapon(), nodePos(kBomb00));
  for (int32_t k = 0; k < subs && k + 1 < static_cast<int32_t>(std::size(mTensDigits)); ++k) {
    if (isMenuSettled() && k < static_cast<int32_t>(std::size(kBombNodes))) {
      const QelVec3 at = nodePos(kBombNodes[k]);
      // The stock is looked up by the entry's weapon number, not by k, because the list is packed:
      // with only flag 358 set, entry 1 is weapon 3.
      showStock(k + 1, mSubList[k].weapon, QelVec3(at.x, at.y + 1.0f, 0.0f));
    } else {
      mTensDigits[k + 1].show(false);
      mOnesDigits[k + 1].show(false);
    }
  }
  if (!isMenuSettled()) {
    for (cHudPLSprite& mark : mEquipMarks) mark.show(false);
    return;
  }
  placeAtMenuNode(mEquipMarks[0], kGunNodes, findWeaponPosition(gm->pilotMainWeapon(), mMainList, getTopMainCount()));
  placeAtMenuNode(mEquipMarks[1], kBombNodes, findWeaponPosition(gm->pilotSubWeapon(), mSubList, subs));
  placeAtMenuNode(mEquipMarks[2], kCounterNodes, gm->pilotCounter());
}

void cHudPL_01Top::updateMenuCursor() {
  cGameManager* gm = game();
  if (gm == nullptr || !isMenuSettled()) {
    mCursor.show(false);
    return;
  }
  // One menu row for the cursor. It holds no selection byte, since selectionOf gives that for the
  // row number.
  struct RowView {
    std::span<const cHudPLWeaponEntry> list;
    int32_t count;
    std::span<cHudPLIconPair> pairs;
    std::span<const uint32_t> nodes;
  };
  // The order must match the row numbers that selectionOf takes and the lists in
  // onWeaponMenuClose, or a choice would be stored in another column's selection.
  const RowView rows[3] = {{mMainList, getTopMainCount(), mMainPairs, kGunNodes},
                           {mSubList, getTopSubCount(), mSubPairs, kBombNodes},
                           {mCounterList, getTopCounterCount(), mCounterPairs, kCounterNodes}};
  int32_t row = mCursorRow % 3, column = mCursorColumn;
  // At least 1, because the wrapping below divides by it.
  const int32_t count = std::max(rows[row].count, 1);
  bool changed = true;
  const CursorKey key = readCursorKey();
  switch (key) {
    case CursorKey::kUp:
      // Adding the count before the remainder keeps the result from going negative: up from column
      // 0 of 8 gives 7.
      column = (column - 1 + count) % count;
      mRowColumns[row] = static_cast<uint8_t>(column);
      break;
    case CursorKey::kDown:
      column = (column + 1) % count;
      mRowColumns[row] = static_cast<uint8_t>(column);
      break;
    case CursorKey::kLeft:
    case CursorKey::kRight:
      // Leaving a row commits its entry, which is why closing the menu has to store only the row
      // the cursor is in. The selection can't be null here, as the game manager was checked above.
      storeEntry(rows[row].list, column, *selectionOf(row));
      // Adding 2 modulo 3 is one step back, so left from row 0 reaches row 2.
      row = (row + (key == CursorKey::kLeft ? 2 : 1)) % 3;
      column = mRowColumns[row];
      // Takes the sub row's column from the stored selection again, so the stock preview below
      // matches what was really stored even if storeEntry refused an empty entry.
      mRowColumns[kSubRow] = static_cast<uint8_t>(findWeaponPosition(gm->pilotSubWeapon(), mSubList, rows[1].count));
      break;
    default:
      changed = false;
      break;
  }
  mCursorRow = static_cast<uint8_t>(row);
  mCursorColumn = static_cast<uint8_t>(column);
  const RowView& at = rows[row];
  if (changed) {
    // The rows hold spans over the member lists, so the refreshed entries are visible through `at`
    // without building it again.
    refreshWeaponLists();
    if (column < static_cast<int32_t>(at.list.size()) && !at.list[static_cast<size_t>(column)].isEmpty())
      at.pairs[0].icon.keep(at.list[static_cast<size_t>(column)].icon);
    // Previews the stock of the sub row's remembered column whichever row the cursor is in; the
    // clamp keeps the index inside the list.
    showStock(0, mSubList[std::min<size_t>(mRowColumns[kSubRow], std::size(mSubList) - 1)].weapon, nodePos(kBomb00));
    playCue(kCursorCue);
  }
  // Placed again on each settled frame, with or without a key press, since the branch above hides
  // the cursor while the menu moves.
  placeAtMenuNode(mCursor, at.nodes, column);
}

// Sets the column of each row from the stored selections and starts in the gun row. Without this
// the cursor would resume at the columns of the previous opening, and closing could store an entry
// the player didn't pick.
void cHudPL_01Top::onWeaponMenuOpen() {
  cGameManager* gm = game();
  if (gm == nullptr) return;
  mRowColumns[kGunRow] = static_cast<uint8_t>(findWeaponPosition(gm->pilotMainWeapon(), mMainList, getTopMainCount()));
  mRowColumns[kSubRow] = static_cast<uint8_t>(findWeaponPosition(gm->pilotSubWeapon(), mSubList, getTopSubCount()));
  mRowColumns[kCounterRow] =
      static_cast<uint8_t>(findWeaponPosition(gm->pilotCounter(), mCounterList, getTopCounterCount()));
  mCursorRow = kGunRow;
  mCursorColumn = mRowColumns[kGunRow];
}

void cHudPL_01Top::onWeaponMenuClose() {
  if (uint8_t* selection = selectionOf(mCursorRow % 3)) {
    const std::span<const cHudPLWeaponEntry> lists[3] = {mMainList, mSubList, mCounterList};
    storeEntry(lists[mCursorRow % 3], mCursorColumn, *selection);
  }
}

// Steps through the guns the level allows, without opening the menu; the sub and counter weapons
// change only through the menu here.
void cHudPL_01Top::selectNextWeapon() {
  if (cGameManager* gm = game()) cycleEntry(*this, mMainList, getTopMainCount(), gm->pilotMainWeapon(), mMainPairs[0]);
}
