/*
 * Builds the packages for the player's shells, the sub-weapons and the enemies' shells from small
 * shapes drawn in code. atlasPackage paints a list of shapes into one texture and makes a cell for
 * each, so a shape's place in the list is the cell number that addHitRect, shotTrack and
 * sparkTrack take. Rectangles belong to cells, while tracks only name a cell and how to turn,
 * scale or fade it. Inserting a shape in the middle of a list therefore shifts the numbers used
 * below it. writeShotData stores the three packages.
 */
#include "tools/demo/QelDemoShots.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// One atlas of 64 by 16 in eight 8-by-8 slots on the top row and eight on
// the bottom; each picture is drawn into its slot by a shape function.
constexpr uint32_t kAtlasW = 64, kAtlasH = 16, kSlot = 8;

// One picture of the atlas: its colour without alpha, and the form shapeTexel draws.
struct Shape {
  uint32_t rgb;
  // 0 bolt, 1 disc, 2 ring, 3 missile, 4 casing, 5 flame, 6 cross
  int kind;
};

// Returns alpha in the top byte over the shape's colour, or 0 outside the shape. In an 8-pixel
// slot the samples lie at 0.125, 0.375, 0.625 and 0.875 either side of the middle, so a limit such
// as 0.35 keeps just the two middle rows.
uint32_t shapeTexel(const Shape& s, double u, double v) {
  // u, v in -1..1, v upward.
  const double d = std::sqrt(u * u + v * v);
  // Rounds to the nearest step: a disc's middle pixels have d * d = 0.03125, so alpha 0.96875
  // becomes 247.
  auto col = [&](double a) { return (uint32_t(std::clamp(a, 0.0, 1.0) * 255.0 + 0.5) << 24) | (s.rgb & 0xFFFFFFu); };
  switch (s.kind) {
    case 0:
      return std::fabs(v) < 0.35 && std::fabs(u) < 0.9 ? col(1.0 - std::fabs(u) * 0.4) : 0u;
    case 1:
      return d < 1.0 ? col(1.0 - d * d) : 0u;
    case 2:
      return d > 0.55 && d < 0.95 ? col(1.0) : 0u;
    case 3:
      // The nose points to +u, as the "_Right" tracks need, and tapers from six pixels tall at u =
      // 0.625 to two at 0.875. The fainter stretch below -0.6 is the tail.
      if (u > 0.5 && std::fabs(v) < 0.9 - (u - 0.5) * 1.8) return col(1.0);
      return std::fabs(v) < 0.3 && u > -0.9 ? col(u < -0.6 ? 0.6 : 1.0) : 0u;
    case 4:
      return std::fabs(v) < 0.5 && std::fabs(u) < 0.4 ? col(1.0) : 0u;
    case 5:
      return d < 1.0 && v > -0.9 + std::fabs(u) * 1.2 ? col(1.0 - d * 0.5) : 0u;
    default:
      // Two bars crossing inside a thin rim; a kind outside 0 to 5 ends up here as well.
      return (std::fabs(u) < 0.15 || std::fabs(v) < 0.15) && d < 1.0 ? col(1.0) : (d > 0.8 && d < 1.0 ? col(1.0) : 0u);
  }
}

// Takes at most 16 shapes, the slots the atlas has; a later one would get a cell whose texture
// coordinates lie past the bottom edge.
w::Package atlasPackage(const std::vector<Shape>& shapes) {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kAtlasW, kAtlasH, [&](uint32_t x, uint32_t y) -> uint32_t {
    // Slots count along the top row first: pixel (19, 9) is in row 1, column 2, so it belongs to
    // shape 1 * 8 + 2 = 10. Slots without a shape stay transparent.
    const uint32_t index = (y / kSlot) * (kAtlasW / kSlot) + x / kSlot;
    if (index >= shapes.size()) return 0u;
    const double u = ((x % kSlot) + 0.5) / kSlot * 2.0 - 1.0, v = 1.0 - ((y % kSlot) + 0.5) / kSlot * 2.0;
    return shapeTexel(shapes[index], u, v);
  }));
  for (uint32_t i = 0; i < shapes.size(); ++i) {
    // The same numbering in reverse: shape 10 starts at pixel (16, 8), so its cell spans 0.25 to
    // 0.375 across and 0.5 to 1 down.
    const float x0 = float((i % (kAtlasW / kSlot)) * kSlot), y0 = float((i / (kAtlasW / kSlot)) * kSlot);
    p.cells.push_back(w::quadCell(8, 8, x0 / kAtlasW, y0 / kAtlasH, (x0 + kSlot) / kAtlasW, (y0 + kSlot) / kAtlasH));
  }
  return p;
}

