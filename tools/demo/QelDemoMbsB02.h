#pragma once
// The package of mid-boss B02, drawn by code: "Mbsb02_01.osb", the
// floating beetle in its wait, move, flash (in, loop, out, back), attack
// sign, attack, spread attack and death tracks, with the palette group
// "Mbsb02_01.osp" carrying the gold body's and the blue clones' palettes
// and their after-image palettes.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kMbsB02Package = "Mbsb02_01.osb";
// Lengths of the one-shot tracks, in frames.
inline constexpr float kMbsB02FlashLength = 8.0f;
inline constexpr float kMbsB02FlashBackLength = 16.0f;
inline constexpr float kMbsB02DeathLength = 40.0f;

qelosbwriter::Package mbsB02Package();
bool writeMbsB02Data(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
