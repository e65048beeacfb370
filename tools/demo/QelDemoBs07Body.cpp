/*
 * Paints one texture in code, cuts it into cells and builds from them the tracks of the boss's
 * body, wing, beam and shots, then writes the result as a package. The texel functions fill the
 * atlas, the cell list cuts it up in the order of CellIndex, and tracks and hit rectangles refer
 * to cells by that index. Atlas layout, enum order and push order therefore have to change
 * together. Still tracks go through held, while the entrance lays its own keys because its cells
 * alternate.
 */
#include "tools/demo/QelDemoBs07Body.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// The atlas: the form (176 by 128) on the left, a wing beside it, then a
// row of 32 by 32 cells, and the beam (8 by 256) at the right.
constexpr uint32_t kBodyW = 176, kBodyH = 128, kSmall = 32, kBeamW = 8, kBeamH = 256;
// 176 + 7 * 32 + 8 gives a width of 408. Six small cells fill the first six of the seven slots;
// the seventh, x 368 to 399, stays clear.
constexpr uint32_t kAtlasW = kBodyW + kSmall * 7 + kBeamW, kAtlasH = kBeamH;
// The entrance's cell keys are only counted when the cell changes, so the
// body and the wing each have a twin cell of the same picture.
enum CellIndex : uint32_t {
  // The small pictures kWing to kHidden must stay consecutive, since both the painter and the
  // cutting loop count slots from kWing.
  kBody, kWing, kRadiator, kGale, kShell, kMini, kHidden, kDeadBody, kBeam, kBodyTwin, kWingTwin, kCellCount
};

// u and v run from -1 to 1 across the picture with v up, so r = 1 is the ellipse that fills it;
// texels outside are clear.
uint32_t bodyTexel(uint32_t x, uint32_t y, bool dead) {
  const double u = (x + 0.5) / kBodyW * 2 - 1, v = 1 - (y + 0.5) / kBodyH * 2;
  const double r = std::sqrt(u * u + v * v);
  if (r > 1.0) return 0;
  if (dead) return argb(1, r < 0.4 ? 0xE0E0F0 : 0x8080A0);
  // Taking the absolute value of u mirrors one patch into two eyes, centred at u = -0.35 and 0.35,
  // slightly above the middle.
  const bool eye = std::fabs(v - 0.2) < 0.12 && std::fabs(std::fabs(u) - 0.35) < 0.12;
  return argb(1, eye ? 0xFFE040 : (r > 0.92 ? 0x200830 : (r < 0.5 ? 0x5A2080 : 0x3A1460)));
}

uint32_t smallTexel(uint32_t cell, uint32_t x, uint32_t y) {
  const double u = ((x % kSmall) + 0.5) / kSmall * 2 - 1, v = 1 - (y + 0.5) / kSmall * 2;
  const double r = std::sqrt(u * u + v * v);
  switch (cell) {
    case kWing: return std::fabs(v) < 0.8 * (1 - std::fabs(u)) ? argb(1, 0x502070) : 0u;
    case kRadiator: return r < 0.7 ? argb(1, r < 0.3 ? 0x80E0FF : 0x2060A0) : 0u;
    case kGale: {
      // Adding the radius to the angle bends the alternating clear and painted sectors into spiral
      // arms.
      const double a = std::atan2(v, u) + r * 6;
      return r < 0.95 && std::fmod(std::fabs(a) * 2, 2.0) < 1.0 ? argb(0.8, 0xC0F0E0) : 0u;
    }
    case kShell: return r < 0.6 ? argb(1, r < 0.25 ? 0xF0FFF0 : 0x40C090) : 0u;
    case kMini: return r < 0.25 ? argb(1, 0x60E0A0) : 0u;
    case kHidden: return r < 0.8 && r > 0.5 ? argb(0.7, 0x80C0FF) : 0u;
    default: return 0;
  }
}

