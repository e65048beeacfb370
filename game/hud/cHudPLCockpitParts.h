#pragma once
// What several cockpits share beyond the base: the cockpit package's track
// and node names, the vehicle weapons of pilot set 1 (which the guest's
// vehicle uses too), the plate that follows the pilot leaving and boarding,
// the two-stage energy bar, the stock digit of the third main weapon, the
// two-row menu cursor of the side cockpits and the area counter of the
// top-view ones.
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/text/QelHashName.h"
#include "game/hud/cHudPL.h"

namespace hudplparts {

inline constexpr uint32_t kSelectTrack = hashName("Select");
inline constexpr uint32_t kMarkTrack = hashName("E");
inline constexpr uint32_t kCursorTrack = hashName("Cursor");
inline constexpr uint32_t kPlateVehicle = hashName("P_MA");
inline constexpr uint32_t kPlatePilot = hashName("P_Hu");
inline constexpr uint32_t kPlateLeave = hashName("P_Change01");
inline constexpr uint32_t kPlateBoard = hashName("P_Change02");
inline constexpr uint32_t kBar1 = hashName("SP01"), kBar2 = hashName("SP02");
inline constexpr uint32_t kBar1Lack = hashName("SP01_Lack"), kBar2Lack = hashName("SP02_Lack");
inline constexpr uint32_t kBarTrail = hashName("SP_Decrease");
inline constexpr uint32_t kMain00 = hashName("Main00"), kSub00 = hashName("Sub00");
inline constexpr uint32_t kMainNodes[3] = {hashName("Main01"), hashName("Main02"), hashName("Main03")};
inline constexpr uint32_t kSubNodes[7] = {hashName("Sub01"), hashName("Sub02"), hashName("Sub03"), hashName("Sub04"),
                                          hashName("Sub05"), hashName("Sub06"), hashName("Sub07")};
inline constexpr uint32_t kLifeNodes[8] = {hashName("Life01"), hashName("Life02"), hashName("Life03"),
                                           hashName("Life04"), hashName("Life05"), hashName("Life06"),
                                           hashName("Life07"), hashName("Life08")};
// Full and decrease tracks of the first row, then of the second.
inline constexpr uint32_t kVehicleLifeTracks[4] = {hashName("Life_MA01"), hashName("Life_MA01_Decrease"),
                                                   hashName("Life_MA02"), hashName("Life_MA02_Decrease")};
inline constexpr uint32_t kPilotLifeTracks[4] = {hashName("Life_Hu01"), hashName("Life_Hu01_Decrease"),
                                                 hashName("Life_Hu02"), hashName("Life_Hu02_Decrease")};
// The stock digit tracks "00M" to "09M".
inline constexpr uint32_t kStockTracks[10] = {hashName("00M"), hashName("01M"), hashName("02M"), hashName("03M"),
                                              hashName("04M"), hashName("05M"), hashName("06M"), hashName("07M"),
                                              hashName("08M"), hashName("09M")};

// The vehicle weapons of pilot set 1.
inline constexpr cHudPLWeaponDef kSideMainWeapons[3] = {
    {hashName("G-CRUSHER"), 0}, {hashName("A-CLUSTER"), 347}, {hashName("R-BUSTER"), 348}};
inline constexpr cHudPLWeaponDef kSideSubWeapons[7] = {
    {hashName("MISSILE"), 0},   {hashName("H-MISSILE"), 350}, {hashName("BURN"), 351},    {hashName("SPIRAL"), 352},
    {hashName("REPULSION"), 353}, {hashName("IMPACT"), 354},  {hashName("FA-BLAST"), 349}};
inline constexpr int32_t kSideMainFlags[2] = {347, 348};
inline constexpr int32_t kSideSubFlags[6] = {349, 350, 351, 352, 353, 354};
// The main weapon whose stock the vehicle cockpits show, 0 to 9.
inline constexpr int32_t kStockedMainWeapon = 2;

// The icon tracks of a weapon table, in its order.
template <size_t N>
constexpr std::array<uint32_t, N> iconsOf(const cHudPLWeaponDef (&defs)[N]) {
  std::array<uint32_t, N> icons{};
  for (size_t i = 0; i < N; ++i) icons[i] = defs[i].icon;
  return icons;
}

inline constexpr auto kSideMainIcons = iconsOf(kSideMainWeapons);
inline constexpr auto kSideSubIcons = iconsOf(kSideSubWeapons);

// Pair 0 of a column stands one pixel below its node.
inline QelVec3 below(const QelVec3& p) { return QelVec3(p.x, p.y - 1.0f, p.z); }

// The hit-point cells at "Life01" to "Life08", hidden, playing the track.
void buildLifeCells(cHudPL& hud, uint32_t track);
// The energy bars and trails at "SP" (trail, bar, second trail, second bar).
void buildEnergyBars(cHudPL& hud, cHudPLSprite& bar2, cHudPLSprite& trail2);
// The counter trail and bar at "CP" plus the offset, 48 units long.
void buildCounterBars(cHudPL& hud, const QelVec3& offset);
// `count` equip marks, hidden.
void buildMarks(cHudPL& hud, int32_t count);
// The two stock digits "00M": the first at "Main00", both hidden.
void buildMainStock(cHudPL& hud);

// What the plate did this frame.
enum class PlateEvent { kNone, kChanged, kSettledOnFoot, kSettledInVehicle };
// The plate follows the current form: a change plays the leaving or
// boarding animation and resets the hit-point cells; once it has ended the
// plate settles on the pilot or the vehicle and the label (when given)
// takes that form's letter.
PlateEvent followPlate(cHudPL& hud, uint32_t pilotLabel = 0, uint32_t vehicleLabel = 0);
// One frame of the energy bar gauge on the value, drawn with the tracks.
void updateEnergyBar(cHudPL& hud, cHudPLSprite& bar2, cHudPLSprite& trail2, int32_t value, uint32_t track1,
                     uint32_t track2);
// The stock digit of the third main weapon: shown while the menu is closed
// and that weapon is selected.
void showMainStock(cHudPL& hud);

// A menu column as the cursor sees it: its list, how many it offers, the
// game-manager byte that keeps its selection, its pairs and its nodes.
struct CursorColumn {
  std::span<const cHudPLWeaponEntry> list;
  int32_t count;
  uint8_t* selection;
  std::span<cHudPLIconPair> pairs;
  std::span<const uint32_t> nodes;
};
// The two-row cursor of the side cockpits: up and down wrap within the row,
// left and right commit the row's entry and switch rows; a change plays the
// entry's icon on the row's pair 0 and the cursor cue.
void moveTwoRowCursor(cHudPL& hud, const CursorColumn (&rows)[2]);
// Stores the entry at the column into the selection byte, unless it is empty.
void storeEntry(std::span<const cHudPLWeaponEntry> list, int32_t column, uint8_t& selection);
// The next offered entry after the selection becomes it, with its icon and
// the cursor cue; nothing while only one is offered.
void cycleEntry(cHudPL& hud, std::span<const cHudPLWeaponEntry> list, int32_t count, uint8_t& selection,
                cHudPLIconPair& pair0);

// The vehicle's menu of the side cockpits on the cockpit's own lists: row 0
// the sub weapons, whose selection is `sub`, row 1 the main weapons.
struct VehicleMenu {
  CursorColumn rows[2];
};
VehicleMenu vehicleMenu(cHudPL& hud, cGameManager& gm, uint8_t& sub);
void layoutVehicleMenu(cHudPL& hud, bool open);
// Equip mark 0 on the selected main weapon, mark 1 on the selected sub one.
void markVehicleMenu(cHudPL& hud, const VehicleMenu& menu);
// Hides the equip marks and the cursor while the menu is not settled.
void hideMenuMarkers(cHudPL& hud);
// Opening puts the cursor on the selected sub weapon; closing stores the
// entry under the cursor in its row; a short press cycles the sub weapon.
void openVehicleMenu(cHudPL& hud, const VehicleMenu& menu);
void closeVehicleMenu(cHudPL& hud, const VehicleMenu& menu);
void cycleVehicleSub(cHudPL& hud, const VehicleMenu& menu);

// The area counter of the counted areas: a colon and a digit from
// "Set05_01.osb" under the frame; nothing is built elsewhere.
void buildAreaCounter(cHudPL& hud, cHudPLSprite& colon, cHudPLSprite& digit);
// The digit shows the area's count; both take the frame's colour factors,
// so they fade and blink with it.
void updateAreaCounter(cHudPL& hud, cHudPLSprite& colon, cHudPLSprite& digit);

// The guest's dash cells: six at "Blitz01" to "Blitz06" playing "Blitz_On",
// shown below the guest's charge count.
void buildDashCells(cHudPL& hud, std::span<cHudPLSprite> cells);
// One frame of the dash cells: charged cells fill in with "Blitz_In", a
// spent one empties with "Blitz_Out", and the recharging cell shows the
// progress in steps of 90 frames; only as many cells as the guest owns
// (at most six) are shown. Nothing without the guest information.
void updateDashCells(cHudPL& hud, std::span<cHudPLSprite> cells, std::span<float> timers);
// Weapon gauge `slot` of the guest as the energy bar shows it: truncated
// into 0 to 100, 0 for a slot past the nine, a negative or non-finite value.
int32_t guestGaugeValue(int32_t slot);

}  // namespace hudplparts
