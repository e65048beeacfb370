#include "tools/demo/QelDemoMbsBArenas.h"

#include <cmath>

#include "tools/demo/QelDemoArenaGrid.h"
#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

using namespace arena;

// A mossy floor and hedge-green walls.
uint32_t texel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kOpen: return (x * 5 + y * 7) % 13 == 0 ? 0xFF3E5034u : 0xFF34442Cu;
    case kSolid: return (x + y) % 6 == 0 ? 0xFF1E3A1Au : 0xFF2A5424u;
    default: return 0xFF5A4A30u;
  }
}

}  // namespace

qelscroll::Map mbsB01ArenaScroll() {
  Grid g(2, 2, kSolid);
  // The room, and the corridor up from the start through a door in its
  // south wall.
  g.open(kMbsB01HomeX - kMbsB01RoomHalfW, kMbsB01HomeY - kMbsB01RoomHalfH, kMbsB01HomeX + kMbsB01RoomHalfW,
         kMbsB01HomeY + kMbsB01RoomHalfH);
  g.open(kMbsB01StartX - 24.0f, 16.0f, kMbsB01StartX + 24.0f, kMbsB01HomeY - kMbsB01RoomHalfH + 1.0f);
  g.open(kMbsB01StartX - 24.0f, 16.0f, kMbsB01StartX + 24.0f, 40.0f, kTrim);
  return scrollOf(g, texel);
}

std::vector<qelsetdata::Set> mbsB01ArenaSets() {
  std::vector<qelsetdata::Set> sets = fourLayers();
  // The ambusher waits at the centre for fight 2, among the bushes its
  // manager plants round the same point. The box at the corridor's top
  // begins the fight: the pilot walks in to the mark inside the room's
  // south wall, and the camera holds on the room.
  sets[0].kinds = {0x20111, 0x6000d, 0x600FF, 0x600FE, 0x600FC};
  sets[0].entries = {{0x20111, kMbsB01HomeX, kMbsB01HomeY, 0, 0, 0, 0, 0},
                     {0x6000d, kMbsB01HomeX, kMbsB01HomeY, 0, 0, 0, 0, 0},
                     {0x600FF, kMbsB01StartX, kMbsB01BoxY, 0, kMbsB01Fight, 96, 48, 0},
                     {0x600FE, kMbsB01StartX, kMbsB01HomeY - kMbsB01RoomHalfH + 24.0f, 0, kMbsB01Fight, 0, 0, 0},
                     {0x600FC, kMbsB01HomeX, kMbsB01HomeY, 0, kMbsB01Fight, 416, 240, 0}};
  return sets;
}

qelscroll::Map mbsB02ArenaScroll() {
  Grid g(2, 2, kSolid);
  g.open(16.0f, 16.0f, g.columns() * 16.0f - 16.0f, g.rows() * 16.0f - 16.0f);
  // A ring round the manager's place.
  for (int32_t a = 0; a < 360; a += 6) {
    const double r = a * 3.14159265358979 / 180.0;
    const uint32_t x = uint32_t((kMbsB02HomeX + 96.0 * std::cos(r)) / 16.0);
    const uint32_t y = uint32_t((kMbsB02HomeY + 64.0 * std::sin(r)) / 16.0);
    g.at(x, y) = kTrim;
  }
  return scrollOf(g, texel);
}

std::vector<qelsetdata::Set> mbsB02ArenaSets() {
  std::vector<qelsetdata::Set> sets = fourLayers();
  // The manager of three clones waits at the centre.
  sets[0].kinds = {0x20112};
  sets[0].entries = {
      {0x20112, kMbsB02HomeX, kMbsB02HomeY, 0, uint8_t(kMbsB02Variant), kMbsB02Clones, 0, 0, 0}};
  return sets;
}

bool writeMbsBArenaData(const QelDataPathContext& ctx, std::string* error) {
  const std::vector<qelsetdata::Marker> b01 = doorMarkers(kMbsB01StartX, kMbsB01ExitY, kMbsB01StartY);
  const std::vector<qelsetdata::Marker> b02 = doorMarkers(kMbsB02StartX, kMbsB02StartY, kMbsB02StartY);
  return writeArena(ctx, kMbsB01Set, kMbsB01Scroll, kMbsB01Map, mbsB01ArenaSets(), b01, mbsB01ArenaScroll(),
                    roomsOf(2, 2), error) &&
         writeArena(ctx, kMbsB02Set, kMbsB02Scroll, kMbsB02Map, mbsB02ArenaSets(), b02, mbsB02ArenaScroll(),
                    roomsOf(2, 2), error);
}

}  // namespace qeldemo
