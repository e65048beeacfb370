/*
 * Paints two sprite sheets texel by texel and turns each into a package of cells, collision boxes,
 * palettes and named tracks, which writeMidBossAData then stores in the data folder. A sheet is
 * one row of square cells, and the enum value of a picture is at once its column in the sheet, its
 * index in cells and cellRects, and the number its tracks play. An enum's order must therefore
 * match its texel function, and its last entry must stay the count, since it sizes the texture and
 * the box list.
 */
#include "tools/demo/QelDemoMidBossA.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kCell = 64;

double radius(double u, double v) { return std::sqrt(u * u + v * v); }

// A01's cells: 0 standing (a dome with a visor), 1 and 2 spinning (the
// blades across and along), 3 dying (grey), 4 the mine's sensor ring, 5 the
// mine's body, 6 the explosion, 7 a flame.
enum A01Cell : uint32_t { kStand, kSpin0, kSpin1, kDead, kSensor, kMineBody, kBlast, kFlame, kA01Cells };

// Splits x into a cell and a place in it, then scales to u and v from -1 to 1 at texel centres, v
// pointing up. For x = 100, y = 32 the cell is 1, u = 36.5 / 32 - 1 = 0.14 and v = -0.016, which
// lands in the spinner's hub. A result of 0 is a fully transparent texel.
uint32_t a01Texel(uint32_t x, uint32_t y) {
  const uint32_t cell = x / kCell;
  const double u = ((x % kCell) + 0.5) / kCell * 2 - 1, v = 1 - (y + 0.5) / kCell * 2;
  const double r = radius(u, v);
  switch (cell) {
    case kStand:
      if (r < 0.6) return argb(1, v > 0.15 && std::fabs(u) < 0.35 ? 0x80E0FF : (r > 0.52 ? 0x402010 : 0xC07030));
      return 0u;
    case kSpin0:
    case kSpin1: {
      const bool blade = cell == kSpin0 ? std::fabs(v) < 0.12 : std::fabs(u) < 0.12;
      // The hub is tested before the blade, so it covers the blade's middle.
      if (r < 0.35) return argb(1, 0xC07030);
      if (blade && r < 0.95) return argb(1, 0xE0E0E0);
      return 0u;
    }
    case kDead:
      return r < 0.6 ? argb(1, r > 0.52 ? 0x303030 : 0x808080) : 0u;
    case kSensor:
      return r < 0.9 && r > 0.75 ? argb(0.7, 0xFF4040) : 0u;
    case kMineBody:
      return r < 0.35 ? argb(1, r < 0.1 ? 0xFF2020 : 0x404040) : 0u;
    case kBlast:
      // Opacity falls from 1 at the centre to 0.43 at the rim, 1 - 0.95 * 0.6.
      return r < 0.95 ? argb(1 - r * 0.6, r < 0.5 ? 0xFFF080 : 0xFF8020) : 0u;
    default:
      // The allowed radius grows with v, which makes a drop shape: straight up it ends where v =
      // 0.5 + 0.3v, at about 0.71, straight down at about 0.38.
      return r < 0.5 + 0.3 * v ? argb(0.9, v > 0 ? 0xFFC040 : 0xFF4010) : 0u;
  }
}

// A02's cells: 0 and 1 hovering (wings up and down), 2 the sign (glowing
// belly), 3 attacking, 4 dead, 5 the overlay's rotor, 6 an egg, 7 a
// hatching egg, 8 a bee child, 9 a missile.
enum A02Cell : uint32_t { kHover0, kHover1, kSign, kAttack, kDown, kRotor, kEgg, kHatch, kBee, kMissile, kA02Cells };