// A track of still nodes over the length; looping ones start again.
w::Track held(const std::string& name, float length, bool loops, std::vector<w::Node> nodes) {
  for (w::Node& n : nodes)
    for (w::KeyTrack& k : n.tracks) {
      // Each track is flattened to its first key's value, so every track passed in needs at least
      // one key, and movement in later keys would be lost.
      const float v = k.keys.front().value;
      k.keys = {{0, w::kStep, v}, {length, w::kStep, v}, {length + 1, w::kStep, v}};
      k.loops = loops;
    }
  return {name, length, nodes};
}

w::Track one(const std::string& name, float length, bool loops, uint32_t cell, float x = 0, float y = 0) {
  return held(name, length, loops, {still("main", cell, x, y)});
}

// The entrance: the body steps through twelve cell keys, the wing through six.
w::Track entrance() {
  w::Node body;
  body.name = "body";
  std::vector<w::Key> keys;
  // Even steps show the body and odd ones its twin, so every key changes the cell; the twelfth, i
  // = 11, is the twin, and the closing key changes back to the body.
  for (int i = 0; i < 12; ++i) keys.push_back({kBs07StartStep * float(i), w::kStep, float(i % 2 ? kBodyTwin : kBody)});
  keys.push_back({kBs07StartLength, w::kStep, float(kBody)});
  keys.push_back({kBs07StartLength + 1, w::kStep, float(kBody)});
  body.tracks = {{w::kCell, keys}};
  w::Node wing = still("L_back", kWing, -96, 16);
  std::vector<w::Key> wingKeys;
  // The strict comparison stops before the end, so no step shares its time with the closing key.
  for (int i = 0; float(i) * kBs07WingStep < kBs07StartLength; ++i)
    wingKeys.push_back({kBs07WingStep * float(i), w::kStep, float(i % 2 ? kWingTwin : kWing)});
  wingKeys.push_back({kBs07StartLength, w::kStep, float(kWing)});
  wingKeys.push_back({kBs07StartLength + 1, w::kStep, float(kWing)});
  // This assignment replaces all the tracks still made, so the position has to be given again
  // beside the cells.
  wing.tracks = {{w::kCell, wingKeys},
                 {w::kPosX, {{0, w::kStep, -96.0f}, {kBs07StartLength, w::kStep, -96.0f}}},
                 {w::kPosY, {{0, w::kStep, 16.0f}, {kBs07StartLength, w::kStep, 16.0f}}}};
  return {"start", kBs07StartLength, {body, wing}};
}

}  // namespace

