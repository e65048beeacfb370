/*
 * Runs the side view of pilot set 2 together with a top-view cockpit it owns, and swaps the two by
 * moving one of them out of view. buildLayout has to come first, since it creates the companion
 * and the sprites the other methods work on. updateGauges then follows the pilot's form, steps the
 * energy cells and decides which cockpit is in place. The menu methods hand this set's sub weapon
 * to helpers shared with other vehicle cockpits, which work on the lists refreshWeaponLists fills.
 */
#include "game/hud/cHudPL_02Side.h"

#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudPLCockpitParts.h"

QEL_DEFINE_DTI(cHudPL_02Side, cHudPL)

using namespace hudplparts;

namespace {

constexpr cHudPLWeaponDef kMainWeapons[1] = {{hashName("CRUSHER_A"), 0}};
constexpr cHudPLWeaponDef kSubWeapons[3] = {
    {hashName("MISSILE_A"), 0}, {hashName("SPARK_A"), 0}, {hashName("W-BIND_A"), 0}};
constexpr auto kMainIcons = iconsOf(kMainWeapons);
constexpr auto kSubIcons = iconsOf(kSubWeapons);
constexpr uint32_t kEnergyNodes[8] = {hashName("SP01"), hashName("SP02"), hashName("SP03"), hashName("SP04"),
                                      hashName("SP05"), hashName("SP06"), hashName("SP07"), hashName("SP08")};
constexpr uint32_t kEnergyTracks[4] = {hashName("SP"), hashName("SP_Decrease"), hashName("SP_02"),
                                       hashName("SP_02_Decrease")};
constexpr uint32_t kPilotLabel = hashName("I"), kVehicleLabel = hashName("S");
constexpr int32_t kHudLayer = 18;

// The energy in cells: two rows of eight at most, whatever the record byte.
int32_t energyCells(cGameManager& gm) { return std::min<int32_t>(gm.energyGauge(), 16); }

}  // namespace

cHudPL_02Side::cHudPL_02Side(int32_t a, int32_t b, int32_t c, int32_t d) : cHudPL(a, b, c, d) {
  // Shown value and trail both start at the current energy, so the first gauge step has no gap to
  // close unless the energy has changed since. An energy of 20 starts as 16.
  if (cGameManager* gm = game()) mLevelShown = mLevelTrail = static_cast<int8_t>(energyCells(*gm));
}

cHudPL_02Side::~cHudPL_02Side() { endCompanion(); }

void cHudPL_02Side::onDetach() {
  endCompanion();
  cHudPL::onDetach();
}

// Reached from both onDetach and the destructor; the reset makes the second call do nothing. The
// kill flag must be set before it, while the pointer still leads to the companion.
void cHudPL_02Side::endCompanion() {
  if (mTopCompanion) mTopCompanion->setKill(true);
  mTopCompanion.reset();
}

void cHudPL_02Side::buildLayout() {
  mTopCompanion = new cHudPL_02Top(0, 1, 0, 0);
  // Set before attaching, so the companion's weapon menu is locked from its first moment on the
  // layer.
  mTopCompanion->mCompanion = true;
  mTopCompanion->mObjController.mColor[3] = 0.0f;
  mTopCompanion->attachToLayer(::getCurrentScene(), kHudLayer);
  cHudPL::buildLayout();
  const char* cockpit = getCockpitFileName();
  mFrameSeq = createSprite(cockpit, hashName("Frame_Open_Side"), true);
  mModeLabel = createSprite(cockpit, mForm != kFormVehicle ? kPilotLabel : kVehicleLabel, true);
  mPilotPlate = createSprite(cockpit, mForm != kFormVehicle ? kPlatePilot : kPlateVehicle, true);
  buildLifeCells(*this, kVehicleLifeTracks[0]);
  for (cHudPLSprite& cell : mLifeCells) cell.show(true);
  // The cells index kEnergyNodes, so there must not be more cells than its eight nodes. They start
  // hidden, and drawCells in updateGauges takes over from there.
  for (size_t i = 0; i < std::size(mLevelCells); ++i) {
    mLevelCells[i] = createSprite(cockpit, kEnergyTracks[0], false);
    placeAtNode(mLevelCells[i], kEnergyNodes[i], false);
  }
  createIconPairs(mMainPairs, kMainIcons, 1, below(nodePos(kMain00)), kSelectTrack);
  // The 3 has to match both kSubWeapons and getSideSubCount.
  createIconPairs(mSubPairs, kSubIcons, 3, below(nodePos(kSub00)), kSelectTrack);
  buildMarks(*this, 2);
  mCursor = createSprite(cockpit, kCursorTrack, false);
  // Later changes come only from a settled plate event, so the starting side must be taken from
  // the form here.
  mOnFoot = mForm != kFormVehicle;
}