uint32_t a02Texel(uint32_t x, uint32_t y) {
  const uint32_t cell = x / kCell;
  const double u = ((x % kCell) + 0.5) / kCell * 2 - 1, v = 1 - (y + 0.5) / kCell * 2;
  // Below 1 inside an ellipse centred at v = -0.1, reaching from -0.7 to 0.5; the attack's glow
  // begins right under it.
  const double body = radius(u / 0.45, (v + 0.1) / 0.6);
  switch (cell) {
    case kHover0:
    case kHover1:
    case kSign:
    case kAttack:
    case kDown: {
      const uint32_t shell = cell == kDown ? 0x707070 : (cell == kSign ? 0xE04060 : 0x30A050);
      // The body returns first, so the wings show only where they stick out from behind it.
      if (body < 1) return argb(1, std::fabs(v + 0.1) < 0.1 ? 0xF0D020 : shell);
      const double wingV = cell == kHover1 ? -0.2 : 0.35;
      if (std::fabs(v - wingV) < 0.18 && std::fabs(u) < 0.95 && std::fabs(u) > 0.3) return argb(0.6, 0xE0F0FF);
      if (cell == kAttack && v < -0.7 && std::fabs(u) < 0.15) return argb(1, 0xFFE080);
      return 0u;
    }
    case kRotor:
      return std::fabs(v - 0.85) < 0.06 && std::fabs(u) < 0.8 ? argb(0.8, 0xC0C0C0) : 0u;
    case kEgg:
    case kHatch: {
      // Above the egg's point, which rests on the floor.
      const double e = radius(u / 0.3, (v - 0.25) / 0.4);
      // Cuts a clear crack through the shell from v = 0.3 to 0.4; it has to come before the fill.
      if (cell == kHatch && std::fabs(v - 0.35) < 0.05) return 0u;
      return e < 1 ? argb(1, 0xF0E8C0) : 0u;
    }
    case kBee:
      // Adding 1 keeps the argument positive: fmod takes its sign from it, and negative remainders
      // would turn the whole left half dark.
      return radius(u / 0.35, v / 0.3) < 1 ? argb(1, std::fmod(u + 1, 0.3) < 0.15 ? 0x202020 : 0xF0C020)
                                                   : 0u;
    default:
      return std::fabs(u) < 0.12 && std::fabs(v) < 0.5 ? argb(1, v > 0.3 ? 0xFF4020 : 0xC0C0D0) : 0u;
  }
}

void stripCells(w::Package& p, uint32_t count) {
  const uint32_t width = kCell * count;
  for (uint32_t i = 0; i < count; ++i)
    p.cells.push_back(w::quadCell(float(kCell), float(kCell), float(i * kCell) / width, 0.0f,
                                  float((i + 1) * kCell) / width, 1.0f));
}

}  // namespace

w::Package mbsA01Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kCell * kA01Cells, kCell, a01Texel));
  stripCells(p, kA01Cells);
  // Contact damage and hits on the body frames; the mine's trigger on its
  // sensor ring (record 1), the explosion's attack on the blast.
  p.cellRects.assign(kA01Cells, {});
  // The first list holds the boxes that attack or trigger, the second those that can be hit; the
  // last number in a box is its record.
  for (uint32_t c : {kStand, kSpin0, kSpin1, kDead}) p.cellRects[c] = {{{0, 0, 40, 40, 0}}, {{0, 0, 48, 48, 0}}};
  p.cellRects[kSensor] = {{{0, 0, 48, 48, 1}}, {{0, 0, 16, 16, 0}}};
  p.cellRects[kMineBody] = {{}, {{0, 0, 16, 16, 0}}};
  p.cellRects[kBlast] = {{{0, 0, 56, 56, 2}}, {}};
  p.cellRects[kFlame] = {{{0, 0, 14, 14, 3}}, {}};
  enemyPalette(p, "Mbsa01_01.osp", {"Wait", "Damage", "Critical", "Wait_M", "Damage_M", "Critical_M"});
  const char* dirs[8] = {"Right", "RightUp", "Up", "LeftUp", "Left", "LeftDown", "Down", "RightDown"};
  const char* shortDirs[8] = {"R", "RU", "U", "LU", "L", "LD", "D", "RD"};
  for (int i = 0; i < 8; ++i) {
    p.tracks.push_back(cellTrack(std::string("stay_") + dirs[i], {kStand, kStand}, 20, false));
    // Four cells share the 16 frames, 4 each. The divisor must follow the number of cells listed,
    // or the track no longer lasts the length the header promises.
    p.tracks.push_back(cellTrack(std::string("RotStart_") + shortDirs[i], {kStand, kSpin0, kSpin1, kSpin0},
                                 kMbsA01SpinUpLength / 4, true));
  }
  for (const char* die : {"Die_Left", "Die_LeftUp", "Die_Up", "Die_LeftDown", "Die_Down"})
    p.tracks.push_back(cellTrack(die, {kDead, kStand}, 6, false));
  p.tracks.push_back(cellTrack("Rotation", {kSpin0, kSpin1}, 2, false));
  p.tracks.push_back(cellTrack("BomSet", {kSpin0, kSpin1, kSpin0}, 5, true));
  p.tracks.push_back(cellTrack("BomDetonation", {kSpin1, kSpin0, kSpin1}, 10, true));
  for (const char* kind : {"SearchBomb", "TorchBomb"}) {
    p.tracks.push_back(cellTrack(std::string(kind) + "_Sensor", {kSensor, kSensor}, 20, false));
    p.tracks.push_back(cellTrack(kind, {kMineBody, kMineBody}, 20, false));
    // The two detonation tracks show the same cells in opposite order, swapping after 6 frames, so
    // when started together they show both pictures throughout.
    p.tracks.push_back(
        cellTrack(std::string(kind) + "_Sensor_Detonation", {kSensor, kMineBody}, kMbsA01MineBlastLength / 2, true));
    p.tracks.push_back(
        cellTrack(std::string(kind) + "_Detonation", {kMineBody, kSensor}, kMbsA01MineBlastLength / 2, true));
  }
  p.tracks.push_back(cellTrack("Bomb", {kBlast, kBlast}, kMbsA01BombLength / 2, true));
  p.tracks.push_back(cellTrack("Flame", {kFlame, kFlame}, 8, false));
  paletteShaded(p, {"Wait", "Damage", "Critical", "Wait_M", "Damage_M", "Critical_M"});
  return p;
}

