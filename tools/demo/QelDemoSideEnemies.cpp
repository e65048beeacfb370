/*
 * Builds nine enemy packages from code and writes them one after another. Each builder gives strip
 * a function that colours one texel at a time, then adds hit rectangles, a palette group and
 * tracks, and calls paletteShaded once its tracks are in place. Cell numbers are the link between
 * these steps: the branches of the texel function, the order of cellRects and the lists given to
 * cellTrack must change together. Where a second picture needs another cell size, it gets a strip
 * of its own and is merged in before the shading.
 */
#include "tools/demo/QelDemoSideEnemies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// Goes in the last field of a rectangle in list2, where it marks a guard instead of plain body.
// Only the guarding cell of S03 and the shielded cells of S12 carry it.
constexpr uint32_t kGuardAttr = 1u << 26;

// Forces full alpha, so a drawn black texel stays different from the plain 0 that the texel
// functions return for a clear one.
uint32_t argb(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// A package of `count` cells of w by h side by side in one texture.
w::Package strip(uint32_t cw, uint32_t h, uint32_t count, const Texel& texel) {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(cw * count, h, texel));
  // Each cell takes an equal share of the texture's width: with a count of 4, cell 1 runs from
  // 0.25 to 0.5. The division is in float, as whole numbers would give 0 for every left edge.
  for (uint32_t i = 0; i < count; ++i)
    p.cells.push_back(w::quadCell(float(cw), float(h), float(i) / count, 0.0f, float(i + 1) / count, 1.0f));
  p.paletteRows = 1;
  // One row is 256 entries of 4, so this size has to follow paletteRows if that ever changes.
  p.palette.assign(size_t{256} * 4, 0);
  return p;
}

// Local coordinates of a texel in its cell: u across -1..1 (right +),
// v up -1..1, and the cell index.
struct Local {
  uint32_t cell;
  double u, v;
};
Local local(uint32_t x, uint32_t y, uint32_t cw, uint32_t h) {
  // The half texel aims at texel centres, so u and v never reach -1 or 1. With 16 by 16 cells, x =
  // 18 gives cell 1 and u = 2.5 / 16 * 2 - 1 = -0.6875, while y = 0 gives v = 0.9375, because
  // texture rows run down and v runs up.
  return {x / cw, ((x % cw) + 0.5) / cw * 2 - 1, 1 - (y + 0.5) / h * 2};
}

}  // namespace

w::Package s01Package() {
  // Cells: 0 crawl A, 1 crawl B, 2 sign (shell raised), 3 curled (rotation
  // and kicks). The bug's feet are at the bottom, its eye at the right.
  constexpr uint32_t kC = 16;
  w::Package p = strip(kC, kC, 4, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kC, kC);
    if (l.cell == 3) {
      const double d = std::sqrt(l.u * l.u + l.v * l.v);
      if (d > 0.9) return 0;
      // Stripes change every third of a radian around the ball. The angle times 3 lies within
      // about -9.42 to 9.42, so adding 10 keeps fmod's input positive; a negative one would give a
      // negative remainder and break the pattern.
      return argb(std::fmod(std::atan2(l.v, l.u) * 3 + 10, 2.0) < 1 ? 0xC05030 : 0x803020);
    }
    const double lift = l.cell == 2 ? 0.2 : 0.0;
    // This band returns for every texel in it, so the body is never drawn below -0.6. The legs
    // repeat every 0.25 of u, which is two texels, and the phase of cell 1 is half a period: its
    // legs fall in the gaps of cell 0, and swapping the two cells in "Move" makes the bug walk.
    if (l.v < -0.6) {  // legs
      const double phase = l.cell == 1 ? 0.25 : 0.0;
      return std::fmod(l.u * 2 + 2 + phase, 0.5) < 0.18 ? argb(0x301810) : 0u;
    }
    // An ellipse test: e is 0 at the body's centre and 1 on its edge, so the dark rim is simply a
    // high e. The lift moves body and eye together by 0.2, or 1.6 texels, while the legs stay
    // down.
    const double e = l.u * l.u / 0.85 + (l.v + 0.3 - lift) * (l.v + 0.3 - lift) / 0.7;
    if (e > 1) return 0;
    if (l.u > 0.35 && l.u < 0.65 && l.v > -0.2 + lift && l.v < 0.1 + lift) return argb(0xFFF060);
    return argb(e > 0.75 ? 0x602010 : 0xC05030);
  });
  // In each cell the first list holds the rectangles that hit and the second those that can be
  // hit. All four poses share one set here.
  p.cellRects.assign(4, {{{0, 0, 12, 12, 0}}, {{0, 0, 16, 16, 0}}});
  p.paletteGroups = {paletteGroup("Emv01_01.osp", {"Wait", "Damage", "Critical", "Kick", "Kick_Damage"})};
  p.tracks.push_back(cellTrack("Move", {0, 1}, 8, false, 0));
  p.tracks.push_back(cellTrack("Wait", {0, 0}, 16, false, 0));
  p.tracks.push_back(cellTrack("Attack_Sign", {2, 0}, 8, false, 0));
  p.tracks.push_back(cellTrack("Attack", {2, 2}, 8, false, 0));
  // The step is the track's length divided by the number of cells listed, so the whole track lasts
  // kSideShortTrack. Adding a cell means changing the divisor too.
  p.tracks.push_back(cellTrack("Attack_Back", {2, 0}, kSideShortTrack / 2, true, 0));
  p.tracks.push_back(cellTrack("Rotation", {3, 3}, 4, false, 0));
  for (const char* kick : {"Kick_Down", "Kick_Right", "Kick_RightDown"})
    p.tracks.push_back(cellTrack(kick, {3, 3}, 4, false, 0));
  paletteShaded(p, {"Wait", "Damage", "Critical", "Kick", "Kick_Damage"});
  return p;
}

