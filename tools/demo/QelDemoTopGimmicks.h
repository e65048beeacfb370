#pragma once
// The code-drawn packages of the top view's area gimmicks: the floating
// patrol hazard ("Set26_01.osb"), the three elemental walls with their
// palette ("Set27_01.osb") and the selective block's cell pieces, which the
// slow field and the push area draw their squares with ("Set29_01.osb").
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// Frames of a wall's shatter track.
inline constexpr float kWallShatterFrames = 24.0f;

qelosbwriter::Package patrolHazardPackage();
qelosbwriter::Package elementalWallPackage();
qelosbwriter::Package selectiveBlockPackage();
// The three by their file names.
std::vector<std::pair<std::string, qelosbwriter::Package>> topGimmickPackages();
bool writeTopGimmickData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
