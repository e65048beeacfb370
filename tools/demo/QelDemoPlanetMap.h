#pragma once
// The planet map, drawn by code: the star map's scroll with the zone bits
// of its seven regions, the object set "set_Space.stb" with planets A and
// B, the warp holes between regions 1 and 2 and a wall, and the map's
// sprites (planets, cursors, selection frames, tunnels, the ship) that join
// the panels in "Planet_Select.osb"; and area B's side stage, where the
// landing on planet B comes down.
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

// Where the map puts things (map pixels, y up).
inline constexpr float kMapPlanetA[2] = {1392.0f, 3664.0f};
inline constexpr float kMapPlanetB[2] = {3472.0f, 3664.0f};
// Warp hole row 0 in region 1 and row 1 in region 2, and where each lands.
inline constexpr float kMapHole0[2] = {1640.0f, 3664.0f};
inline constexpr float kMapHole1[2] = {3224.0f, 3664.0f};
inline constexpr float kMapWarp1[2] = {3280.0f, 3600.0f};
inline constexpr float kMapWarp0[2] = {1584.0f, 3600.0f};
// Row 8 below planet A into region 4, where the Sorrim ship ambushes the
// ship once it arrives, and row 9 back; the marker "Sorrim" is where the
// ship comes back after the ambush's stage.
inline constexpr float kMapHole8[2] = {1392.0f, 3400.0f};
inline constexpr float kMapWarp8[2] = {1392.0f, 2300.0f};
inline constexpr float kMapHole9[2] = {1392.0f, 2000.0f};
inline constexpr float kMapWarp9[2] = {1460.0f, 3400.0f};
inline constexpr float kMapSorrim[2] = {1200.0f, 2100.0f};
// Medium planet D-1 (index 11), which the demo save has due: it appears on
// the first arrival in region 4.
inline constexpr int32_t kMapNewPlanet = 11;
inline constexpr float kMapPlanetD1[2] = {1560.0f, 2160.0f};
// Medium planet G-4 (index 23, the middle area 0x7000029) beside planet G in
// region 7, shown once game flag 70 is set; it wears planet G's own tracks.
inline constexpr int32_t kMapPlanetG4Index = 23;
inline constexpr float kMapPlanetG4[2] = {1120.0f, 560.0f};

// The medium planets of regions 5 and 6 whose stages the demo builds: E-2
// (mid-boss E01's hall), E-3 (the fourth boss's marsh) and F-1 (mid-boss
// F01's stage), and A-3 of region 1. Each shows once its map is found (its appearance flag) and
// its region reached; the appearance shows only a planet whose work is
// out, so each lies on the screen the ship comes back to from where its
// map is found: E-2 and F-1 by planets E and F, E-3 by planet E too,
// whose talk E-05 gives its map. A planet of another region comes out on
// the screen of that region's marker ("AreaA" for A-3), which the
// appearance shows first.
// Each of these also names its map marker, where the ship comes
// back after a take-off from its stage.
struct MapMedium {
  int32_t index;
  const char* stem;
  float x, y;
  const char* marker = nullptr;
};
inline constexpr MapMedium kMapFarMediums[] = {
    {16, "E_2", 3300.0f, 2120.0f, "PlanetMidE2"},
    {17, "E_3", 3620.0f, 2140.0f, "PlanetMidE3"},
    {18, "F01_1", 5290.0f, 2150.0f, "PlanetMidF1"},
    // A-3 in region 1 beside planet A, the planting puzzle's stage, whose
    // three fruits area E's talks ask for; its map lies on E-2.
    {2, "A_3", 1250.0f, 3600.0f, "PlanetMidA3"},
};

// The medium planets of the mid-bosses A01, A02 and B01 and of the slimes'
// room: A-1 (the flier's floor) beside planet A, B-1 (the slimes' room) and
// B-3 (the spinner's hall) below planet B, D-4 (the ambusher's bush room)
// beside D-1 in region 4. Their maps lie on planet B's stage, so B-1 and B-3
// come out on the screen the ship comes back to from there, A-1 on region
// 1's marker "AreaA" and D-4, once region 4 has been reached, on "AreaD".
inline constexpr MapMedium kMapNearMediums[] = {
    {0, "A_1", 1480.0f, 3740.0f, "PlanetMidA1"},
    {3, "B_1", 3392.0f, 3740.0f, "PlanetMidB1"},
    {5, "B_3", 3552.0f, 3740.0f, "PlanetMidB3"},
    {14, "D_4", 1480.0f, 2240.0f, "PlanetMidD4"},
};

