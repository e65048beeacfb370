#include "tools/demo/QelDemoMidBossArenas.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "tools/demo/QelDemoArenaGrid.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoPlanetMap.h"

namespace qeldemo {
namespace {

using namespace arena;

// A dark stone floor with a ring painted round the arena, a wall of
// blocks; the side view's sky is clear.
uint32_t topTexel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kOpen: return (x * 5 + y * 7) % 11 == 0 ? 0xFF3A3A44u : 0xFF2E2E38u;
    case kSolid: return x % 8 == 0 || y % 8 == 0 ? 0xFF20202Au : 0xFF5A5468u;
    default: return 0xFF4A3A2Eu;
  }
}
uint32_t sideTexel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kOpen: return 0x00000000u;
    case kSolid: return y < 4 ? 0xFF50A040u : ((x * 3 + y * 5) % 7 == 0 ? 0xFF503820u : 0xFF705030u);
    default: return 0xFF606878u;
  }
}

}  // namespace

qelscroll::Map mbsA01ArenaScroll() {
  // The door in the south wall, two tiles wide under the start.
  Grid g = walledHall(2, 2, kMbsA01StartX);
  const uint32_t right = g.columns() - 1, top = g.rows() - 1;
  // The arena's ring painted on the floor, on the ellipse the boss circles.
  for (int32_t a = 0; a < 360; a += 4) {
    const double r = a * 3.14159265358979 / 180.0;
    const uint32_t x = uint32_t((kMbsA01HomeX + 184.0 * std::cos(r)) / 16.0);
    const uint32_t y = uint32_t((kMbsA01HomeY + 168.0 * std::sin(r)) / 16.0);
    if (x > 0 && x < right && y > 0 && y < top) g.at(x, y) = kTrim;
  }
  return scrollOf(g, topTexel);
}

std::vector<qelsetdata::Set> mbsA01ArenaSets() {
  std::vector<qelsetdata::Set> sets = fourLayers();
  // The spinner (variant 0, side 0) waits at the centre for fight 1, which
  // the box inside the door begins: the pilot walks in to the mark below
  // the ellipse, and the camera holds on the hall.
  sets[0].kinds = {0x20101, 0x600FF, 0x600FE, 0x600FC};
  sets[0].entries = {{0x20101, kMbsA01HomeX, kMbsA01HomeY, 0, 0, 0, 0, 0},
                     {0x600FF, kMbsA01HomeX, kMbsA01StartY + 64.0f, 0, kMbsA01Fight, 96, 48, 0},
                     {0x600FE, kMbsA01HomeX, kMbsA01HomeY - 128.0f, 0, kMbsA01Fight, 0, 0, 0},
                     {0x600FC, kMbsA01HomeX, 240.0f, 0, kMbsA01Fight, 800, 448, 0}};
  return sets;
}

std::vector<qelsetdata::Marker> mbsA01ArenaMarkers() {
  return doorMarkers(kMbsA01StartX, kMbsA01ExitY, kMbsA01StartY);
}

qelscroll::Map mbsA02ArenaScroll() {
  Grid g(2, 1, kOpen);
  const uint32_t right = g.columns() - 1;
  for (uint32_t x = 0; x <= right; ++x) g.at(x, 0) = g.at(x, 1) = kSolid;
  for (uint32_t y = 2; y < g.rows(); ++y) g.at(0, y) = g.at(right, y) = kTrim;
  return scrollOf(g, sideTexel);
}

std::vector<qelsetdata::Set> mbsA02ArenaSets() {
  std::vector<qelsetdata::Set> sets = fourLayers();
  // The flier (variant 0) waits below the floor for fight 4, which the box
  // east of pad 01 begins: the tank drives in to the mark beyond it, and the
  // camera holds on the floor. The tank comes down on the pad and takes off
  // from it again.
  sets[0].kinds = {0x60004, 0x600FF, 0x600FE, 0x20102, 0x600FC};
  sets[0].entries = {{0x60004, kMbsA02StartX, kMbsA02GroundY, 0, 0, 0, 0, 0},
                     {0x600FF, kMbsA02BoxX, kMbsA02GroundY + 24.0f, 0, kMbsA02Fight, 96, 48, 0},
                     {0x600FE, kMbsA02BoxX + 64.0f, kMbsA02GroundY + 8.0f, 0, kMbsA02Fight, 0, 0, 0},
                     {0x20102, kMbsA02HomeX, kMbsA02HomeY, 0, 0, 0, 0, 0},
                     {0x600FC, kMbsA02HomeX, 120.0f, 0, kMbsA02Fight, 832, 240, 0}};
  return sets;
}

