/*
 * Draws the guest's top-view cockpit and runs its three-column weapon menu. The selected weapon is
 * not kept here but in the guest information; topWeapon() reads it, and setTopWeapon() writes it
 * and makes the energy bar jump to the new weapon's gauge. A weapon number and a place in mSubList
 * are different things, so findWeaponPosition() turns one into the other before a list or a menu
 * node is indexed. updateGauges() picks up selections made elsewhere while the menu is closed;
 * updateMenuCursor() makes them while it is open.
 */
#include "game/hud/cHudPL_03Top.h"

#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudPLCockpitParts.h"

QEL_DEFINE_DTI(cHudPL_03Top, cHudPL)

using namespace hudplparts;

namespace {

constexpr cHudPLWeaponDef kMainWeapons[1] = {{hashName("PhotonLaser_Sub"), 0}};
// The four non-zero numbers are those of kSubFlags, which getTopSubCount() counts, so the two
// tables have to change together.
constexpr cHudPLWeaponDef kSubWeapons[5] = {{hashName("FlintNovar_Sub"), 0}, {hashName("DropCatch_Sub"), 364},
                                            {hashName("RingBlad_Sub"), 356}, {hashName("SilkPike_Sub"), 359},
                                            {hashName("KissOfCantra_Sub"), 361}};
constexpr cHudPLWeaponDef kCounterWeapons[1] = {{hashName("TwinRuin_Sub"), 0}};
constexpr int32_t kSubFlags[4] = {364, 356, 359, 361};
constexpr auto kMainIcons = iconsOf(kMainWeapons);
constexpr auto kSubIcons = iconsOf(kSubWeapons);
constexpr auto kCounterIcons = iconsOf(kCounterWeapons);
constexpr uint32_t kGuestSubNodes[6] = {hashName("Sub01"), hashName("Sub02"), hashName("Sub03"),
                                   hashName("Sub04"), hashName("Sub05"), hashName("Sub06")};
constexpr uint32_t kCounterNode[1] = {hashName("Counter01")};
// The gauge each top weapon draws on.
constexpr int32_t kGaugeOfWeapon[cHudPL_03Top::kWeapons] = {0, 1, 6, 7, 8};
constexpr uint32_t kLackTrack = hashName("EX_Lack");

}  // namespace

// The first weapon needs no flag, so the count is at least 1 even without a guest; two set flags
// give 3. updateMenuCursor() divides by this count and relies on it not being zero.
int32_t cHudPL_03Top::getTopSubCount() {
  return cPlSkarleInformation::getInstance() != nullptr ? 1 + countSetFlags(kSubFlags) : 1;
}

// The range test also catches negative numbers, so the result can index kGaugeOfWeapon directly.
// The stored number itself is not corrected.
int32_t cHudPL_03Top::topWeapon() const {
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  const int32_t weapon = guest != nullptr ? guest->mTopWeapon : 0;
  return weapon >= 0 && weapon < kWeapons ? weapon : 0;
}

void cHudPL_03Top::setTopWeapon(int32_t weapon) {
  if (cPlSkarleInformation* guest = cPlSkarleInformation::getInstance()) guest->mTopWeapon = weapon;
  // Has to follow the store, because resetEnergy() asks topWeapon() which gauge to read.
  resetEnergy();
}

// Sets the shown and the trailing value together, so neither keeps the amount of the weapon
// before. Weapon 2, for example, reads gauge 6.
void cHudPL_03Top::resetEnergy() {
  mEnergyShown = mEnergyTrailValue = static_cast<int16_t>(guestGaugeValue(kGaugeOfWeapon[topWeapon()]));
}

void cHudPL_03Top::refreshWeaponLists() {
  collectAvailableWeapons(kMainWeapons, mMainList);
  collectAvailableWeapons(kSubWeapons, mSubList);
  collectAvailableWeapons(kCounterWeapons, mCounterList);
}

