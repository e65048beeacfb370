#pragma once
// Gimmick 06's package "Set06_01.osb", drawn by code: the artillery unit
// (idle, driving, braking, barrel up and down, firing sign and shots), its
// exhaust puffs, dash dust, muzzle flash and lock-on marker, the beam
// pillar rising, standing and leaving, and the lobbed shell with its burst.
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// Track lengths in frames of the one-shot tracks the tests wait on.
inline constexpr float kGmk06BarrelFrames = 12.0f, kGmk06StopFrames = 8.0f, kGmk06SmokeFrames = 8.0f;
inline constexpr float kGmk06MuzzleFrames = 6.0f, kGmk06BeamInFrames = 16.0f, kGmk06BeamOutFrames = 16.0f;

qelosbwriter::Package gmk06Package();

}  // namespace qeldemo
