#pragma once
// The guest's top-view body, drawn by code: "Pl_Skarle_01.osb" with the
// Wait, Move, Dash, Rolling, Reload, Fall and Death tracks of the eight
// directions (with the "_Gun" poses of Wait, Move and Dash), "Counter_Pose",
// the hit-shape tracks ("Atari" with its "AtariDef" and "AtariAtk" nodes,
// "Atari_DefNormal", "Atari_DefSearch", "Atari_AtkSearch", "Atari_None")
// and its body palettes under "Pl_Skarle_01.osp". An add-on package of the
// guest's set.
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kSkarleTopPackage = "Pl_Skarle_01.osb";
// The dash's search square, and the body's defence rectangle.
inline constexpr int32_t kSkarleTopSearchSize = 20;

// Every body track name of the package.
std::vector<std::string> skarleTopBodyTracks();
qelosbwriter::Package skarleTopPackage();
// The support unit's top-view tracks, added to "Pl_Skarle_WarUrn.osb" whose
// cells 0 and 1 are the urn and the bit: the urn sets of the four weapons
// in their five drawn directions, the robot's transform, return and move
// tracks of the eight, the light form, the bit's five directions and the
// top formations ("Move_Bit_Top_Default", "Move_Bit_Top_RingBlade_Shot").
void addSkarleWarUrnTopTracks(qelosbwriter::Package& p);
bool writeSkarleTopData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
