#include "tools/demo/QelDemoStage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/platform/sound/QelSSoundEng.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoContent.h"
#include "tools/demo/QelDemoSounds.h"
#include "tools/demo/QelDemoWriter.h"
#include "tools/demo/QelDemoGameMenus.h"
#include "tools/demo/QelDemoSideFliers.h"
#include "tools/demo/QelDemoSideCells.h"
#include "tools/demo/QelDemoSidePlants.h"
#include "tools/demo/QelDemoSideStorms.h"
#include "tools/demo/QelDemoSubScreen.h"
#include "tools/mapb/QelMapbWriter.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"
#include "tools/sound/QelSoundWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// The first area: five screens of 26 by 15 tiles side by side, and two more
// east of them behind the wall, reached only through a door pair.
constexpr uint8_t kScreensAcross = 5;
constexpr uint8_t kSequenceScreens = 2;
// Three more east of those behind a wall of their own and a second door
// pair: the growths', fliers' and hanger's screens.
constexpr uint8_t kFlierScreens = 3;
constexpr uint32_t kFlierArea = 4;
// Two more east of those behind a third door pair: the storm callers', the
// plants' and the cell clusters' screens, on a low-ceilinged stretch.
constexpr uint8_t kStormScreens = 2;
constexpr uint32_t kStormArea = 5;
constexpr uint8_t kEastScreens = kSequenceScreens + kFlierScreens + kStormScreens;
constexpr uint8_t kScreenTilesX = 26, kScreenTilesY = 15;
// The gimmick rooms' screens: their column span on the row kRoomRow (from
// the bottom), and their camera area.
struct RoomSpan {
  uint32_t first, count, area;
};
constexpr RoomSpan kRoomA{0, 2, 2}, kRoomB{2, 3, 3}, kRoomPool{5, 2, 6}, kRoomNpc{7, 2, 7};
// The guest's dash room, over columns 9 and 10, reached only through the
// door pair of the guest's own set.
constexpr RoomSpan kRoomGuest{9, 2, 8};
// A screen cell of no area.
constexpr uint32_t kNoArea = 15;
// Room A's ledge and room B's pit, tile columns from the room's left edge.
constexpr uint32_t kRoomALedge[2] = {34, 42};
constexpr uint32_t kRoomBPit[2] = {42, 67};
// The pool room: a bank four tiles high from its door to the pool, the pool
// of water over the floor as deep as the bank is high, open to the floor
// east of it (tile columns from the room's left edge).
constexpr uint32_t kPoolBankHeight = 4;
constexpr uint32_t kPool[2] = {16, 22};
// The storm screens' low ceiling, four tiles over the ground, and the two
// walls two tiles thick hanging from it halfway down, of pit tiles (map-code
// kind 20), that the five-cell cluster patrols between (tile columns from
// the first storm screen's left edge).
constexpr uint32_t kStormCeilingRow = 8;
constexpr uint32_t kStormCeiling[2] = {14, 51};
constexpr uint32_t kCellWalls[2] = {36, 44};
// The guest's dash room (tile columns from its left edge): the low step, the
// low ceiling's span and its height in tiles over the floor, and the hanging
// wall with the height of the gap under it.
constexpr uint32_t kGuestStep = 14;
constexpr uint32_t kGuestCeiling[2] = {26, 38};
constexpr uint32_t kGuestCeilingHeight = 6;
constexpr uint32_t kGuestWall = 43;
constexpr uint32_t kGuestWallGap = 4;
static_assert(kGuestRoomStepX == 16.0f * (kRoomGuest.first * kScreenTilesX + kGuestStep),
              "the guest room's step where the header says");

// Tiles of the layer texture: sky, grass on earth, earth, rock, pond water,
// sinking sand, and the four halves of a gentle slope: rising from 0 to 8
// and from 8 to 16 pixels, then falling from 16 to 8 and from 8 to 0.
enum Tile : uint16_t {
  kSky = 0,
  kGrass = 1,
  kEarth = 2,
  kRock = 3,
  kWater = 4,
  kSand = 5,
  kRiseLow = 6,
  kRiseHigh = 7,
  kFallHigh = 8,
  kFallLow = 9,
  // The far layer behind: its sky and its hills.
  kFarSky = 10,
  kFarHill = 11,
  // The breakable blocks' codes (every size), and what a broken block
  // leaves: open sky.
  kBlockFirst = 0x20,
  kBrokenBlock = 0x21,
  kBlockLast = 0x5B,
  // For the pilots on foot: a ladder, its top rung (a one-way floor), the
  // ladder's top over it, a hazard strip and a pit.
  kLadder = 0x5C,
  kLadderRung = 0x5D,
  kLadderTop = 0x5E,
  kHazard = 0x5F,
  kPit = 0x60,
};
constexpr uint32_t kTileCount = kPit + 1;

bool isBlockTile(uint32_t tile) { return tile == kBlockFirst || (tile >= 0x30 && tile <= kBlockLast); }

// The slope tiles' surface height (pixels from the tile's bottom) at
// column x; grass on earth below it, sky above.
uint32_t slopeHeight(uint32_t tile, uint32_t x) {
  switch (tile) {
    case kRiseLow: return x / 2 + 1;
    case kRiseHigh: return 9 + x / 2;
    case kFallHigh: return 9 + (15 - x) / 2;
    default: return (15 - x) / 2 + 1;
  }
}

