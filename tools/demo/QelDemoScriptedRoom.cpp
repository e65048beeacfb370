#include "tools/demo/QelDemoScriptedRoom.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/text/QelHashName.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/gnrttable/QelGtbWriter.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

constexpr uint32_t kScreenW = 26, kScreenH = 15, kRoomScreens = 2, kScreensAcross = kRoomScreens + 3;
constexpr uint32_t kRoomColumns = kScreenW * kRoomScreens, kColumns = kScreenW * kScreensAcross;
enum Tile : uint16_t { kOpen = 0, kRock = 1, kTileCount = 2 };

constexpr uint32_t kPadKind = 0x60004;
constexpr uint32_t kItemKind = 0x70000;
constexpr uint32_t kSlimeKind = 0x60022, kBarrierKind = 0x60023, kWormholeKind = 0x60020, kPlatformKind = 0x6001C;
constexpr int32_t kGroup = 1;
// A door's facing is read as a float: 1.0 sets the pilot down facing right.
const int32_t kFacingRight = std::bit_cast<int32_t>(1.0f);

uint32_t texel(uint32_t tile, uint32_t x, uint32_t y) {
  if (tile == kOpen) return 0x00000000u;
  if (y < 3) return 0xFF5A7090u;
  return (x * 3 + y * 7) % 9 == 0 ? 0xFF303848u : 0xFF485468u;
}

// The room's tiles by column and row, the bottom row 0: floor, walls at
// both ends, over the slimes' stretch a low ceiling a pilot walks under,
// and above the barrier one reaching down to its top, so that the barrier
// closes the way. East of the room's wall the rush hall: under a ceiling,
// a corridor along the floor beneath the gallery's floor, and at its east
// end the last room, open to the gallery.
uint16_t tileAt(uint32_t column, uint32_t row) {
  if (row <= 1 || column == 0 || column + 1 == kColumns) return kRock;
  if (column >= kRoomColumns - 1) {
    if (column == kRoomColumns - 1 || column == kRoomColumns || row == kScreenH - 1) return kRock;
    return row == kRushGalleryFloorRow && column < kRushLastRoomColumn ? kRock : kOpen;
  }
  if (row == kScreenH - 1 && column < kScreenW) return kRock;
  if (row >= 5 && column >= 18 && column < 24) return kRock;
  if (row >= 7 && column >= 24 && column < kScreenW) return kRock;
  return kOpen;
}

// A table row: the enemy's number, its variant, the mark it comes out at and
// the delay after it (negative: until its wave is gone).
qelgtb::Row rushRow(int32_t enemy, int32_t variant, int32_t mark, float delay) {
  return qelgtb::Row{enemy, {variant, 0, 0, 0}, mark, qelgtb::Delay::frames(delay)};
}

// The enemies the tables bring, each among its area room's packages:
// side-view S03, S04, S05, S07, S09 and S15, and in the top-view areas B
// and F top-view T01, T02, T04, T08 and T14.
constexpr int32_t kS03 = 0x03, kS04 = 0x04, kS05 = 0x05, kS07 = 0x07, kS09 = 0x09, kS15 = 0x15;
constexpr int32_t kT01 = 0x101, kT02 = 0x102, kT04 = 0x104, kT08 = 0x108, kT14 = 0x114;

struct RushTable {
  const char* name;
  std::vector<qelgtb::Group> groups;
};

