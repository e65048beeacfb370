#pragma once
// The main characters on foot, drawn by code: "Pl_Dorran_02.osb" and
// "Pl_Lisme_02.osb" with every track of their track tables and their body
// palettes by name, and the second one's top-view body "Pl_Lisme_01.osb":
// the Wait, Move, CatPunch and Fall tracks of the eight directions, "Death"
// and "UnchainDDF", the hit-shape tracks ("Atari" with its "AtariDef" and
// "AtariAtk" nodes, "Atari_DefNormal", "Atari_None") and her punch's
// eight "Shell_<direction>_CatPunch" tracks.
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kDorranBodyPackage = "Pl_Dorran_02.osb";
inline constexpr const char* kLismeBodyPackage = "Pl_Lisme_02.osb";
inline constexpr const char* kLismeTopPackage = "Pl_Lisme_01.osb";
// The punch tracks: a square of this size this far toward the direction
// from the body's centre, for this many frames.
inline constexpr float kTopPunchSize = 20.0f;
inline constexpr float kTopPunchReach = 14.0f;
inline constexpr float kTopPunchLength = 20.0f;

qelosbwriter::Package dorranBodyPackage();
qelosbwriter::Package lismeBodyPackage();
qelosbwriter::Package lismeTopPackage();
// The eight punch track names, and the tracks added to a package whose
// cell `cell` carries the punch's attack rectangle.
std::vector<std::string> topPunchTracks();
qelosbwriter::CellRects topPunchRects();
void addTopPunchTracks(qelosbwriter::Package& p, uint32_t cell);
// Files the two packages in the data folder.
bool writePilotData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