uint32_t tileTexel(uint32_t tile, uint32_t x, uint32_t y) {
  if (isBlockTile(tile)) {
    // Cracked stone, a shade per block type, with a dark rim.
    if (x == 0 || y == 0 || x == 15 || y == 15) return 0xFF383840u;
    if ((x + 2 * y) % 11 == 0 || (tile + x) % 13 == 0) return 0xFF484850u;
    return tile == kBlockFirst ? 0xFF9890A0u : 0xFF707888u + ((tile & 7) << 3);
  }
  if (tile == kFarSky) return 0xFF182848u + ((y / 4) << 16);
  if (tile == kFarHill) return (x * 3 + y * 5) % 9 == 0 ? 0xFF1C2C40u : 0xFF22364Cu;
  switch (tile) {
    case kLadder:
    case kLadderRung:
      if (x == 3 || x == 12) return 0xFF806040u;
      if (y % 4 == 1 && x > 3 && x < 12) return 0xFFA08050u;
      return tile == kLadderRung && y < 2 ? 0xFFA08050u : tileTexel(kSky, x, y);
    case kHazard: return y < 5 ? ((x + y) % 4 < 2 ? 0xFFE0D020u : 0xFF302820u) : tileTexel(kEarth, x, y);
    case kPit: return y < 12 ? 0xFF080810u : 0xFF181420u;
    default: break;
  }
  if (tile > kFallLow) return tileTexel(kSky, x, y);
  if (tile >= kRiseLow) {
    const uint32_t top = 16 - slopeHeight(tile, x);
    if (y < top) return tileTexel(kSky, x, y);
    return y < top + 3 ? 0xFF40A048u : tileTexel(kEarth, x, y);
  }
  switch (tile) {
    // Clear: the far layer's sky shows through.
    case kSky: return 0x00000000u;
    case kGrass: return y < 4 ? 0xFF40A048u : ((x * 7 + y * 3) % 5 == 0 ? 0xFF503820u : 0xFF705030u);
    case kEarth: return (x * 5 + y * 11) % 7 == 0 ? 0xFF503820u : 0xFF705030u;
    case kWater: return y < 2 ? 0xC0A0D0F0u : 0xA03060C0u;
    case kSand: return (x * 3 + y * 7) % 5 == 0 ? 0xFFB09050u : 0xFFD8C080u;
    default: return stoneTexel(x, y, 0x5C6474);
  }
}

