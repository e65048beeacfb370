#include "tools/demo/QelDemoBs06Body.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/demo/QelDemoArt.h"
#include "tools/gnrttable/QelGtbWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// The atlas: five floor strips of 512 by 32 stacked, one loop of the
// floor each, so that the strip and its two side floors, 512 apart, lie
// edge to edge; then a row of the eye's 80 by 32 cells and the pupil.
constexpr uint32_t kAtlasW = 512, kStripH = 32, kStrips = 5, kRowY = kStripH * kStrips, kAtlasH = kRowY + 32;
constexpr uint32_t kEyeW = 80;
enum CellIndex : uint32_t {
  kFloorEye, kFloorPlain, kFloorRush, kFloorBack, kFloorRushEye, kEyeShut, kEyeHalf, kEyeOpen, kPupil, kFlash, kCellCount
};

// Iron plates of a clockwork floor, unlike the earth round it: a toothed
// brass rim on top, plates a 64 pixels wide with their rivets, red hot
// while a rush runs; the boss's own strip leaves the slot its eye looks
// out of clear, so the eye drawn behind shows through.
uint32_t stripTexel(uint32_t strip, uint32_t x, uint32_t y) {
  if (strip == kFloorEye || strip == kFloorRushEye) {
    const double u = (double(x) - kAtlasW / 2.0) / 36.0, v = (double(y) - 17.0) / 12.0;
    if (u * u + v * v < 1.0) return 0u;
    if (u * u + v * v < 1.35) return argb(1, 0xD0A040);
  }
  const bool tooth = y < 3 || (y < 6 && x % 16 < 8);
  if (tooth) return argb(1, strip == kFloorBack ? 0x403830 : 0xC89838);
  const bool seam = x % 64 == 0 || x % 64 == 63 || y == 31;
  const bool rivet = (x % 64 == 6 || x % 64 == 57) && (y == 10 || y == 25);
  uint32_t rgb = seam ? 0x2A2E38 : rivet ? 0xB8C0D0 : ((x / 64) % 2 ? 0x5A6272 : 0x646C7C);
  if ((strip == kFloorRush || strip == kFloorRushEye) && !seam && !rivet) rgb = (x / 64) % 2 ? 0xA03828 : 0xB84830;
  if (strip == kFloorBack) rgb = seam ? 0x181418 : 0x282430;
  return argb(1, rgb);
}

uint32_t rowTexel(uint32_t x, uint32_t y) {
  const uint32_t cell = kEyeShut + x / kEyeW;
  const double u = ((x % kEyeW) + 0.5) / kEyeW * 2 - 1, v = 1 - (y + 0.5) / 32 * 2;
  const double r = std::sqrt(u * u + v * v);
  switch (cell) {
    case kEyeShut: return std::fabs(v) < 0.12 && std::fabs(u) < 0.8 ? argb(1, 0xF04030) : argb(1, 0x200810);
    case kEyeHalf: return std::fabs(v) < 0.45 * (1 - u * u) ? argb(1, r < 0.3 ? 0xE02818 : 0xF0E8D0) : argb(1, 0x200810);
    case kEyeOpen:
      if (std::fabs(v) >= 0.95 * (1 - u * u)) return argb(1, 0x200810);
      return argb(1, r < 0.45 ? (r < 0.3 ? 0xFF3020 : 0xC01810) : 0xF0E8D0);
    case kPupil: return r < 0.35 ? argb(1, 0x100008) : 0u;
    case kFlash: return r < 0.95 ? argb(r < 0.5 ? 1.0 : 0.5, 0xFFF0C0) : 0u;
    default: return 0;
  }
}

w::Track held(const std::string& name, float length, bool loops, std::vector<w::Node> nodes) {
  for (w::Node& n : nodes)
    for (w::KeyTrack& k : n.tracks) {
      const float v = k.keys.front().value;
      k.keys = {{0, w::kStep, v}, {length, w::kStep, v}, {length + 1, w::kStep, v}};
      k.loops = loops;
    }
  return {name, length, nodes};
}

