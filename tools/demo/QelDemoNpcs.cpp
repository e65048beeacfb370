/*
 * Draws story figures, a downed machine and cut-in pictures from per-pixel functions and files
 * them as .osb packages. Each package builder follows the same path: it adds pictures to an Atlas,
 * keeps the cell numbers that come back, builds the atlas into the package, and then names tracks
 * that show those cells. The track helper stand() places a picture and, for lengths above 1, gives
 * the track its end. writeNpcData() runs the builders, turns each package it files into bytes and
 * stops at the first failure.
 */
#include "tools/demo/QelDemoNpcs.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoMbsE01.h"
#include "tools/demo/QelDemoAtlas.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// The colours of a figure.
struct Figure {
  // Plain 0xRRGGBB values with no alpha; argb() adds the opacity when a pixel is drawn.
  uint32_t coat, skin, hair;
};

// A figure 16 wide and `height` high standing on its lowest row: a head of
// hair over a face, a coat and darker legs; `armUp` raises one arm.
Texel standing(const Figure& f, uint32_t height, bool armUp = false) {
  // Captured by copy, so the returned function holds its own Figure and stays valid after the
  // caller's is gone or changed.
  return [=](uint32_t x, uint32_t y) -> uint32_t {
    const double u = x + 0.5 - 8.0;
    // The head takes the top quarter and is a circle of that diameter: height 40 gives 10 rows and
    // a radius of 5, with hair on rows 0 to 2 and skin below.
    const uint32_t head = height / 4;
    if (y < head) {
      const double v = y + 0.5 - head / 2.0;
      if (u * u + v * v > head * head / 4.0) return 0u;
      return argb(1, y < head / 3 ? f.hair : f.skin);
    }
    if (armUp && x >= 13 && y >= head / 2 && y < head + 6) return argb(1, f.skin);
    // The coat runs from under the head to three quarters of the height, rows 10 to 29 for height
    // 40, and is ten columns wide (3 to 12).
    if (y < height * 3 / 4) return std::fabs(u) < 5 ? argb(1, f.coat) : 0u;
    // The second test clears columns 7 and 8, whose centres lie exactly 0.5 from the middle, and
    // so parts the legs.
    return std::fabs(u) < 4 && std::fabs(u) > 0.5 ? argb(1, 0x302830) : 0u;
  };
}

// The same figure lying along x: `length` long, 10 high.
Texel lying(const Figure& f, uint32_t length) {
  return [=](uint32_t x, uint32_t y) -> uint32_t {
    const double v = y + 0.5 - 5.0;
    // The head fills the first eight columns as a circle of radius 4, with hair at the outer end,
    // so the body always starts at column 8.
    if (x < 8) {
      const double u = x + 0.5 - 4.0;
      if (u * u + v * v > 16) return 0u;
      return argb(1, x < 2 ? f.hair : f.skin);
    }
    if (std::fabs(v) > 3.5) return 0u;
    // For length 36 the coat covers columns 8 to 26 and the legs 27 to 35.
    return argb(1, x < length * 3 / 4 ? f.coat : 0x302830);
  };
}

// A round blob.
Texel blob(uint32_t width, uint32_t height, uint32_t rgb, double alpha = 1.0) {
  return [=](uint32_t x, uint32_t y) {
    // Pixel centres are scaled to the range -1 to 1 on both axes, so the unit circle becomes an
    // ellipse filling whatever size is asked for.
    const double u = (x + 0.5) / width * 2 - 1, v = (y + 0.5) / height * 2 - 1;
    return u * u + v * v < 1 ? argb(alpha, rgb) : 0u;
  };
}

// One node showing the cell, its bottom edge on the position.
w::Track stand(const std::string& name, uint32_t cell, float height, float length = 1) {
  // Raising the cell by half its height puts its bottom edge on the position; a height of 0 leaves
  // it centred there instead.
  w::Track t{name, length, {still("body", cell, 0, height / 2)}};
  if (length > 1) {
    // Held to the length; the closing key after it makes the track end.
    for (w::KeyTrack& k : t.nodes[0].tracks) {
      // For length 8 the last key moves to 8 and a copy of its value follows at 9. Each key track
      // must already hold a key, since back() is read.
      k.keys.back().time = length;
      k.keys.push_back({length + 1, w::kStep, k.keys.back().value});
    }
  }
  return t;
}

const Figure kLisme{0xD04878, 0xF0C8A0, 0x603020};
const Figure kHobb{0x4868A0, 0xE0B890, 0x808080};
const Figure kPukka{0x50A050, 0xF0D0A8, 0xE0A020};
const Figure kOstrel{0x806040, 0xD8B088, 0x202020};