// Medium planet B-2 (index 4, area B's second middle stage) below planet B
// between B-1 and B-3. Its map lies in the slimes' room's rush hall on B-1,
// so it comes out on the screen the ship comes back to from B-1, and a
// take-off from its stage puts the ship back on it.
inline constexpr MapMedium kMapPlanetB2 = {4, "B_2", 3472.0f, 3800.0f, "PlanetMidB2"};

// The medium planets of region 7 on the way to G-4: G-1 (mid-boss D01's
// second fight), G-2 and G-3 (mid-boss D02's second fight). Each comes out
// where the ship is when its map is found, no more than 140 pixels across
// from it: G-1 by warp hole 13's arrival, where the ship first comes into
// the region, G-2 by G-1, G-3 by G-2, and G-4 lies by G-3.
inline constexpr MapMedium kMapAreaGMediums[] = {
    {20, "G_1", 1530.0f, 680.0f},
    {21, "G_2", 1400.0f, 630.0f},
    {22, "G_3", 1260.0f, 590.0f},
};

// The large planets of regions 3, 5, 6 and 7 (C, E, the two Fs and G) and
// the warp holes that join them: rows 2 and 3 between regions 2 and 3, rows
// 4 and 5 between 3 and 5, rows 6 and 7 between 3 and 6, rows 12 and 13
// between 6 and 7. Hole n's arrival marker "Warp" + n stands beside it.
struct MapPlanet {
  int32_t index;
  const char* marker;
  float x, y;
};
inline constexpr MapPlanet kMapFarPlanets[] = {
    {2, "PlanetC", 5552.0f, 3664.0f},
    {3, "PlanetE", 3472.0f, 2224.0f},
    {4, "PlanetF1", 5440.0f, 2224.0f},
    {5, "PlanetF2", 5640.0f, 2200.0f},
    {6, "PlanetG", 1392.0f, 784.0f},
};
struct MapHole {
  int32_t row;
  float x, y;
};
inline constexpr MapHole kMapFarHoles[] = {
    {2, 3720.0f, 3664.0f}, {3, 5304.0f, 3664.0f}, {4, 5400.0f, 3420.0f},
    {5, 3672.0f, 2344.0f}, {6, 5620.0f, 3420.0f}, {7, 5552.0f, 2400.0f},
    {12, 5552.0f, 2060.0f}, {13, 1640.0f, 784.0f},
};
// How far below its hole a far hole's arrival marker stands.
inline constexpr float kMapArrivalOffsetY = -64.0f;

// Area B's side stage (0x2000004), landed on from planet B: three screens
// of floor with the start marker and pad 01 beside it. The guardian's stage
// the ambush lands on starts the same way.
inline constexpr uint32_t kAreaBScreens = 3;
inline constexpr float kAreaBStart[2] = {200.0f, 40.0f};
inline constexpr uint32_t kAreaBMusic = 0x0aec203au;
qelscroll::Map areaBSideScroll();
bool writeAreaBSide(const QelDataPathContext& ctx, std::string* error);
// The side stages of planets C, E, F (both Fs land on one) and G, each with
// its start marker, pad 01 and tune.
bool writeFarPlanetStages(const QelDataPathContext& ctx, std::string* error);
// Planet E's side stage (0x500000a) beside its pad: the box of the area's
// arrival talk (event 36) where the tank comes down, and the map of E-2
// (item type 37, kind 1: game flag 278, E-2's appearance) a screen east.
inline constexpr int32_t kAreaEArrivalEvent = 36;
inline constexpr float kAreaEMapItemX = 616.0f;
inline constexpr int32_t kAreaEMapItemType = 37, kAreaEMapItemKind = 1;
// The parts talks' box west of the door into mid-boss E01's room, and the
// box of event 0 round the door itself, where the way back out comes out.
inline constexpr float kAreaEPartsTalkX = 800.0f, kAreaEEventZeroX = 1000.0f;
inline constexpr int32_t kAreaEPartsMissingEvent = 39, kAreaEPartsFoundEvent = 40;
// In the same box, Oyla's talks once the parts are found and the way out of
// E01's room has been taken again: E-09 (event 44) starts her quest, E-11
// (event 46) takes her grass; the grass (item type 41, game flag 294) lies
// between the box and the door, shown only while her quest runs.
inline constexpr int32_t kAreaEOylaQuestEvent = 44, kAreaEOylaGrassEvent = 46;
inline constexpr float kAreaEGrassX = 900.0f;
inline constexpr int32_t kAreaEGrassItemType = 41;
std::vector<qelsetdata::Entry> areaESideEntries();

qelscroll::Map planetMapScroll();
std::vector<qelsetdata::Set> planetMapSets();
std::vector<qelsetdata::Marker> planetMapMarkers();
// The map objects' and the ship's tracks with their hit rectangles.
qelosbwriter::Package planetMapSprites();
bool writePlanetMapData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
