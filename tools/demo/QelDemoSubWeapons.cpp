/*
 * Draws the sub-weapon, lightning and counter-shot effects in code and packs them for the demo's
 * data folder. One soft round puff serves as the picture; addCell puts a quad and its hit
 * rectangles into a package, and a table of Look rows turns the cells into named, tinted tracks
 * through shape. A cell's index ties the track to its rectangles, so the cells are added before
 * the tables that use them. writeSubWeaponData writes the two packages built here, while
 * addCounterShotTracks extends a package that its caller holds.
 */
#include "tools/demo/QelDemoSubWeapons.h"

#include <cmath>
#include <vector>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// The attribute word of a guard rectangle.
constexpr uint32_t kGuardAttr = 1u << 26;

// Alpha falls with the square of the distance from the centre of a 32 by 32 texture. Texel (15,
// 15) gets 255, texel (0, 16) gets 15, and the corners beyond the radius are clear. The colour
// stays white so that the track's tint decides it.
uint32_t softTexel(uint32_t x, uint32_t y) {
  const double u = (x + 0.5) / 16.0 - 1.0, v = (y + 0.5) / 16.0 - 1.0;
  const double d = std::sqrt(u * u + v * v);
  if (d >= 1.0) return 0;
  return uint32_t((1.0 - d * d) * 255.0 + 0.5) << 24 | 0xFFFFFFu;
}

// A constant takes two keys here, at frames 0 and 1 with the same value.
w::KeyTrack hold(uint32_t slot, float value) { return {slot, {{0, w::kStep, value}, {1, w::kStep, value}}}; }

struct Look {
  const char* name;
  uint32_t cell;
  uint32_t rgb;
  float scale;
  // 0: loops; otherwise a one-shot of this many frames that fades out.
  float length;
};

w::Track shape(const Look& l) {
  w::Node n;
  n.name = "shape";
  // Shifts one byte out of 0xRRGGBB and scales it to 0 to 1: 0x80C060 gives 0.50, 0.75 and 0.38.
  const auto c = [&](uint32_t shift) { return float((l.rgb >> shift) & 0xFF) / 255.0f; };
  n.tracks = {hold(w::kCell, float(l.cell)), hold(w::kModR, c(16)), hold(w::kModG, c(8)), hold(w::kModB, c(0))};
  if (l.length <= 0.0f) {
    // Both axes get the same keys, so the puff stays round. A scale of 0.6 is keyed at 0.6, 0.69
    // and 0.6.
    for (uint32_t slot : {w::kScaleX, w::kScaleY}) {
      w::KeyTrack k{slot, {{0, w::kLinear, l.scale}, {10, w::kLinear, l.scale * 1.15f}, {20, w::kLinear, l.scale}}};
      k.loops = true;
      n.tracks.push_back(k);
    }
    return {l.name, 20, {n}};
  }
  n.tracks.push_back(hold(w::kScaleX, l.scale));
  n.tracks.push_back(hold(w::kScaleY, l.scale));
  // The first key is linear, so opacity drops evenly to 0 at the length: over 20 frames it is 0.5
  // at frame 10. The key after that repeats the 0.
  n.tracks.push_back({w::kModA, {{0, w::kLinear, 1}, {l.length, w::kStep, 0}, {l.length + 1, w::kStep, 0}}});
  return {l.name, l.length, {n}};
}

// A quad cell of the size with its rectangles; the puff texture is shared.
uint32_t addCell(w::Package& p, float size, std::vector<w::HitRect> attack = {}, std::vector<w::HitRect> guard = {}) {
  const uint32_t index = uint32_t(p.cells.size());
  p.cells.push_back(w::quadCell(size, size));
  // cellRects runs parallel to cells by index. A package may hold fewer records than cells; the
  // resize then fills the gap with empty ones, so that the rectangles land on this cell and not on
  // an earlier one.
  if (p.cellRects.size() <= index) p.cellRects.resize(index + 1);
  p.cellRects[index].list1 = std::move(attack);
  p.cellRects[index].list2 = std::move(guard);
  return index;
}

w::HitRect square(float size, uint32_t attr) {
  const int32_t s = int32_t(size);
  return {0, 0, s, s, attr};
}

}  // namespace

