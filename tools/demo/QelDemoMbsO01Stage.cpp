#include "tools/demo/QelDemoMbsO01Stage.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoBs07Stage.h"
#include "tools/demo/QelDemoMbsO01.h"
#include "tools/demo/QelDemoSounds.h"
#include "tools/demo/QelDemoWriter.h"
#include "tools/mapb/QelMapbWriter.h"
#include "tools/sound/QelSoundWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kTilesX = 26, kTilesY = 15;
// The west end's screens; the whole map's screens across and down.
constexpr uint32_t kScreens = 5, kScreensAcross = 43, kScreensDown = 7;
constexpr uint32_t kColumns = kTilesX * kScreens;
enum Tile : uint16_t {
  kOpen = 0, kSolid, kWater,
  // The second form's back wall and the colours the form's sequences give it.
  kBack, kPurple, kRed, kGreen, kBlue, kYellow, kBlack, kTileCount
};
static_assert(std::size(kBs07BackColours) == kTileCount - kBack);
constexpr uint32_t kWaterCode = 0x08000000u;
constexpr uint32_t kFloorRows = 2, kWaterRows = 3, kDoorRows = 4;

uint32_t texel(uint32_t tile, uint32_t x, uint32_t y) {
  switch (tile) {
    case kOpen: return 0x00000000u;
    case kSolid: return y < 3 ? 0xFF6090A8u : ((x * 3 + y * 5) % 7 == 0 ? 0xFF303848u : 0xFF485868u);
    case kWater: return y < 2 ? 0xC0A0D0F0u : 0xA03060C0u;
    default: return (x + y) % 8 == 0 ? 0xFF101010u : kBs07BackColours[tile - kBack];
  }
}

constexpr uint32_t col(float x) { return uint32_t(x / 16.0f); }
constexpr uint32_t row(float y) { return uint32_t(y / 16.0f); }

// The west end's tiles by column and row from the bottom.
uint16_t westTileAt(uint32_t x, uint32_t y) {
  if (y < kFloorRows || y >= kTilesY || x == 0 || x == kColumns - 1) return kSolid;
  // Walls at both sides of each room, open at the floor for the doorway.
  for (float room : {kMbsO01Room1X, kMbsO01Room2X}) {
    const uint32_t left = uint32_t(room / 16.0f), right = left + kTilesX - 1;
    if ((x == left || x == right) && y >= kFloorRows + kDoorRows) return kSolid;
    if (x > left + 1 && x < right - 1 && y < kFloorRows + kWaterRows) return kWater;
  }
  return kOpen;
}

bool inside(uint32_t x, uint32_t y, float west, float east, float floor, float ceiling) {
  return x >= col(west) && x < col(east) && y >= row(floor) && y < row(ceiling);
}

// Every tile of the map: rock but for the west end, the two halls and the
// room under the first.
uint16_t tileAt(uint32_t x, uint32_t y) {
  if (x < kColumns) return westTileAt(x, y);
  if (inside(x, y, kOmegaLedgeWest, kOmegaLedgeEast, kOmegaLedgeFloor, kOmegaLedgeCeiling)) return kOpen;
  if (inside(x, y, kOmegaFirstWest, kOmegaFirstEast, kOmegaHallFloor, kOmegaHallCeiling)) return kOpen;
  if (inside(x, y, kOmegaChangeWest, kOmegaChangeEast, kOmegaChangeFloor, kOmegaChangeCeiling)) return kOpen;
  if (inside(x, y, kOmegaSecondWest, kOmegaSecondEast, kOmegaHallFloor, kOmegaHallCeiling))
    return x > col(kOmegaSecondWest) && x + 1 < col(kOmegaSecondEast) && y > row(kOmegaHallFloor) + 1 &&
                   y + 2 < row(kOmegaHallCeiling)
               ? kBack
               : kOpen;
  return kSolid;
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

// The shutters across a room's doorways while its fight runs: the bouncing
// bodies stay in the room, and the way on opens when they are gone.
void roomShutters(std::vector<qelsetdata::Entry>& out, uint8_t fight, float left) {
  const float door = float(kDoorRows * 16), middle = kMbsO01Floor + door / 2.0f;
  for (float x : {left + 8.0f, left + kMbsO01RoomWidth - 8.0f})
    out.push_back({0x600FA, x, middle, 0, fight, 16, int32_t(door), 0, 0});
}

}  // namespace

qelscroll::Map mbsO01StageScroll() {
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  tileStrip(m, kTileCount, texel);
  m.codes = {0, 16, kWaterCode, 0, 0, 0, 0, 0, 0, 0};
  gridLayer(m, kScreensAcross, kScreensDown, tileAt, true);
  // The second form's arena and the room under it, where the first form's
  // end sets the pilot down, are rooms apart from the first form's hall and
  // from each other, joined by the door: the second form is made only once
  // the pilot comes into its arena, when the first form's fight is over.
  roomCells(m, kScreensAcross, kScreensDown, [](uint32_t column, uint32_t row) {
    if (float(column * kTilesX * 16) < kOmegaSecondWest) return 0u;
    return float(row * kTilesY * 16) < kOmegaChangeCeiling ? 2u : 1u;
  });
  addBs07BackSequences(m, kBack);
  return m;
}

