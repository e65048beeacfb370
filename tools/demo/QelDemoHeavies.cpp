/*
 * Draws two enemies as strips of cells and builds their packages: painters colour the pixels, then
 * the package functions add hit rectangles, tracks and palettes by cell number. The cell enums tie
 * these steps together, so a cell moved in an enum must move in its painter too. Palettes are set
 * up last, once the texture and tracks are in place, and the writer files both packages in turn.
 */
#include "tools/demo/QelDemoHeavies.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// T15's cells, 24 pixels square: per facing a stance, a stride and the open
// jaws, then the shells.
enum T15Cell : uint32_t { kFacingCells = 3, kIce = 12, kMelt, kFire, kT15Cells };
// Four facings of three poses fill cells 0 to 11, which is why the shells start at 12.
constexpr uint32_t kT15Cell = 24;

// Facing 0 looks down the screen (toward the viewer), 1 right, 2 left, 3 up.
void facingAxes(uint32_t facing, double& fx, double& fy) {
  // The second number points up the screen, so facing 0 is (0, -1). The facing must be 0 to 3.
  static const double axes[4][2] = {{0, -1}, {1, 0}, {-1, 0}, {0, 1}};
  fx = axes[facing][0];
  fy = axes[facing][1];
}

Texel crawler() {
  return [](uint32_t x, uint32_t y) {
    const uint32_t frame = x / kT15Cell;
    // Pixel centres are mapped to -1 to 1 on both axes, with v flipped to point up.
    const double u = ((x % kT15Cell) + 0.5) / kT15Cell * 2 - 1, v = 1 - (y + 0.5) / kT15Cell * 2;
    if (frame >= kIce) {
      const double d = std::sqrt(u * u + v * v);
      if (frame == kMelt) return d < 0.35 ? argb(0.5, 0xC0E8FF) : 0u;
      if (d >= 0.45) return 0u;
      if (frame == kIce) return argb(1, d > 0.3 ? 0x60A0E0 : 0xE0F4FF);
      return argb(1, d > 0.3 ? 0xE04010 : 0xFFE060);
    }
    // Cell 7, for example, is facing 2 (left) in pose 1, the stride.
    const uint32_t facing = frame / kFacingCells, pose = frame % kFacingCells;
    double fx, fy;
    facingAxes(facing, fx, fy);
    // Along the facing (a) and across it (b).
    const double a = u * fx + v * fy, b = u * -fy + v * fx;
    // The stride shifts the legs of one side back and those of the other forward by 0.12, so the
    // two sides step in turn.
    const double stride = pose == 1 ? 0.12 : 0.0;
    // Below 1 is inside the body, an ellipse about 0.74 long and 0.59 wide from its middle, so the
    // legs at 0.62 stick out past its sides.
    const double m = (a * a) / 0.55 + (b * b) / 0.35;
    const bool leg = std::fabs(std::fabs(b) - 0.62) < 0.1 && std::fabs(a + (b > 0 ? stride : -stride)) < 0.4;
    if (m >= 1.0 && !leg) {
      // The two horns lean together, from 0.3 off the middle line at their root to 0.14 at the
      // tip.
      const bool horn = a > 0.55 && a < 0.95 && std::fabs(std::fabs(b) - 0.3 + (a - 0.55) * 0.4) < 0.07;
      return horn ? argb(1, 0xF0E8D0) : 0u;
    }
    if (leg) return argb(1, 0x302018);
    if (m > 0.8) return argb(1, 0x281810);
    // Tested before the eyes, so the open jaws cover most of them.
    if (pose == 2 && a > 0.35 && std::fabs(b) < 0.25) return argb(1, 0x600010);
    const double ex = a - 0.4, ey = std::fabs(b) - 0.22;
    if (ex * ex + ey * ey < 0.012) return argb(1, 0xFFFF80);
    return argb(1, std::fabs(b) < 0.08 ? 0xA06030 : 0xC08040);
  };
}

