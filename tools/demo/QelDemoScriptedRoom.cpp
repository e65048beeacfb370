#include "tools/demo/QelDemoScriptedRoom.h"

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

constexpr uint32_t kScreenW = 26, kScreenH = 15, kScreensAcross = 2;
constexpr uint32_t kColumns = kScreenW * kScreensAcross;
enum Tile : uint16_t { kOpen = 0, kRock = 1, kTileCount = 2 };

constexpr uint32_t kPadKind = 0x60004;
constexpr uint32_t kSlimeKind = 0x60022, kBarrierKind = 0x60023, kWormholeKind = 0x60020, kPlatformKind = 0x6001C;
constexpr int32_t kGroup = 1;

uint32_t texel(uint32_t tile, uint32_t x, uint32_t y) {
  if (tile == kOpen) return 0x00000000u;
  if (y < 3) return 0xFF5A7090u;
  return (x * 3 + y * 7) % 9 == 0 ? 0xFF303848u : 0xFF485468u;
}

// The room's tiles by column and row, the bottom row 0: floor, walls at
// both ends, over the slimes' stretch a low ceiling a pilot walks under,
// and above the barrier one reaching down to its top, so that the barrier
// closes the way.
uint16_t tileAt(uint32_t column, uint32_t row) {
  if (row <= 1 || column == 0 || column + 1 == kColumns) return kRock;
  if (row == kScreenH - 1 && column < kScreenW) return kRock;
  if (row >= 5 && column >= 18 && column < 24) return kRock;
  if (row >= 7 && column >= 24 && column < kScreenW) return kRock;
  return kOpen;
}

}  // namespace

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
  return sets;
}

std::vector<qelsetdata::Marker> scriptedRoomMarkers() {
  return {{"Start0", kScriptedRoomStartX, kScriptedRoomFloorY + 8.0f, 1}};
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
  for (uint32_t x = 0; x < kScreensAcross; ++x)
    rooms.cellWords.push_back(qelmapb::cellWord(x == 0 ? 0 : 1, x + 1 == kScreensAcross ? 0 : 1, 0, 0, 0, 1));
  return qeldatatool::writeDataFile(ctx, kScriptedRoomSet, stb->mode,
                                    qelsetdata::writeSetData(scriptedRoomSets(), scriptedRoomMarkers(), kScriptedRoomScroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kScriptedRoomScroll, scb->mode, qelscroll::writeMap(scriptedRoomScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, kScriptedRoomMap, rooms, error);
}

}  // namespace qeldemo