std::vector<qelsetdata::Set> mbsO01StageSets() {
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  sets[0].kinds = {0x600FF, 0x600FE, 0x600FC, 0x6001C, 0x20241, 0x600FA};
  roomEntries(sets[0].entries, 0, 13, kMbsO01Room1X);
  roomEntries(sets[0].entries, 1, 14, kMbsO01Room2X);
  roomShutters(sets[0].entries, 13, kMbsO01Room1X);
  roomShutters(sets[0].entries, 14, kMbsO01Room2X);
  // On the third layer, the story's triggers; east of the rooms the meeting
  // with Hobb, who stands there until he is met (game flag 164).
  sets[2].kinds = {0x6001D, 0xA0002, 0x20131, 0x70000};
  sets[2].entries = {
      // In the corridor between mid-boss O01's rooms, a large life
      // refill: the vehicle boards with what the tank had left, and meets
      // the rematch with what the first match left.
      {0x70000, kMbsO01RefillX, kMbsO01Floor + 8.0f, 0, kMbsO01RefillType, 0, 0, 0, 0},
      // In the first form's hall, between its door and the waking talk,
      // another: the vehicle meets the first form with its life whole.
      {0x70000, kOmegaFirstRefillX, kOmegaHallFloor + 8.0f, 0, kMbsO01RefillType, 0, 0, 0, 0},
      // On the arrival's ledge, the rival's attack.
      {0x6001D, kOmegaRivalTriggerX, kOmegaLedgeFloor + 48.0f, 0, uint8_t(kOmegaRivalEvent), 4 << 8 | 8, 0, 0, 0},
      {0x6001D, kOmegaHobbTriggerX, kMbsO01Floor + 48.0f, 0, uint8_t(kOmegaHobbEvent), 4 << 8 | 8, 0, 0, 0},
      {0xA0002, kOmegaHobbX, kMbsO01Floor, 0, 0, 0, 0, 0, 0},
      // Over the ledge, the rival's machine (mid-boss D01's third variant),
      // whose attack flies it in from the side of a screen-sized box round
      // its home. It lies beyond its kind's reach of the arrival's start, so
      // it is made only once the pilot walks on towards the trigger, when
      // the stage's events run and it can take the script's messages.
      {0x20131, kOmegaRivalX, kOmegaRivalY, 0, 2, 416, 240, 0, 0},
  };
  // The final boss, on the second layer. The first form's hall: the waking
  // talk's trigger, then fight 18's trigger box, walk-in mark and camera
  // frame over the hall's two eastern screens, and the form at its home.
  const float firstMiddle = kOmegaFirstHomeX, hallY = kOmegaHallFloor;
  sets[1].kinds = {0x6001D, 0x600FF, 0x600FE, 0x600FC, 0x20500, 0x20501};
  sets[1].entries = {
      {0x6001D, kOmegaWakeX, hallY + 48.0f, 0, uint8_t(kOmegaWakeEvent), 4 << 8 | 8, 0, 0, 0},
      {0x600FF, kOmegaFirstTriggerX, hallY + 24.0f, 0, 18, 96, 48, 0, 0},
      {0x600FE, kOmegaFirstWalkInX, hallY + 8.0f, 0, 18, 0, 0, 0, 0},
      {0x600FC, firstMiddle, hallY + 208.0f, 0, 18, 832, 480, 0, 0},
      {0x20500, kOmegaFirstHomeX, hallY + 64.0f, 0, 0, 0, 0, 0, 0},
      // The room under the hall: the finale's trigger round the point the
      // pilot is set down at.
      {0x6001D, kOmegaChangeX, kOmegaChangeY, 0, uint8_t(kOmegaFinaleEvent), 4 << 8 | 4, 0, 0, 0},
      // The second form's arena, closed: fight 19's trigger box round the
      // point the finale stands the pilot at, its walk-in mark, its camera
      // frame and the form on its floor.
      {0x600FF, kOmegaStandX, hallY + 24.0f, 0, 19, 96, 48, 0, 0},
      {0x600FE, kOmegaSecondWalkInX, hallY + 8.0f, 0, 19, 0, 0, 0, 0},
      {0x600FC, (kOmegaSecondWest + kOmegaSecondEast) / 2.0f, hallY + 208.0f, 0, 19, 832, 480, 0, 0},
      {0x20501, kOmegaSecondHomeX, hallY + 8.0f, 0, 0, 0, 0, 0, 0},
  };
  return sets;
}

std::vector<qelsetdata::Set> mbsO01GuestStageSets() {
  std::vector<qelsetdata::Set> sets = mbsO01StageSets();
  std::erase_if(sets[2].entries, [](const qelsetdata::Entry& e) { return e.kind == 0x70000; });
  sets[2].kinds.push_back(0x70000);
  sets[2].entries.push_back(
      {0x70000, kOmegaGuestItemX, kOmegaLedgeFloor + 8.0f, 0, kOmegaGuestItemType, 0, 0, 0, 0});
  return sets;
}