w::Package s02Package() {
  // Cells: 0 sitting, 1 crouched, 2 leaping, 3 scratching, 4 the flower
  // (petals over a stem), 5 the shell, 6 the shell's burst. 24 by 24.
  constexpr uint32_t kC = 24;
  w::Package p = strip(kC, kC, 7, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kC, kC);
    if (l.cell == 4) {
      if (std::fabs(l.u) < 0.08 && l.v < 0.1) return argb(0x208020);
      const double r = std::sqrt(l.u * l.u + (l.v - 0.4) * (l.v - 0.4));
      if (r < 0.18) return argb(0xFFE040);
      const double petal = std::cos(5 * std::atan2(l.v - 0.4, l.u));
      // The petal edge swings between 0.15 and 0.55 as the cosine goes from -1 to 1, five times
      // around. The low value is inside the 0.18 centre disc, which keeps the petals apart. A
      // whole number of petals also avoids a seam where atan2 jumps.
      return r < 0.35 + 0.2 * petal ? argb(0xF060A0) : 0u;
    }
    if (l.cell >= 5) {
      // The factor 3 shrinks the ball to a third of the cell: r = 1 is 4 texels from the centre,
      // which fits the 8 by 8 rectangle given to cell 5.
      const double r = std::sqrt(l.u * l.u + l.v * l.v) * 3;
      if (r > (l.cell == 6 ? 1.0 : 0.9)) return 0;
      return argb(l.cell == 6 ? 0xFFFFFF : (r < 0.5 ? 0xFFF0A0 : 0xFF8020));
    }
    const double squash = l.cell == 1 ? 0.7 : (l.cell == 2 ? 1.2 : 1.0);
    // Dividing by squash flattens or stretches the frog about v = -0.35. The eye, foot and belly
    // tests below use vv as well, so they move with the body: its half height is about 0.47
    // crouched, 0.67 sitting and 0.80 leaping.
    const double vv = (l.v + 0.35) / squash;
    const double e = l.u * l.u / 0.8 + vv * vv / 0.45;
    if (e > 1) return 0;
    if (l.u > 0.4 && l.u < 0.62 && vv > 0.1 && vv < 0.35) return argb(0x101010);  // the eye, to the front
    if (l.cell == 3 && l.u < -0.3 && vv > 0.2) return argb(0xE0E0A0);           // the scratching foot
    return argb(vv < -0.3 ? 0xD0E0A0 : 0x50A040);
  });
  w::CellRects body{{{0, -2, 16, 14, 0}}, {{0, 0, 20, 20, 0}}};
  // The flower and the burst have no rectangles, so they neither hit nor can be hit. The shell has
  // only the hitting one.
  p.cellRects = {body, body, body, body, {}, {{{0, 0, 8, 8, 0}}, {}}, {}};
  p.paletteGroups = {paletteGroup("Emv02_01.osp", {"Wait", "Damage", "Critical", "MuzzleFlash"})};
  // The frog stands on its position: its cell centre 12 above.
  p.tracks.push_back(cellTrack("Wait", {0, 0}, 20, false, 12));
  p.tracks.push_back(cellTrack("Wait_Flower", {1, 1}, 20, false, 12));
  p.tracks.push_back(cellTrack("Flower", {4, 4}, 20, false, 0));
  p.tracks.push_back(cellTrack("Move", {0, 1}, 10, false, 12));
  p.tracks.push_back(cellTrack("Turnaround", {1, 0}, kSideShortTrack / 2, true, 12));
  p.tracks.push_back(cellTrack("Kayui", {3, 0, 3, 0}, kSideLongTrack / 4, true, 12));
  p.tracks.push_back(cellTrack("Jamp", {2, 2}, 10, false, 12));
  p.tracks.push_back(cellTrack("Landing", {1, 0}, kSideShortTrack / 2, true, 12));
  p.tracks.push_back(cellTrack("LandingAttack", {1, 0}, kSideShortTrack / 2, true, 12));
  p.tracks.push_back(cellTrack("Attack", {1, 0}, kSideShortTrack / 2, true, 12));
  p.tracks.push_back(cellTrack("Shell", {5, 5}, 8, false, 0));
  p.tracks.push_back(cellTrack("Shell_End", {6, 6}, 4, true, 0));
  paletteShaded(p, {"Wait", "Damage", "Critical", "MuzzleFlash"});
  return p;
}

