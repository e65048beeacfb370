#pragma once
// The planet map's panels, drawn by code: "Planet_Select.osb" with the area
// plate and the area names, the button window, the large and medium planet
// data windows with their icon and bracket nodes, the warp-hole and locked
// windows, the brackets, the new-planet banner and the warp demo; the icon
// frames and filled icons the data window shows, which "Item.osb" and
// "Item_Pl03.osb" carry besides their pick-up tracks; and the table
// "sys_stage_select.tb2" with every planet, warp-hole and area name in both
// languages. Tests open the panels on these, so the lengths and places
// below are what they rely on.
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace qeldemo {

// Frames of the windows' in- and out-tracks, the banner and the warp demo.
inline constexpr float kPanelInFrames = 10.0f, kPanelOutFrames = 8.0f;
inline constexpr float kNewPlanetFrames = 90.0f, kWarpDemoFrames = 110.0f;

// The data windows' icon frames and filled icons, added to the item
// package `into` (the guest's package already has some of the icons: those
// it has are kept).
qelosbwriter::Package withStageSelectIcons(qelosbwriter::Package into);
// False with the reason when the font cannot render the words.
bool planetSelectPackage(qelosbwriter::Package& out, std::string* error);
// "sys_stage_select.tb2": every planet, warp-hole and area name.
qeltexttable::Source stageSelectTable();
// The Japanese texts of the table, for the default font's characters.
std::vector<std::string> stageSelectJapaneseTexts();
bool writePlanetSelectData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
