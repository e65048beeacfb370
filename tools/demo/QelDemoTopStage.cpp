#include "tools/demo/QelDemoTopStage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/text/QelHashName.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/gnrttable/QelGtbWriter.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

// Seven screens across and 21 down of 26 by 15 tiles of 16 pixels. The
// first rooms fill the lower left two by two: the start's row below, the
// gunners' rooms above it.
constexpr uint8_t kScreensAcross = 7, kScreensDown = 21;
constexpr uint32_t kTilesX = 26, kTilesY = 15;
constexpr uint32_t kColumns = kScreensAcross * kTilesX, kRows = kScreensDown * kTilesY;
// The gap in the wall between the start's screen and the one above it, and
// the same columns through the top wall of that screen into the passage.
constexpr uint32_t kGapFrom = 9, kGapTo = 11;

enum Tile : uint16_t {
  kFloor = 0,
  kWall = 1,
  kPillar = 2,
  kRoomFloor = 3,
  // The crystal blocks fill pits of this tile with floor.
  kPit = kCrystalPitTile,
  kDoorShut = kBossDoorShutTile,
  kDoorOpen = kBossDoorOpenTile,
  // Pictures only, never placed: the doors' sequences copy them, a pair a
  // frame, onto the two door tiles.
  kHalfLook = 7,
  kShutLook = 9,
  kOpenLook = 11,
  kWeb = 13,
};
constexpr uint32_t kTileCount = 14;

uint32_t doorTexel(uint32_t x, uint32_t y, uint32_t barsFrom) {
  if (y >= barsFrom) return x % 4 < 2 ? 0xFFA08048u : 0xFF5C4828u;
  return (x == 0 || x == 15) ? 0xFF443A4Cu : 0xFF2A2232u;
}

uint32_t tileTexel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kFloor: return (x % 8 == 0 || y % 8 == 0) ? 0xFF38404Cu : 0xFF485260u;
    case kWall: return y < 3 ? 0xFF8890A0u : stoneTexel(x, y, 0x565C6A);
    case kPillar: return (x == 0 || y == 0 || x == 15 || y == 15) ? 0xFF303440u : 0xFF707888u;
    case kRoomFloor: return (x + y) % 11 == 0 ? 0xFF342A3Cu : 0xFF2A2232u;
    case kWeb: return (x == y || x + y == 15) ? 0xFF8A8498u : 0xFF2A2232u;
    case kPit: return (x == 0 || y == 0 || x == 15 || y == 15) ? 0xFF3A3440u : (y < 4 ? 0xFF141018u : 0xFF060408u);
    case kDoorShut:
    case kShutLook:
    case kShutLook + 1: return doorTexel(x, y, 0);
    case kHalfLook:
    case kHalfLook + 1: return doorTexel(x, y, 8);
    default: return doorTexel(x, y, 16);  // the open doorway and its look
  }
}

// The whole map's tiles, row 0 the bottom.
struct Grid {
  std::vector<uint16_t> tiles = std::vector<uint16_t>(size_t{kColumns} * kRows, kWall);
  uint16_t& at(uint32_t column, uint32_t row) { return tiles[size_t{row} * kColumns + column]; }
  // Columns c0 to c1 of rows r0 to r1, both ends included.
  void fill(uint32_t c0, uint32_t r0, uint32_t c1, uint32_t r1, uint16_t tile) {
    for (uint32_t r = r0; r <= r1; ++r)
      for (uint32_t c = c0; c <= c1; ++c) at(c, r) = tile;
  }
  // A screen's tiles, its top row first, at the screen `across`, `up`.
  void stamp(const std::vector<uint16_t>& screen, uint32_t across, uint32_t up) {
    for (uint32_t k = 0; k < kTilesY; ++k)
      for (uint32_t x = 0; x < kTilesX; ++x)
        at(across * kTilesX + x, up * kTilesY + (kTilesY - 1 - k)) = screen[size_t{k} * kTilesX + x];
  }
};

