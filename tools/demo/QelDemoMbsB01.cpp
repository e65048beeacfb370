/*
 * Paints a strip of 64-pixel cells by formula, builds an enemy's package on it, does the same for
 * a small package of bush sprites, and writes both to the data folder. A Cell value ties the
 * enemy's parts together: it is the column in the strip, the index of the display cell, the index
 * of its hit rectangles and the number the tracks name. Texture, cells, rectangles and tracks must
 * therefore keep one order. The write function builds both packages anew on each call, so no state
 * is kept between calls.
 */
#include "tools/demo/QelDemoMbsB01.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kCell = 64;

// Cells: the body from behind, from the side and from the front, holding
// the spear, throwing, rushing, on guard, striking, knocked back and
// fallen; the bomb, its blast, the sickle and the two leaves.
enum Cell : uint32_t {
  // The ten poses from kBack to kDown must stay together at the front, since one loop gives them
  // their common size. A new value needs its cellOf call at the same position, or later tracks
  // show the wrong cell.
  kBack, kSide, kFront, kSpear, kThrow, kRush, kGuard, kStrike, kKnock, kDown, kBomb, kBlast, kSickle, kLeafS, kLeafM,
  kCellCount
};

uint32_t texel(uint32_t x, uint32_t y) {
  const uint32_t cell = x / kCell;
  // Samples the pixel's centre and maps the cell to -1..1 with v upwards: x = 70 is column 6 of
  // cell 1, so u = 6.5 / 64 * 2 - 1 = -0.797.
  const double u = ((x % kCell) + 0.5) / kCell * 2 - 1, v = 1 - (y + 0.5) / kCell * 2;
  const double r = std::sqrt(u * u + v * v);
  switch (cell) {
    case kBomb: return r < 0.6 ? argb(1, v > 0.3 && u > 0.1 ? 0xA0A0A0 : 0x303038) : 0u;
    case kBlast: return r < 0.95 ? argb(1 - r * 0.5, r < 0.5 ? 0xFFF0C0 : 0xFF8020) : 0u;
    case kSickle: return r > 0.55 && r < 0.85 && u > -0.3 ? argb(1, 0xD0D8E0) : 0u;
    case kLeafS:
    case kLeafM: {
      // Half the leaf's height. The width tapers to nothing at both tips; for s = 0.5 the leaf
      // reaches 0.175 to either side at its middle.
      const double s = cell == kLeafS ? 0.5 : 0.8;
      return std::fabs(u) < s * 0.35 * (1 - std::fabs(v) / s) && std::fabs(v) < s ? argb(1, 0x50B040) : 0u;
    }
    default: {
      // A green-hooded ambusher; each pose tints its cloak.
      const uint32_t cloak = cell == kDown     ? 0x506050
                             : cell == kGuard  ? 0x30A0A0
                             : cell == kStrike ? 0xC06030
                             : cell == kRush   ? 0x408030
                                               : 0x3C7838;
      if (cell == kSpear && std::fabs(u - 0.55) < 0.06 && v > -0.9) return argb(1, 0xC0B060);
      if (std::fabs(u) < 0.35 && v > -0.8 && v < 0.25) return argb(1, cloak);
      if (std::sqrt(u * u + (v - 0.45) * (v - 0.45)) < 0.25)
        return argb(1, cell == kBack ? 0x2C5828 : (cell == kFront ? 0xE8C8A0 : 0xC8A880));
      // The arm starts at u = 0.3, inside the cloak's edge at 0.35, so no gap shows between them.
      if (cell == kThrow && std::fabs(v - 0.1) < 0.08 && u > 0.3) return argb(1, cloak);
      return 0u;
    }
  }
}

}  // namespace

