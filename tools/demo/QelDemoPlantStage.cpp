#include "tools/demo/QelDemoPlantStage.h"

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoPlantPuzzle.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

constexpr uint32_t kTilesX = 26, kTilesY = 15, kScreens = 3;
constexpr uint32_t kColumns = kTilesX * kScreens;
enum Tile : uint16_t { kOpen = 0, kGround = 1, kDamage = 2, kPot = 3, kRock = 4, kTileCount = 5 };
// The damaging floor's code: solid, and map-code kind 13.
constexpr uint32_t kSolidCode = 16, kDamageCode = 16 | 0x00800000u;

constexpr uint32_t kSetKindSwitch = 0x60010, kSetKindPiece = 0x6000F;

uint32_t texel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kGround: return y < 4 ? 0xFF40A048u : ((x * 7 + y * 3) % 5 == 0 ? 0xFF503820u : 0xFF705030u);
    case kDamage:
      // Red thorns over dark earth.
      if (y < 6) return (x % 4 == 1 || x % 4 == 2) && y >= (x % 4 == 1 ? 1u : 0u) ? 0xFFE03020u : 0x00000000u;
      return (x + y) % 3 == 0 ? 0xFF401818u : 0xFF602020u;
    case kPot:
      // A clay pot's rim and body, open at the top.
      if (y < 3) return x < 2 || x > 13 ? 0x00000000u : 0xFFB06030u;
      return x < 1 || x > 14 ? 0x00000000u : ((x + y) % 5 == 0 ? 0xFF804020u : 0xFF985028u);
    case kRock: return stoneTexel(x, y, 0x5C6474);
    default: return 0x00000000u;
  }
}

}  // namespace

qelscroll::Map plantStageScroll() {
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  tileStrip(m, kTileCount, texel);
  m.codes = {0, kSolidCode, kDamageCode, 0, kSolidCode};
  // Columns from the left, rows from the bottom; the ground is two rows.
  std::vector<uint16_t> grid(size_t{kColumns} * kTilesY, kOpen);
  const auto at = [&](uint32_t column, uint32_t row) -> uint16_t& { return grid[size_t{row} * kColumns + column]; };
  for (uint32_t c = 0; c < kColumns; ++c) at(c, 0) = at(c, 1) = kGround;
  for (int32_t c = kPlantDamageFirstColumn; c < kPlantDamageFirstColumn + kPlantDamageTiles; ++c) at(uint32_t(c), 1) = kDamage;
  for (float potX : {kPlantPot1X, kPlantPot2X})
    for (uint32_t c = uint32_t(potX / 16.0f); c < uint32_t((potX + kPlantPotWidth) / 16.0f); ++c) at(c, 2) = kPot;
  for (uint32_t row = 2; row < kTilesY; ++row) at(0, row) = at(kColumns - 1, row) = kRock;
  qelscroll::Layer l;
  l.across = kScreens;
  l.down = 1;
  for (uint32_t s = 0; s < kScreens; ++s) {
    std::vector<uint16_t> screen(size_t{kTilesX} * kTilesY);
    for (uint32_t k = 0; k < kTilesY; ++k)
      for (uint32_t x = 0; x < kTilesX; ++x) screen[size_t{k} * kTilesX + x] = at(s * kTilesX + x, kTilesY - 1 - k);
    l.screens.push_back(uint16_t(s));
    m.screens.push_back(screen);
  }
  m.layers.push_back(l);
  m.screensAcross = kScreens;
  m.screensDown = 1;
  return m;
}

std::vector<qelsetdata::Set> plantStageSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  sets[0].kinds = {kSetKindSwitch, kSetKindPiece, 0x60004};
  // Creation integers: the variant or kind, the chain number, 0, facing.
  sets[0].entries = {
      // Seed tube 1 over seed switch 1; its seed drifts right.
      {kSetKindPiece, kPlantTubeX, kPlantTubeY, 0, 0, 1, 0, 1},
      {kSetKindSwitch, kPlantTubeX, kPlantGroundY, 0, 0, 1, 0, 0},
      // Water switch 1 past the pots; its water falls at "Water1".
      {kSetKindSwitch, kPlantWaterSwitchX, kPlantGroundY, 0, 1, 1, 0, 0},
      // Seed tube 2 over seed switch 2; its seed drifts left.
      {kSetKindPiece, kPlantTube2X, kPlantTubeY, 0, 0, 2, 0, 2},
      {kSetKindSwitch, kPlantTube2X, kPlantGroundY, 0, 0, 2, 0, 0},
      // Water switch 2; its water falls at "Water2", over pot 2.
      {kSetKindSwitch, kPlantWaterSwitch2X, kPlantGroundY, 0, 1, 2, 0, 0},
      // The placed fruit at the room's east end.
      {kSetKindPiece, kPlantFruitX, kPlantGroundY + 8.0f, 0, 1, 3, 0, 0},
      // Pad 01 under the start, where the ship sets the tank down and it
      // takes off again.
      {0x60004, kPlantStartX, kPlantGroundY, 0, 0, 0, 0, 0},
  };
  return sets;
}

std::vector<qelsetdata::Marker> plantStageMarkers() {
  // A pot holds a seed resting between its markers up to 16 below the
  // left one: the pots' markers lie 8 above the ground.
  const float potY = kPlantGroundY + 8.0f;
  return {{"Start0", kPlantStartX, kPlantGroundY + 8.0f, 1},
          {"PotL1", kPlantPot1X, potY, 0},
          {"PotR1", kPlantPot1X + kPlantPotWidth, potY, 0},
          {"PotL2", kPlantPot2X, potY, 0},
          {"PotR2", kPlantPot2X + kPlantPotWidth, potY, 0},
          {"Water1", kPlantWaterX, kPlantWaterY, 0},
          {"Water2", kPlantWater2X, kPlantWaterY, 0}};
}

bool writePlantStageData(const QelDataPathContext& ctx, std::string* error) {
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
  return writePlantPuzzlePackages(ctx, error) &&
         qeldatatool::writeDataFile(ctx, kPlantStageSet, stb->mode,
                                    qelsetdata::writeSetData(plantStageSets(), plantStageMarkers(), kPlantStageScroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kPlantStageScroll, scb->mode, qelscroll::writeMap(plantStageScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, kPlantStageMap, rooms, error);
}

}  // namespace qeldemo