qelscroll::Map areaScroll() {
  qelscroll::Map m;
  m.screenWidth = kScreenTilesX;
  m.screenHeight = kScreenTilesY;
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
  // Map codes: the sky is empty, ground and rock solid blocks, the pond
  // water (class 15) and the sinking sand (class 16) a vehicle sinks into;
  // the slope halves are shapes 2 and 3 rising to the right and their
  // mirrors 19 and 18.
  m.codes = {0, 16, 16, 16, 0x08000000u, 0x10000000u | 16, 2, 3, 19, 18};
  m.codes.resize(kTileCount, 0);
  for (uint32_t t = 0; t < kTileCount; ++t)
    if (isBlockTile(t)) m.codes[t] = 16;
  // The ladder (class 11), its top rung a one-way solid floor, the ladder's
  // top (class 12), the hazard floor (class 13) and the pit (class 20), solid
  // for the vehicles and fallen into by the pilots.
  m.codes[kLadder] = 0x00200000u;
  m.codes[kLadderRung] = 0x80200000u | 16;
  m.codes[kLadderTop] = 0x00400000u;
  m.codes[kHazard] = 0x00800000u | 16;
  m.codes[kPit] = 0x00080000u | 16;
  // Screen 0 is open ground with a shaft to climb by recoil jumps at its
  // left edge: a rock wall 144 high over columns 0 and 1 and, two tiles
  // from it, a wall of one tile hanging from the same height down to three
  // tiles over the ground, where the tank drives in; screen 1 has a rock
  // step in the middle; screen 2 a pond a tile deep and a stretch of sinking
  // sand between the green gate and the life-up; screen 3 a ledge 112 high
  // with a ladder up each of its faces (columns 1 and 7) and a low ceiling
  // three tiles over the ground, with a hill between them whose slopes rise
  // 16 over two tiles (columns 9 and 10) to a top two tiles wide and fall
  // the same way (columns 13 and 14); screen 4 a hazard strip (columns 4 to
  // 7), a pit two tiles wide (columns 12 and 13) and a wall at its right
  // edge. Rows from the top; the bottom two are the ground.
  const auto at = [](uint32_t x, uint32_t row) { return size_t{row} * kScreenTilesX + x; };
  constexpr uint32_t kTop = kScreenTilesY - 2;
  for (int screen = 0; screen < kScreensAcross; ++screen) {
    std::vector<uint16_t> tiles(size_t{kScreenTilesX} * kScreenTilesY, kSky);
    for (uint32_t x = 0; x < kScreenTilesX; ++x) {
      tiles[at(x, kTop)] = kGrass;
      tiles[at(x, kTop + 1)] = kEarth;
      if (screen == 0 && x < 2)
        for (uint32_t row = kTop - 9; row < kTop; ++row) tiles[at(x, row)] = kRock;
      if (screen == 0 && x == 4)
        for (uint32_t row = kTop - 9; row < kTop - 3; ++row) tiles[at(x, row)] = kRock;
      if (screen == 1 && x >= 10 && x < 16) tiles[at(x, kTop - 1)] = kRock;
      if (screen == 2 && x >= 12 && x < 17) tiles[at(x, kTop)] = kWater;
      if (screen == 2 && x >= 18 && x < 22) tiles[at(x, kTop)] = kSand;
      if (screen == 3 && x >= 2 && x < 7)
        for (uint32_t row = kTop - 7; row < kTop; ++row) tiles[at(x, row)] = kRock;
      if (screen == 3 && x >= 18 && x < 25) tiles[at(x, kTop - 4)] = kRock;
      if (screen == 3 && (x == 1 || x == 7)) {
        tiles[at(x, kTop - 8)] = kLadderTop;
        tiles[at(x, kTop - 7)] = kLadderRung;
        for (uint32_t row = kTop - 6; row < kTop; ++row) tiles[at(x, row)] = kLadder;
      }
      if (screen == 4 && x >= 4 && x < 8) tiles[at(x, kTop)] = kHazard;
      if (screen == 4 && x >= 12 && x < 14) tiles[at(x, kTop)] = tiles[at(x, kTop + 1)] = kPit;
      if (screen == 4 && x == kScreenTilesX - 1)
        for (uint32_t row = kTop - 9; row < kTop; ++row) tiles[at(x, row)] = kRock;
      if (screen == 3 && (x == 18 || x == 25)) tiles[at(x, kTop - 1)] = kRock;
      if (screen == 3 && x >= 9 && x < 15) {
        constexpr uint16_t kHill[] = {kRiseLow, kRiseHigh, kGrass, kGrass, kFallHigh, kFallLow};
        tiles[at(x, kTop - 1)] = kHill[x - 9];
      }
    }
    if (screen == 3) {
      // High over the ledge, out of the tank's way: one-cell blocks the
      // gun breaks (aimed up), and the larger blocks of every size, which
      // only a strong breaker breaks. Rows from the top of the screen.
      const auto put = [&](uint32_t x, uint32_t row, std::initializer_list<uint16_t> codes, uint32_t columns) {
        uint32_t k = 0;
        for (uint16_t c : codes) {
          // Codes go from the block's bottom-left cell, row by row upward.
          tiles[at(x + k % columns, row - k / columns)] = c;
          ++k;
        }
      };
      for (uint32_t row = 1; row <= 3; ++row) tiles[at(6, row)] = kBlockFirst;
      tiles[at(7, 3)] = kBlockFirst;
      put(2, 3, {0x36, 0x37, 0x34, 0x35}, 2);
      put(4, 3, {0x33, 0x32}, 1);
      put(5, 3, {0x52, 0x51, 0x50}, 1);
      put(2, 1, {0x30, 0x31}, 2);
      put(2, 0, {0x42, 0x41, 0x40}, 3);
      put(8, 3, {0x56, 0x57, 0x54, 0x55}, 2);
      put(10, 3, {0x46, 0x47, 0x44, 0x45}, 2);
      put(8, 1, {0x4A, 0x4B, 0x48, 0x49}, 2);
      put(10, 1, {0x5A, 0x5B, 0x58, 0x59}, 2);
      put(12, 3, {0x3A, 0x3B, 0x38, 0x39}, 2);
    }
    m.screens.push_back(tiles);
  }
  qelscroll::Layer l;
  l.across = kScreensAcross + kEastScreens;
  l.down = 1;
  l.screens = {0, 1, 2, 3, 4};
  m.layers.push_back(l);
  // The far layer, drawn behind (an id of 128 or more): sky over a line of
  // low hills, which bobs against the near layer on the area's script.
  const auto farScreen = [&](int screen) {
    std::vector<uint16_t> tiles(size_t{kScreenTilesX} * kScreenTilesY, kFarSky);
    for (uint32_t x = 0; x < kScreenTilesX; ++x) {
      const double across = double(screen * kScreenTilesX + x);
      const uint32_t high = 2 + uint32_t(std::lround(1.0 + std::sin(across * 0.35)));
      for (uint32_t row = kScreenTilesY - high; row < kScreenTilesY; ++row) tiles[at(x, row)] = kFarHill;
    }
    return tiles;
  };
  for (int screen = 0; screen < kScreensAcross; ++screen) m.screens.push_back(farScreen(screen));
  qelscroll::Layer far;
  far.across = kScreensAcross + kEastScreens;
  far.down = 1;
  far.id = 200;
  far.screens = {5, 6, 7, 8, 9};
  m.layers.push_back(far);
  // The two screens east of the wall: one long floor between a wall at each
  // end. Then the three behind the second door pair: screen 7, closed to the
  // west by a rock wall, where the door lets out; screen 8 with two walls
  // hanging from the top down to five tiles over the ground and a low
  // ceiling between them at the same height, for the growths on both walls'
  // inner faces, the ceiling and the ground; screen 9 a low ledge with a
  // slope up at its west end and a drop at its east end, and the ground
  // between that drop and a rock wall at the screen's right edge, which the
  // hanger patrols, a tile under a tank on the ledge. Then the two behind
  // the third door pair, walled at both ends: a low ceiling four tiles over
  // the ground for the storm callers, the plants and the cell clusters,
  // with two walls of pit tiles (map-code kind 20) hanging from its east end
  // to two tiles over the ground: the cluster between them regrows cells
  // when it touches one. Their screens come after every screen of the
  // first five, so those keep their numbers; the far layer runs on behind.
  for (int screen = 0; screen < kEastScreens; ++screen) {
    std::vector<uint16_t> tiles(size_t{kScreenTilesX} * kScreenTilesY, kSky);
    const auto column = [&](uint32_t x, uint32_t last) {
      for (uint32_t row = 0; row <= last; ++row) tiles[at(x, row)] = kRock;
    };
    for (uint32_t x = 0; x < kScreenTilesX; ++x) {
      tiles[at(x, kTop)] = kGrass;
      tiles[at(x, kTop + 1)] = kEarth;
      constexpr int kStormFirst = kSequenceScreens + kFlierScreens;
      const bool westWall = screen == 0 || screen == kSequenceScreens || screen == kStormFirst;
      const bool eastWall = screen == kSequenceScreens - 1 || screen == kStormFirst - 1 || screen == kEastScreens - 1;
      if ((westWall && x == 0) || (eastWall && x == kScreenTilesX - 1)) column(x, kTop - 1);
      if (screen >= kStormFirst) {
        const uint32_t across = (screen - kStormFirst) * kScreenTilesX + x;
        if (across >= kStormCeiling[0] && across < kStormCeiling[1]) tiles[at(x, kStormCeilingRow)] = kRock;
        for (const uint32_t wall : kCellWalls)
          if (across >= wall && across < wall + 2)
            tiles[at(x, kStormCeilingRow + 1)] = tiles[at(x, kStormCeilingRow + 2)] = kPit;
      }
      if (screen == kSequenceScreens + 1) {
        if (x == 3 || x == 20) column(x, kTop - 6);
        if (x >= 6 && x < 17) tiles[at(x, kTop - 6)] = kRock;
      }
      if (screen == kSequenceScreens + 2 && x >= 8 && x < 16)
        tiles[at(x, kTop - 1)] = x == 8 ? kRiseLow : x == 9 ? kRiseHigh : kGrass;
    }
    m.layers[0].screens.push_back(uint16_t(m.screens.size()));
    m.screens.push_back(tiles);
  }
  for (int screen = 0; screen < kEastScreens; ++screen) {
    m.layers[1].screens.push_back(uint16_t(m.screens.size()));
    m.screens.push_back(farScreen(kScreensAcross + screen));
  }
  constexpr uint32_t kAcross = kScreensAcross + kEastScreens;
  // The gimmick rooms, high over the stage on a row of their own: the rows
  // between are empty, so nothing of the rooms comes within the set's reach
  // of a camera on the ground. Room A (stage gimmicks) over columns 0 and 1,
  // room B (the tracked machine and the platforms over a pit) over columns
  // 2 to 4, the pool room (the mimics and the small fliers) over columns 5
  // and 6, the story NPCs' room over columns 7 and 8. Each has a rock
  // ceiling, a floor two tiles deep and a wall at each end; room A a ledge a
  // tile high under the push block, room B a pit across the platforms' way,
  // the pool room its high bank and pool; the guest's dash room, over
  // columns 9 and 10, is on the row too.
  const auto roomScreen = [&](uint32_t first, uint32_t count, uint32_t screen) {
    std::vector<uint16_t> tiles(size_t{kScreenTilesX} * kScreenTilesY, kSky);
    for (uint32_t x = 0; x < kScreenTilesX; ++x) {
      const uint32_t column = (screen - first) * kScreenTilesX + x;
      tiles[at(x, 0)] = kRock;
      const bool pit = first == kRoomB.first && column >= kRoomBPit[0] && column < kRoomBPit[1];
      tiles[at(x, kTop)] = pit ? kPit : kGrass;
      tiles[at(x, kTop + 1)] = pit ? kPit : kEarth;
      if (column == 0 || column == count * kScreenTilesX - 1)
        for (uint32_t row = 1; row < kTop; ++row) tiles[at(x, row)] = kRock;
      if (first == kRoomA.first && column >= kRoomALedge[0] && column < kRoomALedge[1]) tiles[at(x, kTop - 1)] = kRock;
      if (first == kRoomGuest.first) {
        // The low step a straight dash stops at; the low ceiling, whose
        // bottom cell at its west end is a one-cell breakable block, under
        // which a diagonal dash bounces between floor and ceiling; the wall
        // hanging from the ceiling to four tiles over the floor that with
        // the room's east wall makes the pair a dash bounces between.
        if (column == kGuestStep) tiles[at(x, kTop - 1)] = kFallLow;
        if (column >= kGuestCeiling[0] && column < kGuestCeiling[1])
          for (uint32_t row = 1; row < kTop - kGuestCeilingHeight; ++row) tiles[at(x, row)] = kRock;
        if (column == kGuestCeiling[0]) tiles[at(x, kTop - kGuestCeilingHeight - 1)] = kBlockFirst;
        if (column == kGuestWall)
          for (uint32_t row = 1; row < kTop - kGuestWallGap; ++row) tiles[at(x, row)] = kRock;
      }
      if (first == kRoomPool.first && column > 0 && column < kPool[1])
        for (uint32_t row = kTop - kPoolBankHeight; row < kTop; ++row) {
          const bool pool = column >= kPool[0];
          tiles[at(x, row)] = pool ? kWater : row == kTop - kPoolBankHeight ? kGrass : kEarth;
        }
    }
    return tiles;
  };
  const uint16_t empty = uint16_t(m.screens.size());
  m.screens.emplace_back(size_t{kScreenTilesX} * kScreenTilesY, kSky);
  std::vector<uint16_t> top(kAcross, empty);
  for (const RoomSpan& room : {kRoomA, kRoomB, kRoomPool, kRoomNpc, kRoomGuest})
    for (uint32_t c = room.first; c < room.first + room.count; ++c) {
      top[c] = uint16_t(m.screens.size());
      m.screens.push_back(roomScreen(room.first, room.count, c));
    }
  // Screens are listed from the top: the rooms' row, the empty rows, then
  // the stage's own row. The far layer shows its hills on every row.
  const std::vector<uint16_t> ground = m.layers[0].screens, farGround = m.layers[1].screens;
  m.layers[0].screens = top;
  m.layers[1].screens = farGround;
  for (uint32_t row = 1; row < kRoomRow; ++row) m.layers[0].screens.insert(m.layers[0].screens.end(), kAcross, empty);
  for (uint32_t row = 1; row <= kRoomRow; ++row)
    m.layers[1].screens.insert(m.layers[1].screens.end(), farGround.begin(), farGround.end());
  m.layers[0].screens.insert(m.layers[0].screens.end(), ground.begin(), ground.end());
  m.layers[0].down = m.layers[1].down = kRoomRow + 1;
  m.screensAcross = kAcross;
  m.screensDown = kRoomRow + 1;
  // The screen cells, from the bottom row up: the first five are one area,
  // the two behind the wall another and the three behind the second door
  // pair a third, so the camera never looks past a wall from either side
  // (nor does a set layer place anything of a neighbouring area); each room
  // is an area of its own, and the empty cells are none.
  m.cells2Across = kAcross;
  m.cells2Down = kRoomRow + 1;
  m.cells2.assign(kScreensAcross, 0);
  m.cells2.resize(kScreensAcross + kSequenceScreens, 1);
  m.cells2.resize(kScreensAcross + kSequenceScreens + kFlierScreens, kFlierArea);
  m.cells2.resize(kAcross, kStormArea);
  m.cells2.resize(size_t{kAcross} * (kRoomRow + 1), kNoArea);
  for (const RoomSpan& room : {kRoomA, kRoomB, kRoomPool, kRoomNpc, kRoomGuest})
    for (uint32_t c = room.first; c < room.first + room.count; ++c) m.cells2[kRoomRow * kAcross + c] = room.area;
  return m;
}