// Three pictures serve four tracks: crouching down and getting up share the crouch cell, and both
// last kNpcChangeFrames.
w::Package lismePackage() {
  Atlas atlas(128);
  const uint32_t up = atlas.add(16, 40, standing(kLisme, 40));
  const uint32_t crouch = atlas.add(16, 26, standing(kLisme, 26));
  const uint32_t down = atlas.add(36, 10, lying(kLisme, 36));
  w::Package p;
  atlas.build(p);
  p.tracks = {stand("Wait", up, 40), stand("Syagami", crouch, 26, kNpcChangeFrames), stand("FallDown", down, 10),
              stand("GetUp", crouch, 26, kNpcChangeFrames)};
  return p;
}

w::Package hobbPackage() {
  Atlas atlas(128);
  const uint32_t up = atlas.add(16, 44, standing(kHobb, 44));
  const uint32_t down = atlas.add(40, 10, lying(kHobb, 40));
  w::Package p;
  atlas.build(p);
  p.tracks = {stand("Wait", up, 44), stand("Taore", down, 10)};
  return p;
}

w::Package pukkaPackage() {
  Atlas atlas(128);
  // Four ways: the face shows to the front, turned aside to the left and
  // right, and only hair from behind.
  uint32_t ways[4];
  for (uint32_t k = 0; k < 4; ++k) {
    // A fresh copy each time round, so the recolouring for the view from behind doesn't carry over
    // to the next way.
    Figure f = kPukka;
    // With skin set to the hair colour, the whole head comes out as hair.
    if (k == 2) f.skin = f.hair;
    ways[k] = atlas.add(16, 32, [f, k](uint32_t x, uint32_t y) {
      const uint32_t c = standing(f, 32)(x, y);
      // The c != 0 test keeps the extra hair inside the head's outline; clear pixels around it
      // stay clear.
      if (c != 0 && y < 8 && y > 3 && ((k == 1 && x < 7) || (k == 3 && x > 8))) return argb(1, kPukka.hair);
      return c;
    });
  }
  // The dragonfly: a long green body across two pairs of pale wings.
  const uint32_t fly = atlas.add(32, 16, [](uint32_t x, uint32_t y) -> uint32_t {
    const double u = x + 0.5 - 16.0, v = y + 0.5 - 8.0;
    // Tested before the wings, so the opaque body covers them where they cross. It fills rows 6 to
    // 9 and columns 2 to 29.
    if (std::fabs(v) < 1.6 && std::fabs(u) < 14) return argb(1, 0x30A060);
    // Ellipses with half axes 6 and 3, centred 4 to either side of the middle; taking |v| mirrors
    // each one above and below the body, so two formulas draw four wings.
    const double wing = (u + 4) * (u + 4) / 36 + (std::fabs(v) - 4) * (std::fabs(v) - 4) / 9;
    const double wing2 = (u - 4) * (u - 4) / 36 + (std::fabs(v) - 4) * (std::fabs(v) - 4) / 9;
    return wing < 1 || wing2 < 1 ? argb(0.6, 0xD0F0FF) : 0u;
  });
  w::Package p;
  atlas.build(p);
  p.tracks = {stand("Down_Wait", ways[0], 32), stand("Left_Wait", ways[1], 32), stand("Up_Wait", ways[2], 32),
              stand("Right_Wait", ways[3], 32), stand("Dragonfly", fly, 16)};
  return p;
}

w::Package ostrelPackage() {
  Atlas atlas(128);
  const uint32_t stay = atlas.add(16, 44, standing(kOstrel, 44));
  const uint32_t gesture = atlas.add(16, 44, standing(kOstrel, 44, true));
  w::Package p;
  atlas.build(p);
  // Stay_B00 and Stay_BtoA show the same cell; they differ in length, the second being held for
  // kNpcEmoteEndFrames and then ended.
  p.tracks = {stand("Stay_A00", stay, 44), stand("Stay_B00", gesture, 44),
              stand("Stay_BtoA", gesture, 44, kNpcEmoteEndFrames)};
  return p;
}

w::Package downedMachinePackage() {
  Atlas atlas(256);
  // A grey hull on its side, 96 by 56, with a cracked canopy and a bent fin.
  const uint32_t hull = atlas.add(96, 56, [](uint32_t x, uint32_t y) -> uint32_t {
    const double u = (x + 0.5) / 48 - 1, v = (y + 0.5) / 28 - 1;
    // The factor 1.6 flattens the ellipse to about 0.79 of the half height. The bracketed part
    // adds the fin at the top right: one row deep at column 71, and the full 14 rows from column
    // 84 on.
    if (u * u + v * v * 1.6 > 1 && !(x > 70 && y < 14 && x - 70 > y)) return 0u;
    // The canopy comes after the outline test, so it can't spill outside the hull.
    if (std::fabs(u + 0.3) < 0.2 && v < -0.2) return argb(1, (x + y) % 5 == 0 ? 0xA0C0E0 : 0x304860);
    return argb(1, (x * 3 + y * 5) % 13 == 0 ? 0x404850 : 0x788088);
  });
  const uint32_t shadow = atlas.add(104, 16, blob(104, 16, 0x000000, 0.5));
  w::Package p;
  atlas.build(p);
  // The shadow has its own track and is placed without stand(), its centre 2 above the position
  // rather than its bottom edge on it.
  p.tracks = {stand("Down_Wait", hull, 56), {"Down_Shadow", 1, {still("body", shadow, 0, 2)}}};
  return p;
}

