#include "tools/demo/QelDemoBs03Stage.h"

#include <bit>

#include "engine/core/text/QelHashName.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoBs03Body.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

constexpr uint32_t kTilesX = 26, kTilesY = 15, kScreens = 4;
// Tile kinds; the dark back wall is a look the light sequence shows, not
// a tile of the map.
enum Tile : uint16_t { kOpen = 0, kFloor = 1, kBack = 2, kBackDark = 3 };
constexpr uint32_t kTileKinds = 4;
// Scroll layers of an id from 128 on draw on the scene's lowest layer.
constexpr uint8_t kBackgroundLayerId = 128;

uint32_t tileTexel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kOpen: return (x * 5 + y * 3) % 29 == 0 ? 0xFF3A3050u : 0xFF201830u;
    case kFloor: return y == 0 ? 0xFFA0A8B8u : ((x + y) % 7 == 0 ? 0xFF505868u : 0xFF707888u);
    case kBack: return x % 8 == 0 || y % 8 == 0 ? 0xFF405070u : 0xFF6878A0u;
    default: return x % 8 == 0 || y % 8 == 0 ? 0xFF080810u : 0xFF101420u;
  }
}

}  // namespace

qelscroll::Map bs03StageScroll() {
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  tileStrip(m, kTileKinds, tileTexel);
  m.codes = {0, 16, 0, 0};
  const auto at = [](uint32_t x, uint32_t row) { return size_t{row} * kTilesX + x; };
  const uint32_t arenaLeft = uint32_t(kBs03ArenaLeft / 16.0f), arenaRight = uint32_t(kBs03ArenaRight / 16.0f);
  for (uint32_t screen = 0; screen < kScreens; ++screen) {
    std::vector<uint16_t> tiles(size_t{kTilesX} * kTilesY, kOpen);
    for (uint32_t x = 0; x < kTilesX; ++x) {
      const uint32_t column = screen * kTilesX + x;
      tiles[at(x, kTilesY - 1)] = kFloor;
      for (uint32_t row = 0; row + 1 < kTilesY; ++row) {
        if (column == 0 || column >= arenaRight) tiles[at(x, row)] = kFloor;
        else if (column >= arenaLeft) tiles[at(x, row)] = kBack;
      }
    }
    m.screens.push_back(tiles);
  }
  qelscroll::Layer l;
  // The stage is the map's background: the boss, its arms and the floor
  // blocks it builds keep draw layers below the map's default one, and the
  // arena's back wall would hide them for the whole fight; a layer id of
  // the background range draws under every actor.
  l.id = kBackgroundLayerId;
  l.screens = {0, 1, 2, 3};
  l.across = kScreens;
  l.down = 1;
  m.layers.push_back(l);
  m.screensAcross = kScreens;
  m.screensDown = 1;
  // The room light: the back wall turns dark and lit again.
  m.sequences.push_back({hashName("BossLightOff"), kBack, 1, 0x8000, {{kBackDark, 1}}});
  m.sequences.push_back({hashName("BossLightOn"), kBack, 1, 0x8000, {{kBack, 1}}});
  return m;
}

std::vector<qelsetdata::Set> bs03StageSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  // Pad 01 where the tank comes down, so it can take off again; east of it
  // the boxes of the first talks on the ice and of the draught from below;
  // west of it, at the stage's end, the key of warp hole 8 down into region
  // 4 (kind 1 of the keys, game flag 249).
  sets[0].kinds = {0x60004, 0x6001D};
  sets[0].entries = {{0x60004, kBs03StartX, kBs03Floor, 0, 0, 0, 0, 0},
                     {0x6001D, kBs03ArrivalTalkX, 64, 0, uint8_t(kBs03ArrivalEvent), 4 << 8 | 8, 0, 0},
                     {0x6001D, kBs03DraughtTalkX, 64, 0, uint8_t(kBs03DraughtEvent), 4 << 8 | 8, 0, 0}};
  // Placed as the first boss's room is: the trigger box at the arena's
  // west end, the walk-in mark a little further, the camera frame over the
  // arena and the boss over the middle of its floor.
  const float middle = (kBs03ArenaLeft + kBs03ArenaRight) / 2.0f;
  sets[1].kinds = {0x600FF, 0x600FE, 0x600FC};
  sets[1].entries = {
      {0x600FF, kBs03TriggerX, kBs03Floor + 24.0f, 0, uint8_t(kBs03Fight), 96, 48, 0},
      {0x600FE, kBs03WalkInX, kBs03Floor + 8.0f, 0, uint8_t(kBs03Fight), 0, 0, 0},
      {0x600FC, middle, 120.0f, 0, uint8_t(kBs03Fight), int32_t(kBs03ArenaRight - kBs03ArenaLeft), 240, 0},
  };
  // The boss stands in the third layer, which keeps its works within a
  // screen and more of the camera: on a first meeting the start demo pans
  // the camera far up (to y 928) while the boss rises, which would carry
  // the second layer's tighter range off it and end the boss mid-entrance.
  sets[2].kinds = {0x70000, 0x20003};
  sets[2].entries = {{0x70000, kBs03KeyX, kBs03Floor + 8.0f, 0, uint8_t(kBs03KeyItemType), kBs03KeyItemKind, 0, 0},
                     {0x20003, kBs03BossX, kBs03Floor + 16.0f, 0, 0, 0, 0, 0}};
  return sets;
}

// Start0 for the landing; Dungeon0, the door to the top-view hall, facing
// right.
std::vector<qelsetdata::Marker> bs03StageMarkers() {
  return {{"Start0", kBs03StartX, kBs03StartY, 1}, {"Dungeon0", kBs03DoorX, kBs03Floor + 8.0f, std::bit_cast<int32_t>(1.0f)}};
}

bool writeBs03StageData(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  qelmapb::Map rooms;
  rooms.width = kScreens;
  for (uint32_t s = 0; s < kScreens; ++s)
    rooms.cellWords.push_back(qelmapb::cellWord(s == 0 ? 0 : 1, s + 1 == kScreens ? 0 : 1, 0, 0, 0, 1));
  return writeBs03BodyData(ctx, error) &&
         qeldatatool::writeDataFile(ctx, kBs03StageSet, stb->mode,
                                    qelsetdata::writeSetData(bs03StageSets(), bs03StageMarkers(), kBs03StageScroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kBs03StageScroll, scb->mode, qelscroll::writeMap(bs03StageScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, kBs03StageMap, rooms, error) &&
         // C-1, C-2 and C-3 have no stage here, but every stage of the planet
         // reads the maps of all its areas: each is one room, never visited.
         qelmapb::writeMap(ctx, "Area_C_Mid1.mapb", qelmapb::Map(), error) &&
         qelmapb::writeMap(ctx, "Area_C_Mid2.mapb", qelmapb::Map(), error) &&
         qelmapb::writeMap(ctx, "Area_C_Mid3.mapb", qelmapb::Map(), error);
}

}  // namespace qeldemo