// A node showing cell 0 that moves from (x0, y0) to (x1, y1) over the track.
// A key track plays up to its last key but one: each closes with a key a
// frame past the length, so the move spans the whole track.
w::Node drifting(const std::string& name, float x0, float y0, float x1, float y1, float length) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kCell, {{0, w::kStep, 0}, {length, w::kStep, 0}, {length + 1, w::kStep, 0}}},
              {w::kPosX, {{0, w::kLinear, x0}, {length, w::kLinear, x1}, {length + 1, w::kLinear, x1}}},
              {w::kPosY, {{0, w::kLinear, y0}, {length, w::kLinear, y1}, {length + 1, w::kLinear, y1}}}};
  return n;
}

}  // namespace

w::Package descentPackage(const char* track, uint32_t width, uint32_t height, const Texel& texel, float y0, float y1,
                          float scale0, float scale1) {
  w::Package p;
  p.textures.push_back(texture(width, height, texel));
  p.cells.push_back(w::quadCell(float(width), float(height)));
  w::Node n = drifting("picture", 0, y0, 0, y1, 720);
  if (scale0 != 1.0f || scale1 != 1.0f)
    for (uint32_t slot : {w::kScaleX, w::kScaleY})
      n.tracks.push_back({slot, {{0, w::kLinear, scale0}, {720, w::kLinear, scale1}, {721, w::kLinear, scale1}}});
  p.tracks.push_back({track, 720, {n}});
  return p;
}

