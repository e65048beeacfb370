#include "tools/demo/QelDemoBs02Stage.h"

#include <bit>
#include <cstring>
#include <vector>

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoArenaGrid.h"
#include "tools/demo/QelDemoGmk12Corridor.h"
#include "tools/mapb/QelMapbWriter.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace qeldemo {
namespace {

constexpr uint32_t kSolid = 16;

// Sky over ground tiles: the left half of the texture is clear, the right
// half earth.
void paint(qelscroll::Map& m) {
  m.textureWidth = 32;
  m.textureHeight = 16;
  m.diffuse.assign(size_t{32} * 16 * 4, 0);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 16; x < 32; ++x) {
      const uint32_t c = (x + y) % 5 == 0 ? 0xFF705838u : 0xFFA08050u;
      std::memcpy(&m.diffuse[(y * 32 + x) * 4], &c, 4);
    }
  for (size_t i = 0; i < m.uvs.size(); ++i) m.uvs[i] = {i == 0 ? 0.0f : 0.5f, 1.0f};
}

// A top-view room walled on every side, one screen of the view's size: its
// floor of sand flagstones, its walls of dressed stone under a lit cap. Its
// screen cell is camera area 0, the cells east and north of it no area, so
// the camera finds the room's walls on every side and holds the view on
// the room, as the world's edge holds it on the west and the south.
qelscroll::Map walledRoom() {
  constexpr uint32_t kColumns = 26, kRows = 15, kNoArea = 15;
  constexpr uint16_t kWall = 1, kFloor = 2;
  qelscroll::Map m;
  m.screenWidth = kColumns;
  m.screenHeight = kRows;
  // Tile 0 is left undrawn; walls are solid, the floor open.
  m.codes = {0, kSolid, 0};
  gridLayer(m, 1, 1, [&](uint32_t x, uint32_t y) {
    return x == 0 || y == 0 || x + 1 == kColumns || y + 1 == kRows ? kWall : kFloor;
  });
  m.cells2Across = m.cells2Down = 2;
  m.cells2 = {0, kNoArea, kNoArea, kNoArea};
  // Tiles 0, 1 (wall) and 2 (floor) side by side.
  m.textureWidth = 64;
  m.textureHeight = 16;
  m.diffuse.assign(size_t{64} * 16 * 4, 0);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 16; ++x) {
      const uint32_t wall = y < 3 ? 0xFFC8A870u : stoneTexel(x, y, 0x8A6A40);
      const uint32_t floor =
          (x % 8 == 0 || y % 8 == 0) ? 0xFF463826u : ((x / 8 + y / 8) % 2 ? 0xFF5E4C34u : 0xFF584830u);
      std::memcpy(&m.diffuse[(y * 64 + 16 + x) * 4], &wall, 4);
      std::memcpy(&m.diffuse[(y * 64 + 32 + x) * 4], &floor, 4);
    }
  for (uint32_t t = 0; t < 3; ++t) m.uvs.push_back({0.25f * float(t), 1.0f});
  return m;
}

bool writeSet(const QelDataPathContext& ctx, const char* setName, const char* scrollName,
              const std::vector<qelsetdata::Set>& sets, const std::vector<qelsetdata::Marker>& markers,
              const qelscroll::Map& scroll, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  return qeldatatool::writeDataFile(ctx, setName, stb->mode, qelsetdata::writeSetData(sets, markers, scrollName),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, scrollName, scb->mode, qelscroll::writeMap(scroll), scb->flags, scb->key,
                                    error);
}

}  // namespace

qelscroll::Map bs02ArenaScroll() {
  std::vector<std::string> text(kBs02StageRows, std::string(kBs02StageColumns, '.'));
  for (std::string& r : text) r.front() = r.back() = '#';
  // The floor's row and the ground under it.
  constexpr uint32_t kGroundRows = uint32_t(kBs02Floor) / 16;
  for (uint32_t r = kBs02StageRows - kGroundRows; r < kBs02StageRows; ++r) text[r] = std::string(kBs02StageColumns, '#');
  carveGmk12Corridor(text);
  qelscroll::Map m = qelscroll::terrainMap(text, {{'#', kSolid}});
  paint(m);
  return m;
}

