#pragma once
// The fourth boss's package "Bs04_01.osb" (kBs04Package), drawn by code: the
// marsh body and its inner layer, three heads in their own colours with the
// closed, open and mouth-turning tracks of each, the neck discs, the charge
// glow at the mouth and the palette group "Bs04_01.osp", merged with the
// boss-04 shots' tracks. Heads and neck discs carry contact and body
// rectangles; the body's defence rectangle is a guard. It is written after
// the shots' own package of that name, which it replaces.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/demo/QelDemoBossShots.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// Lengths of the heads' one-shot tracks, in frames.
inline constexpr float kBs04OpenLength = 20.0f, kBs04CloseLength = 20.0f, kBs04RotLength = 16.0f;

qelosbwriter::Package bs04Package();
bool writeBs04BodyData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