w::Package subWeaponTopPackage() {
  w::Package p;
  p.textures.push_back(texture(32, 32, softTexel));
  const float L = kSubWeaponEffectLength;
  // Record 0 is each shot's attack, record 1 its touch trigger, record 2
  // the torch's harmless flame.
  const uint32_t plain = addCell(p, 16);
  // Same quad size as plain, but with a trigger rectangle. The search and torch bombs fly on this
  // cell, while their detonations use plain and so carry no rectangle.
  const uint32_t touch = addCell(p, 16, {square(16, 1)});
  const uint32_t blast = addCell(p, kBlastSize, {square(kBlastSize, 0)});
  const uint32_t flame = addCell(p, 16, {square(16, 2)});
  const uint32_t field = addCell(p, kFlashFieldSize, {square(kFlashFieldSize, 0)});
  const uint32_t comet = addCell(p, kCometSize, {square(kCometSize, 0)});
  const uint32_t shield = addCell(p, kBlastSize, {square(kBlastSize, 0)});
  for (const Look& l : std::vector<Look>{{"GrenadeBomb", touch, 0x80C060, 0.6f, 0},
                                         {"Bomb", blast, 0xFFA040, 1.0f, L},
                                         {"SearchBomb", touch, 0x60C0FF, 0.7f, 0},
                                         {"SearchBomb_Detonation", plain, 0xA0E0FF, 0.9f, L},
                                         {"TorchBomb", touch, 0xFF6020, 0.7f, 0},
                                         {"TorchBomb_Detonation", plain, 0xFF8040, 0.9f, L},
                                         {"TorchBomb_Flame", flame, 0xFF5010, 1.0f, 0},
                                         {"FlashSphere", plain, 0xFFFFA0, 0.6f, 0},
                                         {"FlashSphere_Bomb", field, 0xFFFFC0, 1.0f, 0},
                                         {"FlashSphere_Bomb_End", plain, 0xFFFFC0, 1.5f, L},
                                         {"FlashStriker", plain, 0xC0C0FF, 0.6f, 0},
                                         {"FlashStriker_Bomb", field, 0xA0A0FF, 1.0f, 0},
                                         {"FlashStriker_Bomb_End", plain, 0xA0A0FF, 1.5f, L},
                                         {"ReactiveComet", comet, 0xFFD060, 1.0f, 0},
                                         {"AbsoluteComet", comet, 0x80F0FF, 1.0f, 0},
                                         {"ReactiveComet_Shield", shield, 0xFFD060, 1.0f, kCometShieldLength},
                                         {"AbsoluteComet_Shield", shield, 0x80F0FF, 1.0f, kCometShieldLength}})
    p.tracks.push_back(shape(l));
  return p;
}

w::Package thunderPackage() {
  w::Package p;
  p.textures.push_back(texture(32, 32, softTexel));
  p.cells.push_back(w::quadCell(8, 8));
  for (const char* name : {"Thunder", "Thunder_End"}) {
    w::Node root;
    root.name = "Root";
    root.trailPoints = 8;
    root.trailWidth = 3;
    const float L = kSubWeaponEffectLength;
    root.tracks = {{w::kCell, {{0, w::kStep, 0}, {L, w::kStep, 0}, {L + 1, w::kStep, 0}}},
                   hold(w::kModR, 0.7f), hold(w::kModG, 0.8f), hold(w::kModB, 1.0f)};
    // tracks[0] is the cell track set just above; it must stay first in that list for the flag to
    // reach it.
    if (std::string(name) == "Thunder") root.tracks[0].loops = true;
    p.tracks.push_back({name, L, {root}});
  }
  return p;
}

void addCounterShotTracks(w::Package& p) {
  const float L = kSubWeaponEffectLength;
  // New cells go at the end, so the indices used by the package's present tracks stay valid. No
  // texture is added, so the package must already hold one for these quads.
  const uint32_t bolt = addCell(p, 12, {square(12, 0)});
  const uint32_t strike = addCell(p, 32, {square(32, 0)});
  // The ring's cell both hits and guards over the same 40 by 40 square. Its overlay and end tracks
  // use plain, which does neither; at scale 2.4 its 16 units come to 38.4, close to the ring.
  const uint32_t ring = addCell(p, kReflectorSize, {square(kReflectorSize, 0)}, {square(kReflectorSize, kGuardAttr)});
  const uint32_t plain = addCell(p, 16);
  for (const Look& l : std::vector<Look>{{"Counter_Right", bolt, 0x80C0FF, 1.4f, 0},
                                         {"Counter_RightUp", bolt, 0x80C0FF, 1.4f, 0},
                                         {"Counter_Right_S", bolt, 0x6080C0, 1.0f, 0},
                                         {"Counter_RightUp_S", bolt, 0x6080C0, 1.0f, 0},
                                         {"Counter_Hit", strike, 0xFFFFFF, 1.0f, L},
                                         {"Counter_Circle", ring, 0x60A0FF, 1.0f, 0},
                                         {"Counter_Circle_A", plain, 0xA0D0FF, 2.4f, 0},
                                         {"Counter_Circle_End", plain, 0x60A0FF, 2.4f, L},
                                         {"Counter_Circle_A_End", plain, 0xA0D0FF, 2.4f, L},
                                         {"Lv7_03_Right_Embers", plain, 0xC0E0FF, 0.5f, 0}})
    p.tracks.push_back(shape(l));
}

bool writeSubWeaponData(const QelDataPathContext& ctx, std::string* error) {
  // The second package is not tried when the first put fails.
  return put(ctx, "osb", kSubWeaponTopPackage, w::writePackage(subWeaponTopPackage()), error) &&
         put(ctx, "osb", kThunderPackage, w::writePackage(thunderPackage()), error);
}

}  // namespace qeldemo