// A package of one picture per track, each track held for its length and
// then ended.
struct Shot {
  const char* track;
  uint32_t width, height, rgb;
  float length;
};
// Cells are gathered in the order of the shots, so cells[i] belongs to shots[i]. Height 0 goes to
// stand(), which centres each picture on the position, and a length of 1 gets no closing key.
w::Package shotPackage(const std::vector<Shot>& shots) {
  Atlas atlas(256);
  std::vector<uint32_t> cells;
  for (const Shot& s : shots) cells.push_back(atlas.add(s.width, s.height, blob(s.width, s.height, s.rgb)));
  w::Package p;
  atlas.build(p);
  for (size_t i = 0; i < shots.size(); ++i)
    p.tracks.push_back(stand(shots[i].track, cells[i], 0, shots[i].length));
  return p;
}

}  // namespace

std::vector<std::pair<std::string, qelosbwriter::Package>> cutInPackages() {
  // Passed as lengths, these end the track: Detonation, at 20, has its last key at 20 and its
  // closing key at 21.
  const float shot = kCutInShotFrames, burst = kCutInBurstFrames;
  // The cut-in ally's shells share their package with mid-boss E01's body.
  return {{"Mbse01_01.osb", merged(shotPackage({{"Energy_Shell", 16, 16, 0x80E0FF, 1},
                                                 {"Detonation", 32, 32, 0xFFFFFF, burst},
                                                 {"Detonation_End", 24, 24, 0xA0E0FF, burst}}),
                                   mbsE01Package(false))},
          {"Set06_01.osb", shotPackage({{"Move1", 64, 40, 0x607040, 1},
                                         {"Move2", 64, 40, 0x687848, 1},
                                         {"Move3", 64, 40, 0x708050, 1},
                                         {"Stop_Right", 64, 40, 0x607040, shot},
                                         {"Barrel_Up", 64, 44, 0x607040, shot},
                                         {"Shot_Sign", 64, 44, 0x708040, 1},
                                         {"Shot_Off", 64, 44, 0x607040, 1},
                                         {"Shot_On", 64, 44, 0xA09060, 1},
                                         {"Shot_Back", 64, 40, 0x607040, shot},
                                         {"Wait_45", 64, 44, 0x607040, 1},
                                         {"LockOn", 24, 24, 0xFF4040, 1},
                                         {"Shell", 10, 10, 0x404040, 1},
                                         {"Shell_End", 28, 28, 0xFFA040, burst},
                                         {"Eff_Muzzle", 16, 16, 0xFFE080, 6},
                                         {"Smoke", 10, 10, 0x808080, shot},
                                         {"DashSmoke", 14, 10, 0xA09070, shot}})},
          {"Mbsf01_01.osb", shotPackage({{"Wait", 48, 24, 0xC0C8D0, 1},
                                          {"Caterpillar_Wait", 48, 8, 0x404040, 1},
                                          {"Hover_Shell", 40, 8, 0x80C0FF, 1},
                                          {"Fairymissile", 12, 6, 0xF0F0F0, 1},
                                          {"Fairymissile_Smoke_L", 8, 8, 0xC0C0C0, 1},
                                          {"Fairymissile_Smoke_L_End", 10, 10, 0xA0A0A0, shot},
                                          {"Explosion", 32, 32, 0xFFC060, burst}})}};
}

std::vector<std::pair<std::string, qelosbwriter::Package>> npcPackages() {
  return {{"Demo_Lisme.osb", lismePackage()},
          {"Demo_Hobb.osb", hobbPackage()},
          {"Demo_Pukka.osb", pukkaPackage()},
          {"Demo_Ostrel.osb", ostrelPackage()},
          {"Set95_01.osb", downedMachinePackage()}};
}

bool writeNpcData(const QelDataPathContext& ctx, std::string* error) {
  // A failure returns at once, and nothing here removes the files already written.
  for (const auto& [name, package] : npcPackages())
    if (!put(ctx, "osb", name, w::writePackage(package), error)) return false;
  // The skipped package is matched by its name, so this string has to change together with the one
  // in cutInPackages(). Filing it would put these pictures under the name the tracked machine's
  // data uses.
  for (const auto& [name, package] : cutInPackages())
    if (name != "Mbsf01_01.osb" && !put(ctx, "osb", name, w::writePackage(package), error)) return false;
  return true;
}

}  // namespace qeldemo