// Every room of an area reads its own group: two waves each, the second
// once the first is gone, at the room's marks in turn (a room has from one
// to nine), and the rush ends when the last is gone.
std::vector<RushTable> rushTables() {
  const auto wave = [](uint8_t group, int32_t marks, int32_t first, int32_t second) {
    return qelgtb::Group{group,
                         {rushRow(first, 0, 0, 0), rushRow(first, 0, 1 % marks, -1), rushRow(second, 0, 2 % marks, 30),
                          rushRow(second, 0, 3 % marks, -1)}};
  };
  return {
      {"gnrt_tbl_B.gtb", {wave(0, 3, kT01, kT14)}},
      {"gnrt_tbl_C.gtb", {wave(0, 3, kS05, kS09), wave(1, 4, kS05, kS09), wave(2, 5, kS09, kS05)}},
      {"gnrt_tbl_D.gtb",
       {wave(0, 1, kS04, kS07), wave(1, 6, kS04, kS04), wave(2, 6, kS07, kS04), wave(3, 7, kS04, kS07)}},
      {"gnrt_tbl_E.gtb",
       {wave(0, 4, kS15, kS15), wave(1, 4, kS15, kS15), wave(2, 4, kS15, kS15), wave(3, 2, kS15, kS15)}},
      {"gnrt_tbl_F.gtb", {wave(0, 6, kT01, kT02), wave(1, 9, kT04, kT14), wave(2, 6, kT02, kT08)}},
      {"gnrt_tbl_OMEGA.gtb", {wave(0, 4, kS05, kS03)}},
  };
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> rushHallTables() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
  for (const RushTable& table : rushTables()) out.emplace_back(table.name, qelgtb::writeGeneratorTable(table.groups));
  return out;
}

bool writeRushHallTables(const QelDataPathContext& ctx, std::string* error) {
  for (const auto& [name, bytes] : rushHallTables())
    if (!put(ctx, "plain", name, bytes, error)) return false;
  return true;
}

qelscroll::Map scriptedRoomScroll() {
  qelscroll::Map m;
  m.screenWidth = kScreenW;
  m.screenHeight = kScreenH;
  tileStrip(m, kTileCount, texel);
  m.codes = {0, 16};
  qelscroll::Layer l;
  l.across = kScreensAcross;
  l.down = 1;
  for (uint32_t s = 0; s < kScreensAcross; ++s) {
    // Each screen's rows from its top.
    std::vector<uint16_t> screen(size_t{kScreenW} * kScreenH);
    for (uint32_t k = 0; k < kScreenH; ++k)
      for (uint32_t x = 0; x < kScreenW; ++x) screen[size_t{k} * kScreenW + x] = tileAt(s * kScreenW + x, kScreenH - 1 - k);
    l.screens.push_back(uint16_t(m.screens.size()));
    m.screens.push_back(screen);
  }
  m.layers.push_back(l);
  m.screensAcross = kScreensAcross;
  m.screensDown = 1;
  // The doors' sequences the rush rooms play when they shut and open.
  m.sequences.push_back({hashName("BossDoor_Close"), 0, 1, 0x8000, {{0, 10}, {0, 10}}});
  m.sequences.push_back({hashName("BossDoor_Open"), 0, 1, 0x8000, {{0, 10}, {0, 10}}});
  return m;
}

