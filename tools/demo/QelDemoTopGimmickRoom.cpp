#include "tools/demo/QelDemoTopGimmickRoom.h"

#include <algorithm>
#include <string>

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

// Each screen is the view's size: 26 by 15 tiles of 16 pixels.
constexpr uint32_t kScreenW = 26, kScreenH = 15, kScreensDown = 3;
constexpr uint32_t kRows = kScreenH * kScreensDown;
// The room's north wall, with the counted door's way in columns 15 to 17.
constexpr uint32_t kDoorRow = 2 * kScreenH - 1;
enum Tile : uint16_t { kOpen = 0, kSolid = 1, kTrim = 2, kTileCount = 3 };

constexpr uint32_t kHazardKind = 0x60021, kWallKind = 0x60014, kBlockKind = 0x6002F, kSlowKind = 0x60030,
                   kPushKind = 0x60031, kItemKind = 0x70000;
constexpr uint8_t kCountedKeyType = 11;
constexpr int32_t kRushRoomSize = 10 << 16 | 8;

uint32_t texel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kOpen: return (x * 5 + y * 3) % 13 == 0 ? 0xFF3C4838u : 0xFF344030u;
    case kSolid: return x % 8 == 0 || y % 8 == 0 ? 0xFF1E2418u : 0xFF56604Au;
    default: return 0xFF8A7A40u;
  }
}

// The room's tiles by column and row, the bottom row 0: walls all round,
// the north wall with the door's way trimmed on both sides, the column that
// parts the side passage (columns 1 to 6) from the main way, and north of
// the wall the rush rooms' screen.
uint16_t tileAt(uint32_t column, uint32_t row) {
  if (row == kDoorRow && (column == 14 || column == 18)) return kTrim;
  if (row == kDoorRow && column >= 15 && column <= 17) return kOpen;
  if (row == 0 || row == kDoorRow || row + 1 == kRows || column == 0 || column + 1 == kScreenW) return kSolid;
  if (column == 7 && row >= 12 && row <= 22) return kSolid;
  return kOpen;
}

int32_t blockSize(int32_t w, int32_t h) { return w | h << 16; }
int32_t travel(uint32_t halfW, uint32_t halfH, uint32_t legs, uint32_t pause, uint32_t corner) {
  return int32_t(halfW | halfH << 8 | legs << 16 | pause << 24 | corner << 28);
}
int32_t pushArea(uint32_t w, uint32_t h, uint32_t sx, uint32_t xdir, uint32_t sy, uint32_t ydir) {
  return int32_t(w | h << 8 | sx << 16 | xdir << 20 | sy << 24 | ydir << 28);
}

}  // namespace

qelscroll::Map topGimmickRoomScroll() {
  qelscroll::Map m;
  m.screenWidth = kScreenW;
  m.screenHeight = kScreenH;
  tileStrip(m, kTileCount, texel);
  m.codes = {0, 16, 16};
  gridLayer(m, 1, kScreensDown, tileAt);
  // The room's three screens, one above the other, are camera area 0; the
  // cells east of them and the row north of them are no area. The camera
  // thus finds the room's east and north walls as the world's edge gives
  // it the west and the south ones: it follows the pilot up and down the
  // room and never past its walls.
  constexpr uint32_t kNoArea = 15;
  m.cells2Across = 2;
  m.cells2Down = kScreensDown + 1;
  for (uint32_t row = 0; row <= kScreensDown; ++row)
    for (uint32_t column = 0; column < 2; ++column) m.cells2.push_back(column == 0 && row < kScreensDown ? 0 : kNoArea);
  return m;
}

