/*
 * Draws the on-foot gauges and a small menu with one main and one counter weapon. The counter
 * weapon travels through the base class's sub list and sub pairs, so "sub" members mean the
 * counter weapon here. buildLayout creates the sprites, updateGauges follows the pilot's form and
 * life, and updateMenuMarkers also keeps the stock digits current. While the menu is open the
 * cursor only moves between the two rows, and closing it stores the entry of the row it stopped
 * on.
 */
#include "game/hud/cHudPL_02Top.h"

#include "engine/core/text/QelHashName.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudPLCockpitParts.h"

QEL_DEFINE_DTI(cHudPL_02Top, cHudPL)

using namespace hudplparts;

namespace {

constexpr cHudPLWeaponDef kMainWeapons[1] = {{hashName("I-HIX_E"), 0}};
constexpr cHudPLWeaponDef kCounterWeapons[1] = {{hashName("UNCHAINEDDF_E"), 0}};
constexpr auto kMainIcons = iconsOf(kMainWeapons);
constexpr auto kCounterIcons = iconsOf(kCounterWeapons);
// The place nodes hold the standing icons and the cursor, while the node arrays below place the
// open menu's columns and the equip marks.
constexpr uint32_t kMainPlace = hashName("I-HIX00"), kCounterPlace = hashName("Counter00");
constexpr uint32_t kMainNode[1] = {hashName("I-HIX01")};
constexpr uint32_t kCounterNode[1] = {hashName("Counter01")};
constexpr uint32_t kOnFootLifeTracks[2] = {hashName("Life_Hu01"), hashName("Life_Hu01_Decrease")};

}  // namespace

void cHudPL_02Top::buildLayout() {
  cHudPL::buildLayout();
  const char* cockpit = getCockpitFileName();
  mFrameSeq = createSprite(cockpit, hashName("Frame_Open_Top"), true);
  mModeLabel = createSprite(cockpit, hashName("I"), true);
  mPilotPlate = createSprite(cockpit, kPlatePilot, true);
  buildLifeCells(*this, kOnFootLifeTracks[0]);
  buildCounterBars(*this, {});
  buildMarks(*this, 2);
  mCursor = createSprite(cockpit, kCursorTrack, false);
  createIconPairs(mMainPairs, kMainIcons, 1, below(nodePos(kMainPlace)), kSelectTrack);
  createIconPairs(mSubPairs, kCounterIcons, 1, below(nodePos(kCounterPlace)), kSelectTrack);
  mTensDigits[0] = createSprite(cockpit, kHudPLDigitTracks[0], true);
  mOnesDigits[0] = createSprite(cockpit, kHudPLDigitTracks[0], true);
  // Tens and ones stand 4 units apart, left of the counter icon: with the node at x 100 they land
  // at 95 and 99.
  const QelVec3 at = nodePos(kCounterPlace);
  placeAt(mTensDigits[0], QelVec3(at.x - 5.0f, at.y, 0.0f), true);
  placeAt(mOnesDigits[0], QelVec3(at.x - 1.0f, at.y, 0.0f), true);
  // Without a game manager the digits keep the first digit track they were created with.
  if (cGameManager* gm = game()) showDigits(mTensDigits[0], mOnesDigits[0], gm->vehicle2Ammo(), true);
}

void cHudPL_02Top::refreshWeaponLists() {
  collectAvailableWeapons(kMainWeapons, mMainList);
  collectAvailableWeapons(kCounterWeapons, mSubList);
}

void cHudPL_02Top::updateGauges() {
  const int32_t form = currentForm();
  // Leaves before the form is stored, as -1 would become 255 in the unsigned mForm.
  if (form < 0) return;
  if (form != mForm) {
    // Stored at once, so the plate animation starts and the life gauge is reset only once per
    // change of form.
    mForm = static_cast<uint8_t>(form);
    mPilotPlate.play(form == kFormVehicle ? kPlateBoard : kPlatePilot);
    resetLifeFromPlayer();
  }
  updateLifeCells(kOnFootLifeTracks);
  updateCounterBar();
}

void cHudPL_02Top::layoutWeaponMenu(bool open) {
  layoutMenuColumn(1, mMainPairs, mMainList, kMainNode, open);
  layoutMenuColumn(1, mSubPairs, mSubList, kCounterNode, open);
}

void cHudPL_02Top::updateMenuMarkers() {
  cGameManager* gm = game();
  if (gm == nullptr) return;
  // The stock is refreshed only while the menu is closed; with it open the digits keep their last
  // value.
  if (!mMenuOpen) showDigits(mTensDigits[0], mOnesDigits[0], gm->vehicle2Ammo(), true);
  const bool settled = isMenuSettled();
  if (settled) {
    placeAtNode(mEquipMarks[0], kMainNode[0], true);
    placeAtNode(mEquipMarks[1], kCounterNode[0], true);
  }
  // Runs in both cases, so marks placed during an earlier opening are hidden once the menu is no
  // longer settled.
  mEquipMarks[0].show(settled);
  mEquipMarks[1].show(settled);
}

void cHudPL_02Top::updateMenuCursor() {
  if (!isMenuSettled()) {
    mCursor.show(false);
    return;
  }
  // Each row has a single entry, so the column is always 0 and up and down have no effect.
  mCursorColumn = 0;
  const CursorKey key = readCursorKey();
  // With two rows, left and right both lead to the other one: from main, pressing left twice goes
  // to counter and back to main.
  if (key == CursorKey::kLeft || key == CursorKey::kRight) {
    mCursorRow = mCursorRow == kMainRow ? kCounterRow : kMainRow;
    playCue(kCursorCue);
  }
  placeAtNode(mCursor, mCursorRow == kMainRow ? kMainPlace : kCounterPlace, true);
}

void cHudPL_02Top::onWeaponMenuOpen() {
  cGameManager* gm = game();
  mCursorRow = kMainRow;
  mCursorColumn = gm != nullptr ? static_cast<uint8_t>(findWeaponPosition(gm->pilotMainWeapon(), mMainList, 1)) : 0;
}

void cHudPL_02Top::onWeaponMenuClose() {
  cGameManager* gm = game();
  if (gm == nullptr) return;
  // Only the row under the cursor is stored; the other weapon keeps its selection.
  if (mCursorRow == kMainRow)
    storeEntry(mMainList, mCursorColumn, gm->pilotMainWeapon());
  else
    storeEntry(mSubList, mCursorColumn, gm->pilotSubWeapon());
}