std::vector<qelsetdata::Marker> mbsA02ArenaMarkers() { return {{"Start0", kMbsA02StartX, kMbsA02GroundY + 8.0f, 1}}; }

qelscroll::Map mbsC01ArenaScroll() {
  Grid g = walledHall(3, 3, kMbsC01StartX);
  // The lines the walls of patterns A and B start on and meet at, painted
  // on the floor.
  for (float dx : {-224.0f, 0.0f, 224.0f}) {
    const uint32_t x = uint32_t((kMbsC01HomeX + dx) / 16.0f);
    for (uint32_t y = uint32_t((kMbsC01HomeY - 96.0f) / 16.0f); y <= uint32_t((kMbsC01HomeY + 96.0f) / 16.0f); ++y)
      g.at(x, y) = kTrim;
  }
  return scrollOf(g, topTexel);
}

std::vector<qelsetdata::Set> mbsC01ArenaSets() {
  std::vector<qelsetdata::Set> sets = fourLayers();
  // The walls' boss (variant 0) waits at the centre for fight 12, which the
  // box inside the door begins: the pilot walks in to the mark below the
  // middle screen, the camera holds on that screen.
  sets[0].kinds = {0x20121, 0x600FF, 0x600FE, 0x600FC};
  sets[0].entries = {{0x20121, kMbsC01HomeX, kMbsC01HomeY, 0, 0, 0, 0, 0},
                     {0x600FF, kMbsC01HomeX, kMbsC01StartY + 64.0f, 0, kMbsC01Fight, 96, 48, 0},
                     {0x600FE, kMbsC01HomeX, kMbsC01HomeY - 96.0f, 0, kMbsC01Fight, 0, 0, 0},
                     {0x600FC, kMbsC01HomeX, kMbsC01HomeY, 0, kMbsC01Fight, 416, 240, 0}};
  return sets;
}

bool writeMbsC01ArenaData(const QelDataPathContext& ctx, std::string* error) {
  return writeArena(ctx, kMbsC01Set, kMbsC01Scroll, kMbsC01Map, mbsC01ArenaSets(),
                    doorMarkers(kMbsC01StartX, kMbsC01ExitY, kMbsC01StartY), mbsC01ArenaScroll(),
                    roomsOf(3, 3), error);
}

qelscroll::Map mbsD02ArenaScroll() {
  Grid g(kMbsD02ScreensAcross, kMbsD02ScreensDown, kSolid);
  // The hall: three screens by three inside a wall of one tile.
  const uint32_t x0 = uint32_t(kMbsD02HallX / 16.0f), y0 = uint32_t(kMbsD02HallY / 16.0f);
  const uint32_t right = x0 + 3 * kTilesX - 1, top = y0 + 3 * kTilesY - 1;
  for (uint32_t y = y0 + 1; y < top; ++y)
    for (uint32_t x = x0 + 1; x < right; ++x) g.at(x, y) = kOpen;
  const uint32_t door = uint32_t(kMbsD02StartX / 16.0f);
  g.at(door - 1, y0) = g.at(door, y0) = kTrim;
  // The arena's edge: x from home - 184 to home + 200, y from home - 168
  // to home + 152.
  const uint32_t ax0 = uint32_t((kMbsD02HomeX - 184.0f) / 16.0f), ax1 = uint32_t((kMbsD02HomeX + 200.0f) / 16.0f);
  const uint32_t ay0 = uint32_t((kMbsD02HomeY - 168.0f) / 16.0f), ay1 = uint32_t((kMbsD02HomeY + 152.0f) / 16.0f);
  for (uint32_t x = ax0; x <= ax1; ++x) g.at(x, ay0) = g.at(x, ay1) = kTrim;
  for (uint32_t y = ay0; y <= ay1; ++y) g.at(ax0, y) = g.at(ax1, y) = kTrim;
  return scrollOf(g, topTexel);
}

