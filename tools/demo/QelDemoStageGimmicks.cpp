#include "tools/demo/QelDemoStageGimmicks.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// A rough rock: a lumpy outline filled with a speckled colour.
Texel rock(uint32_t width, uint32_t height, uint32_t rgb, uint32_t dark) {
  return [=](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / width * 2 - 1, v = (y + 0.5) / height * 2 - 1;
    const double lump = 0.9 + 0.08 * std::sin(7 * std::atan2(v, u));
    if (std::fabs(u) > lump || std::fabs(v) > lump) return 0u;
    return argb(1, (x * 7 + y * 13) % 11 < 2 ? dark : rgb);
  };
}

// The rock split by dark cracks running down from its top and branching,
// so that it reads as something a shot can break.
Texel crackedRock(uint32_t width, uint32_t height, uint32_t rgb, uint32_t dark) {
  const Texel whole = rock(width, height, rgb, dark);
  return [=](uint32_t x, uint32_t y) {
    const uint32_t c = whole(x, y);
    if (c == 0u) return c;
    for (uint32_t k = 1; k <= 2; ++k) {
      // Each crack wanders a pixel left or right every four rows.
      const int from = int(width * k / 3);
      const int wander = int((y / 4) % 4 < 2 ? (y / 4) % 2 : -int((y / 4) % 2));
      const int at = from + wander + int(y) / 6 * (k == 1 ? -1 : 1);
      if (int(x) == at && y < height * 3 / 4) return argb(1, 0x1A1008);
      // A branch off each crack halfway down.
      if (y > height / 3 && y < height / 2 && int(x) == at + int(y - height / 3) * (k == 1 ? 1 : -1))
        return argb(1, 0x1A1008);
    }
    return c;
  };
}

// A faceted crystal block: a bright rim, a diagonal facet line.
Texel crystal(uint32_t width, uint32_t height, uint32_t rgb, uint32_t rim) {
  return [=](uint32_t x, uint32_t y) {
    if (x < 2 || y < 2 || x + 2 >= width || y + 2 >= height) return argb(1, rim);
    if (std::abs(int(x) - int(y)) < 2 || std::abs(int(width - 1 - x) - int(y)) < 2) return argb(1, rim);
    return argb(1, rgb);
  };
}

// A round blob: sparks, shards, cores and flames.
Texel blob(uint32_t size, uint32_t rgb, double alpha = 1.0) {
  return [=](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / size * 2 - 1, v = (y + 0.5) / size * 2 - 1;
    return u * u + v * v < 1 ? argb(alpha, rgb) : 0u;
  };
}

// A plain bar with a lighter rim.
Texel bar(uint32_t width, uint32_t height, uint32_t rgb, uint32_t rim) {
  return [=](uint32_t x, uint32_t y) {
    if (x < 1 || y < 1 || x + 1 >= width || y + 1 >= height) return argb(1, rim);
    return argb(1, (x * 3 + y * 7) % 13 == 0 ? (rgb & 0xFEFEFE) >> 1 : rgb);
  };
}

// The cuttable barrier: a bar of green strands along its length inside a
// light rim, scored across by jagged cracks, so that it reads as something
// the gun can cut. `along` is its length's axis: 0 across the texture's
// width, 1 down its height.
Texel barrier(uint32_t width, uint32_t height, int along) {
  return [=](uint32_t x, uint32_t y) {
    const uint32_t a = along == 0 ? x : y, c = along == 0 ? y : x;
    const uint32_t length = along == 0 ? width : height, thick = along == 0 ? height : width;
    if (c < 1 || c + 1 >= thick || a < 1 || a + 1 >= length) return argb(1, 0xA0FFC0);
    // A crack every 24 pixels of its length, zigzagging across it, with a
    // short branch off every other one.
    const int zig = int(c % 6 < 3 ? c % 3 : 3 - c % 3) - 1;
    for (uint32_t k = 12; k + 4 < length; k += 24) {
      const int d = int(a) - int(k) - zig;
      if (d == 0) return argb(1, 0x0C2014);
      if (d == 1) return argb(1, 0x205838);
      if ((k / 24) % 2 == 0 && c < thick / 2 && int(a) - int(k) == int(thick / 2 - c)) return argb(1, 0x0C2014);
    }
    return argb(1, c % 4 == 1 ? 0x68C888 : (a + c) % 9 == 0 ? 0x308050 : 0x40A060);
  };
}