// One of the first rooms' screens, top row first: walls round each row of
// two screens (none between the two of a row) and four pillars; gaps of
// three tiles in the floor or top wall where asked.
std::vector<uint16_t> firstRoomScreen(uint32_t across, bool gapBelow, bool gapAbove) {
  const auto at = [](uint32_t x, uint32_t row) { return size_t{row} * kTilesX + x; };
  std::vector<uint16_t> tiles(size_t{kTilesX} * kTilesY, kFloor);
  for (uint32_t x = 0; x < kTilesX; ++x) {
    const bool gap = x >= kGapFrom && x <= kGapTo;
    tiles[at(x, 0)] = gap && gapAbove ? kFloor : kWall;
    tiles[at(x, kTilesY - 1)] = gap && gapBelow ? kFloor : kWall;
  }
  for (uint32_t row = 0; row < kTilesY; ++row) {
    if (across == 0) tiles[at(0, row)] = kWall;
    if (across == 1) tiles[at(kTilesX - 1, row)] = kWall;
  }
  for (uint32_t px : {7u, 18u})
    for (uint32_t row : {4u, 10u}) tiles[at(px, row)] = kPillar;
  return tiles;
}

Grid dungeonGrid() {
  Grid g;
  // The start's screen opens upward into the gunners' first room, and that
  // one through its top wall into the passage; the screen beyond the sand
  // wall is closed to the upper row.
  g.stamp(firstRoomScreen(0, false, true), 0, 0);
  g.stamp(firstRoomScreen(1, false, false), 1, 0);
  g.stamp(firstRoomScreen(0, true, true), 0, 1);
  g.stamp(firstRoomScreen(1, false, false), 1, 1);
  // The passage: up the gap's columns, east along the row below the boss's
  // room and up to its doors.
  constexpr uint32_t kBandBottom = 290, kBandTop = 292;
  constexpr uint32_t kDoorLeft = uint32_t(kBossDoorColumns[0]), kDoorRight = uint32_t(kBossDoorColumns[1]);
  constexpr uint32_t kDoorBottom = uint32_t(kBossDoorRows[0]), kDoorTop = uint32_t(kBossDoorRows[1]);
  g.fill(kGapFrom, 2 * kTilesY, kGapTo, kBandTop, kFloor);
  g.fill(kGapFrom, kBandBottom, kDoorRight + 1, kBandTop, kFloor);
  g.fill(kDoorLeft - 1, kBandBottom, kDoorRight + 1, kDoorBottom - 1, kFloor);
  // The hall beside the passage, two screens above the gunners' first
  // room, and the rush room east of it through a doorway of three tiles:
  // floor inside rock walls.
  g.fill(kRushHallColumns[0], kRushHallRows[0], kRushHallColumns[1], kRushHallRows[1], kFloor);
  g.fill(kRushHallColumns[1] + 1, kRushDoorRows[0], kRushHallColumns[1] + 1, kRushDoorRows[1], kFloor);
  g.fill(kRushRoomColumns[0], kRushRoomRows[0], kRushRoomColumns[1], kRushRoomRows[1], kFloor);
  // The eaters' room east of the passage, through its corridor.
  g.fill(kEaterHallColumns[0], kEaterHallRows[0], kEaterHallColumns[1], kEaterHallRows[1], kFloor);
  g.fill(kEaterRoomColumns[0], kEaterRoomRows[0], kEaterRoomColumns[1], kEaterRoomRows[1], kFloor);
  // The pit room above it, the same way off the passage; a wall across it
  // whose one gap is a pit under a crystal block.
  g.fill(kPitHallColumns[0], kPitHallRows[0], kPitHallColumns[1], kPitHallRows[1], kFloor);
  g.fill(kPitRoomColumns[0], kPitRoomRows[0], kPitRoomColumns[1], kPitRoomRows[1], kFloor);
  g.fill(kPitColumns[0], kPitRoomRows[0], kPitColumns[1], kPitRoomRows[1], kWall);
  g.fill(kPitColumns[0], kPitRows[0], kPitColumns[1], kPitRows[1], kPit);
  // The guest's gunners' room below it, the same way off the passage.
  g.fill(kGuestGunHallColumns[0], kGuestGunHallRows[0], kGuestGunHallColumns[1], kGuestGunHallRows[1], kFloor);
  g.fill(kGuestGunRoomColumns[0], kGuestGunRoomRows[0], kGuestGunRoomColumns[1], kGuestGunRoomRows[1], kFloor);
  // The three rooms above it, the same way off the passage; the crawlers'
  // room has its pool, open floor of its own look.
  g.fill(kCrawlerHallColumns[0], kCrawlerHallRows[0], kCrawlerHallColumns[1], kCrawlerHallRows[1], kFloor);
  g.fill(kCrawlerRoomColumns[0], kCrawlerRoomRows[0], kCrawlerRoomColumns[1], kCrawlerRoomRows[1], kFloor);
  g.fill(kCrawlerPoolColumns[0], kCrawlerPoolRows[0], kCrawlerPoolColumns[1], kCrawlerPoolRows[1], kRoomFloor);
  g.fill(kPatrolHallColumns[0], kPatrolHallRows[0], kPatrolHallColumns[1], kPatrolHallRows[1], kFloor);
  g.fill(kPatrolRoomColumns[0], kPatrolRoomRows[0], kPatrolRoomColumns[1], kPatrolRoomRows[1], kFloor);
  g.fill(kGrowerHallColumns[0], kGrowerHallRows[0], kGrowerHallColumns[1], kGrowerHallRows[1], kFloor);
  g.fill(kGrowerRoomColumns[0], kGrowerRoomRows[0], kGrowerRoomColumns[1], kGrowerRoomRows[1], kFloor);
  g.fill(kCirclerHallColumns[0], kCirclerHallRows[0], kCirclerHallColumns[1], kCirclerHallRows[1], kFloor);
  g.fill(kCirclerRoomColumns[0], kCirclerRoomRows[0], kCirclerRoomColumns[1], kCirclerRoomRows[1], kFloor);
  // The spinner's hall east of the passage: the corridor along the
  // passage's side and up to the doors, the hall's floor inside a wall of
  // one tile and its floor wall of two, the ellipse painted on its floor.
  constexpr uint32_t kHallLeft = kSpinnerHallColumns[0], kHallRight = kSpinnerHallColumns[1];
  constexpr uint32_t kHallTop = kSpinnerHallRows[1];
  g.fill(kGapTo + 1, kSpinnerHallwayRows[0], kSpinnerDoorColumns[1] + 1, kSpinnerHallwayRows[1], kFloor);
  g.fill(kSpinnerDoorColumns[0] - 1, kSpinnerHallwayRows[1], kSpinnerDoorColumns[1] + 1, kSpinnerDoorRows[0] - 1,
         kFloor);
  g.fill(kHallLeft + 1, kSpinnerDoorRows[1] + 1, kHallRight - 1, kHallTop - 1, kFloor);
  g.fill(kSpinnerDoorColumns[0], kSpinnerDoorRows[0], kSpinnerDoorColumns[1], kSpinnerDoorRows[1], kDoorOpen);
  for (int32_t a = 0; a < 360; a += 4) {
    const double r = a * 3.14159265358979 / 180.0;
    const auto column = uint32_t((kSpinnerHomeX + 184.0 * std::cos(r)) / 16.0);
    const auto row = uint32_t((kSpinnerHomeY + 168.0 * std::sin(r)) / 16.0);
    if (column > kHallLeft && column < kHallRight && row > kSpinnerDoorRows[1] && row < kHallTop)
      g.at(column, row) = kRoomFloor;
  }
  // The boss's room: a screen walled round, its floor wall two tiles deep
  // with the doorway in the middle, threads in the corners the web's
  // strands cut.
  constexpr uint32_t left = uint32_t(kBossRoomLeft) / 16, bottom = uint32_t(kBossRoomBottom) / 16;
  constexpr uint32_t right = left + kTilesX - 1, top = bottom + kTilesY - 1;
  g.fill(left + 1, kDoorTop + 1, right - 1, top - 1, kRoomFloor);
  g.fill(kDoorLeft, kDoorBottom, kDoorRight, kDoorTop, kDoorOpen);
  for (uint32_t i = 1; i < 4; ++i) {
    g.at(left + i, kDoorTop + i) = g.at(right - i, kDoorTop + i) = kWeb;
    g.at(left + i, top - i) = g.at(right - i, top - i) = kWeb;
  }
  return g;
}

}  // namespace

