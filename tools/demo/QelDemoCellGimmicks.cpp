/*
 * Draws simple pictures with per-texel functions, packs them into one atlas per package and wraps
 * them in short named tracks for breakable blocks, the launcher and the switch puzzle. The
 * builders share an order of work: adding a picture yields its cell number, building the atlas
 * fills the package's cells, and only then are rectangles attached, because cellRects runs
 * parallel to the cells. Tracks refer to pictures by those same numbers. The finished packages are
 * held in one static list, which is copied to callers and written out file by file.
 */
#include "tools/demo/QelDemoCellGimmicks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// A texel of 0 is fully transparent, so a cell drawn with this shows nothing and only gives a
// collision rectangle something to hang on.
const Texel kClear = [](uint32_t, uint32_t) { return 0u; };

// A rock chip: a rough dark-rimmed lump.
Texel chip(uint32_t size, uint32_t rgb, uint32_t seed) {
  return [=](uint32_t x, uint32_t y) {
    // Texel centres are mapped to -1..1, so the shape is symmetric: at size 8, column 0 gives u =
    // 0.5 / 8 * 2 - 1 = -0.875 and column 7 gives 0.875.
    const double u = (x + 0.5) / size * 2 - 1, v = (y + 0.5) / size * 2 - 1;
    // The sum of |u| and |v| makes a diamond, and the sine pushes its edge in or out by up to 0.15
    // to look broken. The seed shifts that wave, so chips of one size can still differ in outline.
    const double r = std::fabs(u) + std::fabs(v) + 0.15 * std::sin((x + seed) * 2.1 + y * 1.3);
    if (r >= 1) return 0u;
    return argb(1, r > 0.75 ? 0x303038 : rgb);
  };
}

// A round puff, bright in the middle and fading out.
Texel puff(uint32_t width, uint32_t height, uint32_t rgb) {
  return [=](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / width * 2 - 1, v = (y + 0.5) / height * 2 - 1;
    const double d = std::sqrt(u * u + v * v);
    // Opacity falls with the square of the distance, 0.75 halfway out and 0 at the edge, so the
    // puff has no visible border. The corners need the cut at 1, since 1 - d * d is negative
    // there.
    return d >= 1 ? 0u : argb(1 - d * d, rgb);
  };
}

// A grained heap of sand or snow.
Texel heap(uint32_t width, uint32_t height, uint32_t rgb, uint32_t grain) {
  return [=](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / width * 2 - 1, v = (y + 0.5) / height * 2 - 1;
    // Weighting v by 0.8 makes the ellipse taller than the cell, so its top and bottom are cut
    // flat. In a 16 by 16 heap the first row still fills columns 4 to 11.
    if (u * u + v * v * 0.8 >= 1) return 0u;
    // One texel in five of each row is grain, and the pattern moves one column per row, which
    // gives diagonal streaks.
    return argb(1, (x * 7 + y * 3) % 5 == 0 ? grain : rgb);
  };
}

// A block with a lighter rim and a darker face.
Texel slab(uint32_t width, uint32_t height, uint32_t rgb, uint32_t rim) {
  return [=](uint32_t x, uint32_t y) {
    // The far edges are tested by adding 2 to the coordinate; width - 2 would wrap round for an
    // unsigned width below 2.
    if (x < 2 || y < 2 || x + 2 >= width || y + 2 >= height) return argb(1, rim);
    // One texel in eleven is a darker speckle. The mask drops each channel's lowest bit so that
    // halving cannot carry it into the next channel, and the OR keeps every channel at 0x20 or
    // more: 0xC09850 becomes 0x606C28.
    return argb(1, (x * 5 + y * 3) % 11 == 0 ? (rgb & 0xFEFEFE) >> 1 | 0x202020 : rgb);
  };
}

// A node showing `cell` whose scale goes from one value to another.
w::Node scaling(uint32_t cell, float x, float y, w::Slot axis, float from, float to, float length) {
  w::Node n;
  n.name = "body";
  // Cell and position are held by equal step keys at both ends, and only the chosen axis is
  // interpolated. Cell numbers travel as floats because key values are floats.
  n.tracks = {{w::kCell, {{0, w::kStep, float(cell)}, {length, w::kStep, float(cell)}}},
              {w::kPosX, {{0, w::kStep, x}, {length, w::kStep, x}}},
              {w::kPosY, {{0, w::kStep, y}, {length, w::kStep, y}}},
              {axis, {{0, w::kLinear, from}, {length, w::kLinear, to}}}};
  return n;
}

}  // namespace