// One node showing `cell`, its slot going from one value to another over
// the length; the closing key makes the track end.
w::Track oneShot(const std::string& name, uint32_t cell, w::Slot slot, float from, float to, float length,
                 float x = 0, float y = 0) {
  w::Node n;
  n.name = "body";
  n.tracks = {{w::kCell, {{0, w::kStep, float(cell)}, {length, w::kStep, float(cell)}}},
              {w::kPosX, {{0, w::kStep, x}, {length, w::kStep, x}}},
              {w::kPosY, {{0, w::kStep, y}, {length, w::kStep, y}}},
              {slot, {{0, w::kLinear, from}, {length, w::kLinear, to}}}};
  return {name, length, {n}};
}

w::Track stillTrack(const std::string& name, uint32_t cell, float x = 0, float y = 0) {
  return {name, 1, {still("body", cell, x, y)}};
}

}  // namespace

w::Package rockFormationPackage() {
  Atlas atlas(256);
  struct Formation {
    const char* letter;
    uint32_t width, height;
    int pieces;
  };
  const Formation forms[4] = {{"A", 64, 48, 2}, {"B", 64, 64, 3}, {"C", 48, 80, 3}, {"D", 96, 64, 4}};
  uint32_t whole[4], flash[4];
  for (int i = 0; i < 4; ++i) {
    whole[i] = atlas.add(forms[i].width, forms[i].height,
                         crackedRock(forms[i].width, forms[i].height, 0x8A6A4A, 0x5A4030));
    // The hit area: drawn clear, it carries the formation's rectangle.
    flash[i] = atlas.add(forms[i].width, forms[i].height, [](uint32_t, uint32_t) { return 0u; });
  }
  const uint32_t piece = atlas.add(48, 32, rock(48, 32, 0x7A5C40, 0x4A3424));
  const uint32_t shard = atlas.add(8, 8, blob(8, 0x6A4C34));
  w::Package p;
  atlas.build(p);
  // The intact formation's hit area takes the hits.
  p.cellRects.resize(p.cells.size());
  for (int i = 0; i < 4; ++i) {
    const int32_t wdt = int32_t(forms[i].width), hgt = int32_t(forms[i].height);
    p.cellRects[flash[i]].list2 = {{0, 0, wdt, hgt, 0}};
    const std::string l = forms[i].letter;
    p.tracks.push_back(stillTrack(l + "_Before", whole[i]));
    p.tracks.push_back(stillTrack(l + "_Hit", flash[i]));
    for (int k = 1; k <= forms[i].pieces; ++k) p.tracks.push_back(stillTrack(l + "_After0" + std::to_string(k), piece));
  }
  p.tracks.push_back(stillTrack("Hahen01", shard));
  return p;
}

