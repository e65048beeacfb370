#pragma once
// The guest's support unit and effects, drawn by code: "Pl_Skarle_WarUrn.osb"
// with the PibBo body, the bit, its trail ("Line03") and the default
// formation (eight bit nodes on rotation nodes round "Root"), its palette
// "Pl_Skarle_WarUrn.osp"; and "Pl_Skarle_Effect.osb" with every track the
// guest's effects play; and the palettes and end puffs of "Pl_Skarle_02.osb".
// All are add-on packages of the guest's set.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kSkarleWarUrnPackage = "Pl_Skarle_WarUrn.osb";
inline constexpr const char* kSkarleEffectPackage = "Pl_Skarle_Effect.osb";
inline constexpr const char* kSkarleBodyPackage = "Pl_Skarle_02.osb";
// The side-view dash's contact square ("Atari_AtkSearch_Dash"): its side and
// how high its centre stands over the pilot's feet.
inline constexpr int32_t kSkarleDashContactSize = 24;
inline constexpr float kSkarleDashContactY = 8.0f;

// The formation track: bit i rides a rotation node turning once in
// `period` frames, `radius` pixels out, starting an eighth of a turn
// after bit i - 1. A bit
// listed in `withoutRotation` has no rotation node at all; only the bits
// listed in `bits` have nodes.
qelosbwriter::Track skarleFormationTrack(const std::string& name, float radius, float period,
                                         const std::vector<int>& withoutRotation = {},
                                         const std::vector<int>& bits = {0, 1, 2, 3, 4, 5, 6, 7});
qelosbwriter::Package skarleWarUrnPackage();
// Every track name of the effect package.
std::vector<std::string> skarleEffectTracks();
qelosbwriter::Package skarleEffectPackage();
// The guest's side-view package as far as it is drawn yet: the dash and
// hover end puffs and the body palettes "Wait", "Damage", "MuzzleFlash" and
// "ModeCantra" under "Pl_Skarle_02.osp".
qelosbwriter::Package skarleBodyPackage();
bool writeSkarleData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