// The floor's top lies 64 above the boss's position.
constexpr float kFloorY = 64.0f - kStripH / 2.0f;

}  // namespace

w::Package bs06Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kAtlasW, kAtlasH, [](uint32_t x, uint32_t y) -> uint32_t {
    if (y < kRowY) return stripTexel(y / kStripH, x, y % kStripH);
    return x < kEyeW * 5 ? rowTexel(x, y - kRowY) : 0u;
  }));
  for (uint32_t s = 0; s < kStrips; ++s) p.cells.push_back(atlasCell({0, s * kStripH, kAtlasW, kStripH}, kAtlasW, kAtlasH));
  for (uint32_t i = 0; i < 5; ++i) {
    const uint32_t w = i == 3 ? 12 : kEyeW, h = i == 3 ? 12 : 32;
    p.cells.push_back(atlasCell({i * kEyeW + (kEyeW - w) / 2, kRowY + (32 - h) / 2, w, h}, kAtlasW, kAtlasH));
  }

  const auto floor = [](uint32_t cell) { return std::vector<w::Node>{still("floor", cell, 0, kFloorY)}; };
  p.tracks.push_back(held("Wait_yuka_eye", kBs06LoopLength, true, floor(kFloorEye)));
  p.tracks.push_back(held("Death_in", kBs06DeathLength, false, floor(kFloorBack)));
  p.tracks.push_back(held("Rushend1_in", kBs06RushLength, false, floor(kFloorRushEye)));
  p.tracks.push_back(held("Rushend1_out", kBs06RushLength, false, floor(kFloorEye)));
  p.tracks.push_back(held("Wait_yuka_none", kBs06LoopLength, true, floor(kFloorPlain)));
  p.tracks.push_back(held("Rushend1_in_none", kBs06RushLength, false, floor(kFloorRush)));
  p.tracks.push_back(held("Rushend1_out_none", kBs06RushLength, false, floor(kFloorPlain)));
  p.tracks.push_back(held("Wait_yuka_oku", kBs06LoopLength, true, {still("back", kFloorBack, 0, kFloorY - kStripH)}));
  const float eyeY = kFloorY;
  p.tracks.push_back(held("Start1", kBs06LoopLength, true, {still("eye", kEyeShut, 0, eyeY)}));
  p.tracks.push_back(held("Start2", kBs06StartLength, false, {still("eye", kEyeHalf, 0, eyeY)}));
  p.tracks.push_back(held("eye1", kBs06LoopLength, true, {still("eye", kEyeOpen, 0, eyeY)}));
  p.tracks.push_back(held("eye2_l", kBs06LoopLength, true, {still("pupil", kPupil, -6, eyeY)}));
  p.tracks.push_back(held("eye2_r", kBs06LoopLength, true, {still("pupil", kPupil, 6, eyeY)}));
  p.tracks.push_back(held("Rushend1_eff", kBs06EffectLength, false, {still("flash", kFlash, 0, eyeY + 16)}));
  // The damage blink every hit plays on the strip.
  enemyPalette(p, "Bs06_01.osp");
  paletteShaded(p);
  return p;
}

std::vector<uint8_t> bs06RushTable() {
  using qelgtb::Delay;
  // Four short waves of side-view enemies the demo draws, two each, at the
  // boss's marks on either side: the second comes when the first is gone,
  // and the wave lasts until the second is gone too.
  const auto wave = [](uint8_t id, int32_t enemy) {
    return qelgtb::Group{id, {{enemy, {0, 0, 0, 0}, 2, Delay::frames(-1)}, {enemy, {0, 0, 0, 0}, 11, Delay::frames(-1)}}};
  };
  return qelgtb::writeGeneratorTable({wave(0, 1), wave(1, 2), wave(2, 4), wave(3, 5)});
}

bool writeBs06BodyData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kBs06Package, w::writePackage(bs06Package()), error) &&
         put(ctx, "plain", kBs06RushTable, bs06RushTable(), error);
}

}  // namespace qeldemo
