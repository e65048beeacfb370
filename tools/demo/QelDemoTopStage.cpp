#include "tools/demo/QelDemoTopStage.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "tools/datafile/QelDataTool.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

// Two rows of two screens of 26 by 15 tiles: the first rooms below, the
// gunners' rooms above them.
constexpr uint8_t kScreensAcross = 2, kScreensDown = 2;
constexpr uint32_t kTilesX = 26, kTilesY = 15;
// The gap in the wall between the start's screen and the one above it.
constexpr uint32_t kGapFrom = 9, kGapTo = 11;

enum Tile : uint16_t { kFloor = 0, kWall = 1, kPillar = 2 };
constexpr uint32_t kTileCount = 3;

uint32_t tileTexel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kFloor: return (x % 8 == 0 || y % 8 == 0) ? 0xFF38404Cu : 0xFF485260u;
    case kWall: return y < 3 ? 0xFF8890A0u : ((x / 4 + y / 4) % 2 ? 0xFF5C6270u : 0xFF505664u);
    default: return (x == 0 || y == 0 || x == 15 || y == 15) ? 0xFF303440u : 0xFF707888u;
  }
}

}  // namespace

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
  // The floor is open; walls and pillars are solid.
  m.codes = {0, 16, 16};
  // Walls round each row of two screens (none between the two of a row),
  // and four pillars in each screen. The start's screen opens upward
  // through a gap of three tiles into the screen above it; the screen
  // beyond the sand wall is closed to the upper row. Rows from the top.
  const auto at = [](uint32_t x, uint32_t row) { return size_t{row} * kTilesX + x; };
  const auto screen = [&](uint32_t across, bool gapBelow, bool gapAbove) {
    std::vector<uint16_t> tiles(size_t{kTilesX} * kTilesY, kFloor);
    for (uint32_t x = 0; x < kTilesX; ++x) {
      const bool gap = x >= kGapFrom && x <= kGapTo;
      tiles[at(x, 0)] = gap && gapAbove ? kFloor : kWall;
      tiles[at(x, kTilesY - 1)] = gap && gapBelow ? kFloor : kWall;
    }
    for (uint32_t row = 0; row < kTilesY; ++row) {
      if (across == 0) tiles[at(0, row)] = kWall;
      if (across + 1 == kScreensAcross) tiles[at(kTilesX - 1, row)] = kWall;
    }
    for (uint32_t px : {7u, 18u})
      for (uint32_t row : {4u, 10u}) tiles[at(px, row)] = kPillar;
    return tiles;
  };
  // Screens are listed from the top row: the gunners' two, then the first two.
  m.screens = {screen(0, true, false), screen(1, false, false), screen(0, false, true), screen(1, false, false)};
  qelscroll::Layer l;
  l.across = kScreensAcross;
  l.down = kScreensDown;
  l.screens = {0, 1, 2, 3};
  m.layers.push_back(l);
  m.screensAcross = kScreensAcross;
  m.screensDown = kScreensDown;
  return m;
}

std::vector<qelsetdata::Set> topStageSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  // The group (variant 1, group 1) waits for all three, then attacks by its
  // order 0, 1, 2; two lone gliders and a prey glider hold the second room.
  sets[0].kinds = {0x10101, 0x6000B};
  sets[0].entries = {
      {0x10101, 240, 184, 0, 1, 1, 2, 0},  // group member, order 2
      {0x10101, 296, 120, 0, 1, 1, 0, 0},  // group member, order 0
      {0x10101, 240, 56, 0, 1, 1, 1, 0},   // group member, order 1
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
  // shield bearer standing guard by the way east, then a second room with
  // the creeping bearer, a pair of circlers (plain and strong), a bursting
  // gun and a sprinkling gun whose shells pass walls. They are placed by
  // the third layer, whose works live while within 1024 of the view.
  sets[2].kinds = {0x10102, 0x10104, 0x10108};
  sets[2].entries.insert(sets[2].entries.end(),
                         {
                             {0x10104, 360, 300, 0, 0, 0, 0, 0},  // standing bearer
                             {0x10104, 620, 268, 0, 1, 0, 0, 0},  // creeping bearer
                             {0x10102, 600, 440, 0, 0, 0, 0, 0},  // plain circler
                             {0x10102, 660, 440, 0, 1, 0, 0, 0},  // strong circler
                             {0x10108, 480, 420, 0, 0, 0, 0, 0},  // bursting gun
                             {0x10108, 776, 300, 0, 1, 1, 0, 0},  // sprinkling gun, shells passing walls
                         });
  return sets;
}

bool writeTopStageData(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  // Door 0 leads back to the side-view map's door 0; coming from there the
  // player arrives in front of it.
  const std::vector<qelsetdata::Marker> markers = {{"Start0", kTopStartX, kTopStartY, 1},
                                                   {"Dungeon0", kTopStartX, kTopStartY, std::bit_cast<int32_t>(1.0f)}};
  qelmapb::Map stageMap;
  stageMap.width = kScreensAcross;
  stageMap.height = kScreensDown;
  return qeldatatool::writeDataFile(ctx, "set_a_t00.stb", stb->mode,
                                    qelsetdata::writeSetData(topStageSets(), markers, "Area_A_Top.scb"), stb->flags,
                                    stb->key, error) &&
         qeldatatool::writeDataFile(ctx, "Area_A_Top.scb", scb->mode, qelscroll::writeMap(topStageScroll()),
                                   scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, "Area_A_Top.mapb", stageMap, error);
}

}  // namespace qeldemo