w::Package mbsA02Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kCell * kA02Cells, kCell, a02Texel));
  stripCells(p, kA02Cells);
  p.cellRects.assign(kA02Cells, {});
  // kDown and kRotor keep the empty entries from assign, so the dead flier and the overlay carry
  // no boxes, unlike A01's grey body.
  for (uint32_t c : {kHover0, kHover1, kSign, kAttack}) p.cellRects[c] = {{{0, -6, 36, 44, 0}}, {{0, -6, 44, 52, 0}}};
  // The egg stands on its point, the bee is centred on it, as their terrain boxes are.
  for (uint32_t c : {kEgg, kHatch}) p.cellRects[c] = {{{0, 6, 14, 14, 0}}, {{0, 6, 16, 16, 0}}};
  p.cellRects[kBee] = {{{0, 0, 14, 14, 0}}, {{0, 0, 16, 16, 0}}};
  p.cellRects[kMissile] = {{{0, 0, 8, 20, 0}}, {{0, 0, 10, 22, 0}}};
  enemyPalette(p, "Mbsa02_01.osp");
  // Both sets get the same pictures and timings under different prefixes.
  for (const char* set : {"H_", "O_"}) {
    const std::string s = set;
    p.tracks.push_back(cellTrack(s + "Wait", {kHover0, kHover1}, 6, false));
    p.tracks.push_back(cellTrack(s + "EggAttack_Sign", {kSign, kHover0}, kMbsA02SignLength / 2, true));
    p.tracks.push_back(cellTrack(s + "EggAttack", {kAttack, kHover1}, kMbsA02AttackLength / 2, true));
    p.tracks.push_back(cellTrack(s + "MissileAttack_Sign", {kSign, kHover1}, kMbsA02SignLength / 2, true));
    p.tracks.push_back(cellTrack(s + "MissileAttack", {kAttack, kHover0}, kMbsA02AttackLength / 2, true));
    p.tracks.push_back(cellTrack(s + "Death", {kDown, kDown}, 20, false));
  }
  p.tracks.push_back(cellTrack("W_Wait", {kRotor, kRotor}, kMbsA02OverlayLength / 2, true));
  p.tracks.push_back(cellTrack("Egg_Falling", {kEgg, kEgg}, 10, false));
  p.tracks.push_back(cellTrack("Egg_Wait", {kEgg, kEgg}, 10, false));
  // Ten frames of cracked egg, then ten of the bee, whose cell BeeChild_Wait goes on showing. The
  // boxes change with the cell, from 6 above the origin to centred on it.
  p.tracks.push_back(cellTrack("Egg_Hatch", {kHatch, kBee}, kMbsA02HatchLength / 2, true));
  p.tracks.push_back(cellTrack("BeeChild_Wait", {kBee, kBee}, 8, false));
  p.tracks.push_back(cellTrack("Missile", {kMissile, kMissile}, 8, false));
  paletteShaded(p);
  return p;
}

bool writeMidBossAData(const QelDataPathContext& ctx, std::string* error) {
  // The second package is built and written only if the first was stored; a failure there leaves
  // the first file in place.
  return put(ctx, "osb", kMbsA01Package, w::writePackage(mbsA01Package()), error) &&
         put(ctx, "osb", kMbsA02Package, w::writePackage(mbsA02Package()), error);
}

}  // namespace qeldemo