w::Package crystalBlockPackage() {
  Atlas atlas(512);
  struct Shape {
    const char* prefix;
    uint32_t width, height;
  };
  const Shape shapes[4] = {{"32_32", 32, 32}, {"48_48", 48, 48}, {"64_32", 32, 64}, {"32_64", 64, 32}};
  uint32_t body[4], broken[4], shade[4];
  for (int i = 0; i < 4; ++i) {
    body[i] = atlas.add(shapes[i].width, shapes[i].height, crystal(shapes[i].width, shapes[i].height, 0x3070C0, 0xA0E0FF));
    broken[i] = atlas.add(shapes[i].width, shapes[i].height, crystal(shapes[i].width, shapes[i].height, 0x304860, 0x6080A0));
    shade[i] = atlas.add(shapes[i].width, 8, bar(shapes[i].width, 8, 0x101018, 0x202030));
  }
  const uint32_t core = atlas.add(12, 12, blob(12, 0xFF60C0));
  const uint32_t wave = atlas.add(64, 64, blob(64, 0xC0F0FF, 0.5));
  const uint32_t shard = atlas.add(8, 8, blob(8, 0x80C0FF));
  w::Package p;
  atlas.build(p);
  p.cellRects.resize(p.cells.size());
  for (int i = 0; i < 4; ++i) {
    const std::string s = shapes[i].prefix;
    const float hw = float(shapes[i].width) / 2, hh = float(shapes[i].height) / 2;
    // The block sits with its box 16 below its position.
    const float cy = -16.0f;
    p.tracks.push_back(stillTrack(s + "_Up", body[i], 0, cy));
    p.tracks.push_back(stillTrack(s + "_Right", body[i], 0, cy));
    p.tracks.push_back(stillTrack(s + "_Under", body[i], 0, cy));
    p.tracks.push_back(stillTrack(s + "_All", body[i], 0, cy));
    p.tracks.push_back(stillTrack(s + "_Break", broken[i], 0, cy));
    p.tracks.push_back(stillTrack(s + "_Kage", shade[i], 0, cy - hh - 4));
    // The core overlays: the core on its side, carrying the block's defence
    // rectangle, with the debris nodes.
    struct Face {
      const char* name;
      float x, y;
    };
    for (const Face& f : {Face{"Up", 0, hh - 6}, Face{"Right", hw - 6, 0}, Face{"Under", 0, 6 - hh}, Face{"All", 0, 0}}) {
      w::Track t{s + "_HitDef" + f.name, 1, {still("body", core, f.x, cy + f.y)}};
      for (const Face& n : {Face{"corePiece", f.x, f.y}, Face{"corePieceUp", 0, hh - 6},
                            Face{"corePieceRight", hw - 6, 0}, Face{"corePieceLeft", 6 - hw, 0},
                            Face{"corePieceUnder", 0, 6 - hh}}) {
        w::Node node;
        node.name = n.name;
        node.tracks = {holdKey(w::kPosX, n.x), holdKey(w::kPosY, cy + n.y)};
        t.nodes.push_back(node);
      }
      t.nodes[0].name = "body";
      p.tracks.push_back(t);
    }
  }
  // Every core cell carries a box over the whole block of the largest shape
  // it may sit on; the hit pass needs only some overlap with the attack.
  p.cellRects[core].list2 = {{0, 0, 64, 64, 0}};
  p.tracks.push_back(oneShot("ShockWave", wave, w::kScaleX, 0.2f, 1.5f, kCrystalShockFrames));
  p.tracks.back().nodes[0].tracks.push_back({w::kScaleY, {{0, w::kLinear, 0.2f}, {kCrystalShockFrames, w::kLinear, 1.5f}}});
  for (const char* n : {"Hahen_Crystal01", "Hahen_Crystal02", "Hahen01", "Hahen02", "Hahen03", "Hahen04", "Hahen05",
                        "Hahen06"})
    p.tracks.push_back(stillTrack(n, shard));
  return p;
}

w::Package fireShooterPackage() {
  Atlas atlas(256);
  const uint32_t burner = atlas.add(32, 16, bar(32, 16, 0x505058, 0x9090A0));
  const uint32_t spark = atlas.add(12, 12, blob(12, 0xFFD040));
  const uint32_t head = atlas.add(30, 16, blob(30, 0xFF8020));
  const uint32_t loop = atlas.add(30, 16, bar(30, 16, 0xFF6010, 0xFFB040));
  w::Package p;
  atlas.build(p);
  struct Dir {
    const char* name;
    float rot;
  };
  // The burner's body turns to the side it burns to; its ignition spark
  // sits on that side.
  for (const Dir& d : {Dir{"Under", 0}, Dir{"Top", 3.1415927f}, Dir{"Left", 4.712389f}, Dir{"Right", 1.5707964f}}) {
    w::Track body = stillTrack(d.name, burner);
    body.nodes[0].tracks.push_back(holdKey(w::kRotZ, d.rot));
    p.tracks.push_back(body);
    p.tracks.push_back(oneShot(std::string(d.name) + "SmallFire00", spark, w::kScaleX, 0.3f, 1.0f,
                               kBurnerIgniteFrames));
  }
  p.tracks.push_back(oneShot("FireOn", head, w::kScaleY, 0.2f, 1.0f, kFlameOnFrames));
  w::Track top = stillTrack("FireTop", head);
  top.nodes[0].tracks.push_back(swingKey(w::kScaleX, 1.0f, 0.8f, 8));
  p.tracks.push_back(top);
  w::Track segment = stillTrack("FireLoop", loop);
  segment.length = 8;
  segment.nodes[0].tracks.push_back(swingKey(w::kScaleX, 0.9f, 1.0f, 8));
  p.tracks.push_back(segment);
  p.tracks.push_back(oneShot("FireTop_off", head, w::kScaleY, 1.0f, 0.0f, kFlameOffFrames));
  enemyPalette(p, "Set11_01.osp", {"wait", "fire"});
  return p;
}

