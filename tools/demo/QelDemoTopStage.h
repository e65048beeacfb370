#pragma once
// The first area's top-view dungeon: its object set "set_a_t00.stb" with
// the start marker, the T01s (a group of three that attack in turn, two
// lone gliders and a prey glider) and a sand switch puzzle walling off the
// second room, and above the start, through a gap in its wall, the
// gunners' rooms (shield bearers T04, circlers T02, guns T08); the scroll
// map "Area_A_Top.scb" it names (two rows of two screens of stone floor
// inside walls, with pillars) and the stage map "Area_A_Top.mapb".
// Pictures are made by code.
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

// Where the dungeon is entered (map pixels, y up).
inline constexpr float kTopStartX = 64.0f, kTopStartY = 120.0f;

qelscroll::Map topStageScroll();
std::vector<qelsetdata::Set> topStageSets();
bool writeTopStageData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