std::vector<qelsetdata::Set> scriptedRoomSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  qelsetdata::Set& s = sets[0];
  s.kinds = {kWormholeKind, kSlimeKind, kBarrierKind, kPlatformKind};
  // Entries are sorted by x as the set layer reads them.
  s.entries = {
      {kSlimeKind, 30, 48, 0, 2, kGroup, 0, 0},     // on the west wall
      {kWormholeKind, 160, 40, 0, 0, 0, 0, 0},      // summoning wormhole
      {kSlimeKind, 256, 40, 0, 1, kGroup, 0, 0},    // on the floor
      {kSlimeKind, 328, 70, 0, 0, kGroup, 0, 0},    // under the low ceiling
      {kBarrierKind, kScriptedRoomBarrierX, 100, 0, 0, kGroup, 0, 0},
      {kPlatformKind, 480, 64, 0, 1, 0, 0, 0},       // five cells
      {kPlatformKind, 560, 96, 0, 0, 0, 0, 0},       // two cells
      {kPlatformKind, 640, kScriptedRoomTopPlatformY, 0, 2, 0, 0, 0},  // twenty-two cells
  };
  // Pad 01 under the start, in a layer of its own: the tank comes down on it
  // from the planet map and takes off from it again.
  sets[1].kinds = {kPadKind};
  sets[1].entries = {{kPadKind, kScriptedRoomStartX, kScriptedRoomFloorY, 0, 0, 0, 0, 0}};
  // The rush hall, on the third layer: the rooms of areas D, E, C and Omega
  // side by side along the gallery, and area G's at the corridor's east
  // end, which seals and opens with no enemies; in it three two-cell
  // platforms climb 32 pixels at a time, and from the last the gallery's
  // floor is a jump west. Over the corridor the map of B-2.
  for (const RushHallRoom& room : kRushHallRooms) sets[2].kinds.push_back(room.kind);
  sets[2].kinds.push_back(kPlatformKind);
  for (const RushHallRoom& room : kRushHallRooms)
    sets[2].entries.push_back({room.kind, room.x, room.y, 0, uint8_t(room.variant), room.size, 0, 0});
  for (size_t i = 0; i < std::size(kRushPlatformX); ++i)
    sets[2].entries.push_back({kPlatformKind, kRushPlatformX[i], kRushPlatformY[i], 0, 0, 0, 0, 0});
  sets[2].kinds.push_back(kItemKind);
  sets[2].entries.push_back({kItemKind, kRushHallMapB2[0], kRushHallMapB2[1], 0, kRushHallMapType, kRushHallMapKind, 0, 0});
  sets[2].kinds.push_back(kPadKind);
  sets[2].entries.push_back({kPadKind, kRushHallPadX, kScriptedRoomFloorY, 0, 0, 0, 0, 0});
  std::ranges::sort(sets[2].entries, {}, &qelsetdata::Entry::x);
  return sets;
}

std::vector<qelsetdata::Marker> scriptedRoomMarkers() {
  // A pilot comes out of an inner door standing on its mark, so the doors'
  // marks lie on the floor itself: one above it would leave him standing
  // in the air as high, the ground check reaching that far below his feet.
  std::vector<qelsetdata::Marker> markers = {{"Start0", kScriptedRoomStartX, kScriptedRoomFloorY + 8.0f, 1},
                                             {"Inner0", kRushDoorX[0], kScriptedRoomFloorY, kFacingRight},
                                             {"Inner1", kRushDoorX[1], kScriptedRoomFloorY, kFacingRight}};
  // Each gallery room's marks: the player's by its west wall, the enemies'
  // spread across its floor.
  for (const RushHallRoom& room : kRushHallRooms) {
    if (room.playerMark == nullptr) continue;
    const float west = room.x - kRushGalleryRoomWidth / 2.0f;
    markers.push_back({room.playerMark, west + 24.0f, kRushGalleryY + 8.0f, 1});
    for (int32_t i = 0; i < room.enemyMarks; ++i)
      markers.push_back({std::string(room.enemyPrefix) + std::to_string(room.firstEnemyMark + i),
                         west + 72.0f + 24.0f * float(i), kRushGalleryY + 24.0f, 0});
  }
  return markers;
}

bool writeScriptedRoomData(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  qelmapb::Map rooms;
  rooms.width = kScreensAcross;
  rooms.height = 1;
  // The room's two screens, then the rush hall's three, walled off from it.
  for (uint32_t x = 0; x < kScreensAcross; ++x) {
    const bool westEnd = x == 0 || x == kRoomScreens, eastEnd = x + 1 == kRoomScreens || x + 1 == kScreensAcross;
    rooms.cellWords.push_back(qelmapb::cellWord(westEnd ? 0 : 1, eastEnd ? 0 : 1, 0, 0, 0, 1));
  }
  return writeRushHallTables(ctx, error) &&
         qeldatatool::writeDataFile(ctx, kScriptedRoomSet, stb->mode,
                                    qelsetdata::writeSetData(scriptedRoomSets(), scriptedRoomMarkers(), kScriptedRoomScroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kScriptedRoomScroll, scb->mode, qelscroll::writeMap(scriptedRoomScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, kScriptedRoomMap, rooms, error);
}

}  // namespace qeldemo