w::Package breakBlockPackage() {
  Atlas atlas(256);
  // The hit sprites: clear cells of every block size, rows x columns.
  struct Size {
    const char* track;
    uint32_t columns, rows;
  };
  // Track names give height before width, while the fields give columns before rows: "32_16" is 1
  // column by 2 rows, a cell 16 wide and 32 high.
  const Size sizes[] = {{"16_16", 1, 1}, {"32_16", 1, 2}, {"16_32", 2, 1}, {"32_32", 2, 2}, {"16_48", 3, 1},
                        {"48_16", 1, 3}};
  std::vector<uint32_t> hitCells;
  for (const Size& s : sizes) hitCells.push_back(atlas.add(s.columns * 16, s.rows * 16, kClear));
  uint32_t chips[4];
  // The chips measure 8, 10, 12 and 14 pixels. The size given to chip must match the cell's, or
  // the lump would be cut off or off centre.
  for (uint32_t i = 0; i < 4; ++i) chips[i] = atlas.add(8 + i * 2, 8 + i * 2, chip(8 + i * 2, 0x8A7A68, i * 5));
  struct Burst {
    const char* track;
    uint32_t width, height, rgb;
  };
  // These names put height first as well, so "Bomb32_16" is 16 wide and 32 high.
  const Burst bursts[] = {{"Top", 16, 16, 0xE0D0B0},       {"Bomb32_16", 16, 32, 0xE0D0B0},
                          {"Bomb16_32", 32, 16, 0xE0D0B0}, {"Bomb32_32", 32, 32, 0xE0D0B0},
                          {"Bomb16_48", 48, 16, 0xE0D0B0}, {"Bomb48_16", 16, 48, 0xE0D0B0},
                          {"Bomb32_16_sand", 16, 32, 0xE8C878}};
  std::vector<uint32_t> burstCells;
  for (const Burst& b : bursts) burstCells.push_back(atlas.add(b.width, b.height, puff(b.width, b.height, b.rgb)));
  w::Package p;
  atlas.build(p);
  // The cells exist only once the atlas is built, so sizing this list earlier would leave no
  // entries to index below.
  p.cellRects.resize(p.cells.size());
  for (size_t i = 0; i < std::size(sizes); ++i) {
    // The sprite stands on the block's first cell: its rectangle covers the
    // block from there.
    const Size& s = sizes[i];
    // Each extra column or row moves the centre by half a cell. For "32_16" that is x = 0 and y =
    // (2 - 1) * 8 = 8, with a rectangle of 16 by 32.
    const int32_t x = int32_t(s.columns - 1) * 8, y = int32_t(s.rows - 1) * 8;
    p.cellRects[hitCells[i]].list2 = {{0, 0, int32_t(s.columns * 16), int32_t(s.rows * 16), 0}};
    p.tracks.push_back({s.track, 1, {still("body", hitCells[i], float(x), float(y))}});
  }
  for (uint32_t i = 0; i < 4; ++i)
    p.tracks.push_back({"Side0" + std::to_string(i + 1), 20, {still("body", chips[i])}});
  // A burst widens but keeps its height: a 16 pixel puff goes from 9.6 to 22.4 pixels wide over 12
  // frames.
  for (size_t i = 0; i < std::size(bursts); ++i)
    p.tracks.push_back({bursts[i].track, 12, {scaling(burstCells[i], 0, 0, w::kScaleX, 0.6f, 1.4f, 12)}});
  return p;
}

