#pragma once
// The third boss's corridor on area B's side stage, west of the landing
// pad: a room between a west wall and the arena gate (gimmick 10) of 8
// cells, the way in from the pad. Walking west through the gate closes it
// behind the tank and calls the third boss's body (gimmick 12, key 2) in;
// two vertical trigger lines under short ceilings order its arm to drop
// into lanes open to the sky, a horizontal one along the floor by the west
// wall sends it in from the side. The tank's dash breaks the gate, and
// game flags 789 and 821 keep it broken or closed.
#include <string>
#include <vector>

#include "tools/demo/QelDemoBs02Stage.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr float kGmk12CorridorWestX = 8000.0f, kGmk12GateX = 9216.0f;
inline constexpr int32_t kGmk12CorridorKey = 2;
// The corridor stands on the side stage's floor.
inline constexpr float kGmk12FloorY = kBs02Floor;

// Solid tiles of the corridor written into the rows of a map 16-pixel tiles
// across, the top row first, whose floor's top is kGmk12FloorY.
void carveGmk12Corridor(std::vector<std::string>& rowsTopFirst);
// The gate and the lines, for a set layer of their own.
qelsetdata::Set gmk12CorridorSet(const char* layerName);
// The tracks gimmick 12's body, arm and shell play beyond the third boss's
// own, added to its package as copies of the nearest of those.
void addGmk12Tracks(qelosbwriter::Package& bs03);

}  // namespace qeldemo