w::Package s03Package() {
  // Cells 48 by 64: 0 standing, 1 blowing (mouth open), 2 guarding (a
  // shield raised over its front and top), 3 broken (slumped, shield gone).
  constexpr uint32_t kW = 48, kH = 64;
  w::Package p = strip(kW, kH, 4, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kW, kH);
    // Tested before the body so that the shield covers it. The last condition slants the inner
    // edge: at the top u must pass about 0.44, while at v = -0.1 it need only pass the fixed 0.25.
    if (l.cell == 2 && l.u > 0.25 && l.u < 0.95 && l.v > -0.1 && l.v < 0.95 && l.u + (1 - l.v) * 0.2 > 0.45)
      return argb(std::fabs(l.u - 0.6) < 0.06 ? 0xE0E0F0 : 0x7080B0);
    const double top = l.cell == 3 ? 0.3 : 0.7;
    // The divisor is the squared half height around v = -0.2. Standing gives 0.9 * 1.7 = 1.53,
    // enough to fill the cell to its top; slumped gives 0.5 * 1.3 = 0.65, which ends near v =
    // 0.61. The cut at -0.95 below gives both a flat foot.
    const double e = l.u * l.u / 0.55 + (l.v + 0.2) * (l.v + 0.2) / ((top + 0.2) * (top + 1.0));
    if (e > 1 || l.v < -0.95) return 0;
    if (l.u > 0.25 && l.u < 0.45 && l.v > 0.2 && l.v < 0.35) return argb(0x101010);
    if (l.cell == 1 && l.u > 0.45 && l.v > -0.15 && l.v < 0.1) return argb(0x401020);
    return argb(e > 0.8 ? 0x305050 : 0x60A0A0);
  });
  w::CellRects body{{{0, -8, 36, 44, 0}}, {{0, -4, 40, 52, 0}}};
  w::CellRects guarded = body;
  // Covers x from 4 to 24 and y from -16 to 32 about the cell's centre, out to its front and top
  // edges. It is added to a copy, so the guard exists only while cell 2 is shown: "Gard_Out" drops
  // it when it steps to cell 0.
  guarded.list2.push_back({14, 8, 20, 48, kGuardAttr});
  p.cellRects = {body, body, guarded, body};
  p.paletteGroups = {paletteGroup("Emv03_01.osp", {"Wait", "Damage", "Critical"})};
  // It stands on its position: the cell centre 32 above.
  p.tracks.push_back(cellTrack("Wait", {0, 0}, 20, false, 32));
  p.tracks.push_back(cellTrack("Gard_In", {2, 2}, 20, false, 32));
  p.tracks.push_back(cellTrack("Gard_Out", {2, 0}, kSideShortTrack / 2, true, 32));
  p.tracks.push_back(cellTrack("Gard_Break", {3, 3}, 20, false, 32));
  p.tracks.push_back(cellTrack("Attack_Bubble", {1, 0}, 3, true, 32));
  // The bubble, 12 by 12 about its centre: 0 whole (its 8 by 8 body hits),
  // 1 bursting (a broken ring that hits nothing).
  constexpr uint32_t kB = 12;
  w::Package bubble = strip(kB, kB, 2, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kB, kB);
    const double r = std::sqrt(l.u * l.u + l.v * l.v);
    // The angle plus 4 is always positive, and each radian of the ring is drawn for 0.55 and left
    // open for the rest.
    if (l.cell == 1) return r > 0.7 && r < 0.95 && std::fmod(std::atan2(l.v, l.u) + 4.0, 1.0) < 0.55 ? argb(0xE0F8FF) : 0u;
    if (r > 0.9) return 0;
    if (l.u < -0.2 && l.u > -0.5 && l.v > 0.2 && l.v < 0.5) return argb(0xFFFFFF);
    return argb(r > 0.7 ? 0x80C0F0 : 0x305890);
  });
  bubble.cellRects = {{{{0, 0, 8, 8, 0}}, {}}, {}};
  bubble.tracks.push_back(cellTrack("Bubble", {0, 0}, 20, false, 0));
  bubble.tracks.push_back(cellTrack("Bubble_End", {1, 1}, 4, true, 0));
  w::Package out = merged(std::move(p), bubble);
  // Runs on the merged package, so that the bubble's tracks are there along with the body's.
  paletteShaded(out, {"Wait", "Damage", "Critical"});
  return out;
}

