/*
 * Runs one side-view cockpit for two users: the vehicle, whose weapons and energy come from the
 * game manager, and a guest on foot, whose weapon and per-weapon gauges come from
 * cPlSkarleInformation. Both draw through the same icon pairs, bar and cursor, so most methods
 * first ask isGuestForm and then pick the matching lists. A change of the guest's weapon also
 * changes which gauge the bar reads, so it goes together with resetEnergy. The pending guest
 * weapon has a meaning only while the menu is open.
 */
#include "game/hud/cHudPL_03Side.h"

#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudPLCockpitParts.h"

QEL_DEFINE_DTI(cHudPL_03Side, cHudPL)

using namespace hudplparts;

namespace {

constexpr cHudPLWeaponDef kVehicleMainWeapons[3] = {
    {hashName("G-CRUSHER_Sub"), 0}, {hashName("A-CLUSTER_Sub"), 347}, {hashName("R-BUSTER_Sub"), 348}};
constexpr cHudPLWeaponDef kVehicleSubWeapons[7] = {
    {hashName("MISSILE_Sub"), 0},     {hashName("H-MISSILE_Sub"), 350}, {hashName("BURN_Sub"), 351},
    {hashName("SPIRAL_Sub"), 352},    {hashName("REPULSION_Sub"), 353}, {hashName("IMPACT_Sub"), 354},
    {hashName("FA-BLAST_Sub"), 349}};
constexpr cHudPLWeaponDef kGuestMainWeapons[1] = {{hashName("PhotonLaser_Sub"), 0}};
constexpr cHudPLWeaponDef kGuestSubWeapons[6] = {
    {hashName("FlintNovar_Sub"), 0}, {hashName("DropCatch_Sub"), 364}, {hashName("HookVertex_Sub"), 363},
    {hashName("GlowTrap_Sub"), 428}, {hashName("GustCoil_Sub"), 360},  {hashName("ChaseGel_Sub"), 430}};
// The same flags as in kGuestSubWeapons, without its first entry, which has none. A new flagged
// weapon must be added to both: otherwise, with everything unlocked, the count is one short and
// the cursor wraps before the last entry.
constexpr int32_t kGuestSubFlags[5] = {364, 363, 428, 360, 430};
// The pairs are built with one icon each and get their real tracks when shown.
constexpr uint32_t kMainPlaceholder[1] = {kVehicleMainWeapons[0].icon};
constexpr uint32_t kSubPlaceholder[1] = {kVehicleSubWeapons[0].icon};
// One more than the longest table, the seven vehicle sub weapons, so every entry has a pair to be
// shown in.
constexpr int32_t kMenuEntries = 8;
constexpr uint32_t kGuestLabel = hashName("G"), kVehicleLabel = hashName("S");
constexpr uint32_t kLackTrack = hashName("EX_Lack");
constexpr int32_t kGuestKey = 31, kVehicleKey = 30;

// A side weapon draws on the gauge of its own index; one past the nine on gauge 0.
int32_t gaugeSlot(int32_t weapon) { return weapon >= 0 && weapon < cPlSkarleInformation::kWeaponGauges ? weapon : 0; }

// Empty entries are skipped, so an icon value left in one cannot count as a match.
bool listHolds(std::span<const cHudPLWeaponEntry> list, uint32_t icon) {
  return std::any_of(list.begin(), list.end(), [&](const cHudPLWeaponEntry& e) { return !e.isEmpty() && e.icon == icon; });
}

}  // namespace

int32_t cHudPL_03Side::getSideMainCount() { return 1 + countSetFlags(kSideMainFlags); }
int32_t cHudPL_03Side::getSideSubCount() { return 1 + countSetFlags(kSideSubFlags); }
// The first guest weapon needs no flag, hence the 1: with flags 364 and 360 set the count is 3. It
// never drops below 1, which keeps the cursor's modulo valid.
int32_t cHudPL_03Side::getTopSubCount() {
  return cPlSkarleInformation::getInstance() != nullptr ? 1 + countSetFlags(kGuestSubFlags) : 1;
}

int32_t cHudPL_03Side::getWeaponMenuKey() { return currentForm() == kFormSidePilot ? kGuestKey : kVehicleKey; }

void cHudPL_03Side::refreshWeaponLists() {
  collectAvailableWeapons(kVehicleMainWeapons, mMainList);
  collectAvailableWeapons(kVehicleSubWeapons, mSubList);
  collectAvailableWeapons(kGuestMainWeapons, mGuestMainList);
  collectAvailableWeapons(kGuestSubWeapons, mGuestSubList);
}