std::vector<qelsetdata::Set> mbsD02ArenaSets() {
  std::vector<qelsetdata::Set> sets = fourLayers();
  // The duellist's first encounter (variant 0) waits for fight 3, which the
  // box inside the door begins: the pilot walks in to the mark inside the
  // arena's south edge, the camera holds on the arena.
  sets[0].kinds = {0x20132, 0x600FF, 0x600FE, 0x600FC};
  sets[0].entries = {{0x20132, kMbsD02HomeX, kMbsD02HomeY, 0, 0, 0, 0, 0},
                     {0x600FF, kMbsD02HomeX, kMbsD02StartY + 64.0f, 0, kMbsD02Fight, 96, 48, 0},
                     {0x600FE, kMbsD02HomeX, kMbsD02HomeY - 128.0f, 0, kMbsD02Fight, 0, 0, 0},
                     {0x600FC, kMbsD02HomeX + 8.0f, kMbsD02HomeY - 8.0f, 0, kMbsD02Fight, 416, 352, 0}};
  return sets;
}

bool writeMbsD02ArenaData(const QelDataPathContext& ctx, std::string* error) {
  return writeArena(ctx, kMbsD02Set, kMbsD02Scroll, kMbsD02Map, mbsD02ArenaSets(),
                    doorMarkers(kMbsD02StartX, kMbsD02ExitY, kMbsD02StartY), mbsD02ArenaScroll(),
                    roomsOf(kMbsD02ScreensAcross, kMbsD02ScreensDown), error);
}

qelscroll::Map mbsE01ArenaScroll() {
  Grid g(kMbsE01ScreensAcross, kMbsE01ScreensDown, kSolid);
  // The landing floor at the map's foot: a floor two tiles deep, walls at
  // both ends, open up to the screen's top.
  const uint32_t landingRight = kAreaESideLandingScreens * kTilesX - 1;
  for (uint32_t y = 2; y < kTilesY; ++y)
    for (uint32_t x = 1; x < landingRight; ++x) g.at(x, y) = kOpen;
  // The room is one screen across and two down, closed by the walls at its
  // edges, the floor two tiles deep and the ceiling row.
  const uint32_t x0 = uint32_t(kMbsE01HallX / 16.0f), y0 = uint32_t(kMbsE01HallY / 16.0f);
  const uint32_t right = x0 + kTilesX - 1, top = y0 + 2 * kTilesY - 1;
  for (uint32_t y = y0 + 2; y < top; ++y) {
    g.at(x0, y) = g.at(right, y) = kTrim;
    for (uint32_t x = x0 + 1; x < right; ++x) g.at(x, y) = kOpen;
  }
  return scrollOf(g, sideTexel);
}

std::vector<qelsetdata::Set> mbsE01ArenaSets() {
  std::vector<qelsetdata::Set> sets = fourLayers();
  // On the landing floor pad 01, where the tank comes down and takes off,
  // the arrival talk's box and the map of E-2.
  // In the room the drilling creature waits by the east wall for fight 16,
  // which the box by the west wall begins; the camera holds on the room's
  // screen. The water switch (variant 2, the boss's) sits on the floor below
  // the screen's centre, where the switch mode's dive comes down.
  sets[0].kinds = {0x60004, 0x20141, 0x600FF, 0x600FE, 0x600FC, 0x60010};
  sets[0].entries = {{0x60004, kAreaBStart[0], 32, 0, 0, 0, 0, 0},
                     {0x20141, kMbsE01HomeX, kMbsE01HomeY, 0, 0, 0, 0, 0},
                     {0x600FF, kMbsE01StartX + 56.0f, kMbsE01GroundY + 24.0f, 0, kMbsE01Fight, 96, 48, 0},
                     {0x600FE, kMbsE01WalkInX, kMbsE01GroundY + 8.0f, 0, kMbsE01Fight, 0, 0, 0},
                     {0x600FC, kMbsE01SwitchX, kMbsE01ViewY, 0, kMbsE01Fight, 416, 240, 0},
                     {0x60010, kMbsE01SwitchX, kMbsE01GroundY, 0, 2, 0, 0, 0}};
  for (const qelsetdata::Entry& e : areaESideEntries()) {
    if (std::find(sets[0].kinds.begin(), sets[0].kinds.end(), e.kind) == sets[0].kinds.end()) sets[0].kinds.push_back(e.kind);
    sets[0].entries.push_back(e);
  }
  return sets;
}