w::Package s05Package() {
  // Cells 16 by 16: 0 and 1 walking, 2 crouched, 3 in the air, 4 the
  // flower form. A beak at the front shows its facing.
  constexpr uint32_t kC = 16;
  w::Package p = strip(kC, kC, 5, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kC, kC);
    if (l.cell == 4) {
      if (std::fabs(l.u) < 0.12 && l.v < 0.0) return argb(0x208020);
      const double r = std::sqrt(l.u * l.u + (l.v - 0.35) * (l.v - 0.35));
      return r < 0.3 ? argb(0xFFE040) : (r < 0.6 ? argb(0xE04060) : 0u);
    }
    if (l.v < -0.55) {
      const double shift = l.cell == 1 ? 0.3 : 0.0;
      // Two feet at u = -0.35 and 0.35. In cell 1 both slide back by 0.3, to -0.65 and 0.05, which
      // makes the step of "Move".
      return std::fabs(std::fabs(l.u + shift) - 0.35) < 0.12 ? argb(0xE08020) : 0u;
    }
    const double squash = l.cell == 2 ? 0.7 : 1.0;
    const double vv = (l.v + 0.1) / squash;
    // The beak narrows from a half height of 0.15 at u = 0.5 to about 0.015 at its tip. It must
    // come before the ellipse test, since the body ends near u = 0.55 and the rest would be cut
    // off as clear.
    if (l.u > 0.5 && l.u < 0.95 && std::fabs(vv - 0.15) < 0.15 - (l.u - 0.5) * 0.3) return argb(0xF0A020);
    const double e = l.u * l.u / 0.3 + vv * vv / 0.35;
    if (e > 1) return 0;
    if (l.u > 0.15 && l.u < 0.35 && vv > 0.15 && vv < 0.35) return argb(0x101010);
    return argb(l.cell == 3 ? 0x8070E0 : 0x6050C0);
  });
  // The flower form keeps the same rectangles as the walking ones, so unlike the flower of S02 it
  // can hit and be hit.
  p.cellRects.assign(5, {{{0, 0, 12, 12, 0}}, {{0, 0, 14, 14, 0}}});
  p.paletteGroups = {paletteGroup("Emv05_01.osp", {"Wait", "Damage", "Critical"})};
  p.tracks.push_back(cellTrack("Wait", {0, 0}, 20, false, 8));
  p.tracks.push_back(cellTrack("Flower_Wait", {4, 4}, 20, false, 8));
  p.tracks.push_back(cellTrack("Move", {0, 1}, 6, false, 8));
  p.tracks.push_back(cellTrack("Jump_Sign", {2, 2}, 4, true, 8));
  p.tracks.push_back(cellTrack("Jump", {3, 3}, 8, false, 8));
  p.tracks.push_back(cellTrack("Landing", {2, 0}, 3, true, 8));
  p.tracks.push_back(cellTrack("Fall", {3, 3}, 8, false, 8));
  paletteShaded(p, {"Wait", "Damage", "Critical"});
  return p;
}

