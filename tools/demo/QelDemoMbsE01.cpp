/*
 * Paints an atlas of eleven cells in one row and wraps it into the sprite package of a boss and
 * its shots. The value of a cell in the enum is its column in the atlas and its index among the
 * quads and rectangles, and the tracks refer to it by that number. Body tracks pass through a
 * helper that adds the tail's node, while the drill and the shots are plain cell tracks. The
 * palette flag changes nothing but the palette steps.
 */
#include "tools/demo/QelDemoMbsE01.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kCell = 64;
// Cells: standing, running, jumping, the foot form, the drill, an empty one;
// the shots' bud, open flower, wilted flower, tail and tail joint.
enum Cell : uint32_t { kStand, kRun, kJump, kFoot, kDrill, kEmpty, kBud, kFlower, kWilt, kTail, kJoint, kCellCount };

// Turns a texel into u and v from -1 to 1 within its cell, v upward, and returns 0 for
// transparent.
uint32_t texel(uint32_t x, uint32_t y) {
  const uint32_t cell = x / kCell;
  const double u = ((x % kCell) + 0.5) / kCell * 2 - 1, v = 1 - (y + 0.5) / kCell * 2;
  // Below 1 inside an ellipse centred at v = -0.3 with half axes 0.8 and 0.5, so the body spans v
  // from -0.8 to 0.2.
  const double body = std::sqrt((u / 0.8) * (u / 0.8) + ((v + 0.3) / 0.5) * ((v + 0.3) / 0.5));
  switch (cell) {
    case kStand:
    case kRun:
    case kJump:
    case kFoot: {
      const uint32_t hide = cell == kFoot ? 0x806040 : 0xA07040;
      if (body < 1) return argb(1, v > -0.1 && u > 0.4 ? 0xF0E0C0 : hide);
      // The ellipse was tested before this, so the dark strip shows only where the body leaves it
      // uncovered.
      if (cell == kRun && v < -0.7 && std::fabs(u) < 0.6) return argb(1, 0x503020);
      return 0u;
    }
    // A triangle with its base at u = 0, half height 0.5, narrowing to a point at u = 1; at u =
    // 0.5 the half height is 0.25.
    case kDrill: return u > 0 && std::fabs(v) < (1 - u) * 0.5 ? argb(1, 0xC0C0D0) : 0u;
    case kBud:
    case kFlower:
    case kWilt: {
      // A stem from the cell's foot, topped by a bud or a five-petal bloom.
      const double r = std::sqrt(u * u + (v + 0.55) * (v + 0.55));
      if (std::fabs(u) < 0.04 && v < -0.55) return argb(1, 0x40A040);
      if (cell == kBud) return r < 0.12 ? argb(1, 0xE060A0) : 0u;
      // The edge swings between radius 0.12 and 0.32 five times around the centre, which makes the
      // petals. The stem is tested earlier and so lies over the lower ones.
      const double petal = 0.22 + 0.1 * std::cos(5 * std::atan2(v + 0.55, u));
      if (r < 0.08) return argb(1, 0xFFE060);
      return r < petal ? argb(1, cell == kFlower ? 0xF070B0 : 0x806070) : 0u;
    }
    // The half height falls from 0.16 in the middle to 0.04 at both ends.
    case kTail: return std::fabs(v) < 0.12 * (1 - std::fabs(u)) + 0.04 ? argb(1, 0xA07040) : 0u;
    case kJoint: return u * u + v * v < 0.04 ? argb(1, 0x805030) : 0u;
    default: return 0u;
  }
}

w::Track body(const std::string& name, const std::vector<uint32_t>& cells, float frame, bool once) {
  w::Track t = cellTrack(name, cells, frame, once);
  // Sits 24 units behind the centre, as the body's light patch faces +x, and draws nothing because
  // its cell is transparent.
  t.nodes.push_back(still("TailPos", kEmpty, -24.0f, 8.0f));
  return t;
}

}  // namespace

