#include "tools/demo/QelDemoMbsC01.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kCell = 64;

// The texture's cells: a core, its attack glow, a cell, a wall plain,
// burning and fading, and a puff of vapour.
enum Art : uint32_t { kCore, kCoreHot, kCage, kWall, kWallFire, kWallFade, kVapour, kArtCount };
// The displayed cells: each art cell once at its own size, the walls
// stretched to their lengths.
enum Shown : uint32_t {
  kShowCore, kShowCoreHot, kShowCage,
  kSide, kSideFire, kSideFade, kFront, kFrontFire, kFrontFade, kShowVapour, kShownCount
};

uint32_t texel(uint32_t x, uint32_t y) {
  const uint32_t cell = x / kCell;
  const double u = ((x % kCell) + 0.5) / kCell * 2 - 1, v = 1 - (y + 0.5) / kCell * 2;
  const double r = std::sqrt(u * u + v * v);
  switch (cell) {
    case kCore: return r < 0.8 ? argb(1, r < 0.35 ? 0xFFE060 : 0x3080E0) : 0u;
    case kCoreHot: return r < 0.9 ? argb(1, r < 0.5 ? 0xFFFFFF : 0xFF6040) : 0u;
    case kCage: return r < 0.95 && (r > 0.8 || std::fabs(u) < 0.06 || std::fabs(v) < 0.06) ? argb(0.8, 0x80F0F0) : 0u;
    case kWall: return argb(1, (static_cast<int>((v + 1) * 8) % 2) ? 0x406080 : 0x5878A0);
    case kWallFire: return argb(1, (static_cast<int>((v + 1) * 8) % 2) ? 0xE05020 : 0xFFA040);
    case kWallFade: return argb(0.4, 0x808080);
    default: return r < 0.9 ? argb(0.5 * (1 - r), 0xFFFFFF) : 0u;
  }
}

// A node showing the cell with a fixed offset from the work.
w::Track track(const std::string& name, const std::vector<uint32_t>& cells, float frame, bool once, float dx,
               float dy) {
  w::Track t = cellTrack(name, cells, frame, once);
  w::Node& n = t.nodes.front();
  if (dx != 0.0f) n.tracks.push_back({w::kPosX, {{0, w::kStep, dx}, {t.length, w::kStep, dx}}});
  if (dy != 0.0f) n.tracks.push_back({w::kPosY, {{0, w::kStep, dy}, {t.length, w::kStep, dy}}});
  return t;
}

}  // namespace

w::Package mbsC01Package() {
  w::Package p;
  p.longForm = true;
  const uint32_t width = kCell * kArtCount;
  p.textures.push_back(texture(width, kCell, texel));
  auto cellOf = [&](uint32_t art, float cw, float ch) {
    p.cells.push_back(w::quadCell(cw, ch, float(art * kCell) / width, 0.0f, float((art + 1) * kCell) / width, 1.0f));
  };
  cellOf(kCore, 24, 24);
  cellOf(kCoreHot, 28, 28);
  cellOf(kCage, 40, 40);
  // The side walls span the cores' rows and leave a way round either end
  // inside the view's height; the front wall leaves one at either side.
  for (uint32_t art : {kWall, kWallFire, kWallFade}) cellOf(art, 40, 168);
  for (uint32_t art : {kWall, kWallFire, kWallFade}) cellOf(art, 288, 40);
  cellOf(kVapour, 48, 48);
  // Contact damage and hits on the cores and standing walls; a fading wall
  // touches nothing.
  p.cellRects.assign(kShownCount, {});
  p.cellRects[kShowCore] = {{{0, 0, 16, 16, 0}}, {{0, 0, 20, 20, 0}}};
  p.cellRects[kShowCoreHot] = p.cellRects[kShowCore];
  for (uint32_t c : {kSide, kSideFire}) p.cellRects[c] = {{{0, 0, 32, 160, 0}}, {{0, 0, 40, 168, 0}}};
  for (uint32_t c : {kFront, kFrontFire}) p.cellRects[c] = {{{0, 0, 280, 32, 0}}, {{0, 0, 288, 40, 0}}};
  enemyPalette(p, "Mbsc01_01.osp", {"Wait", "Damage", "Critical", "Flame"});
  p.tracks.push_back(cellTrack("Core_apper", {kShowCage, kShowCore}, kMbsC01CoreAppearLength / 2, true));
  p.tracks.push_back(cellTrack("Core", {kShowCore, kShowCore}, 20, false));
  p.tracks.push_back(cellTrack("Core_attack", {kShowCoreHot, kShowCore}, 6, false));
  p.tracks.push_back(cellTrack("Cell_apper", {kShowCage, kShowCage}, kMbsC01CellAppearLength / 2, true));
  p.tracks.push_back(cellTrack("Cell", {kShowCage, kShowCage}, 20, false));
  struct Wall {
    const char* name;
    uint32_t plain;
    float dx, dy;
  };
  for (const Wall& wall : {Wall{"Wall_AB_side", kSide, -56, 0}, Wall{"Wall_C_front", kFront, 0, 56},
                           Wall{"Wall_D_right", kSide, -56, 0}, Wall{"Wall_D_left", kSide, 56, 0}}) {
    const std::string n = wall.name;
    p.tracks.push_back(track(n, {wall.plain, wall.plain}, 20, false, wall.dx, wall.dy));
    p.tracks.push_back(track(n + "_flame", {wall.plain + 1, wall.plain}, 4, false, wall.dx, wall.dy));
    p.tracks.push_back(
        track(n + "_erase", {wall.plain + 1, wall.plain + 2}, kMbsC01EraseLength / 2, true, wall.dx, wall.dy));
  }
  p.tracks.push_back(cellTrack("WaterVapor", {kShowVapour, kShowVapour}, 45, true));
  paletteShaded(p, {"Wait", "Damage", "Critical", "Flame"});
  return p;
}

bool writeMbsC01Data(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kMbsC01Package, w::writePackage(mbsC01Package()), error);
}

}  // namespace qeldemo