w::Package s04Package() {
  // Cells 32 by 40: 0 the air pod (a round body under a rotor), 1 the air
  // pod opened to fire, 2 the ground turret (a dome on a base), 3 the
  // turret opened, 4 the flower, 5 the shell (a small glowing ball).
  constexpr uint32_t kW = 32, kH = 40;
  w::Package p = strip(kW, kH, 6, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kW, kH);
    const bool open = l.cell == 1 || l.cell == 3;
    if (l.cell == 5) {
      const double r = std::sqrt(l.u * l.u + l.v * l.v * 0.64) * 4;
      if (r > 1) return 0;
      return argb(r < 0.5 ? 0xFFFFC0 : 0xFF60A0);
    }
    if (l.cell == 4) {
      if (std::fabs(l.u) < 0.08 && l.v < 0.0) return argb(0x30A030);
      // The cell is taller than it is wide, so one unit of v covers more texels than one of u. The
      // weight 1.5 is close to (40 / 32) squared, about 1.56, and keeps the flower's centre nearly
      // round.
      const double r = std::sqrt(l.u * l.u + (l.v - 0.3) * (l.v - 0.3) * 1.5);
      if (r < 0.2) return argb(0xF0F040);
      return r < 0.3 + 0.2 * std::cos(6 * std::atan2(l.v - 0.3, l.u)) ? argb(0x60B0F0) : 0u;
    }
    if (l.cell <= 1) {
      if (l.v > 0.75 && std::fabs(l.u) < 0.9) return std::fabs(l.v - 0.85) < 0.06 ? argb(0xC0C0C0) : 0u;
      if (l.v > 0.45 && std::fabs(l.u) < 0.08) return argb(0x808080);
      const double e = l.u * l.u / 0.6 + l.v * l.v / 0.3;
      if (e > 1) return 0;
      // The pod opens on its underside, the turret below on the top of its dome; both are drawn
      // only in the odd cells 1 and 3.
      if (open && l.v < -0.2 && std::fabs(l.u) < 0.25) return argb(0xFF4040);
      return argb(std::fabs(l.v) < 0.08 ? 0x404060 : 0x7070D0);
    }
    if (l.v < -0.7) return std::fabs(l.u) < 0.8 ? argb(0x505050) : 0u;
    const double e = l.u * l.u / 0.55 + (l.v + 0.7) * (l.v + 0.7) / 0.9;
    if (e > 1) return 0;
    if (open && l.v > 0.0 && std::fabs(l.u) < 0.2) return argb(0xFF4040);
    return argb(e > 0.8 ? 0x305030 : 0x60A060);
  });
  w::CellRects body{{{0, 0, 24, 24, 0}}, {{0, 0, 28, 28, 0}}};
  p.cellRects = {body, body, body, body, body, {{{0, 0, 6, 6, 0}}, {{0, 0, 8, 8, 0}}}};
  p.paletteGroups = {paletteGroup("Emv04_01.osp", {"Wait", "Damage", "Critical"})};
  // The ground type stands on its position (the cell centre 20 above); the
  // air and flower types' position is their centre.
  p.tracks.push_back(cellTrack("Ground_Wait", {2, 2}, 20, false, 20));
  p.tracks.push_back(cellTrack("Ground_Attack_Sign", {2, 3}, 10, true, 20));
  p.tracks.push_back(cellTrack("Ground_Attack", {3, 3}, 20, false, 20));
  p.tracks.push_back(cellTrack("Ground_Attack_Back", {3, 2}, kSideShortTrack / 2, true, 20));
  p.tracks.push_back(cellTrack("Air_Wait", {0, 0}, 20, false, 0));
  p.tracks.push_back(cellTrack("Air_Up", {0, 0}, 10, false, 0));
  p.tracks.push_back(cellTrack("Air_Attack_Sign", {0, 1}, 10, true, 0));
  p.tracks.push_back(cellTrack("Air_Attack", {1, 1}, 20, false, 0));
  p.tracks.push_back(cellTrack("Air_Attack_Back", {1, 0}, kSideShortTrack / 2, true, 0));
  p.tracks.push_back(cellTrack("Flower_Wait", {4, 4}, 20, false, 0));
  p.tracks.push_back(cellTrack("Shell", {5, 5}, 8, false, 0));
  paletteShaded(p, {"Wait", "Damage", "Critical"});
  return p;
}