w::Package launcherPackage() {
  Atlas atlas(128);
  const uint32_t hidden = atlas.add(16, 16, kClear);
  struct Material {
    const char* name;
    uint32_t rgb, grain;
  };
  const Material materials[2] = {{"Sand", 0xD8C080, 0xB09050}, {"Snow", 0xF4F8FF, 0xB8C8E0}};
  uint32_t pieces[2][2];
  for (int m = 0; m < 2; ++m) {
    // The second index is the length in cells less one, and the track names below are chosen by
    // the same index.
    pieces[m][0] = atlas.add(16, 16, heap(16, 16, materials[m].rgb, materials[m].grain));
    pieces[m][1] = atlas.add(32, 16, heap(32, 16, materials[m].rgb, materials[m].grain));
  }
  w::Package p;
  atlas.build(p);
  p.cellRects.resize(p.cells.size());
  // The hidden attack covers one cell; the launcher stretches it over its run.
  p.cellRects[hidden].list1 = {{0, 0, 16, 16, 0}};
  // This rectangle goes in list1, the attack side, whereas the block and switch rectangles, which
  // take hits, go in list2.
  p.tracks.push_back({"Hide_Attack", 1, {still("body", hidden)}});
  for (int m = 0; m < 2; ++m)
    for (int size = 0; size < 2; ++size) {
      const std::string base = std::string(materials[m].name) + "_" + (size ? "2cell" : "1cell");
      const uint32_t cell = pieces[m][size];
      // The y of 8 is half the piece's 16 pixel height. Rising ends at a vertical scale of 1.0,
      // the value falling starts from, so the height does not jump between the two.
      p.tracks.push_back({base + "_up", 36, {scaling(cell, 0, 8, w::kScaleY, 1.2f, 1.0f, 36)}});
      p.tracks.push_back({base + "_stop", 6, {scaling(cell, 0, 8, w::kScaleX, 1.0f, 1.2f, 6)}});
      p.tracks.push_back({base + "_down", 36, {scaling(cell, 0, 8, w::kScaleY, 1.0f, 1.3f, 36)}});
    }
  return p;
}

w::Package switchPuzzlePackage(bool secondSet) {
  Atlas atlas(256);
  struct Colour {
    uint32_t rgb, rim;
  };
  // Sand, snow and boss blocks of phases A and B; the second set's are cut
  // stone, banded in the material's colour.
  const Colour firstColours[3][2] = {{{0xC09850, 0xF0D890}, {0x907040, 0xD0B070}},
                                     {{0xA8C8E8, 0xF0F8FF}, {0x7898C0, 0xD0E0F8}},
                                     {{0x806070, 0xD0A0C0}, {0x806070, 0xD0A0C0}}};
  const Colour secondColours[3][2] = {{{0x707068, 0xD0B070}, {0x585850, 0xB09050}},
                                      {{0x686C78, 0xD0E0F8}, {0x50545E, 0xA8C0E0}},
                                      {{0x605860, 0xD0A0C0}, {0x605860, 0xD0A0C0}}};
  // Both tables have the same type, so the reference binds to the chosen array itself and keeps
  // its two dimensions.
  const auto& blockColours = secondSet ? secondColours : firstColours;
  uint32_t blocks[3][2];
  for (int m = 0; m < 3; ++m)
    for (int ph = 0; ph < 2; ++ph)
      blocks[m][ph] = atlas.add(48, 48, slab(48, 48, blockColours[m][ph].rgb, blockColours[m][ph].rim));
  const uint32_t switches[3] = {atlas.add(16, 16, slab(16, 16, 0x30A040, 0xA0F0A0)),
                                atlas.add(16, 16, slab(16, 16, 0x3060C0, 0xA0C0FF)),
                                atlas.add(16, 16, slab(16, 16, 0xA03080, 0xF0A0D0))};
  // Two-pixel posts at the sides and a bar on every eighth row are nearly opaque, with a faint
  // fill between. The limit of 29 follows from the width of 32 and must change with it.
  const uint32_t barrier = atlas.add(32, 40, [](uint32_t x, uint32_t y) {
    return argb(x < 2 || x > 29 || y % 8 == 0 ? 0.9 : 0.35, 0x60E0FF);
  });
  const uint32_t spurts[2] = {atlas.add(24, 24, puff(24, 24, 0xE0C070)), atlas.add(24, 24, puff(24, 24, 0xF8FCFF))};
  w::Package p;
  atlas.build(p);
  p.cellRects.resize(p.cells.size());
  // Only the switches get a rectangle here; blocks, barriers and spurts are pictures alone.
  for (const uint32_t s : switches) p.cellRects[s].list2 = {{0, 0, 16, 16, 0}};
  const char* states[4] = {"Push", "Pull", "On", "Off"};
  std::vector<std::string> seen;
  // A name already present is dropped and the first node kept, so the loops below may repeat
  // shared names. Of the 48 calls in the block loop, 32 add a track.
  auto add = [&](const std::string& name, float length, const w::Node& node) {
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) return;
    seen.push_back(name);
    p.tracks.push_back({name, length, {node}});
  };
  const char* blockNames[3][2] = {{"SandBlockA", "SandBlockB"}, {"SnowBlockA", "SnowBlockB"}, {"BossBlock", "BossBlock"}};
  // The sand and snow rows share their switches, and the boss row has one name for both phases;
  // the repeats are dropped by add.
  const char* switchNames[3][2] = {{"SwitchA", "SwitchB"}, {"SwitchA", "SwitchB"}, {"SwitchBoss", "SwitchBoss"}};
  for (int m = 0; m < 3; ++m)
    for (int ph = 0; ph < 2; ++ph) {
      const uint32_t cell = blocks[m][ph];
      const std::string b = blockNames[m][ph];
      // Raised: full height; sunk: pressed flat into the floor.
      add(b + "_" + states[0], 8, scaling(cell, 0, 0, w::kScaleY, 0.2f, 1.0f, 8));
      add(b + "_" + states[1], 8, scaling(cell, 0, 0, w::kScaleY, 1.0f, 0.2f, 8));
      add(b + "_" + states[2], 1, scaling(cell, 0, 0, w::kScaleY, 1.0f, 1.0f, 1));
      add(b + "_" + states[3], 1, scaling(cell, 0, 0, w::kScaleY, 0.2f, 0.2f, 1));
      const uint32_t sw = switches[m == 2 ? 2 : ph];
      const std::string s = switchNames[m][ph];
      // Switches work the other way round from blocks: On is the pressed state at half height, Off
      // is full height.
      add(s + "_" + states[0], 6, scaling(sw, 0, 0, w::kScaleY, 1.0f, 0.5f, 6));
      add(s + "_" + states[1], 6, scaling(sw, 0, 0, w::kScaleY, 0.5f, 1.0f, 6));
      add(s + "_" + states[2], 1, scaling(sw, 0, 0, w::kScaleY, 0.5f, 0.5f, 1));
      add(s + "_" + states[3], 1, scaling(sw, 0, 0, w::kScaleY, 1.0f, 1.0f, 1));
    }
  for (const char* side : {"BarrierBack", "BarrierFront"}) {
    const std::string b = side;
    // The barrier grows from nothing to its full height. Its y of 20 is half of the 40 pixel cell.
    add(b + "_Push", 8, scaling(barrier, 0, 20, w::kScaleY, 0.0f, 1.0f, 8));
    add(b + "_Pull", 8, scaling(barrier, 0, 20, w::kScaleY, 1.0f, 0.0f, 8));
    add(b + "_On", 1, scaling(barrier, 0, 20, w::kScaleY, 1.0f, 1.0f, 1));
    add(b + "_Off", 1, scaling(barrier, 0, 20, w::kScaleY, 0.0f, 0.0f, 1));
  }
  const char* materials[2] = {"Sand", "Snow"};
  const struct {
    const char* name;
    float x, y;
  } sides[4] = {{"SpurtLeft", -28, 0}, {"SpurtRight", 28, 0}, {"SpurtUnder", 0, -28}, {"SpurtTop", 0, 28}};
  for (int m = 0; m < 2; ++m)
    for (const auto& s : sides)
      add(std::string(materials[m]) + s.name, 20, scaling(spurts[m], s.x, s.y, w::kScaleX, 0.8f, 1.2f, 20));
  return p;
}