w::Package barrierPackage() {
  Atlas atlas(256);
  const uint32_t lengths[3] = {48, 80, 128};
  const char* lengthNames[3] = {"3code", "5code", "8code"};
  uint32_t cells[2][3], stumps[2];
  for (int l = 0; l < 3; ++l) {
    cells[0][l] = atlas.add(lengths[l], 16, barrier(lengths[l], 16, 0));
    cells[1][l] = atlas.add(16, lengths[l], barrier(16, lengths[l], 1));
  }
  stumps[0] = atlas.add(8, 16, bar(8, 16, 0x305040, 0x507060));
  stumps[1] = atlas.add(16, 8, bar(16, 8, 0x305040, 0x507060));
  w::Package p;
  atlas.build(p);
  for (int o = 0; o < 2; ++o)
    for (int l = 0; l < 3; ++l) {
      const std::string name = std::string(o == 0 ? "Yoko" : "Tate") + "_" + lengthNames[l] + "_";
      const w::Slot across = o == 0 ? w::kScaleY : w::kScaleX;
      const float edge = float(lengths[l]) / 2 - 4;
      p.tracks.push_back(stillTrack(name + "on", cells[o][l]));
      p.tracks.push_back(oneShot(name + "Cut", cells[o][l], across, 1.0f, 0.1f, kBarrierPhaseFrames));
      p.tracks.push_back(oneShot(name + "Revive", cells[o][l], across, 0.1f, 1.0f, kBarrierPhaseFrames));
      p.tracks.push_back(oneShot(name + "Break", cells[o][l], w::kModA, 1.0f, 0.0f, kBarrierPhaseFrames));
      p.tracks.push_back(stillTrack(name + "off", stumps[o], o == 0 ? -edge : 0, o == 0 ? 0 : -edge));
    }
  // The damage blink every hit plays on the bar, drawn in its colour.
  enemyPalette(p, "Set15_01.osp");
  paletteShaded(p);
  return p;
}

w::Package pushBlockPackage() {
  Atlas atlas(128);
  const uint32_t infected = atlas.add(32, 32, crystal(32, 32, 0x602070, 0xC040E0));
  const uint32_t pure = atlas.add(32, 32, crystal(32, 32, 0x8090A0, 0xE0F0FF));
  const uint32_t bright = atlas.add(32, 32, crystal(32, 32, 0xFFFFFF, 0xE0F0FF));
  const uint32_t piece = atlas.add(10, 10, blob(10, 0x8090A0));
  w::Package p;
  atlas.build(p);
  p.cellRects.resize(p.cells.size());
  // The block is hit through its body and crushes through it.
  for (uint32_t c : {infected, pure, bright}) {
    p.cellRects[c].list1 = {{0, 0, 32, 32, 0}};
    p.cellRects[c].list2 = {{0, 0, 32, 32, 0}};
  }
  w::Track wait = oneShot("Invem_Wait", infected, w::kModA, 1.0f, 1.0f, kPushBlockStageFrames);
  p.tracks.push_back(wait);
  p.tracks.push_back(cellTrack("Purification", {bright, pure, bright, pure}, kPushBlockStageFrames / 4, true));
  p.tracks.push_back(stillTrack("Normal_Move", pure));
  p.tracks.push_back(stillTrack("Normal_Wait", pure));
  for (const char* n : {"Debris01", "Debris02", "Debris03", "Debris04", "Debris05"}) p.tracks.push_back(stillTrack(n, piece));
  return p;
}

