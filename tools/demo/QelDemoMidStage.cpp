#include "tools/demo/QelDemoMidStage.h"

#include <array>
#include <cstring>
#include <utility>

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

constexpr uint8_t kScreensAcross = 6;
constexpr uint32_t kScreenTilesX = 26, kScreenTilesY = 15;
constexpr uint32_t kColumns = kScreensAcross * kScreenTilesX;

// Tile indexes: the map's own pictures low, the pool's water at the two
// water indexes, the bedrock blocks and their white cells where the
// gimmick reads them.
enum Tile : uint16_t {
  kSky = 0,
  kGrass = 1,
  kEarth = 2,
  kRock = 3,
  kWaterAlt = 75,
  kWater = 488,
  kBedrockFirst = 2560,
  kWhiteFirst = 2784,
  kTileCount = 2800,
};
// The pictures of the layer texture.
enum Picture : uint32_t { kPicSky, kPicGrass, kPicEarth, kPicRock, kPicWater, kPicBedrock, kPicWhite, kPictures };

uint32_t pictureTexel(uint32_t picture, uint32_t x, uint32_t y) {
  switch (picture) {
    case kPicSky: return 0x00000000u;
    case kPicGrass: return y < 4 ? 0xFF40A048u : ((x * 7 + y * 3) % 5 == 0 ? 0xFF503820u : 0xFF705030u);
    case kPicEarth: return (x * 5 + y * 11) % 7 == 0 ? 0xFF503820u : 0xFF705030u;
    case kPicRock: return stoneTexel(x, y, 0x5C6474);
    case kPicWater: return y < 2 ? 0xC0A0D0F0u : 0xA03060C0u;
    case kPicBedrock:
      if (x == 0 || y == 0 || x == 15 || y == 15) return 0xFF282430u;
      return (x * 3 + y * 5) % 7 == 0 ? 0xFF484058u : 0xFF605870u;
    default: return 0xFFF8F8FFu;
  }
}

uint32_t pictureOf(uint32_t tile) {
  if (tile >= kWhiteFirst && tile < kWhiteFirst + 16) return kPicWhite;
  if (tile >= kBedrockFirst && tile < kWhiteFirst) return kPicBedrock;
  if (tile == kWater || tile == kWaterAlt) return kPicWater;
  return tile <= kRock ? tile : kPicSky;
}

// Bedrock blocks by kind with their anchors (the left end of the top row;
// column, and rows above the ground), laid row by row from the top as the
// gimmick numbers them (kind 1 from its bottom row).
struct Bedrock {
  uint16_t first;
  uint32_t column, height;
  std::vector<std::pair<int32_t, int32_t>> places;  // column from the anchor, depth below it
};
std::vector<Bedrock> bedrock() {
  auto rows = [](std::initializer_list<std::array<int32_t, 4>> runs) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& r : runs)
      for (int32_t d = r[0]; d <= r[1]; ++d)
        for (int32_t c = r[2]; c <= r[3]; ++c) out.push_back({c, d});
    return out;
  };
  // Kind 14 (three in a row) and kind 15 (four) on the ground, kind 1 (six
  // by two) to jump, and a kind-11 block hanging over the way.
  return {{2572, 20, 1, rows({{0, 0, 0, 2}})},
          {2576, 32, 2, rows({{1, 1, 0, 5}, {0, 0, 0, 5}})},
          {2588, 46, 1, rows({{0, 0, 0, 3}})},
          {2736, 40, 9, rows({{0, 1, 0, 5}, {2, 3, 0, 1}})}};
}

}  // namespace

