/*
 * Paints a domed body, two mouths, two eye looks and a flash into one atlas and builds the boss's
 * tracks from them. bodyPackage makes the texture, cells, rectangles and tracks; bs05Package
 * merges the shots into that and shades the result, which writeBs05BodyData passes on to be
 * written. Body and mouth share a track, while each of the six eyes has its own set, so an eye can
 * change its look without touching the body. CellIndex ties the painting, the atlas regions and
 * the rectangles together.
 */
#include "tools/demo/QelDemoBs05Body.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoBossShots.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// The atlas: the body (384 by 264) on top, then a row of 32 by 32 cells.
constexpr uint32_t kAtlasW = 384, kBodyH = 264, kSmall = 32, kAtlasH = kBodyH + kSmall;
// The body is cell 0 and the small cells follow in their left-to-right order in the atlas row, so
// the position of a small cell is its index less one.
enum CellIndex : uint32_t { kBodyCell, kMouthShut, kMouthOpen, kEyeOpen, kEyeShut, kFlash, kCellCount };

// Here v points up, from 1 at the top to -1 at the bottom. The plate seams are a repeating band of
// |u| * 6 + v * 3; the added 10 keeps the sum positive, as v * 3 goes no lower than -3, so fmod
// gives no negative remainder that would pass the test everywhere.
uint32_t bodyTexel(uint32_t x, uint32_t y) {
  // A dome of plates over a flat lower lip; the lower edge is the mouth line.
  const double u = (x + 0.5) / kAtlasW * 2 - 1, v = 1 - (y + 0.5) / kBodyH * 2;
  // The outline reaches v = 1 in the middle and falls to 0 at the sides, so the flanks are half as
  // high as the crown.
  const double dome = 1 - u * u;
  if (v > dome) return 0;
  const bool rim = v > dome - 0.04 || v < -0.96;
  const bool plate = std::fmod(std::fabs(u) * 6 + v * 3 + 10, 2.0) < 0.12;
  return argb(1, rim ? 0x301828 : (plate ? 0x582848 : 0x7A3A68));
}

// Expects y counted from the top of the small row, not of the atlas; x may be the atlas column,
// since it is reduced to the cell here.
uint32_t smallTexel(uint32_t cell, uint32_t x, uint32_t y) {
  const double u = ((x % kSmall) + 0.5) / kSmall * 2 - 1, v = 1 - (y + 0.5) / kSmall * 2;
  const double r = std::sqrt(u * u + v * v);
  switch (cell) {
    case kMouthShut: return std::fabs(v) < 0.12 && std::fabs(u) < 0.9 ? argb(1, 0x200810) : 0u;
    // The open mouth is a lens that narrows to nothing at u = 1; its outer quarter is pale and the
    // rest is dark.
    case kMouthOpen:
      if (std::fabs(u) > 0.9 || std::fabs(v) > 0.6 * (1 - u * u)) return 0;
      return argb(1, std::fabs(v) > 0.45 * (1 - u * u) ? 0xF0F0E0 : 0x400818);
    case kEyeOpen:
      if (r > 0.9) return 0;
      return argb(1, r < 0.3 ? 0x100010 : (r < 0.6 ? 0xF0C020 : 0xF8F0E0));
    case kEyeShut: return std::fabs(v) < 0.15 && std::fabs(u) < 0.85 ? argb(1, 0x301020) : 0u;
    default: return r < 0.95 ? argb(r < 0.5 ? 1.0 : 0.6, 0xFFFFFF) : 0u;
  }
}

struct Letter {
  char letter;
  float x, y;
  uint32_t size;  // the eye's hit square
};
// The eyes' centres relative to the body's position.
constexpr Letter kEyes[6] = {{'a', -89, -16, 24}, {'b', -53, 12, 20}, {'c', -33, -20, 20},
                             {'d', 32, -20, 20},  {'e', 52, 12, 20},  {'f', 88, -16, 24}};

// A track of still nodes over the length; looping ones start again.
w::Track held(const std::string& name, float length, bool loops, std::vector<w::Node> nodes) {
  // Each track keeps only its first key's value, so nodes must come with a key in every track. The
  // three keys are written for one-shot tracks too; only the loop flag differs.
  for (w::Node& n : nodes)
    for (w::KeyTrack& k : n.tracks) {
      const float v = k.keys.front().value;
      k.keys = {{0, w::kStep, v}, {length, w::kStep, v}, {length + 1, w::kStep, v}};
      k.loops = loops;
    }
  return {name, length, nodes};
}