void cHudPL_03Top::buildLayout() {
  cHudPL::buildLayout();
  const char* cockpit = getCockpitFileName();
  mFrameSeq = createSprite(cockpit, hashName("Frame_Open_Top"), true);
  mPilotPlate = createSprite(cockpit, kPlatePilot, true);
  mModeLabel = createSprite(cockpit, hashName("G"), true);
  buildLifeCells(*this, kPilotLifeTracks[0]);
  buildEnergyBars(*this, mEnergyBar2, mEnergyTrail2);
  buildCounterBars(*this, QelVec3(-1.0f, 0.0f, 0.0f));
  // Pair 0 of each set is also the icon that updateGauges() shows while the menu is closed.
  createIconPairs(mMainPairs, kMainIcons, 1, below(nodePos(kMain00)), kSelectTrack);
  createIconPairs(mSubPairs, kSubIcons, kWeapons, below(nodePos(kSub00)), kSelectTrack);
  createIconPairs(mCounterPairs, kCounterIcons, 1, below(nodePos(hashName("Counter00"))), kSelectTrack);
  buildMarks(*this, 3);
  buildDashCells(*this, mDashCells);
  mCursor = createSprite(cockpit, kCursorTrack, false);
  buildAreaCounter(*this, mCountColon, mCountDigit);
  // The bar starts from the top weapon's gauge, not from the energy byte.
  resetEnergy();
}

void cHudPL_03Top::updateGauges() {
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  updateLifeCells(kPilotLifeTracks);
  if (guest != nullptr) {
    if (!mMenuOpen) {
      // Pair 0 still holds the icon shown last, so a different icon for the selected weapon means
      // the selection changed outside the menu. With the menu open this test is left out, as
      // updateMenuCursor() changes pair 0 itself.
      const int32_t at = findWeaponPosition(topWeapon(), mSubList, getTopSubCount());
      const uint32_t icon = mSubList[static_cast<size_t>(at)].icon;
      if (getTopSubCount() > 1 && !mSubList[static_cast<size_t>(at)].isEmpty() && icon != mSubPairs[0].icon.track()) {
        // The cue plays only if the old icon is a weapon of this list; any other old icon is
        // replaced silently. The search comes before refreshWeaponLists(), which fills the list
        // again.
        const bool sameList = std::any_of(std::begin(mSubList), std::end(mSubList), [&](const cHudPLWeaponEntry& e) {
          return !e.isEmpty() && e.icon == mSubPairs[0].icon.track();
        });
        refreshWeaponLists();
        mSubPairs[0].icon.keep(icon);
        resetEnergy();
        if (sameList) playCue(kCursorCue);
      }
    }
    const int32_t slot = kGaugeOfWeapon[topWeapon()];
    const int32_t v = guestGaugeValue(slot);
    // A gauge equal to the cost is enough: with a cost of 4, a gauge of 3 gets the shortage track
    // and 4 the normal one.
    updateEnergyBar(*this, mEnergyBar2, mEnergyTrail2, v, v < guest->getWeaponCost(slot) ? kLackTrack : kBar1, kBar2);
  }
  updateCounterBar();
  updateDashCells(*this, mDashCells, mDashTimers);
  updateAreaCounter(*this, mCountColon, mCountDigit);
  if (mMenuOpen) return;
  mMainPairs[0].icon.keep(mMainList[0].icon);
  if (guest != nullptr) showSelectedIcon(mSubPairs[0], mSubList, getTopSubCount(), topWeapon());
  mCounterPairs[0].icon.keep(mCounterList[0].icon);
}

void cHudPL_03Top::layoutWeaponMenu(bool open) {
  layoutMenuColumn(1, mMainPairs, mMainList, kMainNodes, open);
  layoutMenuColumn(getTopSubCount(), mSubPairs, mSubList, kGuestSubNodes, open);
  layoutMenuColumn(1, mCounterPairs, mCounterList, kCounterNode, open);
}

void cHudPL_03Top::updateMenuMarkers() {
  if (!isMenuSettled()) {
    for (cHudPLSprite& mark : mEquipMarks) mark.show(false);
    return;
  }
  // The mark shows the weapon taken on opening or last confirmed with left or right. Up and down
  // equip a weapon without moving it.
  const int32_t weapon = mPendingGuestWeapon >= 0 ? mPendingGuestWeapon : topWeapon();
  placeAtMenuNode(mEquipMarks[0], kGuestSubNodes, findWeaponPosition(weapon, mSubList, getTopSubCount()));
  placeAtMenuNode(mEquipMarks[1], kMainNodes, 0);
  placeAtMenuNode(mEquipMarks[2], kCounterNode, 0);
}

