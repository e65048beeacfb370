#pragma once
// The first boss's minions and web, drawn by code: "Bs01_02.osb", the
// spider in its wait, move and attack tracks; "Bs01_03.osb", the horde
// shell's spiderling ("shell_01"), shown by the body and by each of its six
// satellites; and the web's strand tracks "web_set" (a thread flying onto
// its place) and "web_animation" (the strand shimmering), which live in the
// boss's own package "Bs01_01.osb": the boss's package writer adds them
// with addBs01WebTracks. Each strand cell carries a row of small attack
// rectangles along its length and no defence rectangle.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kBs01SpiderPackage = "Bs01_02.osb";
inline constexpr const char* kBs01HordePackage = "Bs01_03.osb";
inline constexpr float kBs01SpiderAttackLength = 24.0f;
// The strand picture's length and the spacing of its attack rectangles.
inline constexpr float kBs01StrandLength = 288.0f;
inline constexpr int kBs01StrandRectStep = 16;

qelosbwriter::Package bs01SpiderPackage();
qelosbwriter::Package bs01HordePackage();
// Appends the strand's texture, cells, rectangles and its two tracks to a
// package (cell indices continue after the package's own).
void addBs01WebTracks(qelosbwriter::Package& p);
bool writeBs01MinionData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
