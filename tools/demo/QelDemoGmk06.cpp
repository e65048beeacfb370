/*
 * Paints every cell by a per-pixel function and cuts the resulting strips into named tracks. The
 * unit and its effects share one strip of square cells and the beam has a narrower strip of its
 * own; both go through the same strip builder. Each strip's tracks are set while its cells still
 * count from zero, and only then are the two merged with the shell's package into one.
 */
#include "tools/demo/QelDemoGmk06.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoBossShots.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// Forces full alpha, so a painter returns either this or 0, which is a clear pixel.
uint32_t opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// Cells lie side by side in one texture, so the painter finds its cell by dividing x by the cell
// width. Of 8 cells, cell 3 takes the texture from 0.375 to 0.5 across.
w::Package strip(uint32_t cw, uint32_t h, uint32_t count, const Texel& texel) {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(cw * count, h, texel));
  for (uint32_t i = 0; i < count; ++i)
    p.cells.push_back(w::quadCell(float(cw), float(h), float(i) / count, 0.0f, float(i + 1) / count, 1.0f));
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  return p;
}

// Unit cells, 96 by 96 standing on the position: 0 barrel low, 1 barrel
// raised, 2 raised with the sign lamp lit, 3 firing. Effect cells: 4 an
// exhaust puff, 5 dash dust, 6 the muzzle flash, 7 the lock-on reticle.
constexpr uint32_t kUnit = 96;
uint32_t unitTexel(uint32_t x, uint32_t y) {
  const uint32_t cell = x / kUnit;
  const double u = double(x % kUnit) - 48.0, v = 96.0 - double(y);  // v: height above the ground
  const double r = std::sqrt(u * u + (v - 48.0) * (v - 48.0));
  switch (cell) {
    case 4: return r < 14 ? opaque(r < 8 ? 0xC0C0C0 : 0x808080) : 0u;
    case 5: return v < 20 && std::fabs(u) < 30 - v ? opaque(0xB09060) : 0u;
    // The limit swings between 20 and 12 pixels as the angle turns, which gives a star of eight
    // points.
    case 6: return r < 20 - std::fabs(std::sin(std::atan2(v - 48.0, u) * 4)) * 8 ? opaque(r < 8 ? 0xFFFFFF : 0xFFD040) : 0u;
    case 7: {
      const bool ring = r > 26 && r < 31;
      const bool cross = (std::fabs(u) < 2 || std::fabs(v - 48.0) < 2) && r > 10 && r < 40;
      return ring || cross ? opaque(0xFF3030) : 0u;
    }
    default: break;
  }
  // Wheels, hull, turret and the barrel.
  for (double wx : {-30.0, -10.0, 10.0, 30.0})
    if ((u - wx) * (u - wx) + (v - 9) * (v - 9) < 81) return opaque(0x303030);
  // The first part that matches wins, so wheels cover the hull and the turret covers the barrel's
  // root.
  if (v >= 12 && v < 34 && std::fabs(u) < 42) return opaque(v > 30 ? 0x6A8A50 : 0x4E6A3A);
  if (v >= 34 && v < 52 && u > -20 && u < 26) return opaque(cell == 2 && u > 14 && v > 44 ? 0xFF4040 : 0x5A7A44);
  // The barrel from the turret toward the upper left, low or raised.
  const double angle = cell == 0 ? 0.35 : 1.0;
  // Turns the pixel into the barrel's own axes, with the pivot 4 left of the middle and 46 up.
  // Raised, the 44 pixel barrel ends about 24 further left and 37 higher, near height 83, and the
  // firing flash starts there.
  const double bx = -(u + 4), by = v - 46;
  const double along = bx * std::cos(angle) + by * std::sin(angle);
  const double across = -bx * std::sin(angle) + by * std::cos(angle);
  if (along > 0 && along < 44 && std::fabs(across) < 4) return opaque(0x3C4C30);
  if (cell == 3 && along >= 44 && along < 56 && std::fabs(across) < 8) return opaque(0xFFE080);
  return 0u;
}

// Beam cells, 16 by 112 from the position up: 0 the beam starting, 1 the
// full beam.
constexpr uint32_t kBeamW = 16, kBeamH = 112;
// The row is ignored, so the beam is even along its height. Starting it is 8 columns wide, full it
// is 12.
uint32_t beamTexel(uint32_t x, uint32_t) {
  const uint32_t cell = x / kBeamW;
  const double u = std::fabs(double(x % kBeamW) - 7.5);
  const double half = cell == 0 ? 2.0 : 4.0;
  if (u > half + 2) return 0u;
  return opaque(u <= half ? (u < 1.5 ? 0xFFFFFF : 0x80FFF0) : 0x2090A0);
}

}  // namespace

w::Package gmk06Package() {
  w::Package unit = strip(kUnit, kUnit, 8, unitTexel);
  constexpr float kUp = 48.0f;
  // A one-shot track's length is divided by its number of cells, so a still pose is listed twice
  // to keep the divisor at 2.
  unit.tracks = {
      cellTrack("Wait_00", {0}, 8, false, kUp),
      cellTrack("Move1", {0}, 8, false, kUp),
      cellTrack("Move2", {0}, 8, false, kUp),
      cellTrack("Move3", {0}, 8, false, kUp),
      cellTrack("Stop_Left", {0, 0}, kGmk06StopFrames / 2, true, kUp),
      cellTrack("Stop_Right", {0, 0}, kGmk06StopFrames / 2, true, kUp),
      cellTrack("Barrel_Up", {0, 1}, kGmk06BarrelFrames / 2, true, kUp),
      cellTrack("Barrel_Down", {1, 0}, kGmk06BarrelFrames / 2, true, kUp),
      cellTrack("Shot_Sign", {2, 1}, 8, false, kUp),
      cellTrack("Shot_Off", {1}, 8, false, kUp),
      cellTrack("Shot_On", {3}, 8, false, kUp),
      cellTrack("Shot_Back", {1, 1}, kGmk06BarrelFrames / 2, true, kUp),
      cellTrack("Smoke", {4, 4}, kGmk06SmokeFrames / 2, true),
      cellTrack("DashSmoke", {5, 5}, kGmk06SmokeFrames / 2, true, kUp),
      cellTrack("Eff_Muzzle", {6, 6}, kGmk06MuzzleFrames / 2, true),
      cellTrack("LockOn", {7, 7}, 6, false),
  };
  w::Package beam = strip(kBeamW, kBeamH, 2, beamTexel);
  constexpr float kBeamUp = 56.0f;
  beam.tracks = {cellTrack("BeamBamboo_In", {0, 1}, kGmk06BeamInFrames / 2, true, kBeamUp),
                 cellTrack("BeamBamboo_Loop", {1}, 8, false, kBeamUp),
                 cellTrack("BeamBamboo_Out", {1, 0}, kGmk06BeamOutFrames / 2, true, kBeamUp)};
  return merged(merged(std::move(unit), beam), gmk06ShellPackage());
}

}  // namespace qeldemo
