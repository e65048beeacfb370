#pragma once
// The packages of mid-boss D02, drawn by code: "Mbsd02_01.osb" (the
// duellist in its stand, move, teleport, whip, flick, reflector, ray-pose
// and death tracks by facing, with the node "eff" its whip and halo leave
// from, and its whip, halo, reflector circle, caught shell, remote ray,
// marker, explosion and silhouette) with the palette group
// "Mbsd02_01.osp", its halo "Effect_Superion" also the chain segment of
// top-view enemy T10 (the demo writes this package alone under its name),
// and "MapEff_Ｇ.osb" with the four burn marks a ray
// salvo leaves on the floor.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kMbsD02Package = "Mbsd02_01.osb";
inline constexpr const char* kMbsD02MarkPackage = "MapEff_\xEF\xBC\xA7.osb";
// Lengths of the one-shot tracks, in frames.
inline constexpr float kMbsD02PoseLength = 16.0f;
inline constexpr float kMbsD02WhipLength = 12.0f;
inline constexpr float kMbsD02ExplosionLength = 24.0f;
inline constexpr float kMbsD02DieLength = 40.0f;
// Where the node "eff" sits on the body.
inline constexpr float kMbsD02EffX = 0.0f, kMbsD02EffY = 20.0f;

qelosbwriter::Package mbsD02Package();
qelosbwriter::Package mbsD02MarkPackage();
bool writeMbsD02Data(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