qelmapb::Map topStageMiniMap() {
  // A screen is a room of the map when anything but rock lies in it; a side
  // between two rooms is open where a row or column crosses it on floor.
  Grid g = dungeonGrid();
  const auto walkable = [&](int64_t column, int64_t row) {
    return column >= 0 && row >= 0 && column < int64_t{kColumns} && row < int64_t{kRows} &&
           g.at(uint32_t(column), uint32_t(row)) != kWall;
  };
  const auto room = [&](int64_t across, int64_t up) {
    if (across < 0 || up < 0 || across >= kScreensAcross || up >= kScreensDown) return false;
    for (uint32_t y = 0; y < kTilesY; ++y)
      for (uint32_t x = 0; x < kTilesX; ++x)
        if (walkable(across * kTilesX + x, up * kTilesY + y)) return true;
    return false;
  };
  // Open (1) when the two edge tiles face each other on floor somewhere.
  const auto side = [&](int64_t across, int64_t up, int dx, int dy) -> uint8_t {
    if (!room(across + dx, up + dy)) return 0;
    const uint32_t n = dx != 0 ? kTilesY : kTilesX;
    for (uint32_t k = 0; k < n; ++k) {
      const int64_t c = across * kTilesX + (dx < 0 ? 0 : dx > 0 ? kTilesX - 1 : k);
      const int64_t r = up * kTilesY + (dy < 0 ? 0 : dy > 0 ? kTilesY - 1 : k);
      if (walkable(c, r) && walkable(c + dx, r + dy)) return 1;
    }
    return 0;
  };
  qelmapb::Map m;
  m.width = kScreensAcross;
  m.height = kScreensDown;
  m.cellWords.assign(size_t{m.width} * m.height, 0);
  for (uint32_t up = 0; up < kScreensDown; ++up)
    for (uint32_t across = 0; across < kScreensAcross; ++across) {
      if (!room(across, up)) continue;
      // The grid's rows run top first; every room is on the first floor.
      m.cellWords[size_t{kScreensDown - 1 - up} * m.width + across] =
          qelmapb::cellWord(side(across, up, -1, 0), side(across, up, 1, 0), side(across, up, 0, 1),
                            side(across, up, 0, -1), 0, 1);
    }
  return m;
}