std::vector<w::Node> bodyNodes(uint32_t mouth, uint32_t body = kBodyCell) {
  return {still("body", body, 0, 76), still("mouth", mouth, 0, -40)};
}

w::Package bodyPackage() {
  w::Package p;
  p.longForm = true;
  // Below the body, columns map to cells from 1 up: x = 70 gives 70 / 32 + 1 = 3, the open eye.
  // From x = 160 on the number reaches kCellCount and the texel stays transparent.
  p.textures.push_back(texture(kAtlasW, kAtlasH, [](uint32_t x, uint32_t y) -> uint32_t {
    if (y < kBodyH) return bodyTexel(x, y);
    const uint32_t cell = x / kSmall + 1;
    return cell < kCellCount ? smallTexel(cell, x, y - kBodyH) : 0u;
  }));
  // The inverse of the painter's mapping: cell 3 starts at x = 64. Changing one without the other
  // would show the wrong picture.
  const auto region = [](uint32_t i) { return AtlasRegion{(i - 1) * kSmall, kBodyH, kSmall, kSmall}; };
  // Pushed first so that its index is kBodyCell; the loop then adds the rest in enum order.
  p.cells.push_back(atlasCell({0, 0, kAtlasW, kBodyH}, kAtlasW, kAtlasH));
  for (uint32_t i = kMouthShut; i <= kFlash; ++i) p.cells.push_back(atlasCell(region(i), kAtlasW, kAtlasH));

  p.cellRects.assign(kCellCount, {});
  p.cellRects[kBodyCell] = {{{0, -40, 360, 200, 0}}, {{0, 0, 384, 264, 0}}};
  // An eye has no contact rectangle, only one that takes hits, and it keeps that one when shut.
  // The flash has neither, so an eye's attack track carries no rectangle while it plays.
  p.cellRects[kEyeOpen] = {{}, {{0, 0, 24, 24, 0}}};
  p.cellRects[kEyeShut] = {{}, {{0, 0, 24, 24, 0}}};

  p.tracks.push_back(held("Wait", kBs05LoopLength, true, bodyNodes(kMouthShut)));
  p.tracks.push_back(held("Death", kBs05LoopLength, false, bodyNodes(kMouthOpen)));
  p.tracks.push_back(held("Move_advance", kBs05LoopLength, true, bodyNodes(kMouthShut)));
  p.tracks.push_back(held("Move_back", kBs05LoopLength, true, bodyNodes(kMouthShut)));
  p.tracks.push_back(held("Mouth_open", kBs05MouthLength, false, bodyNodes(kMouthOpen)));
  p.tracks.push_back(held("Mouth_threat", kBs05LoopLength, true, bodyNodes(kMouthOpen)));
  p.tracks.push_back(held("Mouth_charge", kBs05LoopLength, true, bodyNodes(kMouthOpen)));
  p.tracks.push_back(held("Mouth_close", kBs05MouthLength, false, bodyNodes(kMouthShut)));
  p.tracks.push_back(held("Abare_loop", kBs05LoopLength, true, bodyNodes(kMouthOpen)));
  p.tracks.push_back(held("Abare_end", kBs05AbareEndLength, false, bodyNodes(kMouthShut)));
  p.tracks.push_back(held("Eye_attack", kBs05EyeAttackLength, false, bodyNodes(kMouthShut)));
  // The eye's offset is built into its node, so these tracks are meant to be placed at the body's
  // position: "eye_a_loop" draws its eye at -89, -16 from there. Closing and opening are single
  // held looks of equal length, with no in-between frames.
  for (const Letter& e : kEyes) {
    const std::string stem = std::string("eye_") + e.letter + "_";
    p.tracks.push_back(held(stem + "loop", kBs05LoopLength, true, {still("eye", kEyeOpen, e.x, e.y)}));
    p.tracks.push_back(held(stem + "attack", kBs05FlashLength, false, {still("eye", kFlash, e.x, e.y)}));
    p.tracks.push_back(held(stem + "close", kBs05EyeOpenLength, false, {still("eye", kEyeShut, e.x, e.y)}));
    p.tracks.push_back(held(stem + "open", kBs05EyeOpenLength, false, {still("eye", kEyeOpen, e.x, e.y)}));
  }
  // The damage blink every hit plays on the body.
  enemyPalette(p, "bs05_01.osp");
  return p;
}

}  // namespace

w::Package bs05Package() {
  // Merged before shading, so the shading is applied to a package that already includes the shots.
  w::Package p = merged(bodyPackage(), bs05ShotPackage());
  paletteShaded(p);
  return p;
}

bool writeBs05BodyData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kBs05Package, w::writePackage(bs05Package()), error);
}

}  // namespace qeldemo