std::vector<qelsetdata::Marker> mbsO01StageMarkers() {
  // The arrival's start and Omelle's place on the ledge; the door pairs
  // between the west end and the first form's hall and between the ledge
  // and the west end, facing right.
  const int32_t right = std::bit_cast<int32_t>(1.0f);
  std::vector<qelsetdata::Marker> markers = {{"Start0", kOmegaArrivalX, kOmegaLedgeFloor + 8.0f, 1},
                                             {"DEMO_APPEAR_OMELLE", kOmegaOmelleX, kOmegaLedgeFloor + 8.0f, 1},
                                             {"DEMO_COME_LISME_TO_OMELLE", kOmegaMeetX, kOmegaLedgeFloor + 8.0f, 1},
                                             {"NPC_HOBB", kOmegaHobbX + 40.0f, kMbsO01Floor + 8.0f, 0},
                                             {"Inner0", kMbsO01DoorX, kMbsO01Floor + 8.0f, right},
                                             {"Inner1", kOmegaFirstDoorX, kOmegaHallFloor + 8.0f, right},
                                             {"Inner2", kOmegaLedgeDoorX, kOmegaLedgeFloor + 8.0f, right},
                                             {"Inner3", kOmegaWestDoorX, kMbsO01Floor + 8.0f, right}};
  roomMarkers(markers, "FIRST_MATCH", kMbsO01Room1X);
  roomMarkers(markers, "REMATCH", kMbsO01Room2X);
  // The door pair from the room under the first form's hall up to the
  // second form's arena. The finale that the first form's fall starts
  // leaves the pilot where its end demo sets him down, and the door takes
  // him to the second form's fight. It is the fourth pair: the area's inner
  // door 4 is kept for the player group's door.
  markers.push_back({"Inner6", kOmegaBelowDoorX, kOmegaChangeFloor + 8.0f, right});
  markers.push_back({"Inner7", kOmegaStandX, kOmegaHallFloor + 8.0f, right});
  return markers;
}

bool writeMbsO01Data(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  // The mini map's rooms: the west end's screens along the bottom row. The
  // guest's pause map reads its copy from the add-on folder.
  qelmapb::Map rooms;
  rooms.width = kScreensAcross;
  rooms.height = kScreensDown;
  rooms.cellWords.assign(size_t{kScreensAcross} * kScreensDown, 0);
  for (uint32_t x = 0; x < kScreens; ++x)
    rooms.cellWords[size_t{kScreensDown - 1} * kScreensAcross + x] =
        qelmapb::cellWord(x == 0 ? 0 : 1, x + 1 == kScreens ? 0 : 1, 0, 0, 0, 1);
  // What the area's stages load besides: the planet's picture, a dark
  // violet disc, the area's sound group with the tune of the final area
  // before its arrival, and the top view's empty map page.
  const w::Package planet = picture({"Planet_Omega", "Planet"}, 64, 64, [](uint32_t x, uint32_t y) -> uint32_t {
    const int dx = int(x) - 32, dy = int(y) - 32, d = dx * dx + dy * dy;
    return d < 900 ? (d < 600 ? 0xFF281848u : 0xFF7050B0u) : 0u;
  });
  QelSoundGroupWriter group;
  group.addPcm(rangeCue(kOmegaArrivalMusic, music({98.0, 110.0, 98.0, 87.3, 98.0, 116.5, 110.0, 87.3}, 0.25, 3500), true));
  // The bad ending plays the same tune on the ending-demo map, where area
  // O's group is not loaded: it is filed for loading on demand as well.
  const QelBytes groupBytes = group.finish();
  return put(ctx, "osb", "Planet_Omega.osb", w::writePackage(planet), error) &&
         put(ctx, "plain", "Sounds/GROUP_TRV2_AREA_O.bigrp", groupBytes, error) &&
         put(ctx, "plain", qelSoundOnDemandName(kOmegaArrivalMusic) + ".bigrp", groupBytes, error) &&
         qelmapb::writeMap(ctx, "Area_O_Top.mapb", qelmapb::Map(), error) &&
         put(ctx, "osb", kMbsO01Package, w::writePackage(mbsO01Package()), error) &&
         qeldatatool::writeDataFile(ctx, kMbsO01Set, stb->mode,
                                    qelsetdata::writeSetData(mbsO01StageSets(), mbsO01StageMarkers(), kMbsO01Scroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kMbsO01GuestSet, stb->mode,
                                    qelsetdata::writeSetData(mbsO01GuestStageSets(), mbsO01StageMarkers(),
                                                             kMbsO01Scroll),
                                    stb->flags, stb->key, error) &&
         qeldatatool::writeDataFile(ctx, kMbsO01Scroll, scb->mode, qelscroll::writeMap(mbsO01StageScroll()),
                                    scb->flags, scb->key, error) &&
         qelmapb::writeMap(ctx, kMbsO01Map, rooms, error) &&
         qelmapb::writeMap(ctx, std::string("Addon:1:") + kMbsO01Map, rooms, error);
}

}  // namespace qeldemo