void cHudPL_02Side::refreshWeaponLists() {
  collectAvailableWeapons(kMainWeapons, mMainList);
  collectAvailableWeapons(kSubWeapons, mSubList);
}

void cHudPL_02Side::updateGauges() {
  cGameManager* gm = game();
  if (gm == nullptr) return;
  const PlateEvent plate = followPlate(*this, kPilotLabel, kVehicleLabel);
  // The swap waits for the plate to settle instead of following the form at once, so this cockpit
  // stays in view while its plate is still changing.
  if (plate == PlateEvent::kSettledOnFoot) mOnFoot = true;
  if (plate == PlateEvent::kSettledInVehicle) mOnFoot = false;
  updateLifeCells(currentForm() == kFormSidePilot ? std::span<const uint32_t>(kPilotLifeTracks)
                                                  : std::span<const uint32_t>(kVehicleLifeTracks));
  const GaugeStep step = stepCellGauge(mLevelShown, mLevelTrail, mLevelHold, mLevelRise, energyCells(*gm));
  drawCells(mLevelCells, step, kEnergyTracks);
  mLevelShown = static_cast<int8_t>(step.value);
  mLevelTrail = static_cast<int8_t>(step.trail);
  // Opposite choices from the same flag keep exactly one of the two cockpits at the home position.
  mObjController.mPosition.x = mOnFoot ? kAwayX : kHomeX;
  if (mTopCompanion) mTopCompanion->mObjController.mPosition.x = mOnFoot ? kHomeX : kAwayX;
  // An open menu uses the same first pair for its column, so the selected icon is written only
  // while it is closed.
  if (!mMenuOpen) showSelectedIcon(mSubPairs[0], mSubList, getSideSubCount(), gm->vehicle2SubWeapon());
}

void cHudPL_02Side::layoutWeaponMenu(bool open) { layoutVehicleMenu(*this, open); }

void cHudPL_02Side::updateMenuMarkers() {
  cGameManager* gm = game();
  if (gm == nullptr || !isMenuSettled()) {
    hideMenuMarkers(*this);
    return;
  }
  // Each menu call here passes vehicle2SubWeapon, where the set 3 cockpit passes vehicleSubWeapon.
  // Mixing them up would make the shared helpers work on the other set's selection.
  markVehicleMenu(*this, vehicleMenu(*this, *gm, gm->vehicle2SubWeapon()));
}

void cHudPL_02Side::updateMenuCursor() {
  cGameManager* gm = game();
  if (gm == nullptr || !isMenuSettled()) {
    mCursor.show(false);
    return;
  }
  moveTwoRowCursor(*this, vehicleMenu(*this, *gm, gm->vehicle2SubWeapon()).rows);
}

void cHudPL_02Side::onWeaponMenuOpen() {
  if (cGameManager* gm = game()) openVehicleMenu(*this, vehicleMenu(*this, *gm, gm->vehicle2SubWeapon()));
}

void cHudPL_02Side::onWeaponMenuClose() {
  if (cGameManager* gm = game()) closeVehicleMenu(*this, vehicleMenu(*this, *gm, gm->vehicle2SubWeapon()));
}

void cHudPL_02Side::selectNextWeapon() {
  if (cGameManager* gm = game()) cycleVehicleSub(*this, vehicleMenu(*this, *gm, gm->vehicle2SubWeapon()));
}
