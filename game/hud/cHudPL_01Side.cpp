/*
 * Runs the side-view cockpit by joining the base's gauges and the shared cockpit parts to the
 * vehicle weapon selections in the game manager. The layout creates the frame first, because the
 * other pieces are placed at its nodes. The weapon lists and the two count getters must agree,
 * since gauges and menu read a list only as far as its count. The menu methods build a fresh
 * VehicleMenu for each call, and the chosen weapons live in the game manager rather than here.
 */
#include "game/hud/cHudPL_01Side.h"

#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cPlWork.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudPLCockpitParts.h"

QEL_DEFINE_DTI(cHudPL_01Side, cHudPL)

using namespace hudplparts;

void cHudPL_01Side::buildLayout() {
  cHudPL::buildLayout();
  const char* cockpit = getCockpitFileName();
  mFrameSeq = createSprite(cockpit, hashName("Frame_Open_Side"), true);
  mPilotPlate = createSprite(cockpit, mForm == kFormVehicle ? kPlateVehicle : kPlatePilot, true);
  mModeLabel = createSprite(cockpit, hashName("S"), true);
  buildLifeCells(*this, kVehicleLifeTracks[0]);
  buildEnergyBars(*this, mEnergyBar2, mEnergyTrail2);
  createIconPairs(mMainPairs, kSideMainIcons, kMainCount, below(nodePos(kMain00)), kSelectTrack);
  createIconPairs(mSubPairs, kSideSubIcons, kSubCount, below(nodePos(kSub00)), kSelectTrack);
  buildMarks(*this, 3);
  buildMainStock(*this);
  mCursor = createSprite(cockpit, kCursorTrack, false);
}

void cHudPL_01Side::refreshWeaponLists() {
  collectAvailableWeapons(kSideMainWeapons, mMainList);
  collectAvailableWeapons(kSideSubWeapons, mSubList);
}

// The flags are the same as the gates in the weapon tables, so the count equals the number of
// listed entries. With only flag 348 set it is 2, for weapons 0 and 2.
int32_t cHudPL_01Side::getSideMainCount() { return 1 + countSetFlags(kSideMainFlags); }
int32_t cHudPL_01Side::getSideSubCount() { return 1 + countSetFlags(kSideSubFlags); }

void cHudPL_01Side::updateGauges() {
  cGameManager* gm = game();
  if (gm == nullptr) return;
  // Runs before the hit-point cells are stepped, so a change of form has already reset them to the
  // new player's hit points. No label tracks are passed, so the label keeps its "S".
  followPlate(*this);
  updateLifeCells(currentForm() == kFormSidePilot ? std::span<const uint32_t>(kPilotLifeTracks)
                                                  : std::span<const uint32_t>(kVehicleLifeTracks));
  cPlWork* player = cPlWork::dtiCast(currentPlayer());
  const bool lack = player != nullptr && player->isEnergyShort();
  updateEnergyBar(*this, mEnergyBar2, mEnergyTrail2, gm->energyGauge(), lack ? kBar1Lack : kBar1,
                  lack ? kBar2Lack : kBar2);
  showMainStock(*this);
  // While the menu is open, pair 0 shows the entry under the cursor, which this would overwrite.
  if (!mMenuOpen) {
    showSelectedIcon(mMainPairs[0], mMainList, getSideMainCount(), gm->vehicleMainWeapon());
    showSelectedIcon(mSubPairs[0], mSubList, getSideSubCount(), gm->vehicleSubWeapon());
  }
}

void cHudPL_01Side::layoutWeaponMenu(bool open) { layoutVehicleMenu(*this, open); }

void cHudPL_01Side::updateMenuMarkers() {
  cGameManager* gm = game();
  if (gm == nullptr || !isMenuSettled()) {
    hideMenuMarkers(*this);
    return;
  }
  markVehicleMenu(*this, vehicleMenu(*this, *gm, gm->vehicleSubWeapon()));
}

void cHudPL_01Side::updateMenuCursor() {
  cGameManager* gm = game();
  if (gm == nullptr || !isMenuSettled()) {
    mCursor.show(false);
    return;
  }
  moveTwoRowCursor(*this, vehicleMenu(*this, *gm, gm->vehicleSubWeapon()).rows);
}

void cHudPL_01Side::onWeaponMenuOpen() {
  if (cGameManager* gm = game()) openVehicleMenu(*this, vehicleMenu(*this, *gm, gm->vehicleSubWeapon()));
}

void cHudPL_01Side::onWeaponMenuClose() {
  if (cGameManager* gm = game()) closeVehicleMenu(*this, vehicleMenu(*this, *gm, gm->vehicleSubWeapon()));
}

void cHudPL_01Side::selectNextWeapon() {
  if (cGameManager* gm = game()) cycleVehicleSub(*this, vehicleMenu(*this, *gm, gm->vehicleSubWeapon()));
}
