#pragma once
// The packages of the map-cell gimmicks, drawn by code: "Set99_01.osb"
// (the invisible hit sprites of cells and breakable blocks, with one
// defence rectangle of the block's size each, the side-view debris parts
// and the top-view break bursts), "Set08_01.osb" (the launcher's hidden
// attack and the sand and snow pieces rising, stopping and falling) and
// "Set13_01.osb" and "Set13_02.osb" (the switch puzzle's blocks,
// switches, barriers and spurts; the second set's blocks are cut stone).
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

qelosbwriter::Package breakBlockPackage();
qelosbwriter::Package launcherPackage();
qelosbwriter::Package switchPuzzlePackage(bool secondSet);
// The three files as written, by name.
std::vector<std::pair<std::string, qelosbwriter::Package>> cellGimmickPackages();
bool writeCellGimmickData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
