/*
 * Draws the first boss's spider texel by texel into a strip of six square cells, then wraps the
 * strip in a package with rectangles, a palette group and named tracks. The tracks refer to cells
 * by their place in the strip. The web strand is added to the same package after the body is
 * complete, and the result is filed under the boss's package name.
 */
#include "tools/demo/QelDemoBs01Body.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoBs01Minions.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kCell = 96, kBodyCells = 6;
constexpr uint32_t kTexW = kCell * kBodyCells, kTexH = kCell;
// The order is the cell order: spiderTexel gets the frame from x / kCell and the tracks use the
// same numbers, so a new frame also needs kBodyCells raised.
enum Frame : uint32_t { kWait0, kWait1, kOmen, kFiring, kJump, kDeath };

// A spider from above: a round abdomen, a smaller head below it, eight
// legs; the omen frame glows red, firing opens the jaws, the jump frame
// tucks the legs, death is grey.
uint32_t spiderTexel(uint32_t x, uint32_t y) {
  const uint32_t frame = x / kCell;
  // Sampling at texel centres maps a cell to -1..1 with v up; column 0 gives u = -0.99, column 48
  // gives 0.01.
  const double u = ((x % kCell) + 0.5) / kCell * 2 - 1, v = 1 - (y + 0.5) / kCell * 2;
  const bool tucked = frame == kJump;
  const uint32_t shell = frame == kDeath ? 0x707070 : (frame == kOmen ? 0xA02040 : 0x402060);
  const uint32_t mark = frame == kDeath ? 0x909090 : 0xE0C040;
  // Abdomen and head.
  const double au = u, av = v - 0.18, hu = u, hv = v + 0.38;
  // The circles overlap, their centres 0.56 apart against radii of 0.42 and 0.2; the abdomen is
  // tested first and covers the head there.
  const double ad = std::sqrt(au * au + av * av), hd = std::sqrt(hu * hu + hv * hv);
  if (ad < 0.42) {
    if (std::fabs(au) < 0.08 && std::fabs(av) < 0.25) return argb(1, mark);
    return argb(1, ad > 0.36 ? 0x180820 : shell);
  }
  if (hd < 0.2) {
    const bool eye = std::fabs(std::fabs(hu) - 0.08) < 0.04 && std::fabs(hv + 0.05) < 0.04;
    if (eye) return argb(1, frame == kOmen || frame == kFiring ? 0xFF4040 : 0xFFFFFF);
    return argb(1, hd > 0.15 ? 0x180820 : shell);
  }
  // The head has already returned for hd below 0.2, so on the centre line the jaws show just from
  // 0.2 to 0.32 below its centre.
  if (frame == kFiring && std::fabs(hu) < 0.1 && hv < -0.18 && hv > -0.32) return argb(1, 0xFFE0A0);
  // Legs: four a side, bent lines from the body outward.
  const double reach = tucked ? 0.62 : (frame == kWait1 ? 0.9 : 0.95);
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 4; ++k) {
      const double by = 0.05 - 0.15 * k, ty = (0.45 - 0.3 * k) * (tucked ? 0.7 : 1.0) + (frame == kWait1 ? 0.04 : 0);
      const double bx = side * 0.3, tx = side * reach;
      const double dx = tx - bx, dy = ty - by, len = std::sqrt(dx * dx + dy * dy);
      // Clamping the projection to 0..1 keeps the nearest point on the leg and rounds its ends.
      // The length cannot be zero, as reach is at least 0.62 and the base sits at 0.3.
      const double t = std::clamp(((u - bx) * dx + (v - by) * dy) / (len * len), 0.0, 1.0);
      const double px = bx + dx * t - u, py = by + dy * t - v;
      // A squared distance: 0.0012 is a radius of about 0.035, or 1.7 texels at 48 texels a unit.
      if (px * px + py * py < 0.0012) return argb(1, 0x201028);
    }
  return 0u;
}

w::Track bodyTrack(const std::string& name, std::vector<uint32_t> cells, float frame, bool once) {
  return cellTrack(name, cells, frame, once, 8);
}

}  // namespace

w::Package bs01Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kTexW, kTexH, spiderTexel));
  for (uint32_t i = 0; i < kBodyCells; ++i)
    p.cells.push_back(w::quadCell(float(kCell), float(kCell), float(i * kCell) / kTexW, 0.0f,
                                  float((i + 1) * kCell) / kTexW, float(kCell) / kTexH));
  // Contact damage from the abdomen and head; hits on the whole body.
  p.cellRects.assign(kBodyCells, {{{0, 0, 48, 64, 0}}, {{0, 0, 64, 72, 0}}});
  enemyPalette(p, "Bs01_01.osp");
  p.tracks.push_back(bodyTrack("Wait", {kWait0, kWait1}, 16, false));
  p.tracks.push_back(bodyTrack("Death", {kDeath, kDeath}, 30, false));
  p.tracks.push_back(bodyTrack("Shell_Attack01_omen", {kOmen, kWait0}, 4, false));
  p.tracks.push_back(bodyTrack("Shell_Attack01_firing", {kFiring, kFiring}, 20, false));
  // The time is per cell, so the length is divided by the two cells: 20 / 2 gives 10 frames each.
  p.tracks.push_back(bodyTrack("Shell_Attack01_Return", {kFiring, kWait0}, kBs01ReturnLength / 2, true));
  p.tracks.push_back(bodyTrack("Shell_Attack02_omen", {kOmen, kWait1}, 4, false));
  p.tracks.push_back(bodyTrack("Shell_Attack02_firing", {kFiring, kFiring}, 20, false));
  p.tracks.push_back(bodyTrack("jump_Up", {kJump, kJump}, 12, false));
  p.tracks.push_back(bodyTrack("jump_Down", {kJump, kJump}, 12, false));
  p.tracks.push_back(bodyTrack("jump_Landing", {kWait1, kWait0}, kBs01LandingLength / 2, true));
  p.tracks.push_back(bodyTrack("web_move", {kWait0, kWait1}, 3, false));
  // Needs the body's texture, cells and rectangles in place: it adds 12 rows below the picture,
  // rescales the existing cells (their lower edge goes from 1 to 96 / 108) and appends the
  // strand's cells as 6 and 7.
  addBs01WebTracks(p);
  paletteShaded(p);
  return p;
}

bool writeBs01BodyData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kBs01Package, w::writePackage(bs01Package()), error);
}

}  // namespace qeldemo