qelscroll::Map topStageScroll() {
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  constexpr uint32_t kTextureWidth = 16 * kTileCount;
  m.textureWidth = kTextureWidth;
  m.textureHeight = 16;
  m.diffuse.resize(size_t{kTextureWidth} * 16 * 4);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < kTextureWidth; ++x) {
      const uint32_t c = tileTexel(x / 16, x % 16, y);
      std::memcpy(&m.diffuse[(y * kTextureWidth + x) * 4], &c, 4);
    }
  for (uint32_t t = 0; t < kTileCount; ++t) m.uvs.push_back({float(t) / float(kTileCount), 1.0f});
  // Floors and the open doorway are open; walls, pillars, pits and the shut
  // doors are solid.
  m.codes = {0, 16, 16, 0, 16, 16, 0, 0, 0, 0, 0, 0, 0, 0};
  // Cut into screens, listed from the top row; screens alike are stored
  // once (the rock most of all).
  Grid g = dungeonGrid();
  gridLayer(m, kScreensAcross, kScreensDown, [&](uint32_t x, uint32_t y) { return g.at(x, y); }, true);
  // The boss doors' sequences, on the two door tiles (the shut one first;
  // both tiles of a look are alike): half shut, then shut (or open), six
  // frames a step.
  static_assert(kDoorOpen == kDoorShut + 1);
  m.sequences.push_back({hashName("BossDoor_Close"), kDoorShut, 2, 0x8000, {{kHalfLook, 6}, {kShutLook, 6}}});
  m.sequences.push_back({hashName("BossDoor_Open"), kDoorShut, 2, 0x8000, {{kHalfLook, 6}, {kOpenLook, 6}}});
  return m;
}

// The growers' room's summon pad, second-set blocks and scenery and the
// circlers' room's spawner, on the second layer, whose works appear only
// while the camera shows their room.
namespace {

constexpr uint32_t kUpperRoomKinds[] = {0x60006, 0x60016, 0x600D0, 0x600D5, 0x60200, 0x600E0};

void addUpperRoomWorks(std::vector<qelsetdata::Set>& sets) {
  if (sets.size() < 2) return;
  qelsetdata::Set& layer = sets[1];
  // The growers' room also holds, by the doorway, a top-view summon pad:
  // stepping on it makes it the resume point, though no vehicle is called
  // in the top view. Beyond the first T14 stand two blocks of the second
  // sprite set, snow in cut stone, raised with the others of their key;
  // and its corners are dressed with scenery drawn in front of or behind
  // the pilot by its foot: a stone pillar and a map chip on the floor by
  // the west wall, a sand and a snow pillar by the east one.
  layer.kinds.insert(layer.kinds.end(), std::begin(kUpperRoomKinds), std::end(kUpperRoomKinds));
  layer.entries.insert(layer.entries.end(),
                       {
                           {0x60006, kGrowerPadX, kGrowerRoomY, 0, 0, 0, 0, 0},
                           {0x60016, 680, kGrowerRoomY + 56, 0, 1, 0, 7, 0},
                           {0x60016, 680, kGrowerRoomY - 56, 0, 1, 0, 7, 0},
                           {0x600D0, 464, kGrowerRoomY + 72, 0, 0, 0, 0, 0},
                           {0x60200, 464, kGrowerRoomY - 72, 0, 0, 0, 0, 0},
                           {0x600D5, 784, kGrowerRoomY + 72, 0, 0, 0, 0, 0},
                           {0x600D5, 784, kGrowerRoomY - 72, 0, 1, 0, 0, 0},
                           // The circlers' spawner.
                           {0x600E0, kCirclerRoomX, kCirclerRoomY, 0, kCirclerGroup, 0, 0, 0},
                       });
}

}  // namespace