w::Package bs07FirstPackage() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kAtlasW, kAtlasH, [](uint32_t x, uint32_t y) -> uint32_t {
    // The live body lies above the dead one, and two heights of 128 fill the atlas's 256 rows
    // exactly.
    if (x < kBodyW) return y < kBodyH ? bodyTexel(x, y, false) : (y < 2 * kBodyH ? bodyTexel(x, y - kBodyH, true) : 0u);
    if (x >= kAtlasW - kBeamW) {
      const double u = (x - (kAtlasW - kBeamW) + 0.5) / kBeamW * 2 - 1;
      return argb(1.0 - std::fabs(u) * 0.5, std::fabs(u) < 0.4 ? 0xF0FFFF : 0x60C0FF);
    }
    if (y >= kSmall) return 0u;
    // At x = 240 the slot is (240 - 176) / 32 = 2, which gives kGale.
    return smallTexel(kWing + (x - kBodyW) / kSmall, x - kBodyW, y);
  }));
  p.cells.push_back(atlasCell({0, 0, kBodyW, kBodyH}, kAtlasW, kAtlasH));
  for (uint32_t i = kWing; i <= kHidden; ++i)
    p.cells.push_back(atlasCell({kBodyW + (i - kWing) * kSmall, 0, kSmall, kSmall}, kAtlasW, kAtlasH));
  p.cells.push_back(atlasCell({0, kBodyH, kBodyW, kBodyH}, kAtlasW, kAtlasH));
  p.cells.push_back(atlasCell({kAtlasW - kBeamW, 0, kBeamW, kBeamH}, kAtlasW, kAtlasH));
  // The twins are cut from the same texels as the originals; only their indices differ, 9 and 10
  // against 0 and 1.
  p.cells.push_back(atlasCell({0, 0, kBodyW, kBodyH}, kAtlasW, kAtlasH));
  p.cells.push_back(atlasCell({kBodyW, 0, kSmall, kSmall}, kAtlasW, kAtlasH));

  // Attack rectangles in list 1, defence rectangles in list 2.
  p.cellRects.assign(kCellCount, {});
  p.cellRects[kBody] = {{}, {{0, 0, 160, 112, 0}}};
  p.cellRects[kDeadBody] = {{}, {{0, 0, 160, 112, 0}}};
  // The twin repeats the body's defence rectangle, so it doesn't drop out on every other step of
  // the entrance.
  p.cellRects[kBodyTwin] = {{}, {{0, 0, 160, 112, 0}}};
  p.cellRects[kRadiator] = {{{0, 0, 20, 20, 0}}, {}};
  p.cellRects[kBeam] = {{{0, 0, 6, 256, 0}}, {}};
  p.cellRects[kGale] = {{{0, 0, 24, 24, 0}}, {}};
  // The shell alone has both kinds of rectangle, so it can hit and be hit.
  p.cellRects[kShell] = {{{0, 0, 16, 16, 0}}, {{0, 0, 20, 20, 0}}};
  p.cellRects[kMini] = {{{0, 0, 8, 8, 0}}, {}};
  p.cellRects[kHidden] = {{{0, 0, 32, 32, 0}}, {}};

  const auto body = [](uint32_t cell) { return std::vector<w::Node>{still("body", cell, 0, 0)}; };
  // stay0, stay, attack and damage show the same picture and differ only in name.
  p.tracks.push_back(held("stay0", kBs07LoopLength, true, body(kBody)));
  p.tracks.push_back(entrance());
  p.tracks.push_back(held("stay", kBs07LoopLength, true, body(kBody)));
  p.tracks.push_back(held("attack", kBs07LoopLength, true, body(kBody)));
  p.tracks.push_back(held("damage", kBs07LoopLength, true, body(kBody)));
  p.tracks.push_back(held("dead", kBs07DeadLength, false, body(kDeadBody)));

  p.tracks.push_back(one("rain_appear", kBs07LoopLength, true, kRadiator));
  p.tracks.push_back(one("rain_stay", kBs07LoopLength, true, kRadiator));
  p.tracks.push_back(one("rain_standby", kBs07RainStandbyLength, false, kRadiator));
  p.tracks.push_back(one("rain_shoot", kBs07LoopLength, true, kRadiator));
  p.tracks.push_back(one("rain_shootend", kBs07RainShootEndLength, false, kRadiator));
  p.tracks.push_back(one("rain_end", kBs07RainEndLength, false, kRadiator));
  // The beam hangs from the laser's point downward.
  p.tracks.push_back(one("rain_beam", kBs07LoopLength, true, kBeam, 0, -128));
  // The wing's diamond reaches 12.8 pixels from its centre, so at -14 its tip ends just below the
  // laser's point.
  p.tracks.push_back(one("rain_beamend", kBs07BeamEndLength, false, kWing, 0, -14));
  p.tracks.push_back(one("gale_appear", kBs07LoopLength, true, kGale));
  p.tracks.push_back(one("gale_fly", kBs07LoopLength, true, kGale));
  p.tracks.push_back(one("gale_shell_start", kBs07ShellStartLength, false, kShell));
  p.tracks.push_back(one("gale_shell", kBs07LoopLength, true, kShell));
  p.tracks.push_back(one("gale_shell_standby", kBs07LoopLength, true, kShell));
  p.tracks.push_back(one("gale_shell_end", kBs07ShellEndLength, false, kShell));
  p.tracks.push_back(one("gale_shell_mini", kBs07LoopLength, true, kMini));
  p.tracks.push_back(one("hidden_attack", kBs07LoopLength, true, kHidden));
  enemyPalette(p, "Bs07_01.osp", {"Wait", "Damage", "Whitefade"});
  paletteShaded(p, {"Wait", "Damage", "Whitefade"});
  return p;
}

bool writeBs07FirstData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kBs07FirstPackage, w::writePackage(bs07FirstPackage()), error);
}

}  // namespace qeldemo
