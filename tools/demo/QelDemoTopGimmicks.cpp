/*
 * Draws three gimmick packages in memory and files them in the data folder. Each package function
 * samples a texel function into one texture, cuts that texture into cells and gives each cell a
 * track under a fixed name. A track refers to its cell by index, so the order of looks along the
 * texture and the cell numbers in the tracks must change together. The functions share no state,
 * and writing stops at the first package that fails.
 */
#include "tools/demo/QelDemoTopGimmicks.h"

#include <cmath>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// A disc of `rgb` with a darker rim, a spark of white off its centre.
Texel orb(uint32_t size, uint32_t rgb, uint32_t rim) {
  return [=](uint32_t x, uint32_t y) {
    // Pixel centres map to -1 to 1 across the disc, so at size 24 x = 0 gives u = -0.958. Since d
    // is a squared distance, the rim's 0.55 begins at about 0.74 of the radius; a corner pixel has
    // d of about 1.84 and stays transparent.
    const double u = (x + 0.5) / size * 2 - 1, v = (y + 0.5) / size * 2 - 1;
    const double d = u * u + v * v;
    if (d >= 1) return 0u;
    if ((u + 0.35) * (u + 0.35) + (v + 0.35) * (v + 0.35) < 0.05) return argb(1, 0xFFFFFF);
    return argb(1, d > 0.55 ? rim : rgb);
  };
}

// A wall of bricks in the element's colours; `broken` leaves a scatter of
// shards instead.
Texel wall(uint32_t rgb, uint32_t mortar, bool broken) {
  return [=](uint32_t x, uint32_t y) -> uint32_t {
    // Odd rows shift by half a brick: row 0 has its upright joints at x = 0, 16, 32, row 1 at x =
    // 8, 24, 40.
    const uint32_t row = y / 8, shift = (row % 2) * 8;
    const bool joint = y % 8 == 0 || (x + shift) % 16 == 0;
    // Shards ignore the joints: 6-pixel squares on every third diagonal, thinned to a scatter by
    // the second test.
    if (broken) return ((x / 6 + y / 6) % 3 == 0 && (x * 7 + y * 3) % 5 < 2) ? argb(0.9, rgb) : 0u;
    return argb(1, joint ? mortar : rgb);
  };
}

w::Track oneCell(const char* name, uint32_t cell, float length, bool once, float y = 0) {
  return cellTrack(name, {cell}, length, once, y);
}

}  // namespace

w::Package patrolHazardPackage() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(24, 24, orb(24, 0xD04060, 0x601028)));
  p.cells.push_back(w::quadCell(24, 24));
  // Touching the core hurts: one attack rectangle of record 0.
  p.cellRects = {{{{0, 0, 20, 20, 0}}, {}}};
  // The orb floats over the middle of its 24-pixel terrain box.
  p.tracks.push_back(oneCell("Stay", 0, 60, false, 12));
  return p;
}

w::Package elementalWallPackage() {
  constexpr uint32_t kW = 96, kH = 48, kCells = 6;
  // Whole and broken looks alternate, so element e stands in cell 2e and shatters in cell 2e + 1.
  // Texture column x = 200 samples look 2 at its own column 8.
  const Texel looks[kCells] = {wall(0xD05020, 0x602010, false), wall(0xD05020, 0x602010, true),
                               wall(0xE0D040, 0x605010, false), wall(0xE0D040, 0x605010, true),
                               wall(0x80C0F0, 0x305070, false), wall(0x80C0F0, 0x305070, true)};
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kW * kCells, kH, [&](uint32_t x, uint32_t y) { return looks[x / kW](x % kW, y); }));
  addStripCells(p, kW * kCells, kH, kCells, kW);
  // One entry per cell, broken ones included. The first list, which holds the hazard's attack
  // rectangle, stays empty here; the full-size rectangle goes in the second.
  p.cellRects.assign(kCells, {{}, {{0, 0, int32_t(kW), int32_t(kH), 0}}});
  enemyPalette(p, "Set27_01.osp");
  // Standing: flame, thunder, ice; each shatter plays once.
  p.tracks.push_back(oneCell("Wall01", 0, 60, false));
  p.tracks.push_back(oneCell("Wall01_Hahen", 1, kWallShatterFrames, true));
  // Track numbers do not follow cell order: thunder's cells 2 and 3 are "Wall03", ice's cells 4
  // and 5 "Wall02".
  p.tracks.push_back(oneCell("Wall03", 2, 60, false));
  p.tracks.push_back(oneCell("Wall03_Hahen", 3, kWallShatterFrames, true));
  p.tracks.push_back(oneCell("Wall02", 4, 60, false));
  p.tracks.push_back(oneCell("Wall02_Hahen", 5, kWallShatterFrames, true));
  return p;
}