w::Package s12Package() {
  // Cells 40 by 40: 0 to 3 the wheel a quarter turn apart, 4 the N body
  // (a round shield over a cannon), 5 the S body (a taller shield), 6 the
  // cannon raised, 7 the shield split open. The body's front carries a guard
  // rectangle except when split.
  constexpr uint32_t kC = 40;
  w::Package p = strip(kC, kC, 8, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kC, kC);
    if (l.cell < 4) {
      const double r = std::sqrt(l.u * l.u + l.v * l.v);
      if (r > 0.45) return 0;
      // One unit here is a quarter circle, so the wheel has four spokes. Each cell turns them by a
      // quarter of that gap, 22.5 degrees, and after four cells the picture repeats, which lets
      // "Wheel" loop without a jump. The 4 keeps fmod's input positive even in cell 3.
      const double spoke = std::fmod(std::atan2(l.v, l.u) / 3.14159265 * 2 + 4 - l.cell * 0.25, 1.0);
      if (r < 0.1) return argb(0xE0E0E0);
      return argb(r > 0.35 ? 0x303030 : (spoke < 0.15 ? 0xC0C0C0 : 0x606060));
    }
    const bool split = l.cell == 7;
    const double tall = l.cell == 5 ? 0.95 : 0.75;
    if (!split && l.u > 0.35 && l.u < 0.6 && std::fabs(l.v) < tall) return argb(0xB0B8D0);  // the shield
    // Split, the shield is left as two pieces with |v| from 0.45 to 0.85, and the gap between them
    // bares the body.
    if (split && l.u > 0.35 && l.u < 0.6 && std::fabs(l.v) > 0.45 && std::fabs(l.v) < tall + 0.1)
      return argb(0xB0B8D0);
    if (l.cell == 6 && l.u > -0.1 && l.u < 0.3 && l.v > 0.3 && l.v < 0.85) return argb(0x404040);  // cannon up
    const double e = l.u * l.u / 0.25 + l.v * l.v / 0.4;
    if (e > 1) return 0;
    if (l.u > 0.05 && l.u < 0.2 && l.v > 0.1 && l.v < 0.25) return argb(0xFF3030);
    return argb(split ? 0xD06030 : 0x6070A0);
  });
  const w::CellRects wheel{{{0, 0, 16, 16, 0}}, {{0, 0, 18, 18, 0}}};
  w::CellRects body{{{0, 0, 20, 28, 0}}, {{0, 0, 24, 30, 0}}};
  // Reaches from x = 6 to 14 and is 34 high, taller than the body's 30. The split cell below
  // repeats the body without this rectangle, so during "S_Split" nothing guards the front.
  body.list2.push_back({10, 0, 8, 34, kGuardAttr});
  const w::CellRects split{{{0, 0, 20, 28, 0}}, {{0, 0, 24, 30, 0}}};
  p.cellRects = {wheel, wheel, wheel, wheel, body, body, body, split};
  p.paletteGroups = {paletteGroup("Emv12_01.osp", {"Wait", "Damage", "Critical"})};
  // The wheel is posed a quarter turn a frame; the body rides 24 above the
  // feet, over the wheel.
  p.tracks.push_back(cellTrack("Wheel", {0, 1, 2, 3}, 1, false, 9));
  for (const char* v : {"N", "S"}) {
    // N and S differ only in their resting cell; both raise the same cannon in cell 6. The split
    // tracks after the loop belong to S alone and return to its cell 5.
    const uint32_t rest = v[0] == 'N' ? 4 : 5;
    const std::string prefix = std::string(v) + "_";
    p.tracks.push_back(cellTrack(prefix + "Wait", {rest, rest}, 20, false, 24));
    p.tracks.push_back(cellTrack(prefix + "Attack_Sign", {rest, 6}, 10, true, 24));
    p.tracks.push_back(cellTrack(prefix + "Attack", {6, 6}, 10, true, 24));
    p.tracks.push_back(cellTrack(prefix + "Attack_Back", {6, rest}, kSideShortTrack / 2, true, 24));
  }
  p.tracks.push_back(cellTrack("S_Split", {7, 7}, 15, true, 24));
  p.tracks.push_back(cellTrack("S_Split_Back", {7, 5}, 10, true, 24));
  paletteShaded(p, {"Wait", "Damage", "Critical"});
  return p;
}

