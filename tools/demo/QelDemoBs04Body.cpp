/*
 * Builds a three-headed boss from one strip of coloured swatches, giving it quads, hit rectangles
 * and named tracks. bs04Package does the assembly: it paints the strip through swatchTexel, turns
 * each row of kCells into a cell, and adds tracks whose nodes held fixes in place for a given
 * length. The shots' package is merged in before the palette shading, and writeBs04BodyData passes
 * the finished package on to be written. The enums index the tables, so a new swatch or cell needs
 * its row at the same position.
 */
#include "tools/demo/QelDemoBs04Body.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// One texture of 32-pixel swatches; each cell samples one swatch, drawn as
// a rounded shape with a dark rim.
constexpr uint32_t kSwatch = 32;
enum Swatch : uint32_t {
  kBodySw, kInnerSw, kHead0Sw, kHead1Sw, kHead2Sw, kMouthSw, kNeck0Sw, kNeck1Sw, kNeck2Sw, kGlowSw, kSwatches
};
constexpr uint32_t kColours[kSwatches] = {0x4F6B3A, 0x2E3F22, 0x7A9E4C, 0x5C8CA0, 0xA0705C,
                                          0xC02838, 0x6A8C40, 0x4C7C90, 0x90604C, 0xC0A0FF};

// The texture is one swatch high, so only x is split into swatch and offset; u and v then run from
// -1 to 1 within the swatch. The glow fades from nearly opaque at the centre to about 0.1 at r
// 0.9, then stops; the other swatches stay opaque out to 1.05.
uint32_t swatchTexel(uint32_t x, uint32_t y) {
  const uint32_t s = x / kSwatch;
  const double u = ((x % kSwatch) + 0.5) / kSwatch * 2 - 1, v = (y + 0.5) / kSwatch * 2 - 1;
  const double r = std::sqrt(u * u + v * v);
  if (s == kGlowSw) return r < 0.9 ? argb(1.0 - r, kColours[s]) : 0u;
  if (r > 1.05) return 0u;
  return argb(1, r > 0.85 ? 0x182010 : kColours[s]);
}

struct CellDef {
  Swatch swatch;
  float width, height;
};
// The values index p.cells and p.cellRects, and kCells is pushed in this order.
enum CellIndex : uint32_t {
  kBodyCell, kInnerCell, kHeadCell0, kHeadCell1, kHeadCell2, kMouthCell, kNeckCell0, kNeckCell1, kNeckCell2,
  kGlowCell, kCellCount
};
constexpr CellDef kCells[kCellCount] = {
    {kBodySw, 192, 160}, {kInnerSw, 150, 110}, {kHead0Sw, 64, 48}, {kHead1Sw, 64, 48}, {kHead2Sw, 64, 48},
    {kMouthSw, 28, 20},  {kNeck0Sw, 32, 32},   {kNeck1Sw, 32, 32}, {kNeck2Sw, 32, 32}, {kGlowSw, 24, 24},
};

// Reads the first key's value before the list is replaced, so the track must arrive with at least
// one key.
void holdFor(w::KeyTrack& k, float length, bool loops) {
  const float v = k.keys.front().value;
  k.keys = {{0, w::kStep, v}, {length, w::kStep, v}};
  // A looping length of 60 gives keys at 0, 60 and 61, all of one value.
  if (loops) k.keys.push_back({length + 1, w::kStep, v});
  k.loops = loops;
}

// A track of the nodes held for the length.
w::Track held(const std::string& name, std::vector<w::Node> nodes, float length, bool loops) {
  for (w::Node& n : nodes)
    for (w::KeyTrack& k : n.tracks) holdFor(k, length, loops);
  return {name, length, nodes};
}

}  // namespace

w::Package bs04Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kSwatch * kSwatches, kSwatch, swatchTexel));
  for (const CellDef& c : kCells) {
    // kMouthCell uses swatch 5 of 10, so u runs from 160/320 = 0.5 to 192/320 = 0.6.
    const float u0 = float(c.swatch * kSwatch) / float(kSwatch * kSwatches);
    const float u1 = float((c.swatch + 1) * kSwatch) / float(kSwatch * kSwatches);
    p.cells.push_back(w::quadCell(c.width, c.height, u0, 0.0f, u1, 1.0f));
  }
  // One entry for each cell; the inner layer, the mouth and the glow are given no rectangles.
  p.cellRects.resize(kCellCount);
  // The body hurts on contact and guards; heads and neck discs hurt and take hits.
  p.cellRects[kBodyCell] = {{{0, 0, 150, 130, 0}}, {{0, 0, 170, 150, 1u << 26}}};
  for (uint32_t c : {kHeadCell0, kHeadCell1, kHeadCell2}) p.cellRects[c] = {{{0, 0, 48, 36, 0}}, {{0, 0, 60, 44, 0}}};
  for (uint32_t c : {kNeckCell0, kNeckCell1, kNeckCell2}) p.cellRects[c] = {{{0, 0, 20, 20, 0}}, {{0, 0, 28, 28, 0}}};
  enemyPalette(p, "Bs04_01.osp", {"Wait", "Damage", "Critical"});

  p.tracks.push_back(held("Body", {still("body", kBodyCell, 0, 80)}, 60, true));
  p.tracks.push_back(held("Body_Inner", {still("inner", kInnerCell, -8, 70)}, 60, true));
  // The names count down while the cells count up: i = 0 puts kHeadCell0 under "Head03_" and i = 2
  // puts kHeadCell2 under "Head01_", and the necks follow suit. Adding i to the first cell needs
  // the three head cells, and the three neck cells, to stay consecutive.
  for (int i = 0; i < 3; ++i) {
    const std::string head = "Head0" + std::to_string(3 - i) + "_";
    const uint32_t cell = kHeadCell0 + uint32_t(i);
    const w::Node face = still("head", cell), mouth = still("mouth", kMouthCell, -20, -14);
    p.tracks.push_back(held(head + "Basic", {face}, 40, true));
    p.tracks.push_back(held(head + "Open", {face, mouth}, kBs04OpenLength, false));
    p.tracks.push_back(held(head + "Close", {face}, kBs04CloseLength, false));
    p.tracks.push_back(held(head + "rot_Open", {face, mouth}, kBs04RotLength, false));
    p.tracks.push_back(held(head + "rot_Close", {face}, kBs04RotLength, false));
    for (int k = 1; k <= 4; ++k)
      p.tracks.push_back(held("Neck0" + std::to_string(3 - i) + "_0" + std::to_string(k),
                              {still("neck", kNeckCell0 + uint32_t(i))}, 40, true));
  }
  p.tracks.push_back(held("Gravity_Line_end", {still("glow", kGlowCell)}, 20, true));
  // Shading follows the merge so that it works on the package with the shots in it, using the
  // names given to enemyPalette.
  w::Package out = merged(p, bs04ShotPackage());
  paletteShaded(out, {"Wait", "Damage", "Critical"});
  return out;
}

bool writeBs04BodyData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kBs04Package, w::writePackage(bs04Package()), error);
}

}  // namespace qeldemo