std::vector<qelsetdata::Set> topGimmickRoomSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  qelsetdata::Set& s = sets[0];
  s.kinds = {kHazardKind, kWallKind, kBlockKind, kSlowKind, kPushKind};
  // The counted door, its keys and the rush rooms behind it, on a layer of
  // their own.
  sets[1].kinds = {kTopGimmickDoorKind, kItemKind, kTopGimmickRushBKind, kTopGimmickRushFKind};
  sets[1].entries = {
      {kTopGimmickDoorKind, kTopGimmickDoorX, kTopGimmickDoorY, 0, 0, kTopGimmickDoorKeys, 0, 0},
      {kTopGimmickRushBKind, kTopGimmickRushBX, kTopGimmickRushY, 0, 0, kRushRoomSize, 0, 0},
      {kTopGimmickRushFKind, kTopGimmickRushFX, kTopGimmickRushY, 0, kTopGimmickRushFVariant, kRushRoomSize, 0, 0},
  };
  for (int32_t key = 0; key < kTopGimmickDoorKeys; ++key)
    sets[1].entries.push_back({kItemKind, kTopGimmickKeys[key][0], kTopGimmickKeys[key][1], 0, kCountedKeyType, key, 0, 0});
  std::ranges::sort(sets[1].entries, {}, &qelsetdata::Entry::x);
  // Entries are sorted by x as the set layer reads them. Each is {kind, x,
  // y, respawn, first value, second, third, fourth}.
  s.entries = {
      // Flame, thunder and ice walls along the side passage.
      {kWallKind, kTopGimmickWallX, kTopGimmickWallY[0], 0, 0, 0, 0, 0},
      {kWallKind, kTopGimmickWallX, kTopGimmickWallY[1], 0, 1, 0, 0, 0},
      {kWallKind, kTopGimmickWallX, kTopGimmickWallY[2], 0, 2, 0, 0, 0},
      // The block of 8 x 2 cells, on for pilots on foot.
      {kBlockKind, kTopGimmickBlockX, kTopGimmickBlockY, 0, 0, blockSize(8, 2), 0, 0},
      // Two hazards sweeping across the main way, 224 pixels each, the
      // second starting the other way.
      {kHazardKind, 264, 112, 0, 3, 224, 0, 0},
      {kHazardKind, 264, 176, 0, 3, 224, 0, 2},
      // The push area carrying north to the exit, and the slow field round it.
      {kPushKind, kTopGimmickPushX, kTopGimmickPushY, 0, 0, pushArea(12, 4, 0, 0, 8, 0), 0, 0},
      {kSlowKind, kTopGimmickSlowX, kTopGimmickSlowY, 0, 0, 4 | 1 << 4, 0, 0},
      // A 2 x 2 block, always on, moving 32 up and down the east lane.
      {kBlockKind, kTopGimmickMoverX, kTopGimmickMoverY, 0, 0, blockSize(2, 2), 1, travel(0, 2, 2, 2, 0)},
  };
  return sets;
}

std::vector<qelsetdata::Marker> topGimmickRoomMarkers() {
  std::vector<qelsetdata::Marker> markers = {{"Start0", kTopGimmickRoomStartX, kTopGimmickRoomStartY, 1},
                                             {"Dungeon0", kTopGimmickRoomStartX, kTopGimmickRoomStartY, 1}};
  // Each rush room's player mark by its south wall, its enemies' marks in a
  // row across its middle.
  const auto room = [&markers](float x, const char* player, const char* prefix, int32_t first, int32_t count) {
    markers.push_back({player, x, kTopGimmickRushY - 40.0f, 1});
    for (int32_t i = 0; i < count; ++i)
      markers.push_back({std::string(prefix) + std::to_string(first + i), x - 60.0f + 120.0f * float(i) / float(count - 1),
                         kTopGimmickRushY + 16.0f, 0});
  };
  room(kTopGimmickRushBX, "RushPL00", "RushB0", 0, 3);
  room(kTopGimmickRushFX, "RushPL03", "RushF3", 0, 6);
  return markers;
}

bool writeTopGimmickRoomData(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  qelmapb::Map rooms;
  rooms.width = 1;
  rooms.height = kScreensDown;
  for (uint32_t y = 0; y < kScreensDown; ++y)
    rooms.cellWords.push_back(qelmapb::cellWord(0, 0, y == 0 ? 0 : 1, y + 1 == kScreensDown ? 0 : 1, 0, 1));
  return qeldatatool::writeDataFile(ctx, kTopGimmickRoomSet, stb->mode,
                                    qelsetdata::writeSetData(topGimmickRoomSets(), topGimmickRoomMarkers(),
                                                             kTopGimmickRoomScroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kTopGimmickRoomScroll, scb->mode, qelscroll::writeMap(topGimmickRoomScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, kTopGimmickRoomMap, rooms, error);
}

}  // namespace qeldemo