w::Package s14Package() {
  // Cells 32 by 24, standing on their position: 0 a heart capsule (the HP
  // pickup it imitates), 1 the HP form revealed (a flat fish with eyes),
  // 2 a star capsule (the SP pickup), 3 the SP form revealed (crouched),
  // 4 the SP form in the air, 5 a bubble of the HP form.
  constexpr uint32_t kW = 32, kH = 24;
  w::Package p = strip(kW, kH, 6, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kW, kH);
    const double r = std::sqrt(l.u * l.u + l.v * l.v);
    // The capsules and the bubble return from inside the switch. Cells 1, 3 and 4 leave it and
    // share the flat body drawn below, told apart by colour and by the lift of cell 4.
    switch (l.cell) {
      case 0:
      case 2: {
        const double e = l.u * l.u / 0.7 + (l.v + 0.3) * (l.v + 0.3) / 0.45;
        if (e > 1) return 0;
        const bool mark = l.cell == 0 ? std::fabs(l.u) < 0.12 || std::fabs(l.v + 0.3) < 0.12 : r < 0.3;
        return argb(mark ? 0xFFFFFF : (l.cell == 0 ? 0xE03040 : 0x3060E0));
      }
      case 5: return r < 0.35 && r > 0.22 ? argb(0xC0E8FF) : 0u;
      default: break;
    }
    const double lift = l.cell == 4 ? 0.15 : 0.0;
    const double e = l.u * l.u / 0.85 + (l.v + 0.45 - lift) * (l.v + 0.45 - lift) / 0.3;
    if (e > 1) return 0;
    if (std::fabs(l.u - 0.45) < 0.1 && std::fabs(l.v + 0.25 - lift) < 0.12) return argb(0xFFF060);
    return argb(l.cell == 1 ? (e > 0.7 ? 0x802030 : 0xD04050) : (e > 0.7 ? 0x203080 : 0x4060D0));
  });
  w::CellRects hp{{{0, -7, 28, 10, 0}}, {{0, -7, 32, 10, 0}}};
  w::CellRects sp{{{0, -4, 18, 16, 0}}, {{0, -4, 20, 18, 0}}};
  // A capsule has the same rectangles as the form it hides, so revealing it changes the picture
  // but not what it hits. The bubble has none.
  p.cellRects = {hp, hp, sp, sp, sp, {}};
  p.paletteGroups = {paletteGroup("Emv14_01.osp", {"Wait", "Damage", "Critical"})};
  p.tracks.push_back(cellTrack("HP_Wait", {0, 0}, 20, false, 12));
  // Flickers between capsule and creature in four equal steps and ends on the creature, the cell
  // that "HP_Move" goes on with.
  p.tracks.push_back(cellTrack("HP_Release", {0, 1, 0, 1}, kSideShortTrack / 4, true, 12));
  p.tracks.push_back(cellTrack("HP_Move", {1, 1}, 20, false, 12));
  p.tracks.push_back(cellTrack("SP_Wait01", {2, 2}, 20, false, 12));
  p.tracks.push_back(cellTrack("SP_Release", {2, 3, 2, 3}, kSideShortTrack / 4, true, 12));
  p.tracks.push_back(cellTrack("SP_Wait02", {3, 3}, 20, false, 12));
  p.tracks.push_back(cellTrack("SP_Jump01", {3}, 4, true, 12));
  p.tracks.push_back(cellTrack("SP_Jump02", {4, 4}, 20, false, 12));
  p.tracks.push_back(cellTrack("SP_Jump03", {3}, 4, true, 12));
  p.tracks.push_back(cellTrack("HP_Buble", {5, 5}, 20, false, 0));
  paletteShaded(p, {"Wait", "Damage", "Critical"});
  return p;
}

w::Package s14RetryPackage() {
  // Cells 48 by 64, standing on their position: 0 a retry-point post, 1 the
  // form raised with its muzzle open 64 ahead and 48 up. Then the beam, 256
  // by 12, starting at its origin: 0 thin (winding up or down), 1 full,
  // whose rectangle hits along its length.
  constexpr uint32_t kW = 48, kH = 64;
  w::Package p = strip(kW, kH, 2, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kW, kH);
    if (l.cell == 0) {
      if (std::fabs(l.u) < 0.1 && l.v < 0.4) return argb(0xC0C0C0);
      const double r = std::sqrt(l.u * l.u + (l.v - 0.6) * (l.v - 0.6));
      return r < 0.3 ? argb(r < 0.15 ? 0xFFFFFF : 0x40E060) : 0u;
    }
    const double e = l.u * l.u / 0.8 + l.v * l.v / 0.9;
    if (e > 1) return 0;
    // The muzzle's v of 0.5 is 16 above the cell's centre, and the tracks place that centre 32 up,
    // which puts the muzzle 48 above the position.
    if (l.u > 0.6 && std::fabs(l.v - 0.5) < 0.15) return argb(0xFF4020);
    if (std::fabs(l.u - 0.3) < 0.1 && std::fabs(l.v - 0.4) < 0.1) return argb(0xFFF060);
    return argb(e > 0.75 ? 0x205020 : 0x40A040);
  });
  w::CellRects body{{{0, 0, 40, 56, 0}}, {{0, 0, 44, 60, 0}}};
  // The post cannot hit and can be struck only in its lowest 16. As rectangles belong to cells,
  // the flicker of "Attack_In" switches between this small target and the full body.
  p.cellRects = {{{}, {{0, -24, 16, 16, 0}}}, body};
  p.paletteGroups = {paletteGroup("Emh14_03.osp", {"Wait", "Damage", "Critical"})};
  p.tracks.push_back(cellTrack("Wait", {0, 0}, 20, false, 32));
  p.tracks.push_back(cellTrack("Attack_In", {0, 1, 0, 1}, 5, true, 32));
  p.tracks.push_back(cellTrack("Attack_Loop", {1, 1}, 20, false, 32));
  p.tracks.push_back(cellTrack("Attack_Out", {1, 1, 0}, 10, true, 32));
  constexpr uint32_t kBeamW = 256, kBeamH = 12;
  w::Package beam = strip(kBeamW, kBeamH, 2, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kBeamW, kBeamH);
    const double half = l.cell == 0 ? 0.25 : 0.9;
    if (std::fabs(l.v) > half) return 0;
    return argb(std::fabs(l.v) < half / 2 ? 0xFFFFFF : 0xFF6040);
  });
  beam.cellRects = {{}, {{{0, 0, 256, 8, 0}}, {}}};
  for (w::Track t : {cellTrack("Laser_In", {0, 0}, 6, true), cellTrack("Laser_Loop", {1, 1}, 10, false),
                     cellTrack("Laser_Out", {0, 0}, 6, true)}) {
    // Moves the beam by half its length, 128, so its left end lies on the origin instead of its
    // middle. The same value is set at the start and at t.length, so it holds for the whole track;
    // the length is known only after cellTrack has built it.
    t.nodes[0].tracks.push_back({w::kPosX, {{0, w::kStep, kBeamW / 2.0f}, {t.length, w::kStep, kBeamW / 2.0f}}});
    beam.tracks.push_back(t);
  }
  w::Package out = merged(std::move(p), beam);
  paletteShaded(out, {"Wait", "Damage", "Critical"});
  return out;
}