// A shot track showing the cell, turned by `angle` radians, `size` times
// its own size.
w::Track shotTrack(const std::string& name, uint32_t cell, float angle = 0.0f, float size = 1.0f) {
  w::Node n;
  n.name = "body";
  // Both keys hold the same value, so the picture stands still for the track's 8 frames. Turn and
  // scale get tracks only when they differ from the defaults.
  n.tracks = {{w::kCell, {{0, w::kStep, float(cell)}, {8, w::kStep, float(cell)}}}};
  if (angle != 0.0f) n.tracks.push_back({w::kRotZ, {{0, w::kStep, angle}, {8, w::kStep, angle}}});
  if (size != 1.0f) {
    n.tracks.push_back({w::kScaleX, {{0, w::kStep, size}, {8, w::kStep, size}}});
    n.tracks.push_back({w::kScaleY, {{0, w::kStep, size}, {8, w::kStep, size}}});
  }
  w::Track t{name, 8, {n}};
  return t;
}

// A one-shot spark that grows and fades over kShotSparkLength frames; the
// key after the last closes the track.
w::Track sparkTrack(const std::string& name, uint32_t cell, float size = 2.0f) {
  const float L = kShotSparkLength;
  w::Node n;
  n.name = "body";
  // The scale runs from 0.5 to `size` while alpha falls from 1 to 0, so a size of 2 passes 1.25
  // halfway. A size below 0.5 makes the spark shrink instead.
  n.tracks = {{w::kCell, {{0, w::kStep, float(cell)}, {L, w::kStep, float(cell)}, {L + 1, w::kStep, float(cell)}}},
              {w::kScaleX, {{0, w::kLinear, 0.5f}, {L, w::kStep, size}}},
              {w::kScaleY, {{0, w::kLinear, 0.5f}, {L, w::kStep, size}}},
              {w::kModA, {{0, w::kLinear, 1.0f}, {L, w::kStep, 0.0f}}}};
  return {name, L, {n}};
}

void addHitRect(w::Package& p, uint32_t cell, int32_t size) {
  // Gives every cell an entry, empty at first, so the index below is valid for any existing cell.
  // A second call for the same cell adds a rectangle rather than replacing the first.
  if (p.cellRects.size() < p.cells.size()) p.cellRects.resize(p.cells.size());
  p.cellRects[cell].list1.push_back({0, 0, size, size, 0});
}

}  // namespace