std::vector<qelsetdata::Set> topStageSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  // The group (variant 1, group 1) waits for all three, then attacks by its
  // order 0, 1, 2. It holds the second room with two lone gliders and a
  // prey glider, behind the sand wall, so that a player who has just come
  // in stands safe at the start until he sinks the wall.
  sets[0].kinds = {0x10101, 0x6000B, 0x70000};
  sets[0].entries = {
      {0x70000, 40, 40, 0, 12, 0, 0, 0},    // the SEARCH pick-up, off the way up
      {0x70000, 184, 40, 0, 19, 0, 0, 0},   // the S-ATTACKER pick-up
      {0x10101, 240 + kT01GroupShift, 184, 0, 1, 1, 2, 0},  // group member, order 2
      {0x10101, 296 + kT01GroupShift, 120, 0, 1, 1, 0, 0},  // group member, order 0
      {0x10101, 240 + kT01GroupShift, 56, 0, 1, 1, 1, 0},   // group member, order 1
      {0x10101, 560, 168, 0, 0, 0, 0, 0},  // a lone glider
      {0x10101, 680, 72, 0, 0, 0, 0, 0},   // a lone glider
      {0x10101, 740, 160, 0, 2, 0, 0, 0},  // a prey glider
  };
  // A switch puzzle of sand (link key 1): phase-A blocks wall off the
  // second room while the state is off; the switch between the first
  // pillars turns it on, which sinks the wall and raises two phase-B blocks
  // above and below the start.
  for (const float y : {40.0f, 88.0f, 136.0f, 184.0f, 200.0f})
    sets[0].entries.push_back({0x6000B, 416, y, 0, 0, 0, 1, 0});
  sets[0].entries.push_back({0x6000B, 64, 200, 0, 0, 1, 1, 0});
  sets[0].entries.push_back({0x6000B, 64, 40, 0, 0, 1, 1, 0});
  sets[0].entries.push_back({0x6000B, 152, 120, 0, 0, 2, 1, 0});
  // The gunners' rooms above, reached through the gap above the start: a
  // row of three turrets in a U of walls open downward by the top wall and
  // a shield bearer standing guard by the way east, then a second room with
  // the creeping bearer, a pair of circlers (plain and strong), a bursting
  // gun, a sprinkling gun whose shells pass walls and three turrets: one
  // standing on the straight axes, one turning from the diagonals and one
  // turning the other way, each in its own picture. They are placed by
  // the third layer, whose works live while within 1024 of the view.
  sets[2].kinds = {0x10102, 0x10103, 0x10104, 0x10107, 0x10108};
  sets[2].entries.insert(sets[2].entries.end(),
                         {
                             {0x10103, 216, 424, 0, 2, 3, 0, 0},  // the turret row's leader
                             {0x10104, 360, 300, 0, 0, 0, 0, 0},  // standing bearer
                             {0x10104, 620, 268, 0, 1, 0, 0, 0},  // creeping bearer
                             {0x10102, 600, 440, 0, 0, 0, 0, 0},  // plain circler
                             {0x10102, 660, 440, 0, 1, 0, 0, 0},  // strong circler
                             {0x10108, 480, 420, 0, 0, 0, 0, 0},  // bursting gun
                             {0x10108, 776, 300, 0, 1, 1, 0, 0},  // sprinkling gun, shells passing walls
                             {0x10107, 640, 360, 0, 0, 0, 0, 0},  // standing turret
                             {0x10107, 760, 440, 0, 1, 0, 1, 1},  // turning turret, from the diagonals
                             {0x10107, 560, 360, 0, 0, 1, 2, 2},  // turning the other way
                         });
  // The eaters' room, on the second layer, whose works appear only while
  // the camera shows their room: a T05 whose two prey T01s
  // glide to it, a T06 and, beside it, a ball that carries a key (type 11,
  // kind 0) flying down and left; and a T13 at its post in the lower right
  // whose trip line runs down the room 56 to its left and whose area line
  // (area 1) stands by the doorway.
  sets[1].kinds = {0x10101, 0x10105, 0x10106, 0x10301, 0x10113};
  sets[1].entries.insert(sets[1].entries.end(),
                         {
                             {0x10105, kEaterT05[0], kEaterT05[1], 0, 0, 0, 0, 0},
                             {0x10101, kEaterPrey[0][0], kEaterPrey[0][1], 0, 2, 0, 0, 0},
                             {0x10101, kEaterPrey[1][0], kEaterPrey[1][1], 0, 2, 0, 0, 0},
                             {0x10106, kEaterT06[0], kEaterT06[1], 0, 0, 0, 0, 0},
                             {0x10301, kEaterBall[0], kEaterBall[1], 0, 1, 225, 0, 0},
                             {0x10113, kEaterT13[0], kEaterT13[1], 0, 2, 1, 0, 0},
                         });
  // The pit room's crystal block, on the second layer too: one that stays
  // (kind 0), square, struck from any side, standing over the pit; a hit
  // drops it in and the pit becomes floor.
  sets[1].kinds.push_back(0x60003);
  sets[1].entries.push_back({0x60003, kPitBlock[0], kPitBlock[1], 0, 0, 0x05, 0, 0});
  // The three rooms up the passage, on the second layer too. The crawlers'
  // room: a large and a small T09 roaming; a large and a small ambusher of
  // group 1 standing against the north wall, facing down, which the
  // trigger area of group 1 inside the doorway lets out; two T11s over the
  // pool; and the demo trigger by the doorway whose event makes the T10
  // chains. The patroller's room: a burning T15 facing right, patrolling
  // about its home. The growers' room: on the doorway's row a T14 at level
  // 0 between two gimmick-13 blocks that stay put (no switch state moves
  // them), and one at level 10 beyond it.
  constexpr float kNorthFace = 16.0f * (kCrawlerRoomRows[1] + 1) - 12.0f;
  sets[1].kinds.insert(sets[1].kinds.end(), {0x10109, 0x10111, 0x10114, 0x10115, 0x6001D});
  sets[1].entries.insert(sets[1].entries.end(),
                         {
                             {0x10109, 600, kCrawlerRoomY - 60, 0, 0, 0, 1, 0},  // large, roaming
                             {0x10109, 640, kCrawlerRoomY + 70, 0, 0, 1, 3, 0},  // small, roaming
                             {0x10109, 520, kNorthFace, 0, 2, 0, 2, 1},          // large ambusher
                             {0x10109, 568, kNorthFace, 0, 2, 1, 2, 1},          // small ambusher
                             {0x10109, 520, kCrawlerRoomY, 0, 3, 64, 96, 1},     // their trigger area
                             {0x10111, 720, kCrawlerRoomY + 60, 0, 0, 0, 0, 0},
                             {0x10111, 760, kCrawlerRoomY - 60, 0, 0, 0, 0, 0},
                             {0x6001D, kCrawlerTriggerX, kCrawlerRoomY, 0, kTopChainEvent, 2 << 8 | 6, 0, 0},
                             {0x10115, 600, kPatrolRoomY, 0, 1, 0, 0, 0},
                             {0x10114, 600, kGrowerRoomY, 0, 0, 0, 0, 0},
                             {0x10114, 760, kGrowerRoomY, 0, 1, 0, 0, 0},
                         });
  sets[1].kinds.push_back(0x6000B);
  for (const float y : {kGrowerRoomY + 56, kGrowerRoomY - 56}) sets[1].entries.push_back({0x6000B, 560, y, 0, 0, 0, 7, 0});
  addUpperRoomWorks(sets);
  // The rush room: its area-A generator seals it once the player is in and
  // brings the rows of "gnrt_tbl_A.gtb" out at its six marks; in the hall
  // before it a demo trigger starts the area's talk of event 6 and a common
  // spawner sends its group out while the player stands in its part of the
  // hall, two at most alive, one every 120 frames.
  sets[0].kinds.insert(sets[0].kinds.end(), {0x600E1, 0x6001D, 0x600E9});
  sets[0].entries.insert(sets[0].entries.end(),
                         {
                             {0x600E1, kRushRoomX, kRushRoomY, 0, 0, kRushRoomSize, 0, 0},
                             {0x6001D, kRushHallTriggerX, kRushHallY, 0, 6, 2 << 8 | 9, 0, 0},
                             {0x600E9, kRushHallSpawnerX, kRushHallY, 0, 0, 10 << 16 | 7, 2, 120},
                         });
  // The first boss's room at the passage's end, on the fourth layer, whose
  // works stay while the player is still in another room. Fight 0 starts
  // when the player steps into the box inside the doors, walks him to the
  // mark and holds the camera on the room; the spiders are high in the
  // room, out of reach of the set until the player is in. The horde
  // shell's kind places nothing: it is listed for its package, the shells
  // the boss fires, which the boss's own kind does not load.
  sets[3].kinds = {0x600FF, 0x600FE, 0x600FC, 0x600FB, 0x20001, 0x10201, 0x10202};
  sets[3].entries.insert(sets[3].entries.end(),
                         {
                             {0x600FF, kBossRoomStartX, kBossRoomBottom + 64.0f, 0, 0, 96, 48, 0},
                             {0x600FE, kBossRoomStartX, kBossRoomMarkY, 0, 0, 0, 0, 0},
                             {0x600FC, kBossRoomLeft + 208.0f, kBossRoomBottom + 120.0f, 0, 0, 416, 240, 0},
                             // The shutter across the doorway, solid from the
                             // battle's start until the boss is beaten. It is
                             // the kind whose body carries the kind 18 bit, as
                             // the rush room's walls in this dungeon do: it
                             // holds the pilot, the boss and its spiders in,
                             // while the pilot's shots, which pass kind 18
                             // solids, fly on through the doorway as they
                             // would were it open.
                             {0x600FB, kBossDoorX, kBossRoomBottom + 16.0f, 0, 0, 32, 32, 0},
                             {0x20001, kBossHomeX, kBossHomeY, 0, 0, 0, 0, 0},
                             {0x10201, kBossRoomLeft + 96.0f, kBossRoomBottom + 196.0f, 0, 0, 0, 0, 0},
                             {0x10201, kBossRoomLeft + 320.0f, kBossRoomBottom + 196.0f, 0, 0, 0, 0, 0},
                         });
  // The spinner's hall, on the third layer, whose works live only within
  // 1024 of the view: the passage and the boss's room lie further off.
  // Fight 1 starts in the box inside the doors, walks the player to the
  // mark and holds the camera on the hall; the shutter closes the doorway
  // for the battle; the spinner (variant 0) waits at the ellipse's centre.
  sets[2].kinds.insert(sets[2].kinds.end(), {0x600FF, 0x600FE, 0x600FC, 0x600FA, 0x20101});
  sets[2].entries.insert(sets[2].entries.end(),
                         {
                             {0x600FF, kSpinnerDoorX, kSpinnerBoxY, 0, kSpinnerFight, 96, 32, 0},
                             {0x600FE, kSpinnerDoorX, kSpinnerMarkY, 0, kSpinnerFight, 0, 0, 0},
                             {0x600FC, kSpinnerHallLeft + 416.0f, kSpinnerHallBottom + 240.0f, 0, kSpinnerFight, 832,
                              480, 0},
                             {0x600FA, kSpinnerDoorX, kSpinnerHallBottom + 16.0f, 0, kSpinnerFight, 32, 32, 0},
                             {0x20101, kSpinnerHomeX, kSpinnerHomeY, 0, 0, 0, 0, 0},
                         });
  return sets;
}