w::Package trackedMachinePackage() {
  Atlas atlas(256);
  // The hull over its tracks: a grey body with a dark cab window, 96 by 48
  // standing on its position; the tracks a 96 by 16 band of links, drawn
  // twice with the links shifted for the driving track.
  const uint32_t hull = atlas.add(96, 48, [](uint32_t x, uint32_t y) -> uint32_t {
    if (y < 16 && (x < 20 || x > 76)) return 0u;
    if (y > 4 && y < 14 && x > 56 && x < 72) return argb(1, 0x203040);
    return argb(1, (x + y) % 9 == 0 ? 0x505860 : 0x7A8088);
  });
  uint32_t links[2];
  for (uint32_t k = 0; k < 2; ++k)
    links[k] = atlas.add(96, 16, [k](uint32_t x, uint32_t y) {
      if (y < 2 || y > 13) return argb(1, 0x202020);
      return argb(1, (x + 4 * k) % 8 < 4 ? 0x383838 : 0x585858);
    });
  const uint32_t spark = atlas.add(8, 8, blob(8, 0xFFE080));
  w::Package p;
  atlas.build(p);
  p.tracks.push_back(stillTrack("Wait", hull, 0, 40));
  p.tracks.push_back(stillTrack("Caterpillar_Wait", links[0], 0, 8));
  p.tracks.push_back(cellTrack("Caterpillar_Move", {links[0], links[1]}, 4, false));
  p.tracks.push_back(oneShot("Spark", spark, w::kModA, 1.0f, 0.0f, kSparkFrames));
  return p;
}

w::Package floatingPlatformPackage(uint32_t rgb, uint32_t rim) {
  Atlas atlas(128);
  // Two-cell and one-cell slabs 8 high, each whole and cracked, and three
  // pieces of debris.
  const uint32_t two = atlas.add(32, 8, bar(32, 8, rgb, rim));
  const uint32_t twoCrack = atlas.add(32, 8, [=](uint32_t x, uint32_t y) {
    return std::abs(int(x) - 16 - int(y)) < 1 ? argb(1, 0x101010) : bar(32, 8, rgb, rim)(x, y);
  });
  const uint32_t one = atlas.add(16, 8, bar(16, 8, rgb, rim));
  const uint32_t oneCrack = atlas.add(16, 8, [=](uint32_t x, uint32_t y) {
    return std::abs(int(x) - 8 - int(y)) < 1 ? argb(1, 0x101010) : bar(16, 8, rgb, rim)(x, y);
  });
  uint32_t pieces[3];
  for (uint32_t k = 0; k < 3; ++k) pieces[k] = atlas.add(6 + 2 * k, 6, bar(6 + 2 * k, 6, rgb, rim));
  w::Package p;
  atlas.build(p);
  p.tracks.push_back(stillTrack("2cell", two));
  p.tracks.push_back(stillTrack("2cell_Crack", twoCrack));
  p.tracks.push_back(stillTrack("1cell", one));
  p.tracks.push_back(stillTrack("1cell_Crack", oneCrack));
  for (uint32_t k = 0; k < 3; ++k) p.tracks.push_back(stillTrack("Hahen0" + std::to_string(k + 1), pieces[k]));
  return p;
}

std::vector<std::pair<std::string, w::Package>> stageGimmickPackages() {
  return {{"Set02_01.osb", rockFormationPackage()},
          {"Set03_01.osb", crystalBlockPackage()},
          {"Set11_01.osb", fireShooterPackage()},
          {"Set15_01.osb", barrierPackage()},
          {"Set18_01.osb", pushBlockPackage()},
          {"Mbsf01_01.osb", trackedMachinePackage()},
          {"Set98_01.osb", floatingPlatformPackage(0x706050, 0xB0A080)},
          {"Set98_02.osb", floatingPlatformPackage(0x506070, 0x90B0D0)}};
}

bool writeStageGimmickData(const QelDataPathContext& ctx, std::string* error) {
  for (const auto& [name, package] : stageGimmickPackages())
    if (!put(ctx, "osb", name, w::writePackage(package), error)) return false;
  return true;
}

}  // namespace qeldemo