w::Package descentClouds(const Texel& sky) {
  // One texture: the sky on its top 240 rows, the cloud bank below it.
  constexpr uint32_t kSkyRows = 240, kCloudRows = 480;
  const Texel texel = [sky](uint32_t x, uint32_t y) -> uint32_t {
    if (y < kSkyRows) return sky(x, y);
    y -= kSkyRows;
    // Soft puffs in rows, a few per row, each a squashed disc.
    const uint32_t row = y / 60, across = (x + row * 97) % 139;
    const double dx = (double(across) - 69.5) / 60.0, dy = (double(y % 60) - 30.0) / 22.0;
    const double d = dx * dx + dy * dy;
    if (d >= 1.0) return 0x00000000u;
    const uint32_t alpha = uint32_t((1.0 - d) * 200.0);
    return alpha << 24 | 0xF0F4F8u;
  };
  w::Package p;
  p.textures.push_back(texture(416, kSkyRows + kCloudRows, texel));
  const float split = float(kSkyRows) / float(kSkyRows + kCloudRows);
  p.cells.push_back(w::quadCell(416, float(kSkyRows), 0, 0, 1, split));
  p.cells.push_back(w::quadCell(416, float(kCloudRows), 0, split, 1, 1));
  w::Node still = drifting("sky", 0, 0, 0, 0, 720);
  // The clouds rise past the vehicle as it comes down, drifting aside.
  w::Node clouds = drifting("clouds", 0, -120, -60, 120, 720);
  for (w::Key& key : clouds.tracks[0].keys) key.value = 1;
  p.tracks.push_back({"Descent_BG", 720, {still, clouds}});
  return p;
}

namespace {

bool writeDescent(const QelDataPathContext& ctx, std::string* error) {
  // The sky: deep blue above, the planet's haze below.
  const Texel sky = [](uint32_t, uint32_t y) {
    const uint32_t t = y * 255 / 240;
    return 0xFF000000u | (t / 3) << 16 | (20 + t / 2) << 8 | (60 + t * 3 / 4);
  };
  // A few stars on a clear texture.
  const Texel stars = [](uint32_t x, uint32_t y) {
    return ((x * 73 + y * 151) % 997) < 3 ? 0xFFFFFFF0u : 0x00000000u;
  };
  // The planet: a green disc with clouds, seen from above as it comes close.
  const Texel planet = [](uint32_t x, uint32_t y) {
    const double dx = double(x) - 160.0, dy = double(y) - 160.0;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r > 158.0) return 0x00000000u;
    const bool cloud = std::sin(dx * 0.07) * std::cos(dy * 0.05) > 0.6;
    return cloud ? 0xFFE8F0F0u : (r > 150.0 ? 0xFF60B0E0u : 0xFF3C8C50u);
  };
  // The tank: a body with tracks and a turret, flames under it.
  const Texel tank = [](uint32_t x, uint32_t y) {
    if (y >= 24 && x >= 10 && x < 22) return (x + y) % 3 ? 0xFFFF9020u : 0xFFFFE060u;
    if (y >= 16 && y < 24 && x >= 2 && x < 30) return y >= 20 ? 0xFF303030u : 0xFF4878C8u;
    if (y >= 8 && y < 16 && x >= 9 && x < 23) return 0xFF5A8AD8u;
    if (y >= 10 && y < 13 && x >= 23 && x < 31) return 0xFF404850u;
    return 0x00000000u;
  };
  const std::vector<uint8_t> body = w::writePackage(descentPackage("Planet", 320, 320, planet, -260, -120, 0.7f, 1.3f));
  return put(ctx, "osb", "Descent_Cloud_A.osb", w::writePackage(descentClouds(sky)), error) &&
         put(ctx, "osb", "Descent_Star.osb", w::writePackage(descentPackage("Star", 416, 480, stars, -120, 120)), error) &&
         put(ctx, "osb", "Descent_BG_A.osb", body, error) &&
         // The middle stages' descents show the same planet.
         put(ctx, "osb", "Descent_BG_A_Mid01.osb", body, error) && put(ctx, "osb", "Descent_BG_A_Mid02.osb", body, error) &&
         put(ctx, "osb", "Descent_BG_A_Mid03.osb", body, error) &&
         put(ctx, "osb", "Descent_G-Vantor.osb", w::writePackage(descentPackage("G-Vantor", 32, 32, tank, 40, -20)),
             error) &&
         put(ctx, "osb", "Planet_A.osb",
             w::writePackage(picture({"Planet_A", "Planet"}, 64, 64, [&](uint32_t x, uint32_t y) { return planet(x * 5, y * 5); })),
             error);
}