// The way back out of the room comes out inside the box of event 0.
static_assert(kAreaEEventZeroX == kAreaESideDoorX);

std::vector<qelsetdata::Marker> mbsE01ArenaMarkers() {
  const int32_t right = std::bit_cast<int32_t>(1.0f);
  return {{"Start0", kAreaBStart[0], kAreaBStart[1], 1},
          {"Inner0", kAreaESideDoorX, kAreaBStart[1], right},
          {"Inner1", kMbsE01DoorX, kMbsE01GroundY + 8.0f, right}};
}

bool writeMbsE01ArenaData(const QelDataPathContext& ctx, std::string* error) {
  // E-2: three screens of floor, walls at both ends.
  Grid e2(3, 1, kOpen);
  for (uint32_t x = 0; x < e2.columns(); ++x) e2.at(x, 0) = e2.at(x, 1) = kSolid;
  for (uint32_t y = 2; y < e2.rows(); ++y) e2.at(0, y) = e2.at(e2.columns() - 1, y) = kTrim;
  std::vector<qelsetdata::Set> e2Sets = fourLayers();
  e2Sets[0].kinds = {0x60004, 0x70000};
  e2Sets[0].entries = {{0x60004, kAreaBStart[0], 32, 0, 0, 0, 0, 0},
                       {0x70000, kAreaE2MapItemX, 40, 0, uint8_t(kAreaE2MapItemType), kAreaE2MapItemKind, 0, 0}};
  const std::vector<qelsetdata::Marker> e2Markers = {{"Start0", kAreaBStart[0], kAreaBStart[1], 1}};
  return writeArena(ctx, kMbsE01Set, kMbsE01Scroll, kMbsE01Map, mbsE01ArenaSets(), mbsE01ArenaMarkers(),
                    mbsE01ArenaScroll(), roomsOf(kMbsE01ScreensAcross, kMbsE01ScreensDown), error) &&
         writeArena(ctx, kAreaE2Set, kAreaE2Scroll, kAreaE2Map, e2Sets, e2Markers, scrollOf(e2, sideTexel),
                    roomsOf(3, 1), error) &&
         // The guest's pause map of area E's side view is asked for in the
         // add-on folder: the same rooms.
         qelmapb::writeMap(ctx, std::string("Addon:1:") + kMbsE01Map,
                           roomsOf(kMbsE01ScreensAcross, kMbsE01ScreensDown), error) &&
         // Area E's top view and the middle area E-1 have no stage here, but
         // every stage of the planet reads the maps of all its areas: each
         // is one room, never visited.
         qelmapb::writeMap(ctx, kAreaETopMap, qelmapb::Map(), error) &&
         qelmapb::writeMap(ctx, kAreaE1Map, qelmapb::Map(), error);
}

bool writeMidBossArenaData(const QelDataPathContext& ctx, std::string* error) {
  return writeArena(ctx, kMbsA01Set, kMbsA01Scroll, kMbsA01Map, mbsA01ArenaSets(), mbsA01ArenaMarkers(),
                    mbsA01ArenaScroll(), roomsOf(2, 2), error) &&
         writeArena(ctx, kMbsA02Set, kMbsA02Scroll, kMbsA02Map, mbsA02ArenaSets(), mbsA02ArenaMarkers(),
                    mbsA02ArenaScroll(), roomsOf(2, 1), error);
}

}  // namespace qeldemo
