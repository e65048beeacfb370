#pragma once
// The arenas of the first area's mid-bosses, maps of their own. A01's oval
// arena (top view, area code 0x2010017) is a walled hall two screens by two
// with its door in the south wall and the ellipse the spinner circles
// painted on its floor; the spinner waits at the hall's centre. A02's (side
// view, area code 0x1000012) is a floor two screens wide under an open sky,
// the flier waiting below it in the middle, pad 01 at its west end. Each
// holds the box of its boss's fight: A02's area script runs the flier's
// start and end demos, the default event script the spinner's.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {

inline constexpr uint32_t kMbsA01Area = 0x2010017;
inline constexpr const char kMbsA01Set[] = "set_b_sub_02.stb";
inline constexpr const char kMbsA01Scroll[] = "Area_B_Mid3.scb";
inline constexpr const char kMbsA01Map[] = "Area_B_Mid3.mapb";
// Map pixels, y up: the door's start and the arena's centre (the boss's home).
inline constexpr float kMbsA01StartX = 416.0f, kMbsA01StartY = 40.0f;
inline constexpr float kMbsA01HomeX = 416.0f, kMbsA01HomeY = 256.0f;
// The start, just below the pilot's arrival in the door: the planet map
// lands the pilot there, and a walk down from there takes off to it. The
// spinner's fight number.
inline constexpr float kMbsA01ExitY = kMbsA01StartY - 4.0f;
inline constexpr uint8_t kMbsA01Fight = 1;

inline constexpr uint32_t kMbsA02Area = 0x1000012;
inline constexpr const char kMbsA02Set[] = "set_a_sub_00.stb";
inline constexpr const char kMbsA02Scroll[] = "Area_A_Mid1.scb";
inline constexpr const char kMbsA02Map[] = "Area_A_Mid1.mapb";
inline constexpr float kMbsA02StartX = 64.0f, kMbsA02GroundY = 32.0f;
inline constexpr float kMbsA02HomeX = 416.0f, kMbsA02HomeY = 16.0f;
// The box of the flier's fight east of the start's pad, and its number.
inline constexpr float kMbsA02BoxX = 224.0f;
inline constexpr uint8_t kMbsA02Fight = 4;

// C01's hall, area C's top-view map (area code 0x3010007, whose script
// runs the walls' start and end demos), three screens by three and walled,
// its door in the south wall: the walls of its patterns sweep the middle
// screen and leave it off the view, and the boss waits at the centre.
inline constexpr uint32_t kMbsC01Area = 0x3010007;
inline constexpr const char kMbsC01Set[] = "set_c_t00.stb";
inline constexpr const char kMbsC01Scroll[] = "Area_C_Top.scb";
inline constexpr const char kMbsC01Map[] = "Area_C_Top.mapb";
inline constexpr float kMbsC01StartX = 624.0f, kMbsC01StartY = 40.0f;
inline constexpr float kMbsC01HomeX = 624.0f, kMbsC01HomeY = 360.0f;
// The planet map's marker, in the door below where the pilot arrives, and
// the fight's number.
inline constexpr float kMbsC01ExitY = 16.0f;
inline constexpr uint8_t kMbsC01Fight = 12;

// D02's court (top view, area code 0x401001e): a map eight screens by
// eight, its height the one the court's script reckons its camera area
// from, of solid rock round a walled hall three screens by three in its
// east, door in the south wall. The duellist waits at the centre of its 384
// by 320 arena, whose edge is painted on the floor; the arena lies in the
// script's camera area (x 2496 to 2912, y 720 to 1200) and holds the points
// where the first win's end demo stands the pilot (2704, 1072) and the rival
// (2704, 1144).
inline constexpr uint32_t kMbsD02Area = 0x401001e;
inline constexpr const char kMbsD02Set[] = "set_d_sub_01.stb";
inline constexpr const char kMbsD02Scroll[] = "Area_D_Mid2.scb";
inline constexpr const char kMbsD02Map[] = "Area_D_Mid2.mapb";
inline constexpr uint32_t kMbsD02ScreensAcross = 8, kMbsD02ScreensDown = 8;
// The hall's lower left corner.
inline constexpr float kMbsD02HallX = 2080.0f, kMbsD02HallY = 608.0f;
inline constexpr float kMbsD02StartX = 2704.0f, kMbsD02StartY = 648.0f;
inline constexpr float kMbsD02HomeX = 2704.0f, kMbsD02HomeY = 968.0f;
// The start, just below the pilot's arrival in the door, where a walk back
// down stops: the planet map lands the pilot there, and a walk down from
// there takes off to it.
inline constexpr float kMbsD02ExitY = kMbsD02StartY - 4.0f;
inline constexpr uint8_t kMbsD02Fight = 3;

