#include "tools/demo/QelDemoGmk12Corridor.h"

#include <cstdint>

namespace qeldemo {
namespace {

constexpr int32_t kTile = 16;
constexpr float kFloorY = kGmk12FloorY;
// The floor's row, counted from the map's bottom row.
constexpr int32_t kFloorRow = int32_t(kFloorY) / kTile - 1;
// Ceilings at this height: over the vertical lines only, so the lanes the
// arm drops into are open to the sky.
constexpr int32_t kCeilingRow = 14;
constexpr int32_t kWallTop = 16;
// The vertical lines, the lanes they name and the horizontal line.
constexpr float kLineVulcanX = 8960.0f, kLaneVulcanX = 8640.0f;
constexpr float kLinePunchX = 9120.0f, kLanePunchX = 8800.0f;
constexpr float kLineSideX = 8200.0f, kLaneSideY = kFloorY + 24.0f;

void solid(std::vector<std::string>& rows, int32_t column, int32_t rowFromFloor) {
  const int32_t r = int32_t(rows.size()) - 1 - kFloorRow - rowFromFloor;
  if (r < 0 || column < 0 || column >= int32_t(rows[size_t(r)].size())) return;
  rows[size_t(r)][size_t(column)] = '#';
}

}  // namespace

void carveGmk12Corridor(std::vector<std::string>& rows) {
  const int32_t west = int32_t(kGmk12CorridorWestX) / kTile;
  for (int32_t r = 1; r <= kWallTop; ++r) solid(rows, west, r);
  for (const float x : {kLineVulcanX, kLinePunchX})
    for (int32_t c = int32_t(x) / kTile - 1; c <= int32_t(x) / kTile + 1; ++c) solid(rows, c, kCeilingRow);
}

qelsetdata::Set gmk12CorridorSet(const char* layerName) {
  qelsetdata::Set set{layerName, {}, {}};
  set.kinds = {0x60011, 0x60019, 0x60028};
  const int32_t key = kGmk12CorridorKey;
  set.entries = {
      // The arena gate: variant 1, 8 cells, flags 787 + 2 and 819 + 2.
      {0x60011, kGmk12GateX, kFloorY + 8.0f, 0, 1, 8, 2, key},
      // Vertical lines: pattern 0 (vulcan, then punch) and 1 (punch), each
      // dropping the arm into its lane; 16 pixels thick.
      {0x60019, kLineVulcanX, kFloorY + 32.0f, 0, 0, 16, int32_t(kLaneVulcanX), key},
      {0x60019, kLinePunchX, kFloorY + 32.0f, 0, 1, 16, int32_t(kLanePunchX), key},
      // The horizontal line along the floor from the west wall: pattern 2,
      // the arm coming in from the side at the tank's height.
      {0x60028, kLineSideX, kFloorY + 8.0f, 0, 2, 16, int32_t(kLaneSideY), key},
  };
  return set;
}

void addGmk12Tracks(qelosbwriter::Package& p) {
  struct Copy {
    const char* from;
    const char* to;
  };
  // One arm launched: the body keeps the other (the look of both arms on).
  constexpr Copy kCopies[] = {
      {"stay_armed", "stay_arm_R"},           {"stay_armed", "stay_arm_L"},
      {"punch_standby", "punch_standby_L"},   {"punch_standby", "punch_standby_R"},
      {"punch_armlaunch", "punch_armlaunch_L"}, {"punch_armlaunch", "punch_armlaunch_R"},
      {"damage", "damage_armR"},              {"damage", "damage_armL"},
      {"damage_back", "damage_backarmR"},     {"damage_back", "damage_backarmL"},
      {"missile_eff", "vulcanarm_shellend"},
  };
  for (const Copy& c : kCopies)
    for (size_t i = 0; i < p.tracks.size(); ++i)
      if (p.tracks[i].name == c.from) {
        qelosbwriter::Track t = p.tracks[i];
        t.name = c.to;
        p.tracks.push_back(t);
        break;
      }
}

}  // namespace qeldemo
