#include "tools/demo/QelDemoBs07Stage.h"

#include <bit>
#include <initializer_list>
#include <iterator>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoBs03Body.h"
#include "tools/demo/QelDemoBs04Stage.h"
#include "tools/mapb/QelMapbWriter.h"
#include "tools/scroll/QelScrollWriter.h"

namespace qeldemo {
namespace {

constexpr uint32_t kTilesX = 26, kTilesY = 15;
// The two screens of the arenas and the landing at the bottom, then rock
// up to the second boss's floor and its sky.
constexpr uint32_t kScreensAcross = 13, kScreensDown = 12, kLowScreens = 2;
// The first arena's screens, then the rock screen, then the second arena's,
// then the landing's.
constexpr uint32_t kFirstScreens = 3, kSecondFirstScreen = 4, kLandingFirstScreen = 6;
enum Tile : uint16_t {
  kOpen = 0, kRock = 1,
  // The second arena's back wall and the colours the sequences give it.
  kBack, kPurple, kRed, kGreen, kBlue, kYellow, kBlack,
  // The third boss's arena wall, lit and dark.
  kLit, kDark, kTileCount
};
static_assert(std::size(kBs07BackColours) == kLit - kBack);

// Dark violet rock under a starless sky; the back wall in its colour.
uint32_t tileTexel(uint32_t tile, uint32_t x, uint32_t y) {
  if (tile == kOpen) return 0u;
  if (tile == kLit) return x % 8 == 0 || y % 8 == 0 ? 0xFF403060u : 0xFF685890u;
  if (tile == kDark) return x % 8 == 0 || y % 8 == 0 ? 0xFF080810u : 0xFF140E20u;
  if (tile >= kBack) return (x + y) % 8 == 0 ? 0xFF101010u : kBs07BackColours[tile - kBack];
  return (x * 5 + y * 3) % 11 == 0 ? 0xFF301840u : 0xFF402458u;
}

// Scroll layers of an id from 128 on draw on the scene's lowest layer.
constexpr uint8_t kBackgroundLayerId = 128;

}  // namespace

qelscroll::Map bs07StageScroll() {
  const uint32_t columns = kScreensAcross * kTilesX, rows = kLowScreens * kTilesY;
  std::vector<uint16_t> grid(size_t{columns} * kScreensDown * kTilesY, kRock);
  const auto at = [&](uint32_t x, uint32_t y) -> uint16_t& { return grid[size_t{y} * columns + x]; };
  // Rows counted from the bottom: the floor (rows 0 and 1), the ceiling
  // (the top row of the two screens), walls at both ends of each arena and
  // rock between them; the second arena's east wall parts it from the
  // landing.
  const uint32_t firstEast = kFirstScreens * kTilesX - 1, secondWest = kSecondFirstScreen * kTilesX;
  const uint32_t secondEast = kLandingFirstScreen * kTilesX - 1;
  const uint32_t bs03West = uint32_t(kBs07Bs03Left / 16.0f), bs03East = uint32_t(kBs07Bs03Right / 16.0f);
  const uint32_t bs04West = uint32_t(kBs07Bs04Left / 16.0f), bs04Wall = uint32_t(kBs07Bs04EastWallX / 16.0f);
  const uint32_t stepRows = uint32_t(kBs07StepTop / 16.0f);
  for (uint32_t y = 0; y < rows; ++y)
    for (uint32_t x = 0; x < columns; ++x) at(x, y) = y < 2 || y + 1 == rows ? kRock : kOpen;
  for (uint32_t y = 0; y < rows; ++y) {
    at(0, y) = at(secondEast, y) = kRock;
    for (uint32_t x = bs03East; x < columns; ++x)
      if (x >= bs04Wall || (x < bs04West && y < stepRows)) at(x, y) = kRock;
    for (uint32_t x = bs03West; x < bs03East; ++x)
      if (y > 1 && y + 1 < rows) at(x, y) = kLit;
    for (uint32_t x = firstEast; x <= secondWest; ++x) at(x, y) = kRock;
    for (uint32_t x = secondWest + 1; x < secondEast; ++x)
      if (y > 1 && y + 1 < rows) at(x, y) = kBack;
  }
  // The second boss's floor: open over it from wall to wall up to the
  // height of its first arena's map.
  for (uint32_t y = uint32_t(kBs07GiantFloor / 16.0f); y < uint32_t(kBs07GiantSky / 16.0f); ++y)
    for (uint32_t x = uint32_t(kBs07GiantWest / 16.0f); x < uint32_t(kBs07GiantEast / 16.0f); ++x) at(x, y) = kOpen;
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  tileStrip(m, kTileCount, tileTexel);
  m.codes = {0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  gridLayer(m, kScreensAcross, kScreensDown, at, true);
  // The stage is the map's background: the third boss, its arms and the
  // floor blocks it builds keep draw layers below the map's default one,
  // and its arena's lit back wall would hide them for the whole rematch; a
  // layer id of the background range draws under every actor.
  m.layers[0].id = kBackgroundLayerId;
  // The screens from the landing east are a room of their own: the forms
  // in the first two set layers are made only while the player is in
  // their arenas' room, and never beside the rematches, whose fights would
  // take a form for their boss. The rock over them and the second boss's
  // floor are a third room.
  roomCells(m, kScreensAcross, kScreensDown, [](uint32_t column, uint32_t row) {
    return row >= kLowScreens ? 2u : column < kLandingFirstScreen ? 0u : 1u;
  });
  addBs07BackSequences(m, kBack);
  m.sequences.push_back({hashName("BossLightOff"), kLit, 1, 0x8000, {{kDark, 1}}});
  m.sequences.push_back({hashName("BossLightOn"), kLit, 1, 0x8000, {{kLit, 1}}});
  return m;
}

void addBs07BackSequences(qelscroll::Map& m, uint16_t back) {
  // The background colours of the second form's elements, each with a fade
  // in from black and a fade out to it; the tired black has none.
  const char* names[6] = {"Purple", "Red", "Green", "Blue", "Yellow", "Black"};
  const uint16_t black = uint16_t(back + 6);
  for (uint16_t e = 0; e < 6; ++e) {
    const uint16_t colour = uint16_t(back + 1 + e);
    m.sequences.push_back({hashName(names[e]), back, 1, 0x8000, {{colour, 1}}});
    if (colour == black) continue;
    m.sequences.push_back({hashName((std::string(names[e]) + "_In").c_str()), back, 1, 0x8000,
                           {{black, kBs07BgFadeStep}, {colour, kBs07BgFadeStep}}});
    m.sequences.push_back({hashName((std::string(names[e]) + "_Out").c_str()), back, 1, 0x8000,
                           {{colour, kBs07BgFadeStep}, {black, kBs07BgFadeStep}}});
  }
}

std::vector<qelsetdata::Set> bs07StageSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3"}) sets.push_back({name, {}, {}});
  const uint8_t fight = uint8_t(kBs07Fight);
  // As the other boss rooms: the trigger box, the walk-in mark, the camera
  // frame over the arena's two eastern screens, and the form at its home.
  sets[0].kinds = {0x600FF, 0x600FE, 0x600FC, 0x20500};
  sets[0].entries = {
      {0x600FF, kBs07TriggerX, kBs07Floor + 24.0f, 0, fight, 96, 48, 0},
      {0x600FE, kBs07WalkInX, kBs07Floor + 8.0f, 0, fight, 0, 0, 0},
      {0x600FC, kBs07HomeX, kBs07Floor + 208.0f, 0, fight, 832, 480, 0},
      {0x20500, kBs07HomeX, kBs07HomeY, 0, 0, 0, 0, 0},
  };
  // The second arena, as the first: its fight's trigger box, walk-in mark
  // and camera frame over its two screens, and the second form on its floor.
  const uint8_t second = uint8_t(kBs07SecondFight);
  const float middle = (kBs07SecondLeft + kBs07SecondRight) / 2.0f;
  sets[1].kinds = {0x600FF, 0x600FE, 0x600FC, 0x20501};
  sets[1].entries = {
      {0x600FF, kBs07SecondTriggerX, kBs07Floor + 24.0f, 0, second, 96, 48, 0},
      {0x600FE, kBs07SecondWalkInX, kBs07Floor + 8.0f, 0, second, 0, 0, 0},
      {0x600FC, middle, kBs07Floor + 208.0f, 0, second, 832, 480, 0},
      {0x20501, kBs07SecondHomeX, kBs07Floor + 8.0f, 0, 0, 0, 0, 0},
  };
  // The landing: pad 01 where the tank comes down from the planet map and
  // takes off again, and east of it the map of G-3.
  // Past them the third boss's rematch, placed as in its own stage, in
  // this layer's wider range.
  const uint8_t bs03 = uint8_t(kBs07Bs03Fight);
  sets[2].kinds = {0x60004, 0x70000, 0x600FF, 0x600FE, 0x600FC, 0x20505};
  sets[2].entries = {
      {0x60004, kBs07LandingStartX, kBs07Floor, 0, 0, 0, 0, 0},
      {0x70000, kBs07MapItemX, kBs07Floor + 8.0f, 0, uint8_t(kBs07MapItemType), kBs07MapItemKind, 0, 0},
      {0x600FF, kBs07Bs03TriggerX, kBs07Floor + 24.0f, 0, bs03, 96, 48, 0},
      {0x600FE, kBs07Bs03WalkInX, kBs07Floor + 8.0f, 0, bs03, 0, 0, 0},
      {0x600FC, (kBs07Bs03Left + kBs07Bs03Right) / 2.0f, kBs07Floor + 104.0f, 0, bs03,
       int32_t(kBs07Bs03Right - kBs07Bs03Left), 240, 0},
      {0x20505, kBs07Bs03BossX, kBs07Floor + 16.0f, 0, 0, 0, 0, 0},
  };
  // Over the step the fourth boss's other variant, placed as in its marsh
  // (wading, its camera frame reaching down past the floor), in the same
  // layer: its files load after the third boss's.
  const uint8_t bs04 = uint8_t(kBs07Bs04Fight);
  sets[2].kinds.push_back(0x20004);
  // The second boss's rematch, as its first arena on planet B: the trigger
  // box, the walk-in mark, the camera frame over the whole arena and the
  // giant of the second encounter (its parameter 1). Its floor lies too high
  // over the rest for this layer's range to reach. Its package loads last,
  // in the frame the stage no longer spends on a fourth layer, so the
  // stage starts when it did without it.
  const uint8_t giant = uint8_t(kBs07GiantFight);
  sets[2].kinds.push_back(0x20002);
  for (const qelsetdata::Entry& e : std::initializer_list<qelsetdata::Entry>{
           {0x600FF, kBs07Bs04TriggerX, kBs07Floor + 24.0f, 0, bs04, 96, 48, 0},
           {0x600FE, kBs07Bs04WalkInX, kBs07Floor + 8.0f, 0, bs04, 0, 0, 0},
           {0x600FC, (kBs07Bs04Left + kBs07Bs04Right) / 2.0f, kBs07Floor + 208.0f, 0, bs04,
            int32_t(kBs07Bs04Right - kBs07Bs04Left), 480, 0},
           {0x20004, kBs07Bs04BossX, kBs07Floor - kBs04WadeDepth, 0, 1, 0, 0, 0},
           {0x600FF, kBs07GiantTriggerX, kBs07GiantFloor + 24.0f, 0, giant, 96, 48, 0},
           {0x600FE, kBs07GiantWalkInX, kBs07GiantFloor + 8.0f, 0, giant, 0, 0, 0},
           {0x600FC, kBs07GiantMiddleX, (kBs02FrameBottom + kBs02FrameTop) / 2.0f, 0, giant, 832,
            int32_t(kBs02FrameTop - kBs02FrameBottom), 0},
           {0x20002, kBs07GiantBossX, kBs07GiantFloor, 0, 1, 0, 0, 0}})
    sets[2].entries.push_back(e);
  return sets;
}

std::vector<qelsetdata::Marker> bs07StageMarkers() {
  // The planet map lands on Start0; the demo save's slots resume at either
  // arena's west end by their own points.
  // The inner door pair between the landing and the second boss's floor,
  // facing right; Boss1 in the giant's arena.
  const int32_t right = std::bit_cast<int32_t>(1.0f);
  return {{"Start0", kBs07LandingStartX, kBs07Floor + 8.0f, 1},
          {"Start1", kBs07SecondStartX, kBs07Floor + 8.0f, 1},
          {"Inner0", kBs07LandingDoorX, kBs07Floor, right},
          {"Inner1", kBs07GiantDoorX, kBs07GiantFloor, right},
          {"Boss1", kBs07GiantMiddleX, kBs07GiantFloor + 8.0f, 1}};
}

bool writeBs07StageData(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  return writeBs03SecondBodyData(ctx, error) &&
         qeldatatool::writeDataFile(ctx, kBs07StageSet, stb->mode,
                                    qelsetdata::writeSetData(bs07StageSets(), bs07StageMarkers(), kBs07StageScroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kBs07StageScroll, scb->mode, qelscroll::writeMap(bs07StageScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, kBs07StageMap, qelmapb::Map(), error);
}

}  // namespace qeldemo