w::Package shellPackage() {
  // Slots: 0 crusher, 1 normal, 2 cluster, 3 strong cluster, 4 buster,
  // 5 rifle, 6 casing, 7 hit disc, 8 ring, 9 rifle puff.
  w::Package p = atlasPackage({{0xFFE070, 0}, {0xFFFFFF, 0}, {0x70E0FF, 1}, {0x40A0FF, 1}, {0xFF6040, 3},
                               {0xFFF0A0, 0}, {0xC8A040, 4}, {0xFFD060, 1}, {0xFFFFFF, 2}, {0xE0E0E0, 1}});
  for (uint32_t cell : {0u, 1u, 2u, 3u, 4u, 5u, 6u}) addHitRect(p, cell, 6);
  struct Level {
    const char* stem;
    uint32_t cell;
    const char* hit;
  };
  // A null `hit` means the level gets no spark track of its own.
  for (const Level& l : {Level{"G-Crusher", 0, "G-Crusher_Hit"}, Level{"NormalShot", 1, "NormalShot_Hit"},
                         Level{"A-Cluster_Normal", 2, "A-Cluster_Hit"}, Level{"A-Cluster_Strong", 3, nullptr},
                         Level{"R-Buster", 4, nullptr}}) {
    p.tracks.push_back(shotTrack(std::string(l.stem) + "_Right", l.cell));
    // The angle is an eighth of a turn in radians, so one level picture also serves the diagonal
    // shot.
    p.tracks.push_back(shotTrack(std::string(l.stem) + "_RightUp", l.cell, 0.78539816f));
    if (l.hit != nullptr) p.tracks.push_back(sparkTrack(l.hit, 7));
  }
  p.tracks.push_back(shotTrack("A-Cluster_Cartridge", 6));
  p.tracks.push_back(sparkTrack("A-Cluster_Cartridge_Bomb", 8, 3.0f));
  p.tracks.push_back(shotTrack("KeyRifle", 5));
  p.tracks.push_back(sparkTrack("KeyRifle_Hit", 9, 1.5f));
  // The muzzle flashes: a short white-hot spark per gun, level and diagonal.
  p.tracks.push_back(sparkTrack("KeyRifle_MuzzleFlash", 7, 1.2f));
  // Slot 7 is a round disc, so the diagonal flash needs no turn and matches the level one.
  for (const char* stem : {"G-Crusher", "NormalShot", "A-Cluster", "R-Buster"}) {
    p.tracks.push_back(sparkTrack(std::string(stem) + "_MuzzleFlash_Right", 7, 1.6f));
    p.tracks.push_back(sparkTrack(std::string(stem) + "_MuzzleFlash_RightUp", 7, 1.6f));
  }
  return p;
}

w::Package subWeaponPackage() {
  // Slots: 0 wave missile, 1 homing missile, 2 single lock, 3 multi lock,
  // 4 burn, 5 ember, 6 Repulsion bomb, 7 grown bomb, 8 Impact wave, 9 FullAB
  // ball, 10 FullAB beam, 11 drill debris, 12 charge ring.
  w::Package p = atlasPackage({{0xD0D0FF, 3}, {0xFFA040, 3}, {0xFF4040, 6}, {0xFFE040, 6}, {0xFF8020, 5},
                               {0xFFC040, 1}, {0xFF9030, 1}, {0xFF3020, 2}, {0xA0E0FF, 2}, {0x60F0FF, 1},
                               {0x80FFFF, 0}, {0xA08050, 4}, {0xC0FFFF, 2}});
  for (uint32_t cell : {0u, 1u}) addHitRect(p, cell, 6);
  addHitRect(p, 4, 16);
  addHitRect(p, 5, 6);
  for (uint32_t cell : {6u, 11u}) addHitRect(p, cell, 6);
  // The big rectangles go with scaled tracks: the grown bomb's 8 pixels are drawn three times
  // their size, 24, and the Impact wave's six times, 48.
  addHitRect(p, 7, 24);
  addHitRect(p, 8, 48);
  addHitRect(p, 9, 16);
  // The charging ball is also hit: the gun shots that reach it feed it.
  p.cellRects[9].list2.push_back({0, 0, 16, 16, 0});
  addHitRect(p, 10, 24);
  p.tracks.push_back(shotTrack("Missile_Right", 0));
  p.tracks.push_back(shotTrack("H-Missile_Right", 1));
  p.tracks.push_back(shotTrack("H-Missile_Lock_Sole", 2));
  p.tracks.push_back(shotTrack("H-Missile_Lock_Multi", 3));
  p.tracks.push_back(sparkTrack("BurnSpark_Start", 4, 2.0f));
  p.tracks.push_back(shotTrack("BurnSpark", 4));
  // An end size of 0.5 equals the starting scale, so this spark only fades.
  p.tracks.push_back(sparkTrack("BurnSpark_End", 4, 0.5f));
  p.tracks.push_back(sparkTrack("BurnSpark_Embers", 5, 1.0f));
  // The tank's special weapons.
  p.tracks.push_back(shotTrack("RepulsionUpper", 6));
  p.tracks.push_back(shotTrack("RepulsionUpper_Grows", 7, 0.0f, 3.0f));
  p.tracks.push_back(shotTrack("ImpactWave", 8, 0.0f, 6.0f));
  p.tracks.push_back(sparkTrack("ImpactWave_Out", 8, 7.0f));
  p.tracks.push_back(sparkTrack("FA-BLAST_Start", 9, 1.5f));
  p.tracks.push_back(sparkTrack("FA-BLAST_End", 9, 0.4f));
  // The ball grows from 1.5 to 3.5 times its size over the five levels, the beam from 1.6 to 4.
  for (int level = 1; level <= 5; ++level) {
    const std::string n = std::to_string(level);
    p.tracks.push_back(shotTrack("FA-BLAST" + n, 9, 0.0f, 1.0f + 0.5f * float(level)));
    p.tracks.push_back(shotTrack("FA-BLAST_Shot" + n, 10, 0.0f, 1.0f + 0.6f * float(level)));
  }
  for (int level = 1; level <= 3; ++level)
    p.tracks.push_back(shotTrack("FA-BLAST_Charge" + std::to_string(level), 12, 0.0f, 2.0f + float(level)));
  // All the debris names show the one picture in slot 11; the Omega pieces are merely turned by
  // half a radian.
  for (const char* group : {"A0", "B0", "C0", "D0", "E0", "F0", "G0"})
    for (const char* piece : {"_01", "_02"}) p.tracks.push_back(shotTrack(std::string("Hahen_") + group + piece, 11));
  for (const char* piece : {"_01", "_02", "_03", "_04"})
    p.tracks.push_back(shotTrack(std::string("Hahen_Omega0") + piece, 11, 0.5f));
  return p;
}