void cHudPL_03Top::updateMenuCursor() {
  if (!isMenuSettled()) {
    mCursor.show(false);
    return;
  }
  const int32_t subs = getTopSubCount();
  // Only the sub row has more than one entry, so in the other rows the column is forced to 0.
  int32_t row = mCursorRow % 3, column = row == kSubRow ? mCursorColumn : 0;
  const int32_t count = row == kSubRow ? subs : 1;
  bool changed = true;
  const CursorKey key = readCursorKey();
  switch (key) {
    case CursorKey::kUp:
      // Adding the count keeps the remainder from going negative: from column 0 of 4 the step
      // gives (0 - 1 + 4) % 4 = 3.
      column = (column - 1 + count) % count;
      break;
    case CursorKey::kDown:
      column = (column + 1) % count;
      break;
    case CursorKey::kLeft:
    case CursorKey::kRight:
      // Leaving the sub row confirms its entry, as the equipped weapon and as the marked one.
      if (row == kSubRow && !mSubList[column].isEmpty()) {
        setTopWeapon(mSubList[column].weapon);
        mPendingGuestWeapon = mSubList[column].weapon;
      }
      // Adding 2 modulo 3 is one step back, so left from the sub row (0) reaches the counter row
      // (2).
      row = (row + (key == CursorKey::kLeft ? 2 : 1)) % 3;
      column = row == kSubRow ? findWeaponPosition(topWeapon(), mSubList, subs) : 0;
      break;
    default:
      changed = false;
      break;
  }
  // Within the sub row the entry under the cursor is equipped at once.
  if (changed && row == kSubRow && (key == CursorKey::kUp || key == CursorKey::kDown) &&
      !mSubList[column].isEmpty())
    setTopWeapon(mSubList[column].weapon);
  mCursorRow = static_cast<uint8_t>(row);
  mCursorColumn = static_cast<uint8_t>(column);
  // These arrays, and the nodes below, are indexed by row and must keep the order of the Row
  // values. The spans view the member lists, so the entry read after the refresh is the new one.
  const std::span<const cHudPLWeaponEntry> lists[3] = {mSubList, mMainList, mCounterList};
  cHudPLIconPair* pairs[3] = {mSubPairs, mMainPairs, mCounterPairs};
  if (changed) {
    refreshWeaponLists();
    const cHudPLWeaponEntry& entry = lists[row][static_cast<size_t>(column)];
    if (!entry.isEmpty()) pairs[row][0].icon.keep(entry.icon);
    playCue(kCursorCue);
  }
  const std::span<const uint32_t> nodes[3] = {kGuestSubNodes, kMainNodes, kCounterNode};
  placeAtMenuNode(mCursor, nodes[row], column);
}

void cHudPL_03Top::onWeaponMenuOpen() {
  mPendingGuestWeapon = topWeapon();
  mCursorRow = kSubRow;
  mCursorColumn = static_cast<uint8_t>(findWeaponPosition(topWeapon(), mSubList, getTopSubCount()));
}

void cHudPL_03Top::onWeaponMenuClose() {
  // Cleared before the early return, so that it is reset whichever row the cursor is in.
  mPendingGuestWeapon = -1;
  if (mCursorRow != kSubRow || mCursorColumn >= std::size(mSubList) || mSubList[mCursorColumn].isEmpty()) return;
  setTopWeapon(mSubList[mCursorColumn].weapon);
}

void cHudPL_03Top::selectNextWeapon() {
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  if (guest == nullptr) return;
  // The step works on a local copy, and the weapon is stored only if it changed, so a step that
  // stays on the same weapon does not reset the bar.
  uint8_t weapon = static_cast<uint8_t>(topWeapon());
  cycleEntry(*this, mSubList, getTopSubCount(), weapon, mSubPairs[0]);
  if (weapon != topWeapon()) setTopWeapon(weapon);
}
