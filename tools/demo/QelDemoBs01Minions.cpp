#include "tools/demo/QelDemoBs01Minions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// The spider, seen from above in a 24 by 18 cell: a dark round body with a
// red mark, and four legs a side that swing with the frame (0 and 1 walk,
// 2 the raised attack pose with its fangs lit).
Texel spider(uint32_t cellW, uint32_t height) {
  return [=](uint32_t x, uint32_t y) {
    const uint32_t frame = x / cellW;
    const double u = ((x % cellW) + 0.5) - cellW / 2.0, v = (y + 0.5) - height / 2.0;
    const double body = (u * u) / 36.0 + (v * v) / 30.0;
    if (body < 1.0) {
      if (u * u + (v + 2) * (v + 2) < 3.0) return argb(1, frame == 2 ? 0xFFE040 : 0xC02020);
      return argb(1, body > 0.7 ? 0x181010 : 0x403030);
    }
    const double swing = frame == 1 ? 1.5 : (frame == 2 ? -1.5 : 0.0);
    const double reach = std::fabs(u) - 4.0;
    if (reach > 0.0 && reach < 7.5)
      for (int leg = 0; leg < 4; ++leg) {
        // Front legs reach forward, back legs back, alternate legs swing.
        const double ly = -4.5 + leg * 3.0 + (leg % 2 == 0 ? swing : -swing);
        const double slope = leg < 2 ? -0.4 : 0.4;
        if (std::fabs(v - ly - reach * slope) < 0.8) return argb(1, 0x281818);
      }
    return 0u;
  };
}

// The horde shell's spiderling: a small purple ball with two pale eyes.
Texel spiderling(uint32_t size) {
  return [=](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / size * 2 - 1, v = (y + 0.5) / size * 2 - 1;
    const double d = std::sqrt(u * u + v * v);
    if (d >= 0.95) return 0u;
    const double ex = std::fabs(u) - 0.3, ey = v + 0.2;
    if (ex * ex + ey * ey < 0.04) return argb(1, 0xF0E0FF);
    return argb(1, d > 0.75 ? 0x301040 : 0x8040A0);
  };
}

// The strand: a thin silver thread, brighter in its second frame.
uint32_t strandTexel(uint32_t frame, uint32_t y) {
  static const double alpha[6] = {0.0, 0.35, 1.0, 1.0, 0.35, 0.0};
  return argb(alpha[y % 6], frame == 0 ? 0xC8D0E0 : 0xFFFFFF);
}

}  // namespace

w::Package bs01SpiderPackage() {
  constexpr uint32_t kW = 24, kH = 18, kCells = 3;
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kW * kCells, kH, spider(kW, kH)));
  addStripCells(p, kW * kCells, kH, kCells, kW);
  // Contact damage from the body; hit on the body and legs.
  p.cellRects.assign(kCells, {{{0, 0, 12, 10, 0}}, {{0, 0, 18, 14, 0}}});
  enemyPalette(p, "Bs01_02.osp");
  p.tracks.push_back(cellTrack("Wait", {0, 0}, 20, false));
  p.tracks.push_back(cellTrack("Move", {0, 1}, 6, false));
  p.tracks.push_back(cellTrack("Attack", {2, 2, 2, 0}, kBs01SpiderAttackLength / 4, true));
  paletteShaded(p);
  return p;
}

w::Package bs01HordePackage() {
  constexpr uint32_t kSize = 12;
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kSize, kSize, spiderling(kSize)));
  p.cells.push_back(w::quadCell(float(kSize), float(kSize)));
  p.cellRects.assign(1, {{{0, 0, 8, 8, 0}}, {{0, 0, 10, 10, 0}}});
  enemyPalette(p, "Bs01_03.osp");
  p.tracks.push_back(cellTrack("shell_01", {0, 0}, 30, false));
  paletteShaded(p);
  return p;
}

void addBs01WebTracks(w::Package& p) {
  constexpr uint32_t kLength = uint32_t(kBs01StrandLength), kRows = 12;
  // The strand's two frames go below the package's own picture, which keeps
  // its texels; the existing cells are scaled onto the larger texture.
  if (p.textures.empty()) p.textures.push_back(w::Texture{"diffuse", 0, 0, 0, {}});
  w::Texture& t = p.textures.front();
  const uint32_t oldW = t.width, oldH = t.height;
  const uint32_t width = std::max(oldW, kLength), height = oldH + kRows;
  w::Bytes pixels(size_t{width} * height * 4, 0);
  for (uint32_t y = 0; y < oldH; ++y)
    std::memcpy(&pixels[size_t{y} * width * 4], &t.pixels[size_t{y} * oldW * 4], size_t{oldW} * 4);
  for (uint32_t y = 0; y < kRows; ++y)
    for (uint32_t x = 0; x < kLength; ++x) {
      const uint32_t c = strandTexel(y / 6, y);
      std::memcpy(&pixels[(size_t{oldH + y} * width + x) * 4], &c, 4);
    }
  for (w::Cell& cell : p.cells) {
    const size_t stride = cell.kind == 0 ? 5 : 9;
    for (size_t i = 0; i + 4 < cell.vertices.size(); i += stride) {
      cell.vertices[i + 3] *= float(oldW) / float(width);
      cell.vertices[i + 4] *= float(oldH) / float(height);
    }
  }
  t.width = width;
  t.height = height;
  t.pixels = std::move(pixels);
  // The package's cells before the strand's get their rectangle entries
  // (empty where they had none) so the strand's land on the right cells.
  const uint32_t first = uint32_t(p.cells.size());
  p.cellRects.resize(first);
  w::CellRects rects;
  const int half = int(kLength) / 2 - kBs01StrandRectStep / 2;
  for (int x = -half; x <= half; x += kBs01StrandRectStep) rects.list1.push_back({x, 0, 12, 12, 0});
  for (uint32_t f = 0; f < 2; ++f) {
    const float v0 = float(oldH + f * 6) / height, v1 = float(oldH + f * 6 + 6) / height;
    p.cells.push_back(w::quadCell(float(kLength), 6.0f, 0.0f, v0, float(kLength) / width, v1));
    p.cellRects.push_back(rects);
  }
  p.tracks.push_back(cellTrack("web_set", {first, first}, 8, false, 0.0f, "strand"));
  p.tracks.push_back(cellTrack("web_animation", {first, first + 1}, 6, false, 0.0f, "strand"));
}

bool writeBs01MinionData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kBs01SpiderPackage, w::writePackage(bs01SpiderPackage()), error) &&
         put(ctx, "osb", kBs01HordePackage, w::writePackage(bs01HordePackage()), error);
}

}  // namespace qeldemo