// T14's cells, 48 pixels square: the blob at its three sprite sizes (16,
// 24 and 32 across, so each band scales up to the next), its pupil at the
// three sizes, and the burst shot with its fading end.
enum T14Cell : uint32_t { kBlobS = 0, kBlobM, kBlobL, kPupilS, kPupilM, kPupilL, kOrb, kOrbEnd, kT14Cells };
constexpr uint32_t kT14Cell = 48;
// Indexed directly by the cell number, so the blob cells must stay the first three of the enum.
constexpr double kBlobRadius[3] = {8, 12, 16};

Texel grower() {
  return [](uint32_t x, uint32_t y) {
    const uint32_t frame = x / kT14Cell;
    // Measured in pixels from the cell's middle, unlike the crawler's -1 to 1, because the radii
    // are in pixels.
    const double u = (x % kT14Cell) + 0.5 - kT14Cell / 2.0, v = kT14Cell / 2.0 - (y + 0.5);
    const double d = std::sqrt(u * u + v * v);
    if (frame <= kBlobL) {
      const double r = kBlobRadius[frame];
      if (d >= r) return 0u;
      if (d > r - 1.5) return argb(1, 0x301040);
      // A pale eye socket the pupil moves in, and a sheen.
      if (d < r * 0.45) return argb(1, 0xF0E8F8);
      const double hx = u + r * 0.4, hy = v - r * 0.45;
      return argb(1, hx * hx + hy * hy < r * r * 0.03 ? 0xE0B0F0 : 0x9040B0);
    }
    // The pupils' radii are 2, 3 and 4 pixels for the three sizes.
    if (frame <= kPupilL) return d < 2.0 + (frame - kPupilS) * 1.0 ? argb(1, 0x100818) : 0u;
    if (frame == kOrb) return d < 4 ? argb(1, d > 2.5 ? 0xC040E0 : 0xFFD0FF) : 0u;
    return d < 5 ? argb(0.5, 0xE080F0) : 0u;
  };
}

}  // namespace

w::Package t15Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kT15Cell * kT15Cells, kT15Cell, crawler()));
  addStripCells(p, kT15Cell * kT15Cells, kT15Cell, kT15Cells, kT15Cell);
  p.cellRects.assign(kT15Cells, {});
  // Each cell holds two lists of rectangles, here a 14 pixel box and a wider 18 pixel one. The
  // melting cell is given none, so a shell has no box in the second half of its end track.
  for (uint32_t c = 0; c < kIce; ++c) p.cellRects[c] = {{{0, 0, 14, 14, 0}}, {{0, 0, 18, 18, 0}}};
  p.cellRects[kIce] = p.cellRects[kFire] = {{{0, 0, 8, 8, 0}}, {{0, 0, 10, 10, 0}}};
  // The order must match the facing numbers of the painter, since the index picks the cells:
  // "Left" is 2 and takes cells 6, 7 and 8.
  static const char* const facings[4] = {"Front", "Right", "Left", "Back"};
  for (uint32_t f = 0; f < 4; ++f) {
    const std::string n = facings[f];
    const uint32_t stand = f * kFacingCells, step = stand + 1, jaws = stand + 2;
    p.tracks.push_back(cellTrack(n + "_Wait", {stand, stand}, 20, false, 8));
    p.tracks.push_back(cellTrack(n + "_Move1", {stand, step}, 12, false, 8));
    p.tracks.push_back(cellTrack(n + "_Move2", {stand, step}, 6, false, 8));
    // Three equal parts, so the jaws stay open for two thirds of the attack and are shut at its
    // end.
    p.tracks.push_back(cellTrack(n + "_Attack", {jaws, jaws, stand}, kT15AttackLength / 3, true, 8));
  }
  p.tracks.push_back(cellTrack("Shell_A", {kIce, kIce}, 20, false));
  p.tracks.push_back(cellTrack("Shell_A_End", {kIce, kMelt}, kT15MeltLength / 2, true));
  p.tracks.push_back(cellTrack("Shell_B", {kFire, kFire}, 20, false));
  enemyPalette(p, "Emh15_01.osp", {"A_Wait", "A_Damage", "A_Critical", "B_Wait", "B_Damage", "B_Critical"});
  // The change labels flash through the three palettes once.
  const uint16_t quarter = kT15ChangeLength / 4;
  // Added to the first palette group, which must exist by now, so this stays after the enemy
  // palette call. The last step returns to palette 0.
  for (const char* label : {"A_Change", "B_Change"})
    p.paletteGroups[0].animes.push_back(
        {hashName(label), 0xFFFF, {{1, quarter}, {2, quarter}, {1, quarter}, {0, quarter}}});
  paletteShaded(p, {"A_Wait", "A_Damage", "A_Critical", "B_Wait", "B_Damage", "B_Critical"});
  return p;
}