void cHudPL_03Side::buildLayout() {
  cHudPL::buildLayout();
  const char* cockpit = getCockpitFileName();
  mFrameSeq = createSprite(cockpit, hashName("Frame_Open_Side"), true);
  mPilotPlate = createSprite(cockpit, mForm != kFormVehicle ? kPlatePilot : kPlateVehicle, true);
  mModeLabel = createSprite(cockpit, mForm != kFormVehicle ? kGuestLabel : kVehicleLabel, true);
  buildLifeCells(*this, kVehicleLifeTracks[0]);
  buildEnergyBars(*this, mEnergyBar2, mEnergyTrail2);
  createIconPairs(mMainPairs, kMainPlaceholder, kMenuEntries, below(nodePos(kMain00)), kSelectTrack);
  createIconPairs(mSubPairs, kSubPlaceholder, kMenuEntries, below(nodePos(kSub00)), kSelectTrack);
  buildMarks(*this, 3);
  buildMainStock(*this);
  buildDashCells(*this, mDashCells);
  mCursor = createSprite(cockpit, kCursorTrack, false);
  // Needs the pairs built above, whose first icons it compares and replaces. Passing false keeps
  // this first replacement silent.
  syncIcons(false);
  // The bar starts from what it draws, the guest's gauge on foot.
  resetEnergy();
}

// Picks the gauge the bar stands for. A guest weapon of 5 reads gauge 5, while -1 falls back to
// gauge 0; with no source the value is 0.
int32_t cHudPL_03Side::energyValue() {
  if (isGuestForm()) {
    cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
    return guest != nullptr ? guestGaugeValue(gaugeSlot(guest->mSideWeapon)) : 0;
  }
  cGameManager* gm = game();
  return gm != nullptr ? gm->energyGauge() : 0;
}

// Setting value and trail together makes the bar jump to the new source, where a trail left from
// the old one would look like energy being spent.
void cHudPL_03Side::resetEnergy() { mEnergyShown = mEnergyTrailValue = static_cast<int16_t>(energyValue()); }

// Catches selections that changed outside the open menu by comparing the selected entry's icon
// with the one the first pair shows. It stays out while the menu is open, because that pair then
// belongs to the menu column.
void cHudPL_03Side::syncIcons(bool sound) {
  cGameManager* gm = game();
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  if (gm == nullptr || mMenuOpen) return;
  struct Column {
    std::span<const cHudPLWeaponEntry> list;
    int32_t count;
    int32_t selection;
    cHudPLIconPair& pair0;
  };
  auto follow = [&](const Column& c) {
    if (c.count <= 1) return;
    const int32_t at = findWeaponPosition(c.selection, c.list, c.count);
    const cHudPLWeaponEntry& entry = c.list[static_cast<size_t>(at)];
    // Read before the icon is replaced, as the sound check below needs the old one.
    const uint32_t was = c.pair0.icon.track();
    if (entry.isEmpty() || entry.icon == was) return;
    refreshWeaponLists();
    c.pair0.icon.keep(entry.icon);
    resetEnergy();
    // The cue is for a change within one list. After a switch from guest to vehicle the pair still
    // shows a guest icon, which the vehicle list does not hold, so the icon changes silently.
    if (sound && listHolds(c.list, was)) playCue(kCursorCue);
  };
  if (isGuestForm()) {
    // Only the sub column can change for the guest, whose main list has a single weapon.
    if (guest != nullptr) follow({mGuestSubList, getTopSubCount(), guest->mSideWeapon, mSubPairs[0]});
    return;
  }
  follow({mMainList, getSideMainCount(), gm->vehicleMainWeapon(), mMainPairs[0]});
  follow({mSubList, getSideSubCount(), gm->vehicleSubWeapon(), mSubPairs[0]});
}