void addGuestGunRoom(std::vector<qelsetdata::Set>& sets) {
  // On the second layer, so that they appear only while the camera shows
  // the room. Guns and turret fire at their first rest's end; the bearer
  // stands where the way to them passes and turns to the player.
  if (sets.size() < 2) return;
  qelsetdata::Set& layer = sets[1];
  for (uint32_t kind : {0x10104u, 0x10107u, 0x10108u})
    if (std::find(layer.kinds.begin(), layer.kinds.end(), kind) == layer.kinds.end()) layer.kinds.push_back(kind);
  for (const auto& gun : kGuestGuns) layer.entries.push_back({0x10108, gun[0], gun[1], 0, 0, 0, 0, 0});
  layer.entries.push_back({0x10107, kGuestGunTurret[0], kGuestGunTurret[1], 0, 1, 0, 1, 2});
  layer.entries.push_back({0x10104, kGuestGunGuard[0], kGuestGunGuard[1], 0, 0, 0, 0, 0});
}

void addGuestBossDrop(std::vector<qelsetdata::Set>& sets) {
  // Her script gives no talk after the first boss, so the Hover the first
  // pilot is granted there comes to her as the boss's drop: it lies on the
  // mark she is walked to, untouchable until the end demo releases it, and
  // taking it lets her giant take off from pad 01.
  if (sets.size() < 4) return;
  qelsetdata::Set& layer = sets[3];
  if (std::find(layer.kinds.begin(), layer.kinds.end(), kGuestItemKind) == layer.kinds.end())
    layer.kinds.push_back(kGuestItemKind);
  layer.entries.push_back({kGuestItemKind, kBossRoomStartX, kBossRoomMarkY, 0, kGuestBossDropType, 0, 0, kBossDropMode});
}

