#pragma once
// The fifth boss's package "Bs05_01.osb", drawn by code: the wide body with
// its mouth closed, open and roaring, its six eyes open, closing and
// flashing, and the shots' tracks of the same package. The body's cells
// carry its contact and defence rectangles, each eye's its own defence
// rectangle.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// The lengths of the one-shot tracks, in frames.
inline constexpr float kBs05MouthLength = 20.0f, kBs05EyeOpenLength = 16.0f, kBs05FlashLength = 24.0f;
inline constexpr float kBs05AbareEndLength = 30.0f, kBs05EyeAttackLength = 30.0f, kBs05LoopLength = 40.0f;

qelosbwriter::Package bs05Package();
bool writeBs05BodyData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