void cHudPL_03Side::updateGauges() {
  cGameManager* gm = game();
  if (gm == nullptr) return;
  // Comes before the bar is drawn, so that a new form starts from its own energy source.
  if (followPlate(*this, kGuestLabel, kVehicleLabel) == PlateEvent::kChanged) resetEnergy();
  updateLifeCells(currentForm() == kFormSidePilot ? std::span<const uint32_t>(kPilotLifeTracks)
                                                  : std::span<const uint32_t>(kVehicleLifeTracks));
  // Also before the bar: a changed weapon resets the energy here, and the update below then draws
  // from the new value.
  syncIcons(true);
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  if (isGuestForm() && guest != nullptr) {
    const int32_t v = energyValue();
    const int32_t slot = gaugeSlot(guest->mSideWeapon);
    // Energy equal to the cost still counts as enough: at a cost of 10, a value of 9 plays the
    // lack track and 10 the normal one.
    updateEnergyBar(*this, mEnergyBar2, mEnergyTrail2, v, v < guest->getWeaponCost(slot) ? kLackTrack : kBar1,
                    kBar2);
  } else if (mForm == kFormVehicle) {
    cPlWork* player = cPlWork::dtiCast(currentPlayer());
    const bool lack = player != nullptr && player->isEnergyShort();
    updateEnergyBar(*this, mEnergyBar2, mEnergyTrail2, gm->energyGauge(), lack ? kBar1Lack : kBar1,
                    lack ? kBar2Lack : kBar2);
  } else if (!isGuestForm()) {
    // Any other form shows the game's gauge without a lack state. A guest form with no guest
    // information matches none of the branches, and its bar is left as it was.
    updateEnergyBar(*this, mEnergyBar2, mEnergyTrail2, gm->energyGauge(), kBar1, kBar2);
  }
  if (mForm == kFormVehicle) {
    showMainStock(*this);
  } else {
    // The main stock belongs to the vehicle, so its digits are hidden in every other form.
    mOnesDigits[0].show(false);
    mOnesDigits[1].show(false);
  }
  updateDashCells(*this, mDashCells, mDashTimers);
  // From here on the first pairs are written, which the open menu uses for its own columns.
  if (mMenuOpen) return;
  if (!isGuestForm()) {
    showSelectedIcon(mMainPairs[0], mMainList, getSideMainCount(), gm->vehicleMainWeapon());
    showSelectedIcon(mSubPairs[0], mSubList, getSideSubCount(), gm->vehicleSubWeapon());
  } else if (guest != nullptr) {
    // No lookup is needed, as the guest's only main weapon is the first entry.
    mMainPairs[0].icon.keep(mGuestMainList[0].icon);
    showSelectedIcon(mSubPairs[0], mGuestSubList, getTopSubCount(), guest->mSideWeapon);
  }
}

void cHudPL_03Side::layoutWeaponMenu(bool open) {
  if (isGuestForm()) {
    layoutMenuColumn(1, mMainPairs, mGuestMainList, kMainNodes, open);
    layoutMenuColumn(getTopSubCount(), mSubPairs, mGuestSubList, kSubNodes, open);
  } else {
    layoutVehicleMenu(*this, open);
  }
}

void cHudPL_03Side::updateMenuMarkers() {
  cGameManager* gm = game();
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  // The guest is checked only in guest form, where the code below reads it; the vehicle's menu
  // works without one.
  if (gm == nullptr || !isMenuSettled() || (isGuestForm() && guest == nullptr)) {
    hideMenuMarkers(*this);
    return;
  }
  if (isGuestForm()) {
    // Moving the cursor equips a weapon at once, so a mark on the equipped weapon would simply
    // follow the cursor. The pending weapon holds it in place: opened on A and moved down to B,
    // the mark stays on A until left or right confirms B.
    const int32_t weapon = mPendingGuestWeapon >= 0 ? mPendingGuestWeapon : guest->mSideWeapon;
    placeAtMenuNode(mEquipMarks[0], kMainNodes, 0);
    placeAtMenuNode(mEquipMarks[1], kSubNodes, findWeaponPosition(weapon, mGuestSubList, getTopSubCount()));
    return;
  }
  markVehicleMenu(*this, vehicleMenu(*this, *gm, gm->vehicleSubWeapon()));
}