w::Package mbsE01Package(bool palette) {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kCell * kCellCount, kCell, texel));
  // Cuts the strip into equal cells in atlas order, which keeps the quads' indices equal to the
  // values of Cell.
  addStripCells(p, kCell * kCellCount, kCell, kCellCount, kCell);
  p.cellRects.assign(kCellCount, {});
  for (uint32_t c : {kStand, kRun, kJump, kFoot}) p.cellRects[c] = {{{0, 8, 40, 24, 0}}, {{0, 8, 48, 28, 0}}};
  // Attack only, and moved to x = 16 because the drill is painted in the right half of its cell.
  p.cellRects[kDrill] = {{{16, 0, 32, 16, 1}}, {}};
  for (uint32_t c : {kBud, kFlower, kWilt}) p.cellRects[c] = {{{0, -24, 12, 12, 0}}, {}};
  p.cellRects[kTail] = {{{0, 0, 16, 8, 0}}, {}};
  // The palette labels of the body and the flowers' five colours.
  if (palette)
    enemyPalette(p, "Mbse01_01.osp", {"N_Wait", "Damage", "Critical", "T_Wait", "S_Wait", "W_Wait", "F_Wait"});
  p.tracks.push_back(body("N_Wait", {kStand, kStand}, 20, false));
  p.tracks.push_back(body("N_Move", {kRun, kStand}, 6, false));
  p.tracks.push_back(body("N_Drift", {kRun, kStand}, kMbsE01DriftLength / 2, true));
  // These three sets share the same jump pictures. The foot form has its own cell and is added
  // separately below.
  for (const char* set : {"N_", "W_", "T_"}) {
    const std::string s = set;
    p.tracks.push_back(body(s + "Jamp_Up", {kJump, kJump}, 10, false));
    p.tracks.push_back(body(s + "Jamp_Down", {kJump, kJump}, 10, false));
    p.tracks.push_back(body(s + "Jamp_Landing", {kStand, kStand}, kMbsE01LandingLength / 2, true));
  }
  p.tracks.push_back(body("T_Wait", {kStand, kStand}, 20, false));
  p.tracks.push_back(body("F_Jamp_Up", {kFoot, kFoot}, 10, false));
  p.tracks.push_back(body("F_Jamp_Down", {kFoot, kFoot}, 10, false));
  p.tracks.push_back(body("F_Jamp_Landing", {kFoot, kFoot}, kMbsE01LandingLength / 2, true));
  p.tracks.push_back(body("F_Attack", {kFoot, kJump}, 8, true));
  p.tracks.push_back(body("F_TurnAround", {kFoot, kFoot}, kMbsE01TurnLength / 2, true));
  p.tracks.push_back(body("S_Rotation", {kJump, kRun}, 3, false));
  p.tracks.push_back(cellTrack("S_Drill", {kDrill, kDrill}, 4, false));
  p.tracks.push_back(cellTrack("S_Drill_Naname", {kDrill, kDrill}, 4, false));
  // Shows the drill for 3 of the 6 frames, then the empty cell for the rest.
  p.tracks.push_back(cellTrack("S_Drill_End", {kDrill, kEmpty}, kMbsE01DrillEndLength / 2, true));
  // The shots: the flower's bud, growth and withering, the tail and its joint.
  p.tracks.push_back(cellTrack("Dud_Start", {kBud}, 8, false));
  // Two cells of 8 frames each: the bud turns into the open flower halfway through the 16.
  p.tracks.push_back(cellTrack("Dud_Grow", {kBud, kFlower}, kMbsE01FlowerGrowLength / 2, true));
  p.tracks.push_back(cellTrack("Flower_End", {kFlower, kWilt}, kMbsE01FlowerEndLength / 2, true));
  p.tracks.push_back(cellTrack("T_Tail", {kTail}, 8, false));
  p.tracks.push_back(cellTrack("T_Joint", {kJoint}, 8, false));
  // Takes the same seven labels as the palette group above; a change to one list belongs in the
  // other too.
  if (palette) paletteShaded(p, {"N_Wait", "Damage", "Critical", "T_Wait", "S_Wait", "W_Wait", "F_Wait"});
  return p;
}

}  // namespace qeldemo
