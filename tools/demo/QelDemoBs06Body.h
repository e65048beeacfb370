#pragma once
// The sixth boss's package "Bs06_01.osb", drawn by code: the floor strip it
// lives in with and without its eye slot, the rush and death looks, the
// side floors, the back wall, the great eye opening and watching with its
// two pupils, the flash of a wave that was not cleared and the palette its
// damage blink plays. The boss hands its own hit rectangles over, so the
// cells carry none.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kBs06Package = "Bs06_01.osb";
// The boss's rush table: four waves, groups 0 to 3.
inline constexpr const char* kBs06RushTable = "gnrt_tbl_BS06.gtb";
// The lengths of the one-shot tracks, in frames.
inline constexpr float kBs06StartLength = 30.0f, kBs06RushLength = 30.0f, kBs06DeathLength = 60.0f,
                       kBs06EffectLength = 40.0f, kBs06LoopLength = 40.0f;

qelosbwriter::Package bs06Package();
std::vector<uint8_t> bs06RushTable();
bool writeBs06BodyData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