w::Package mbsB01Package() {
  w::Package p;
  p.longForm = true;
  const uint32_t width = kCell * kCellCount;
  p.textures.push_back(texture(width, kCell, texel));
  auto cellOf = [&](uint32_t c, float cw, float ch) {
    p.cells.push_back(w::quadCell(cw, ch, float(c * kCell) / width, 0.0f, float((c + 1) * kCell) / width, 1.0f));
  };
  for (uint32_t c = kBack; c <= kDown; ++c) cellOf(c, 40, 48);
  cellOf(kBomb, 20, 20);
  cellOf(kBlast, 64, 64);
  cellOf(kSickle, 24, 24);
  cellOf(kLeafS, 10, 10);
  cellOf(kLeafM, 14, 14);
  // Rectangles: {x, y, w, h, attribute}, attacks first, defences second.
  // The body's contact attack is index 0, the strike 1 and the rush 4; the
  // guard pose is a sensor (3), the bomb shell and the sickle sense a
  // reflecting blow (2).
  p.cellRects.assign(kCellCount, {});
  // The fallen body and the two leaves keep the empty lists, so they carry neither attack nor
  // defence.
  for (uint32_t c : {kBack, kSide, kFront, kSpear, kThrow, kKnock})
    p.cellRects[c] = {{{0, 12, 20, 24, 0}}, {{0, 12, 24, 32, 0}}};
  p.cellRects[kRush] = {{{0, 12, 24, 28, 4}}, {{0, 12, 24, 32, 0}}};
  p.cellRects[kGuard] = {{{0, 12, 20, 24, 0}}, {{0, 12, 28, 36, 3}}};
  p.cellRects[kStrike] = {{{0, 12, 32, 32, 1}}, {{0, 12, 24, 32, 0}}};
  p.cellRects[kBomb] = {{}, {{0, 0, 16, 16, 2}}};
  p.cellRects[kBlast] = {{{0, 0, 56, 56, 4}}, {}};
  p.cellRects[kSickle] = {{{0, 0, 20, 20, 1}}, {{0, 0, 20, 20, 2}}};
  enemyPalette(p, "Mbsb01_01.osp");
  const char* four[4] = {"Up", "Right", "Down", "Left"};
  // Pairs with the names above by index; Right and Left share the side cell.
  const uint32_t byFour[4] = {kBack, kSide, kFront, kSide};
  for (int i = 0; i < 4; ++i) {
    const std::string f = four[i];
    const uint32_t b = byFour[i];
    p.tracks.push_back(cellTrack(f + "_Wait", {b, b}, 12, false));
    p.tracks.push_back(cellTrack(f + "_Move", {b, kRush}, 6, false));
    p.tracks.push_back(cellTrack(f + "_MoveBamboo", {kSpear, kRush}, 6, false));
    p.tracks.push_back(cellTrack(f + "_HitBack", {kKnock, kKnock}, 10, true));
    // The duration counts for one cell, so the track's length is divided by the number of cells:
    // 16 / 2 = 8 frames each. A third cell would need a division by 3 to keep the length.
    p.tracks.push_back(cellTrack(f + "_Landing", {kKnock, b}, kMbsB01LandingLength / 2, true));
    p.tracks.push_back(cellTrack(f + "_ThrowStart", {kThrow, kThrow}, 4, false));
    p.tracks.push_back(cellTrack(f + "_ThrowStart_Sickle", {kThrow, b}, 5, false));
    p.tracks.push_back(cellTrack(f + "_ThrowEnd", {kThrow, b}, kMbsB01ThrowLength / 2, true));
  }
  const char* eight[8] = {"Up", "RightUp", "Right", "RightDown", "Down", "LeftDown", "Left", "LeftUp"};
  // The eight directions differ in name only; their cells and timing are the same.
  for (const char* d : eight) {
    const std::string f = d;
    p.tracks.push_back(cellTrack(f + "_Rush", {kRush, kRush}, 6, false));
    p.tracks.push_back(cellTrack(f + "_RushEnd", {kRush, kGuard}, 10, true));
    p.tracks.push_back(cellTrack(f + "_CounterCheck", {kGuard, kGuard}, 10, false));
    p.tracks.push_back(cellTrack(f + "_SAttack", {kStrike, kStrike}, 6, false));
  }
  p.tracks.push_back(cellTrack("TakeyariMode", {kSpear, kSpear}, 12, false));
  p.tracks.push_back(cellTrack("Death", {kKnock, kDown}, kMbsB01DeathLength / 2, true));
  p.tracks.push_back(cellTrack("Bon_Shell", {kBomb, kBomb}, 8, false));
  p.tracks.push_back(cellTrack("Bon_BomStart", {kBlast, kBlast}, 8, false));
  p.tracks.push_back(cellTrack("Bon_BomEnd", {kBlast, kBomb}, kMbsB01BombEndLength / 2, true));
  p.tracks.push_back(cellTrack("Sickle", {kSickle, kSickle}, 4, false));
  p.tracks.push_back(cellTrack("BambooLeaf_S", {kLeafS, kLeafS}, 10, false));
  p.tracks.push_back(cellTrack("BambooLeaf_M", {kLeafM, kLeafM}, 10, false));
  paletteShaded(p);
  return p;
}

w::Package mbsB01BushPackage() {
  w::Package p;
  p.longForm = true;
  constexpr uint32_t kBush = 32;
  p.textures.push_back(texture(kBush * 2, kBush, [](uint32_t x, uint32_t y) {
    const double u = ((x % kBush) + 0.5) / kBush * 2 - 1, v = 1 - (y + 0.5) / kBush * 2;
    const double r = std::sqrt(u * u + v * v);
    const bool shaken = x >= kBush;
    if (r >= 0.95) return 0u;
    // Sums two steps of 0 to 9 to scatter light patches: u = 0.5, v = 0.1 gives 7 + 5 = 12,
    // divisible by 3, so it is light. Only these patches change colour in the shaken half.
    return argb(1, (int((u + 1) * 5) + int((v + 1) * 5)) % 3 == 0 ? (shaken ? 0x70C050 : 0x3C8030) : 0x2E6A26);
  }));
  p.cells.push_back(w::quadCell(32, 32, 0, 0, 0.5f, 1));
  p.cells.push_back(w::quadCell(34, 30, 0.5f, 0, 1, 1));
  for (int i = 0; i < 8; ++i) {
    const std::string name = "bush0" + std::to_string(i);
    p.tracks.push_back(cellTrack(name, {0, 0}, 30, false));
    // Shaken, plain, shaken at 12 / 3 = 4 frames each; the shaken cell is 2 wider and 2 lower,
    // which makes the wobble.
    p.tracks.push_back(cellTrack(name + "_shake", {1, 0, 1}, kMbsB01ShakeLength / 3, true));
  }
  return p;
}

bool writeMbsB01Data(const QelDataPathContext& ctx, std::string* error) {
  // A failed first write skips the second.
  return put(ctx, "osb", kMbsB01Package, w::writePackage(mbsB01Package()), error) &&
         put(ctx, "osb", kMbsB01BushPackage, w::writePackage(mbsB01BushPackage()), error);
}

}  // namespace qeldemo