qelscroll::Map midStageScroll() {
  qelscroll::Map m;
  m.screenWidth = kScreenTilesX;
  m.screenHeight = kScreenTilesY;
  constexpr uint32_t kTextureWidth = 16 * kPictures;
  m.textureWidth = kTextureWidth;
  m.textureHeight = 16;
  m.diffuse.resize(size_t{kTextureWidth} * 16 * 4);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < kTextureWidth; ++x) {
      const uint32_t c = pictureTexel(x / 16, x % 16, y);
      std::memcpy(&m.diffuse[(y * kTextureWidth + x) * 4], &c, 4);
    }
  for (uint32_t t = 0; t < kTileCount; ++t) m.uvs.push_back({float(pictureOf(t)) / float(kPictures), 1.0f});
  // Map codes: ground, rock and bedrock solid, the pool's water class 15.
  m.codes.assign(kTileCount, 0);
  for (uint32_t t : {kGrass, kEarth, kRock}) m.codes[t] = 16;
  m.codes[kWater] = m.codes[kWaterAlt] = 0x08000000u;
  for (uint32_t t = kBedrockFirst; t < kWhiteFirst + 16; ++t) m.codes[t] = 16;
  // Rows from the top; the bottom two are the ground.
  constexpr uint32_t kTop = kScreenTilesY - 2;
  std::vector<uint16_t> all(size_t{kColumns} * kScreenTilesY, kSky);
  const auto at = [&](uint32_t column, uint32_t row) -> uint16_t& { return all[size_t{row} * kColumns + column]; };
  for (uint32_t c = 0; c < kColumns; ++c) {
    at(c, kTop) = kGrass;
    at(c, kTop + 1) = kEarth;
  }
  for (uint32_t c = kMidPoolFirstColumn; c < uint32_t(kMidPoolFirstColumn + kMidPoolTiles); ++c)
    at(c, kTop) = c % 2 ? kWaterAlt : kWater;
  for (uint32_t c = kMidStepColumn; c < uint32_t(kMidLedgeColumn); ++c) at(c, kTop - 1) = kRock;
  for (uint32_t c = kMidLedgeColumn; c < kColumns; ++c)
    for (uint32_t row = kTop - kMidLedgeTiles; row < kTop; ++row) at(c, row) = kRock;
  // The wall at the map's right end.
  for (uint32_t row = 0; row < kTop; ++row) at(kColumns - 1, row) = kRock;
  for (const Bedrock& b : bedrock())
    for (size_t i = 0; i < b.places.size(); ++i)
      at(b.column + uint32_t(b.places[i].first), kTop - b.height + uint32_t(b.places[i].second)) =
          uint16_t(b.first + i);
  for (uint32_t s = 0; s < kScreensAcross; ++s) {
    std::vector<uint16_t> screen(size_t{kScreenTilesX} * kScreenTilesY);
    for (uint32_t row = 0; row < kScreenTilesY; ++row)
      for (uint32_t x = 0; x < kScreenTilesX; ++x) screen[row * kScreenTilesX + x] = at(s * kScreenTilesX + x, row);
    m.screens.push_back(screen);
  }
  qelscroll::Layer l;
  l.across = kScreensAcross;
  l.down = 1;
  for (uint32_t s = 0; s < kScreensAcross; ++s) l.screens.push_back(uint16_t(s));
  m.layers.push_back(l);
  m.screensAcross = kScreensAcross;
  m.screensDown = 1;
  return m;
}

std::vector<qelsetdata::Set> midStageSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  sets[0].kinds = {0x6001B, 0x60012, 0x60007};
  sets[0].entries = {
      // The generator on the pool's right bank; it restarts after a stop.
      {0x6001B, kMidGeneratorX, kMidGroundY, 0, 1, 0, 0, 0},
      // The walker before the step, facing it; it turns at walls.
      {0x60012, kMidWalkerX, kMidGroundY + 8.0f, 0, 0, 0, 0, 1},
      // The fetcher at the ledge's far end, with markers of number 0.
      {0x60007, kMidFetcherX, kMidLedgeY, 0, 0, 0, 0, 0},
  };
  return sets;
}

std::vector<qelsetdata::Marker> midStageMarkers() {
  // The fetcher watches the ground before the step and puts the tank on
  // the ledge near itself.
  return {{"Start0", kMidStartX, kMidGroundY + 8.0f, 1},
          {"Set22AreaL0", 16.0f * float(kMidPoolFirstColumn + kMidPoolTiles), 0.0f, 0},
          {"Set22AreaR0", 16.0f * float(kMidStepColumn), kMidGroundY + 32.0f, 0},
          {"Set22EndPos0", kMidEndX, kMidLedgeY + 8.0f, 0}};
}

bool writeMidStageData(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  using qelmapb::cellWord;
  qelmapb::Map rooms;
  rooms.width = kScreensAcross;
  for (uint32_t s = 0; s < kScreensAcross; ++s)
    rooms.cellWords.push_back(cellWord(s == 0 ? 0 : 1, s + 1 == kScreensAcross ? 0 : 1, 0, 0, 0, 1));
  return qeldatatool::writeDataFile(ctx, kMidStageSet, stb->mode,
                                    qelsetdata::writeSetData(midStageSets(), midStageMarkers(), kMidStageScroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kMidStageScroll, scb->mode, qelscroll::writeMap(midStageScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, kMidStageMap, rooms, error);
}

}  // namespace qeldemo