std::vector<std::pair<std::string, w::Package>> cellGimmickPackages() {
  // Drawn once a process: the art is the same every time, and tests ask for
  // it before each case.
  static const std::vector<std::pair<std::string, w::Package>> packages = [] {
    // Built once and copied into each entry that shares it, so a change to the block sprites
    // reaches all nine files.
    const w::Package blocks = breakBlockPackage();
    // The middle areas' block field takes the same hit sprites.
    return std::vector<std::pair<std::string, w::Package>>{{"Set99_01.osb", blocks},
                                                           {"Set99_99.osb", blocks},
                                                           // Each planet's stages load its own block sprites.
                                                           {"Set99_02.osb", blocks},
                                                           {"Set99_03.osb", blocks},
                                                           {"Set99_04.osb", blocks},
                                                           {"Set99_05.osb", blocks},
                                                           {"Set99_06.osb", blocks},
                                                           {"Set99_07.osb", blocks},
                                                           {"Set99_08.osb", blocks},
                                                           {"Set08_01.osb", launcherPackage()},
                                                           {"Set13_01.osb", switchPuzzlePackage(false)},
                                                           {"Set13_02.osb", switchPuzzlePackage(true)}};
  }();
  // Returned by value, so a caller may alter its copy without touching the cached list.
  return packages;
}

bool writeCellGimmickData(const QelDataPathContext& ctx, std::string* error) {
  // Writing stops at the first package that fails, and those already put are not taken back.
  for (const auto& [name, package] : cellGimmickPackages())
    if (!put(ctx, "osb", name, w::writePackage(package), error)) return false;
  return true;
}

}  // namespace qeldemo