// Looping music: a bass line under a bright arpeggio (the area) or a rising
// drone (the take-off).
bool writeAreaSounds(const QelDataPathContext& ctx, std::string* error) {
  QelSoundGroupWriter group;
  group.addPcm(rangeCue(kAreaMusicCue,
                        music({293.7, 370.0, 440.0, 370.0, 329.6, 392.0, 493.9, 392.0}, 0.25, 3500), true));
  const QelPcmCueSpec takeOff = rangeCue(kTakeOffMusicCue, music({110.0, 123.5, 130.8, 146.8}, 1.0, 3000), true);
  group.addPcm(takeOff);
  // The take-off plays before the area's group is loaded: its music is
  // filed for loading on demand as well.
  QelSoundGroupWriter onDemand;
  onDemand.addPcm(takeOff);
  return put(ctx, "plain", std::string(kAreaSoundGroup) + ".bigrp", group.finish(), error) &&
         put(ctx, "plain", qelSoundOnDemandName(kTakeOffMusicCue) + ".bigrp", onDemand.finish(), error);
}

}  // namespace

qelscroll::Map stageScroll() { return areaScroll(); }

std::vector<qelsetdata::Set> stageSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  // Items to collect, a floor switch with its ladder, and a gate switch
  // with a green gate it lowers and a blue gate that stays once risen, and
  // an S09 in its walled lane; the ground's top is at y 32.
  sets[0].kinds = {0x70000, 0x6001F, 0x60009, 0x10009, 0x6001D, 0x10001, 0x10002, 0x10003, 0x10005, 0x60004, 0x60005};
  sets[0].entries = {
      {0x70000, 200, 40, 0, 1, 0, 0, 0},     // a large life capsule
      {0x70000, 240, 40, 0, 3, 0, 0, 0},     // a large gauge capsule
      {0x70000, 1200, 40, 0, 8, 0, 0, 0},    // a life-up, with its message
      {0x6001F, 320, 40, 0, 0, 0, 0, 0},     // the floor switch of group 0
      {0x6001F, 352, 112, 0, 1, 0, 4, 0},    // its ladder of five cells
      {0x60009, 880, 40, 0, 0, 0, 0, 0},     // the gate switch of link 0
      // The green gate it lowers, in front of the pond: it rises as the
      // player comes near and falls once the switch is pressed.
      {0x60009, 1000, 32, 0, 1, 0, 0, 0},
      {0x60009, 1500, 32, 0, 2, 1, 0, 0},    // a blue gate
      {0x10009, 1600, 40, 0, 0, 0, 0, 0},    // an S09 between the rocks at x 1552 and 1648
      // The area script's talks where the player walks in: the arrival at
      // the start, before the rock step and before the sinking sand (event,
      // then width << 8 | height in tiles).
      {0x6001D, 96, 64, 0, 2, 8 << 8 | 8, 0, 0},
      {0x6001D, 520, 64, 0, 3, 4 << 8 | 8, 0, 0},
      {0x6001D, 1080, 64, 0, 4, 4 << 8 | 8, 0, 0},
      // The summon pads on the ground: pad 02 on screen 1, short of the
      // rock step, and pad 01 by the ledge, where the pilot gets off.
      {0x60005, 480, 32, 0, 0, 0, 0, 0},
      {0x60004, 1224, 32, 0, 0, 0, 0, 0},
  };
  // The first side-view enemies, past where the tank's way along the
  // stage ends: on the slab of the low ceiling a bubble blower, a crawler,
  // a shooter, a walker and a shooter under a flower, and a kicking crawler
  // under the slab, over the S09's lane.
  const std::vector<qelsetdata::Entry> enemies = {
      {0x10003, 1552, 112, 0, 0, 0, 0, 0},     // S03 on the slab's top
      {0x10001, 1570, 104, 0, 0, 0, 0, 0},     // S01 on the slab's top, crawling right
      {0x10002, 1600, 112, 0, 0, 0, 0, 0},     // S02 shooting from where it stands
      {0x10005, 1620, 112, 0, 0, 0, 0, 0},     // S05
      {0x10002, 1640, 112, 0, 2, 0x10, 0, 0},  // S02 under a flower
      {0x10001, 1590, 72, 0, 1, 1, 0, 0},      // S01 kicking, under the slab
  };
  sets[0].entries.insert(sets[0].entries.end(), enemies.begin(), enemies.end());
  // The sequence-controlled enemies on the long floor behind the door pair
  // east of screen 4: an air, a ground and a flower S04, then a guarding S12.
  sets[1].kinds = {0x10004, 0x10012};
  sets[1].entries = {
      {0x10004, 2380, 120, 0, 1, 0, 0, 0},  // S04 in the air
      {0x10004, 2520, 40, 0, 0, 0, 0, 0},   // S04 on the ground
      {0x10004, 2640, 40, 0, 2, 0, 0, 0},   // S04 under a flower
      {0x10012, 2800, 40, 0, 1, 0, 0, 0},   // S12 that guards
  };
  // Room A, from its door: a rock formation across the way (break flag 691), a row of three burners in the floor with flames three cells
  // high, a vertical barrier three cells high across the way, and a push
  // block on the ledge's left end. Room B: the tracked machine standing on
  // the floor, facing right, whose trigger line runs up from a marker
  // between the floor and the ceiling, and the floating platforms' manager
  // over the pit (a rectangle 400 wide and 256 high from the pit's bottom,
  // so that the platforms come down to the floor's height at its ends).
  const float floor = kRoomFloorY;
  const std::vector<qelsetdata::Entry> rooms = {
      {0x60002, 200, floor + 24, 0, 0, 0, 0, 0},
      {0x60013, 330, floor, 0, 0, 3, 3, 0},
      {0x60500, 470, floor + 24, 0, 1, 3, 0, 0},
      {0x6001E, 656, floor + 32, 0, 0, 0, 0, 0},
      {0x6002B, 1150, floor, 0, 0, 0, 0, 1},
      {0x6001A, 1704, floor + 96, 0, 0, 400, 256, 0},
  };
  for (const qelsetdata::Entry& e : rooms) sets[1].kinds.push_back(e.kind);
  sets[1].entries.insert(sets[1].entries.end(), rooms.begin(), rooms.end());
  // Behind the second door pair, on the third set layer: in screen 8 the
  // growths on the inner faces of the two hanging walls, under the low
  // ceiling and on the ground under it (launching capsules), and a flower
  // past the second wall; over both screens the hidden Eyelets of every
  // appearance mode (spawn value a) at their own, the player's, a higher
  // and a random height (b), and a Bell Bomber over the way; in screen 9 a
  // hanger patrolling the ground east of the ledge.
  sets[2].kinds = {0x10010, 0x10081, 0x10082, 0x10011, 0x10080, 0x10013};
  sets[2].entries = {
      {0x10081, 3472, 32, 0, 0, 0, 0, 0},   // S10 on the ground, launching capsules
      {0x10010, 3560, 112, 0, 1, 0, 0, 0},  // S10 under the ceiling
      {0x10010, 3392, 160, 0, 2, 0, 0, 0},  // S10 on the first wall's right face
      {0x10010, 3648, 160, 0, 3, 0, 0, 0},  // S10 on the second wall's left face
      {0x10082, 3768, 32, 0, 0, 0, 0, 0},   // S10 flower
      {0x10011, 3532, 170, 0, 0, 0, 0, 0},  // Eyelets, modes 0 to 5
      {0x10011, 3612, 150, 0, 1, 2, 0, 0},
      {0x10011, 3712, 160, 0, 2, 1, 0, 0},
      {0x10011, 3832, 170, 0, 3, 3, 0, 0},
      {0x10011, 3882, 180, 0, 4, 0, 0, 0},
      {0x10011, 3482, 190, 0, 5, 0, 0, 0},
      {0x10080, 3822, 140, 0, 1, 0, 0, 0},  // the Bell Bomber over the way
      {0x10013, 4096, 32, 0, 1, 0, 0, 0},   // the hanger patrolling east of the ledge
  };
  // On the fourth set layer, behind the third door pair: under the low
  // ceiling a storm caller of each kind (spawn value b: 0 sandstorms, 1 ice
  // storms) and a plant on the floor and one hanging from the ceiling
  // (spawn value a: 0 floor, 1 ceiling); further on a cell cluster of five
  // cells moving left and right (a 2, starting leftward: d 2) between the
  // hanging walls, whose pit tiles let it regrow lost cells whenever it
  // touches one, and homing in on a near player (c 1), and past them a
  // still one of eight (b 1); both float above the tank's line of fire, so
  // that its shots meet only the cells their rings swing down until a core
  // comes down at it. In the pool room: a mimic of the HP pickup in the
  // pool, one of the SP pickup on the bank and one of the retry point at
  // the far end (a 0 to 2); over the pool and past it small fliers of forms
  // 0 and 1 and a group (a 3), which finds no seed in this room and
  // scatters at once.
  const float bank = kPoolBankY;
  static_assert(kPoolBankY == kRoomFloorY + 16.0f * kPoolBankHeight, "the pool room's door stands on its bank");
  sets[3].kinds = {0x10006, 0x10007, 0x10008, 0x10014, 0x10015};
  sets[3].entries = {
      {0x10006, 4480, 40, 0, 0, 0, 0, 0},   // S06 calling sandstorms
      {0x10006, 4560, 40, 0, 0, 1, 0, 0},   // S06 calling ice storms
      {0x10007, 4620, 32, 0, 0, 0, 0, 0},   // S07 on the floor
      {0x10007, 4680, 96, 0, 1, 0, 0, 0},   // S07 under the ceiling
      {0x10008, 4816, 72, 0, 2, 0, 1, 2},   // S08 of five cells, between the hanging walls
      {0x10008, 4936, 72, 0, 0, 1, 0, 0},   // S08 of eight cells
      {0x10014, 2260, bank, 0, 1, 0, 0, 0},               // S14 as an SP pickup on the bank
      {0x10014, 2360, kRoomFloorY + 24, 0, 0, 0, 0, 0},   // S14 as an HP pickup in the pool
      {0x10014, 2720, kRoomFloorY, 0, 2, 0, 0, 0},        // S14 as the retry point
      {0x10015, 2400, bank + 56, 0, 0, 0, 0, 0},          // S15 over the pool
      {0x10015, 2520, kRoomFloorY + 72, 0, 1, 0, 0, 0},   // S15 of the variant colours
      {0x10015, 2620, kRoomFloorY + 110, 0, 3, 0, 0, 0},  // S15 group
  };
  // On the fourth set layer, in the story NPCs' room: the second pilot lying
  // hurt, Hobb (shown while game flag 164 is clear, as in a new game), the
  // dragonfly hovering (first value 1), Ostrel (first value 0: shown unless
  // flags 148 and 151 are both set) and the downed machine, whose body
  // closes the way at the room's east end.
  const std::vector<qelsetdata::Entry> npcs = {
      {0xA0001, 3120, floor, 0, 0, 0, 0, 0},
      {0xA0002, 3240, floor, 0, 0, 0, 0, 0},
      {0xA0003, 3360, floor, 0, 1, 0, 0, 0},
      {0xA0004, 3480, floor, 0, 0, 0, 0, 0},
      {0xA0005, kNpcRoomMachineX, floor, 0, 0, 0, 0, 0},
  };
  for (const qelsetdata::Entry& e : npcs) sets[3].kinds.push_back(e.kind);
  sets[3].entries.insert(sets[3].entries.end(), npcs.begin(), npcs.end());
  return sets;
}

