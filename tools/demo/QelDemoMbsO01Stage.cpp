#include "tools/demo/QelDemoMbsO01Stage.h"

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoMbsO01.h"
#include "tools/mapb/QelMapbWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kTilesX = 26, kTilesY = 15, kScreens = 4;
constexpr uint32_t kColumns = kTilesX * kScreens;
enum Tile : uint16_t { kOpen = 0, kSolid = 1, kWater = 2, kTileCount = 3 };
constexpr uint32_t kWaterCode = 0x08000000u;
constexpr uint32_t kFloorRows = 2, kWaterRows = 3, kDoorRows = 4;

uint32_t texel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kOpen: return 0x00000000u;
    case kSolid: return y < 3 ? 0xFF6090A8u : ((x * 3 + y * 5) % 7 == 0 ? 0xFF303848u : 0xFF485868u);
    default: return y < 2 ? 0xC0A0D0F0u : 0xA03060C0u;
  }
}

// Tiles by column and row from the bottom.
uint16_t tileAt(uint32_t x, uint32_t y) {
  if (y < kFloorRows || x == 0 || x == kColumns - 1) return kSolid;
  // Walls at both sides of each room, open at the floor for the doorway.
  for (float room : {kMbsO01Room1X, kMbsO01Room2X}) {
    const uint32_t left = uint32_t(room / 16.0f), right = left + kTilesX - 1;
    if ((x == left || x == right) && y >= kFloorRows + kDoorRows) return kSolid;
    if (x > left + 1 && x < right - 1 && y < kFloorRows + kWaterRows) return kWater;
  }
  return kOpen;
}

// The markers of one room: its fight's word, the room's left edge.
void roomMarkers(std::vector<qelsetdata::Marker>& out, const std::string& fight, float left) {
  const std::string floor = "MBS_O01_2ND_FLOOR_" + fight + "_";
  // Group 0: one long platform across the room; group 1: two of five cells
  // at the sides; group 2: three steps of two cells. Index 1 of group 2 is
  // the highest.
  out.push_back({floor + "22_P0_0", left + 208.0f, 144.0f, 1});
  out.push_back({floor + "5_P1_0", left + 96.0f, 128.0f, 1});
  out.push_back({floor + "5_P1_1", left + 320.0f, 128.0f, -1});
  out.push_back({floor + "2_P2_0", left + 120.0f, 112.0f, 1});
  out.push_back({floor + "2_P2_1", left + 208.0f, 160.0f, 1});
  out.push_back({floor + "2_P2_2", left + 296.0f, 112.0f, -1});
  const std::string blocks = "MBS_O01_SET18_" + fight + "_";
  out.push_back({blocks + "P0_0", left + 160.0f, 160.0f, 0});
  out.push_back({blocks + "P1_0", left + 96.0f, 144.0f, 0});
  out.push_back({blocks + "P2_0", left + 208.0f, 176.0f, 0});
  const std::string items = "MBS_O01_ITEM_" + fight + "_S0_";
  out.push_back({items + "P0_0", left + 256.0f, 160.0f, -1});
  out.push_back({items + "P1_0", left + 320.0f, 144.0f, 1});
  out.push_back({items + "P1_1", left + 96.0f, 144.0f, 2});
  out.push_back({items + "P2_0", left + 120.0f, 128.0f, -2});
}

// The entries of one room's fight.
void roomEntries(std::vector<qelsetdata::Entry>& out, uint8_t variant, uint8_t fight, float left) {
  const float centre = left + kMbsO01RoomWidth / 2.0f;
  out.push_back({0x600FF, left + 64.0f, kMbsO01Floor + 24.0f, 0, fight, 96, 48, 0, 0});
  out.push_back({0x600FE, left + 96.0f, kMbsO01Floor + 8.0f, 0, fight, 0, 0, 0, 0});
  out.push_back({0x600FC, centre, 120.0f, 0, fight, int32_t(kMbsO01RoomWidth), 240, 0, 0});
  // The low step by the door, kept by every layout.
  out.push_back({0x6001C, left + 48.0f, 96.0f, 0, 0, -1, 0, 0, 0});
  out.push_back({0x20241, centre + 96.0f, kMbsO01Floor + 8.0f, 0, variant, 0, 0, 0, 0});
}

}  // namespace

qelscroll::Map mbsO01StageScroll() {
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  tileStrip(m, kTileCount, texel);
  m.codes = {0, 16, kWaterCode};
  qelscroll::Layer l;
  l.across = uint8_t(kScreens);
  l.down = 1;
  for (uint32_t s = 0; s < kScreens; ++s) {
    std::vector<uint16_t> screen(size_t{kTilesX} * kTilesY);
    for (uint32_t k = 0; k < kTilesY; ++k)
      for (uint32_t x = 0; x < kTilesX; ++x) screen[size_t{k} * kTilesX + x] = tileAt(s * kTilesX + x, kTilesY - 1 - k);
    l.screens.push_back(uint16_t(m.screens.size()));
    m.screens.push_back(screen);
  }
  m.layers.push_back(l);
  m.screensAcross = uint8_t(kScreens);
  m.screensDown = 1;
  return m;
}

std::vector<qelsetdata::Set> mbsO01StageSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  sets[0].kinds = {0x600FF, 0x600FE, 0x600FC, 0x6001C, 0x20241};
  roomEntries(sets[0].entries, 0, 13, kMbsO01Room1X);
  roomEntries(sets[0].entries, 1, 14, kMbsO01Room2X);
  return sets;
}

std::vector<qelsetdata::Marker> mbsO01StageMarkers() {
  std::vector<qelsetdata::Marker> markers = {{"Start0", kMbsO01StartX, kMbsO01Floor + 8.0f, 1}};
  roomMarkers(markers, "FIRST_MATCH", kMbsO01Room1X);
  roomMarkers(markers, "REMATCH", kMbsO01Room2X);
  return markers;
}

bool writeMbsO01Data(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  qelmapb::Map rooms;
  rooms.width = kScreens;
  rooms.height = 1;
  for (uint32_t x = 0; x < kScreens; ++x)
    rooms.cellWords.push_back(qelmapb::cellWord(x == 0 ? 0 : 1, x + 1 == kScreens ? 0 : 1, 0, 0, 0, 1));
  return put(ctx, "osb", kMbsO01Package, w::writePackage(mbsO01Package()), error) &&
         qeldatatool::writeDataFile(ctx, kMbsO01Set, stb->mode,
                                    qelsetdata::writeSetData(mbsO01StageSets(), mbsO01StageMarkers(), kMbsO01Scroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kMbsO01Scroll, scb->mode, qelscroll::writeMap(mbsO01StageScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, kMbsO01Map, rooms, error);
}

}  // namespace qeldemo