bool writeBs02StageData(const QelDataPathContext& ctx, std::string* error) {
  constexpr uint32_t kBossNumber = 10;
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  // Pad 01 where the tank comes down, so it can take off again.
  sets[0].kinds = {0x60004, 0x6001D};
  sets[0].entries = {{0x60004, kBs02StageStart[0], kBs02Floor, 0, 0, 0, 0, 0},
                     // The arrival talk (event 13) where the ship sets the pilot down.
                     {0x6001D, kBs02StageStart[0], kBs02Floor + 48.0f, 0, 13, 8 << 8 | 8, 0, 0}};
  // The maps of A-1, B-1, B-3 and D-4 on the floor between the corridor's
  // gate and the pad, west of where the landing and the way to the door look.
  sets[0].kinds.push_back(0x70000);
  for (const Bs02StageMap& map : kBs02StageMaps)
    sets[0].entries.push_back({0x70000, map.x, kBs02Floor + 8.0f, 0, uint8_t(map.type), map.kind, 0, 0});
  // The arena: the trigger box at its west end, the mark the player walks
  // in to, the camera frame over the whole arena (reaching into the ground
  // under the floor) and the giant of the first encounter standing on the
  // floor, and the allied
  // artillery unit that joins the fight from off screen.
  sets[1].kinds = {0x600FF, 0x600FE, 0x600FC, 0x20002, 0x60015, 0x70000};
  sets[1].entries = {
      {0x600FF, kBs02TriggerX, kBs02Floor + 24.0f, 0, kBossNumber, 96, 48, 0},
      {0x600FE, kBs02WalkInX, kBs02Floor + 8.0f, 0, kBossNumber, 0, 0, 0},
      {0x600FC, kBs02ArenaMiddleX, (kBs02FrameBottom + kBs02FrameTop) / 2.0f, 0, kBossNumber, 832,
       int32_t(kBs02FrameTop - kBs02FrameBottom), 0},
      {0x20002, kBs02BossX, kBs02Floor, 0, 0, 0, 0, 0},
      {0x60015, kBs02SupportX, kBs02Floor, 0, 0, 0, 0, 0},
      // Mode 0x10: a boss drop. Either pilot set's end scene waits for it.
      {0x70000, kBs02DropX, kBs02Floor + 8.0f, 0, kBs02DropType, kBs02DropKind, 0, 0x10},
  };
  // West of the pad, on the third layer: the third boss's corridor.
  sets[2] = gmk12CorridorSet("Layer3");
  // Start0 for the landing; Boss1 for the return through a door of the
  // giant (the fight resumes where the player went in); Dungeon0, the door
  // to the top-view room, facing right.
  const std::vector<qelsetdata::Marker> markers = {
      {"Start0", kBs02StageStart[0], kBs02StageStart[1], 1},
      {"Boss1", kBs02ArenaMiddleX, kBs02Floor + 8.0f, 1},
      {"Dungeon0", kBs02FieldDoorX, kBs02StageStart[1], std::bit_cast<int32_t>(1.0f)}};
  // The room behind the doors: arrival on the Boss1 marker, a Dungeon door
  // back to the arena. Mid-boss B02's single body hovers west of the door:
  // the box across the room west of the door begins fight 5, the pilot
  // walks in to the mark beyond it and the camera holds on the room. Once it is beaten (game
  // flag 6) it and its box are gone for good, and the giant stands.
  std::vector<qelsetdata::Set> room;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) room.push_back({name, {}, {}});
  room[0].kinds = {0x20112, 0x600FF, 0x600FE, 0x600FC};
  room[0].entries = {
      {0x20112, kBs02RoomMidBossHome[0], kBs02RoomMidBossHome[1], 0, 0, 0, 0, 0},
      {0x600FF, kBs02RoomDoor[0] - 64.0f, kBs02RoomDoor[1], 0, kBs02RoomMidBoss, 48, 224, 0},
      {0x600FE, kBs02RoomDoor[0] - 96.0f, kBs02RoomDoor[1] + 16.0f, 0, kBs02RoomMidBoss, 0, 0, 0},
      {0x600FC, 208.0f, 120.0f, 0, kBs02RoomMidBoss, 416, 240, 0}};
  // A top-view door's facing is read as a float for its value: 1.0 sets the
  // pilot down beside the door on its east side.
  const std::vector<qelsetdata::Marker> roomMarkers = {
      {"Boss1", kBs02RoomArrival[0], kBs02RoomArrival[1], 1},
      {"Dungeon0", kBs02RoomDoor[0], kBs02RoomDoor[1], std::bit_cast<int32_t>(1.0f)}};
  room[1].kinds = {0x6001D, 0x70000};
  for (int32_t event : {kBs02RoomQuestEvent, kBs02RoomCoinsMissingEvent, kBs02RoomCoinsEvent})
    room[1].entries.push_back(
        {0x6001D, kBs02RoomZudrelBox[0], kBs02RoomZudrelBox[1], 0, uint8_t(event), 2 << 8 | 2, 0, 0});
  for (int32_t coin = 0; coin < kBs02RoomCoins; ++coin)
    room[1].entries.push_back({0x70000, kBs02RoomFirstCoinX - kBs02RoomCoinStep * float(coin), kBs02RoomCoinY, 0,
                               uint8_t(kBs02RoomCoinType), coin, 0, 0});
  // Every stage of the planet reads the maps of all its areas. The side
  // stage's page is one row of rooms from the west end to the arena's east
  // wall, the room behind the doors one screen; B-4 has no stage here: one
  // room, never visited.
  constexpr uint32_t kStageScreens = (kBs02StageColumns * 16 + 415) / 416;
  return writeSet(ctx, "set_b_s00.stb", "Area_B_Side.scb", sets, markers, bs02ArenaScroll(), error) &&
         writeSet(ctx, "set_b_t00.stb", "Area_B_Top.scb", room, roomMarkers, walledRoom(), error) &&
         qelmapb::writeMap(ctx, "Area_B_Side.mapb", arena::roomsOf(kStageScreens, 1), error) &&
         qelmapb::writeMap(ctx, "Area_B_Top.mapb", arena::roomsOf(1, 1), error) &&
         qelmapb::writeMap(ctx, "Area_B_Mid4.mapb", qelmapb::Map(), error);
}

}  // namespace qeldemo
