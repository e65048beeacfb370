#pragma once
// The pick-up items' and the first gimmicks' packages, drawn by code:
// "Item.osb" and the guest's "Item_Pl03.osb" (a capsule, upgrade, key, map,
// quest or weapon picture for every track of the item tables, bobbing, each
// cell carrying the pickup rectangle), "Set01_01.osb" (the floor switch and
// the ladder), "Set04_01.osb" (the switch and the green, blue, tall blue and
// red gates, rising and falling), "Set05_01.osb" (the counted door of
// each wall, closed and opening) and "Set17_01.osb" to "Set17_03.osb" (the
// summon pads: the plate dark and lit, its light beam and the landing
// ring), "MapEff_A.osb" and "MapEff_F.osb" (the stone, sand and snow
// pillars the depth-sorted scenery shows). The guest's items and the door share
// their files with the cockpits' guest icons and area counter: those are
// written merged into one package each.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

qelosbwriter::Package itemPackage(bool guest);
qelosbwriter::Package switchLadderPackage();
qelosbwriter::Package gatePackage();
qelosbwriter::Package countedDoorPackage();
// A summon pad's plate in the colour, lit with the light colour. With
// `well`, the pad a vehicle escapes from, which sinks 15 px into it before
// it flies off: a shaft in the ground under the plate, drawn in front of the
// vehicle, hides the part sunk below the floor.
qelosbwriter::Package summonPadPackage(uint32_t rgb, uint32_t light, bool well = false);
// The files as written, by name.
std::vector<std::pair<std::string, qelosbwriter::Package>> gimmickPackages();
// Files them in the data folder.
bool writeGimmickData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