void cHudPL_03Side::updateMenuCursor() {
  cGameManager* gm = game();
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  if (gm == nullptr || !isMenuSettled() || (isGuestForm() && guest == nullptr)) {
    mCursor.show(false);
    return;
  }
  if (!isGuestForm()) {
    moveTwoRowCursor(*this, vehicleMenu(*this, *gm, gm->vehicleSubWeapon()).rows);
    return;
  }
  const int32_t subs = getTopSubCount();
  int32_t row = mCursorRow & 1, column = mCursorColumn;
  // The main row counts 1, so up and down always come back to column 0 there.
  const int32_t count = row == kSubRow ? subs : 1;
  bool changed = true;
  switch (readCursorKey()) {
    case CursorKey::kUp:
      // Adding the count keeps the left side from going negative: from column 0 of 3, (0 - 1 + 3)
      // % 3 gives 2.
      column = (column - 1 + count) % count;
      break;
    case CursorKey::kDown:
      column = (column + 1) % count;
      break;
    case CursorKey::kLeft:
    case CursorKey::kRight:
      // Leaving the sub row confirms its entry, which moves the equip mark. This must run before
      // the row flips, while column still refers to the sub list.
      if (row == kSubRow && !mGuestSubList[column].isEmpty()) mPendingGuestWeapon = mGuestSubList[column].weapon;
      row ^= 1;
      // Coming back to the sub row puts the cursor on the equipped weapon; the main row has only
      // column 0.
      column = row == kSubRow ? findWeaponPosition(guest->mSideWeapon, mGuestSubList, subs) : 0;
      break;
    default:
      changed = false;
      break;
  }
  // Within the sub row the entry under the cursor is equipped at once.
  if (changed && row == kSubRow && !mGuestSubList[column].isEmpty()) {
    guest->mSideWeapon = mGuestSubList[column].weapon;
    // Each guest weapon has its own gauge, so the bar must restart from the new one.
    resetEnergy();
  }
  mCursorRow = static_cast<uint8_t>(row);
  mCursorColumn = static_cast<uint8_t>(column);
  const std::span<const cHudPLWeaponEntry> list = row == kSubRow ? std::span<const cHudPLWeaponEntry>(mGuestSubList)
                                                                 : std::span<const cHudPLWeaponEntry>(mGuestMainList);
  cHudPLIconPair& pair0 = row == kSubRow ? mSubPairs[0] : mMainPairs[0];
  if (changed) {
    refreshWeaponLists();
    // The row's first pair takes the icon under the cursor, unless that entry is empty.
    if (!list[static_cast<size_t>(column)].isEmpty()) pair0.icon.keep(list[static_cast<size_t>(column)].icon);
    playCue(kCursorCue);
  }
  // Runs without a key press too, so the cursor already stands on its node when the menu has just
  // settled.
  placeAtMenuNode(mCursor, row == kSubRow ? std::span<const uint32_t>(kSubNodes) : std::span<const uint32_t>(kMainNodes),
                  column);
}

void cHudPL_03Side::onWeaponMenuOpen() {
  // Cleared before the early return, so a weapon from an earlier opening cannot hold the mark; -1
  // makes the marker fall back to the equipped weapon.
  mPendingGuestWeapon = -1;
  mCursorRow = kSubRow;
  mCursorColumn = 0;
  cGameManager* gm = game();
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  if (isGuestForm()) {
    if (guest == nullptr) return;
    mPendingGuestWeapon = guest->mSideWeapon;
    mCursorColumn = static_cast<uint8_t>(findWeaponPosition(guest->mSideWeapon, mGuestSubList, getTopSubCount()));
  } else if (gm != nullptr) {
    openVehicleMenu(*this, vehicleMenu(*this, *gm, gm->vehicleSubWeapon()));
  }
}

void cHudPL_03Side::onWeaponMenuClose() {
  mPendingGuestWeapon = -1;
  cGameManager* gm = game();
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  if (isGuestForm()) {
    // The column is checked against the list size before it is used as an index. From the main row
    // nothing is stored, as the sub weapon was already equipped while the cursor moved.
    if (guest == nullptr || mCursorRow != kSubRow || mCursorColumn >= std::size(mGuestSubList) ||
        mGuestSubList[mCursorColumn].isEmpty())
      return;
    guest->mSideWeapon = mGuestSubList[mCursorColumn].weapon;
    return;
  }
  if (gm != nullptr) closeVehicleMenu(*this, vehicleMenu(*this, *gm, gm->vehicleSubWeapon()));
}

void cHudPL_03Side::selectNextWeapon() {
  cGameManager* gm = game();
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  if (!isGuestForm()) {
    if (gm != nullptr) cycleVehicleSub(*this, vehicleMenu(*this, *gm, gm->vehicleSubWeapon()));
    return;
  }
  if (guest == nullptr) return;
  // cycleEntry works on a byte, so the selection is clamped into a copy first: -1 goes in as 0.
  // Without the clamp, -1 would turn into 255.
  uint8_t weapon = static_cast<uint8_t>(std::clamp(guest->mSideWeapon, 0, 255));
  cycleEntry(*this, mGuestSubList, getTopSubCount(), weapon, mSubPairs[0]);
  // Writes back and restarts the bar only on a real change, so a trail still running is not cut
  // short for nothing.
  if (weapon != guest->mSideWeapon) {
    guest->mSideWeapon = weapon;
    resetEnergy();
  }
}