w::Package s15Package() {
  // Cells 24 by 16 about the creature's centre: 0 and 1 flapping, 2 diving,
  // and the same three in the variant's colours.
  constexpr uint32_t kC = 24, kH = 16;
  w::Package p = strip(kC, kH, 6, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kC, kH);
    // Cell 4, for example, is pose 1 in the variant's colours. The variant's cells must therefore
    // stay exactly three after the plain ones.
    const uint32_t pose = l.cell % 3;
    const bool variant = l.cell >= 3;
    const double wing = pose == 0 ? 0.5 : (pose == 1 ? -0.3 : 0.1);
    // Using |u| mirrors one wing to both sides. It starts at 0.3, just inside the body, and its
    // slope sets the pose: at the tip its middle is 0.35 up in pose 0 and 0.21 down in pose 1.
    if (std::fabs(l.u) > 0.3 && std::fabs(l.v - wing * (std::fabs(l.u) - 0.3)) < 0.2)
      return argb(variant ? 0xE0A020 : 0x80A0C0);
    const double e = l.u * l.u / 0.12 + l.v * l.v / 0.35;
    if (e > 1) return 0;
    if (l.u > 0.05 && l.u < 0.2 && l.v > 0.05 && l.v < 0.3) return argb(0x101010);
    return argb(variant ? 0xC04010 : 0x405070);
  });
  p.cellRects.assign(6, {{{0, 0, 16, 12, 0}}, {{0, 0, 18, 14, 0}}});
  p.paletteGroups = {paletteGroup("Emv15_01.osp", {"Wait", "Damage", "Critical", "E_Wait", "E_Damage"})};
  p.tracks.push_back(cellTrack("Move", {0, 1}, 6, false));
  p.tracks.push_back(cellTrack("Attack", {2, 2}, 10, false));
  p.tracks.push_back(cellTrack("Group_Move", {0, 1}, 5, false));
  p.tracks.push_back(cellTrack("E_Move", {3, 4}, 6, false));
  p.tracks.push_back(cellTrack("E_Attack", {5, 5}, 10, false));
  paletteShaded(p, {"Wait", "Damage", "Critical", "E_Wait", "E_Damage"});
  return p;
}

bool writeSideEnemyData(const QelDataPathContext& ctx, std::string* error) {
  // The chain stops at the first put that fails and returns false. Packages before it are already
  // written, and those after it are neither built nor written.
  return put(ctx, "osb", kS01Package, w::writePackage(s01Package()), error) &&
         put(ctx, "osb", kS02Package, w::writePackage(s02Package()), error) &&
         put(ctx, "osb", kS03Package, w::writePackage(s03Package()), error) &&
         put(ctx, "osb", kS14Package, w::writePackage(s14Package()), error) &&
         put(ctx, "osb", kS14RetryPackage, w::writePackage(s14RetryPackage()), error) &&
         put(ctx, "osb", kS15Package, w::writePackage(s15Package()), error) &&
         put(ctx, "osb", kS04Package, w::writePackage(s04Package()), error) &&
         put(ctx, "osb", kS05Package, w::writePackage(s05Package()), error) &&
         put(ctx, "osb", kS12Package, w::writePackage(s12Package()), error);
}

}  // namespace qeldemo