w::Package selectiveBlockPackage() {
  // Seventeen 16-pixel looks: on, always, off, then the water pieces.
  struct Look {
    const char* track;
    uint32_t rgb;
    uint32_t rim;
    float alpha;
  };
  const Look looks[] = {
      {"Normal_16_16_On", 0x6080C0, 0x304060, 1.0f},
      {"Normal_16_16_Always", 0x8060C0, 0x403060, 1.0f},
      {"Normal_16_16_Off", 0x6080C0, 0x304060, 0.3f},
      {"Normal_08_16_On", 0x60A0C0, 0x305060, 1.0f},
      {"Normal_08_16_Always", 0x80A0C0, 0x405060, 1.0f},
      {"Normal_08_16_Off", 0x60A0C0, 0x305060, 0.3f},
      {"Water_08_16_Always", 0x3070E0, 0x2050A0, 0.9f},
      {"Water_16_16_Always", 0x3070E0, 0x3070E0, 0.9f},
      {"Water_16_16_Always_Top", 0x3070E0, 0xA0D0F0, 0.9f},
      {"Water_16_16_Always_Left", 0x3070E0, 0xA0D0F0, 0.9f},
      {"Water_16_16_Always_Down", 0x3070E0, 0xA0D0F0, 0.9f},
      {"Water_16_16_Always_LeftTop", 0x3070E0, 0xA0D0F0, 0.9f},
      {"Water_16_16_Always_LeftDown", 0x3070E0, 0xA0D0F0, 0.9f},
      {"Water_16_16_Always_Center", 0x3070E0, 0x3070E0, 0.9f},
      {"Water_16_16_Always_1Top", 0x3070E0, 0xA0D0F0, 0.9f},
      {"Water_16_16_Always_1Down", 0x3070E0, 0xA0D0F0, 0.9f},
      {"Water_16_16_Always_1Left", 0x3070E0, 0xA0D0F0, 0.9f},
      {"Water_16_16_Always_1Vertical", 0x3070E0, 0xA0D0F0, 0.9f},
      {"Water_16_16_Always_1Horizontal", 0x3070E0, 0xA0D0F0, 0.9f},
      {"Water_16_16_Always_Corner", 0x3070E0, 0xA0D0F0, 0.9f},
  };
  constexpr uint32_t kSize = 16;
  // Counted from the table, so a new row widens the texture and adds its cell and track without
  // further edits.
  const uint32_t count = uint32_t(sizeof looks / sizeof looks[0]);
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kSize * count, kSize, [&](uint32_t x, uint32_t y) {
    const Look& l = looks[x / kSize];
    const uint32_t u = x % kSize;
    // The border is two pixels on all four sides whatever the track's name; rows whose rim equals
    // their fill show none. Column x = 35 falls in look 2 at u = 3, just inside it.
    const bool edge = u < 2 || u >= kSize - 2 || y < 2 || y >= kSize - 2;
    return argb(l.alpha, edge ? l.rim : l.rgb);
  }));
  addStripCells(p, kSize * count, kSize, count, kSize);
  // The square hangs below its node: the +8 its users translate by centres it.
  for (uint32_t i = 0; i < count; ++i) p.tracks.push_back(oneCell(looks[i].track, i, 60, false, -8));
  return p;
}

std::vector<std::pair<std::string, w::Package>> topGimmickPackages() {
  return {{"Set26_01.osb", patrolHazardPackage()},
          {"Set27_01.osb", elementalWallPackage()},
          {"Set29_01.osb", selectiveBlockPackage()}};
}

bool writeTopGimmickData(const QelDataPathContext& ctx, std::string* error) {
  // Packages put before a failure are not removed here.
  for (const auto& [name, package] : topGimmickPackages())
    if (!put(ctx, "osb", name, w::writePackage(package), error)) return false;
  return true;
}

}  // namespace qeldemo