std::vector<qelsetdata::Set> guestSets() {
  std::vector<qelsetdata::Set> sets = stageSets();
  // In the guest's dash room: two idling S04 flowers on the floor, one west
  // of its door and one between the low step and the low ceiling, for the
  // HookVertex formation to lock on to.
  const std::vector<qelsetdata::Entry> enemies = {
      {0x10004, kGuestRoomEnemyX[0], kRoomFloorY + 8, 0, 2, 0, 0, 0},
      {0x10004, kGuestRoomEnemyX[1], kRoomFloorY + 8, 0, 2, 0, 0, 0},
  };
  qelsetdata::Set& layer = sets[3];
  if (std::find(layer.kinds.begin(), layer.kinds.end(), 0x10004u) == layer.kinds.end()) layer.kinds.push_back(0x10004);
  layer.entries.insert(layer.entries.end(), enemies.begin(), enemies.end());
  return sets;
}

bool writeStageData(const QelDataPathContext& ctx, std::string* error) {
  const std::vector<qelsetdata::Set> sets = stageSets();
  // Eight pairs of doors inside the map (each leads to its partner) and door 0
  // to the area's top-view map, all on the ground; doors face right.
  const int32_t right = std::bit_cast<int32_t>(1.0f);
  const std::vector<qelsetdata::Marker> markers = {{"Start0", kFirstStartX, kFirstStartY, 1},
                                                   {"Start1", kFirstStartX + 416.0f, kFirstStartY, 1},
                                                   {"Inner0", kInnerDoorX[0], kFirstStartY, right},
                                                   {"Inner1", kInnerDoorX[1], kFirstStartY, right},
                                                   {"Dungeon0", kTopDoorX, kFirstStartY, right},
                                                   {"Inner2", kSequenceDoorX[0], kFirstStartY, right},
                                                   {"Inner3", kSequenceDoorX[1], kFirstStartY, right},
                                                   {"Inner4", kRoomDoorX[0], kFirstStartY, right},
                                                   {"Inner5", kRoomDoorX[1], kRoomFloorY + 8, right},
                                                   {"Inner6", kRoomDoorX[2], kFirstStartY, right},
                                                   {"Inner7", kRoomDoorX[3], kRoomFloorY + 8, right},
                                                   {"Inner10", kFlierDoorX[0], kFirstStartY, right},
                                                   {"Inner11", kFlierDoorX[1], kFirstStartY, right},
                                                   {"Inner8", kPoolDoorX[0], kFirstStartY, right},
                                                   {"Inner9", kPoolDoorX[1], kPoolBankY + 8, right},
                                                   {"Inner12", kStormDoorX[0], kFirstStartY, right},
                                                   {"Inner13", kStormDoorX[1], kFirstStartY, right},
                                                   {"Inner14", kNpcRoomDoorX[0], kFirstStartY, right},
                                                   {"Inner15", kNpcRoomDoorX[1], kRoomFloorY + 8, right},
                                                   // Room B's machine: its trigger line and its end.
                                                   {"Gmk09StartV1", 1000, kRoomFloorY + 48, right},
                                                   {"Gmk09End1", 1420, kRoomFloorY, right}};
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  static_assert(kScreensAcross == 5, "the first area's mini map has a room per screen");
  const qelmapb::Map stageMap = firstAreaMap();
  qeltexttable::Source info;
  info.languages = {"ja", "en"};
  info.sections.push_back(qeltexttable::section("INFO_AREA_A", info.languages, {{"", {"エリアA", "Area A"}}}));
  addMenuInfoLines(info);
  addSubScreenInfoLines(info);
  const std::vector<uint8_t> setBytes = qelsetdata::writeSetData(sets, markers, "Area_A_Side.scb");
  // The guest's pilot set loads a set file of its own: the same triggers,
  // items and enemies, and the door pair to its dash room.
  std::vector<qelsetdata::Marker> guestMarkers = markers;
  guestMarkers.push_back({"Inner16", kGuestRoomDoorX[0], kFirstStartY, right});
  guestMarkers.push_back({"Inner17", kGuestRoomDoorX[1], kRoomFloorY + 8, right});
  const std::vector<uint8_t> guestSetBytes = qelsetdata::writeSetData(guestSets(), guestMarkers, "Area_A_Side.scb");
  return qeldatatool::writeDataFile(ctx, "set_a_s00.stb", stb->mode, setBytes, stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, "set_skarle_a_s00.stb", stb->mode, guestSetBytes, stb->flags, stb->key,
                                    error) &&
         qeldatatool::writeDataFile(ctx, "Area_A_Side.scb", scb->mode, qelscroll::writeMap(stageScroll()), scb->flags,
                                    scb->key, error) &&
         qelmapb::writeMap(ctx, "Area_A_Side.mapb", stageMap, error) && writeDescent(ctx, error) &&
         writeAreaSounds(ctx, error) && qeltexttable::writeTable(ctx, "txt_info.tb2", info, error) &&
         writeSideFlierData(ctx, error) && writeSideStormData(ctx, error) &&
         writeSideCellData(ctx, error) && writeSidePlantData(ctx, error);
}

}  // namespace qeldemo