w::Package enemyShellPackage() {
  // Slots: 0 small shell, 1 medium shell, 2 through shell, 3 long shell,
  // 4 burst, 5 muzzle flash.
  w::Package p = atlasPackage(
      {{0xFF5030, 1}, {0xFF3060, 1}, {0xC060FF, 0}, {0xFF40C0, 0}, {0xFFB040, 2}, {0xFFF0C0, 6}});
  // The burst and the muzzle flash get no rectangle, so their sparks are pictures only.
  for (uint32_t cell : {0u, 2u}) addHitRect(p, cell, 6);
  for (uint32_t cell : {1u, 3u}) addHitRect(p, cell, 8);
  p.tracks.push_back(shotTrack("Shell_S", 0));
  p.tracks.push_back(sparkTrack("Shell_S_End", 4, 1.5f));
  p.tracks.push_back(shotTrack("Shell_M", 1));
  p.tracks.push_back(sparkTrack("Shell_M_End", 4, 2.0f));
  p.tracks.push_back(shotTrack("Shell_Through_S", 2));
  p.tracks.push_back(sparkTrack("Shell_Through_S_End", 4, 1.5f));
  p.tracks.push_back(shotTrack("Shell_Long", 3));
  p.tracks.push_back(sparkTrack("Shell_Long_End", 4, 2.0f));
  p.tracks.push_back(sparkTrack("MuzzleFlash", 5, 1.5f));
  // Tracks showing the same cell share its rectangle: the bomb and the rock have the medium
  // shell's, and the debris below has the small shell's.
  p.tracks.push_back(shotTrack("Shell_Bomb", 1));
  // Boss 04's rolling rock and its debris.
  p.tracks.push_back(shotTrack("Shell_Rock", 1));
  p.tracks.push_back(shotTrack("Shell_Rock_Roll", 1));
  for (const char* debris : {"Rock_Debris1", "Rock_Debris2", "Rock_Debris3", "Rock_Debris4"})
    p.tracks.push_back(shotTrack(debris, 0));
  return p;
}

bool writeShotData(const QelDataPathContext& ctx, std::string* error) {
  // Stops at the first package that can't be stored; those before it stay written.
  return put(ctx, "osb", kShellPackage, w::writePackage(shellPackage()), error) &&
         put(ctx, "osb", kEnemyShellPackage, w::writePackage(enemyShellPackage()), error) &&
         put(ctx, "osb", kSubWeaponPackage, w::writePackage(subWeaponPackage()), error);
}

}  // namespace qeldemo
