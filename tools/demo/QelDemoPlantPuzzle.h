#pragma once
// The packages of the planting puzzle, drawn by code: "Set23_01.osb" (the
// floor switch of each variant waiting, going down and coming up, its plate
// the rectangle attacks press), "Set24_01.osb" (the seed tubes, the seeds
// the player knocks about, the fruit, the tree growing, and the falling
// water's head). The switch's resource list also names "Mbse01_01.osb",
// which the mid-boss E01's writer makes.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// The track lengths the puzzle's tests count with.
inline constexpr float kTubeEvacuationFrames = 30, kTreeInFrames = 40, kFruitInFrames = 30;
inline constexpr float kSwitchTurnFrames = 96;

qelosbwriter::Package floorSwitchPackage();
qelosbwriter::Package plantPuzzlePackage();
// The two files as written, by name.
std::vector<std::pair<std::string, qelosbwriter::Package>> plantPuzzlePackages();
bool writePlantPuzzlePackages(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