// E01's room, on area E's side map (area code 0x500000a), which area E's
// script runs on: one screen across and two down in the seventh column of a
// map eight screens by nine, in rock everywhere else but the landing floor
// of three screens at the map's foot, closed by floor, walls and a ceiling
// above the view, whose mode-change jumps leave the screen under it; the
// boss waits at the east end, its room's water switch in the middle of the
// floor. It lies where the area's script looks for it: the view round
// (2704, 1800) and the floor at 1712, where the first win's end demo stands
// the pilot and the creature. A pair of doors inside the map joins the
// landing floor (door "Inner0", east of the map of E-2) and the room's west
// end (door "Inner1").
inline constexpr uint32_t kMbsE01Area = 0x500000a;
inline constexpr const char kMbsE01Set[] = "set_e_s00.stb";
inline constexpr const char kMbsE01Scroll[] = "Area_E_Side.scb";
inline constexpr const char kMbsE01Map[] = "Area_E_Side.mapb";
inline constexpr uint32_t kMbsE01ScreensAcross = 8, kMbsE01ScreensDown = 9;
// The landing floor's screens at the map's foot.
inline constexpr uint32_t kAreaESideLandingScreens = 3;
// The room's lower left corner, the floor's top and the view's centre.
inline constexpr float kMbsE01HallX = 2496.0f, kMbsE01HallY = 1680.0f;
inline constexpr float kMbsE01GroundY = kMbsE01HallY + 32.0f, kMbsE01ViewY = kMbsE01HallY + 120.0f;
inline constexpr float kMbsE01StartX = kMbsE01HallX + 96.0f;
inline constexpr float kMbsE01HomeX = kMbsE01HallX + 336.0f, kMbsE01HomeY = kMbsE01GroundY;
inline constexpr float kMbsE01WalkInX = kMbsE01HallX + 144.0f, kMbsE01SwitchX = kMbsE01HallX + 208.0f;
inline constexpr float kAreaESideDoorX = 1000.0f, kMbsE01DoorX = kMbsE01HallX + 48.0f;
// The middle area E-2 (0x5000022), where the medium planet lands: three
// screens of floor with the start marker and pad 01, and east of the pad
// the map of A-3 (item type 33, kind 2: game flag 264, A-3's appearance).
inline constexpr uint32_t kAreaE2Area = 0x5000022;
inline constexpr const char kAreaE2Set[] = "set_e_sub_01.stb";
inline constexpr const char kAreaE2Scroll[] = "Area_E_Mid2.scb";
inline constexpr const char kAreaE2Map[] = "Area_E_Mid2.mapb";
inline constexpr float kAreaE2MapItemX = 616.0f;
inline constexpr int32_t kAreaE2MapItemType = 33, kAreaE2MapItemKind = 2;
inline constexpr uint8_t kMbsE01Fight = 16;
// The maps of area E's top view and of E-1, which have no stage.
inline constexpr const char kAreaETopMap[] = "Area_E_Top.mapb";
inline constexpr const char kAreaE1Map[] = "Area_E_Mid1.mapb";

qelscroll::Map mbsA01ArenaScroll();
std::vector<qelsetdata::Set> mbsA01ArenaSets();
std::vector<qelsetdata::Marker> mbsA01ArenaMarkers();
qelscroll::Map mbsA02ArenaScroll();
std::vector<qelsetdata::Set> mbsA02ArenaSets();
std::vector<qelsetdata::Marker> mbsA02ArenaMarkers();
qelscroll::Map mbsC01ArenaScroll();
std::vector<qelsetdata::Set> mbsC01ArenaSets();
bool writeMbsC01ArenaData(const QelDataPathContext& ctx, std::string* error);
qelscroll::Map mbsD02ArenaScroll();
std::vector<qelsetdata::Set> mbsD02ArenaSets();
bool writeMbsD02ArenaData(const QelDataPathContext& ctx, std::string* error);
qelscroll::Map mbsE01ArenaScroll();
std::vector<qelsetdata::Set> mbsE01ArenaSets();
std::vector<qelsetdata::Marker> mbsE01ArenaMarkers();
// Area E's side map with E01's room, and the middle area E-2.
bool writeMbsE01ArenaData(const QelDataPathContext& ctx, std::string* error);
bool writeMidBossArenaData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
