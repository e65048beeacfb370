#pragma once
// The main tank's packages, drawn by code: the body "Pl_G-Vantor_01.osb"
// with every body track (the hull with its turret at the three aim levels,
// the turnarounds, jumps and landings, the gun barrel, getting off, the
// Spiral and the recoil jumps) and the body palettes by name; the tyres
// "Pl_G-Vantor_02.osb"; the pilot set's effects "Pl01_Effect.osb" (landing
// smoke and the fall impacts, the death, splashes and the status marks);
// and the rest of the tank's resource list as small placeholders.
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kTankBodyPackage = "Pl_G-Vantor_01.osb";
inline constexpr const char* kTankTirePackage = "Pl_G-Vantor_02.osb";
inline constexpr const char* kTankEffectPackage = "Pl01_Effect.osb";
// The third pilot set's tank, whose packages the add-on folder holds.
inline constexpr const char* kAddonBodyPackage = "Pl_GiantPibbo_01.osb";

// The body of the named package; its palette group is the package's name
// with ".osp" (so "_03" carries its own).
qelosbwriter::Package tankBodyPackage(const std::string& name = kTankBodyPackage);
qelosbwriter::Package tankTirePackage();
qelosbwriter::Package tankEffectPackage();
// How a vehicle's gun is drawn in its atlas region: a dome at (cx, cy) from
// the region's bottom left, its top part in its own colour, and a barrel
// from the dome's centre at the aim's angle, its tip lit.
struct VehicleGunLook {
  double cx, cy, domeRadius2, length, halfWidth, tipFrom;
  uint32_t domeTop, dome, barrel, tip;
};
uint32_t vehicleGunTexel(const AtlasRegion& r, double angleDeg, uint32_t x, uint32_t y, const VehicleGunLook& look);
// The open hatch: a framed square `size` high and 11 wide.
uint32_t vehicleHatchTexel(const AtlasRegion& r, uint32_t size, uint32_t x, uint32_t y, uint32_t rim, uint32_t fill);

// A vehicle body's palette group, named after its package with ".osp":
// the hull's colour and the white, grey and red the shared palette
// animations switch between, under the vehicles' shared animation names.
qelosbwriter::PaletteGroup vehicleBodyPalettes(const std::string& packageName, uint32_t hullColour);
// The tank's resource list that the packages above do not cover.
std::vector<std::string> tankPlaceholderNames();
// Files every package of the tank's resource list in the data folder.
bool writeTankData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