std::vector<qelsetdata::Set> topStageSetsWithGroupAtStart() {
  std::vector<qelsetdata::Set> sets = topStageSets();
  for (qelsetdata::Entry& e : sets[0].entries)
    if (e.kind == 0x10101 && e.param == 1) e.x -= kT01GroupShift;
  return sets;
}

// Door 0 leads back to the side-view map's door 0; coming from there the
// player arrives in front of it. The boss markers stand in front of the
// boss doors: the first boss's on the passage, the spinner's in its corridor.
std::vector<qelsetdata::Marker> topStageMarkers() {
  std::vector<qelsetdata::Marker> markers = {{"Start0", kTopStartX, kTopStartY, 1},
          {"Dungeon0", kTopStartX, kTopStartY, std::bit_cast<int32_t>(1.0f)},
          {"Boss0", kBossRoomStartX, kBossRoomBottom - 24.0f, std::bit_cast<int32_t>(1.0f)},
          {"Boss1", kSpinnerDoorX, kSpinnerMarkerY, std::bit_cast<int32_t>(1.0f)}};
  for (const RushMark& mark : kRushMarks) markers.push_back({mark.name, mark.x, mark.y, 1});
  markers.push_back({"EMH13V10", kEaterAreaLine[0], kEaterAreaLine[1], 0});
  return markers;
}

