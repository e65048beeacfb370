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
// A pilot on foot of the three colours (suit, trim, visor) posing the
// tracks, with a palette group of the name (Wait, Damage, MuzzleFlash).
qelosbwriter::Package pilotBodyPackage(uint32_t suit, uint32_t trim, uint32_t visor, const char* paletteName,
                                       const std::vector<std::string>& tracks);
qelosbwriter::Package lismeTopPackage();
// The eight punch track names, and the tracks added to a package whose
// cell `cell` carries the punch's attack rectangle.
std::vector<std::string> topPunchTracks();
qelosbwriter::CellRects topPunchRects();
void addTopPunchTracks(qelosbwriter::Package& p, uint32_t cell);
// The first pilot's top-view body, added to his effect package
// "Pl_Dorran_01.osb": a texel of the figure (16 by 24), and the Wait,
// Wait_Gun, Move, Move_Gun, Fall, Whip, R-STRIKER and S-ATTACKER tracks of
// the eight directions, "Death", "B-REFLECTOR", the hit-shape tracks and
// the terrain overlays "Mask" and "Mask2", drawn with the figure's cell
// and carrying the defence rectangle in `defCell`.
uint32_t dorranTopTexel(uint32_t x, uint32_t y);
void addDorranTopTracks(qelosbwriter::Package& p, uint32_t figureCell, uint32_t defCell);
// The main gun's shell tracks in "Pl01_Shell_T.osb": "Lv1_Right",
// "Lv1_RightUp" with their element forms and the hit tracks, and the three
// Wide kinds' "Lv8_0N_Right" and "Lv8_0N_RightUp", drawn with `cell`,
// whose attack rectangle names record 0.
void addMainGunTracks(qelosbwriter::Package& p, uint32_t cell);
inline constexpr float kMainShellSize = 8.0f;
// The whip's "Lv6_Right", "Lv6_RightUp", "Lv6_RightDown", "Lv6_Up" and
// "Lv6_Down": the punch's square of attack and guard rectangles on `cell`,
// this far toward the direction, for the whip's 18 frames.
void addWhipTracks(qelosbwriter::Package& p, uint32_t cell);
inline constexpr float kWhipReach = 20.0f;
inline constexpr float kWhipLength = 18.0f;
// The spray's drops "Lv3_Right" (on `cell`) and "Lv3_Right_F", the
// Persister's "Lv4_Right", "Lv4_Right_I" and their end tracks, and the
// Absorber's orb "Lv5_<direction>" with its start, flash and end tracks
// for down, up, right, up-right and down-right; the orb's cell carries its
// attack rectangle and a guard rectangle of this size.
void addMainGunSprayTracks(qelosbwriter::Package& p, uint32_t cell);
inline constexpr float kAbsorberOrbSize = 12.0f;
// Files the two packages in the data folder.
bool writePilotData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