w::Package t14Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kT14Cell * kT14Cells, kT14Cell, grower()));
  addStripCells(p, kT14Cell * kT14Cells, kT14Cell, kT14Cells, kT14Cell);
  p.cellRects.assign(kT14Cells, {});
  for (uint32_t b = 0; b < 3; ++b) {
    // The boxes grow with the blob: 14 and 16 for the small one, 22 and 24, then 30 and 32.
    const int32_t size = int32_t(kBlobRadius[b] * 2);
    p.cellRects[kBlobS + b] = {{{0, 0, size - 2, size - 2, 0}}, {{0, 0, size, size, 0}}};
  }
  // The shot fills only the first list; the pupils and the fading shot have no rectangles.
  p.cellRects[kOrb] = {{{0, 0, 8, 8, 0}}, {}};
  static const char* const bodies[3] = {"Wait_Move", "M_Wait_Move", "L_Wait_Move"};
  static const char* const eyes[3] = {"Eye", "M_Eye", "L_Eye"};
  struct Look {
    const char* node;
    double dx, dy;
  };
  static const Look looks[9] = {{"Eye_Center", 0, 0},      {"Eye_Up", 0, 1},         {"Eye_Down", 0, -1},
                                {"Eye_Left", -1, 0},       {"Eye_Right", 1, 0},      {"Eye_Up Left", -0.7, 0.7},
                                {"Eye_Up Right", 0.7, 0.7}, {"Eye_Down Left", -0.7, -0.7}, {"Eye_Down Right", 0.7, -0.7}};
  for (uint32_t b = 0; b < 3; ++b) {
    // The body sits on its box: centre 12 units up at every size.
    const float y = float(kBlobRadius[b] * 1.5);
    w::Track t = cellTrack(bodies[b], {kBlobS + b, kBlobS + b}, 20, false, y);
    // Each look is a named node on the body's track, holding a point a quarter of the radius from
    // its centre: on the large blob "Eye_Right" is 4 to the right at height 24. The diagonals use
    // 0.7 to keep nearly the same distance.
    for (const Look& l : looks) {
      w::Node n;
      n.name = l.node;
      n.tracks = {holdKey(w::kPosX, float(l.dx * kBlobRadius[b] * 0.25)),
                  holdKey(w::kPosY, y + float(l.dy * kBlobRadius[b] * 0.25))};
      t.nodes.push_back(n);
    }
    // The nodes must be on the track before this, as the package receives a copy.
    p.tracks.push_back(t);
    p.tracks.push_back(cellTrack(eyes[b], {kPupilS + b, kPupilS + b}, 20, false));
  }
  p.tracks.push_back(cellTrack("Shell", {kOrb, kOrb}, 20, false));
  p.tracks.push_back(cellTrack("Shell_End", {kOrb, kOrbEnd}, kT14EndLength / 2, true));
  enemyPalette(p, "Emh14_01.osp");
  paletteShaded(p);
  return p;
}

// Stops at the first failure: if the first package cannot be written the second is not tried, and
// if the second fails the first stays on disk.
bool writeHeavyData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kT15Package, w::writePackage(t15Package()), error) &&
         put(ctx, "osb", kT14Package, w::writePackage(t14Package()), error);
}

}  // namespace qeldemo