std::vector<uint8_t> gnrtAreaATable() {
  using qelgtb::Delay;
  const auto row = [](int32_t enemy, int32_t variant, int32_t mark, float delay) {
    return qelgtb::Row{enemy, {variant, 0, 0, 0}, mark, Delay::frames(delay)};
  };
  // Two gliders together, then two shield bearers (the creeping one first,
  // the standing one 40 frames later), then a bursting and a sprinkling
  // gun; each wave waits until the last is gone, and so does the end.
  return qelgtb::writeGeneratorTable({{0,
                                       {row(kRushT01, 0, 0, 0), row(kRushT01, 0, 1, -1),
                                        row(kRushT04, 1, 2, 40), row(kRushT04, 0, 5, -1),
                                        row(kRushT08, 0, 3, 0), row(kRushT08, 1, 4, -1)}}});
}


bool writeTopStageSets(const QelDataPathContext& ctx, const std::vector<qelsetdata::Set>& sets, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  if (!stb) {
    if (error) *error = "the data tool lacks the set kind";
    return false;
  }
  const std::vector<uint8_t> setBytes = qelsetdata::writeSetData(sets, topStageMarkers(), "Area_A_Top.scb");
  // The guest's pilot set loads a set file of its own: the same doors,
  // rooms and gunners, the gunners' room the first pilot finds empty and
  // the first boss's drop.
  std::vector<qelsetdata::Set> guestSets = sets;
  addGuestGunRoom(guestSets);
  addGuestBossDrop(guestSets);
  const std::vector<uint8_t> guestBytes = qelsetdata::writeSetData(guestSets, topStageMarkers(), "Area_A_Top.scb");
  return qeldatatool::writeDataFile(ctx, "set_a_t00.stb", stb->mode, setBytes, stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, "set_skarle_a_t00.stb", stb->mode, guestBytes, stb->flags, stb->key, error);
}

bool writeTopStageData(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  const qelmapb::Map stageMap = topStageMiniMap();
  return put(ctx, "plain", kGnrtAreaATable, gnrtAreaATable(), error) &&
         writeTopStageSets(ctx, topStageSets(), error) &&
         qeldatatool::writeDataFile(ctx, "Area_A_Top.scb", scb->mode, qelscroll::writeMap(topStageScroll()),
                                   scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, "Area_A_Top.mapb", stageMap, error);
}

}  // namespace qeldemo
