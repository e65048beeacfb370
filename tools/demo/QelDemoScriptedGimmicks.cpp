#include "tools/demo/QelDemoScriptedGimmicks.h"

#include <cstdint>
#include <utility>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// A key track from `from` to `to` over the length, holding its end a frame
// past it (the player reads a key track's end from its last key but one).
w::KeyTrack ramp(uint32_t slot, float from, float to, float length) {
  return {slot, {{0, w::kLinear, from}, {length, w::kLinear, to}, {length + 1, w::kLinear, to}}};
}

w::Node node(std::vector<w::KeyTrack> tracks) {
  w::Node n;
  n.name = "body";
  n.tracks = std::move(tracks);
  return n;
}

constexpr float kPlatformWaitFrames = 60;

// A plank of the width: a light top edge over a riveted band.
Texel plank(uint32_t width) {
  return [=](uint32_t x, uint32_t y) {
    if (y < 2) return argb(1, 0xC8E0F0);
    if (x < 2 || x + 2 >= width || y + 1 >= 8) return argb(1, 0x283848);
    return argb(1, x % 16 == 8 && y == 4 ? 0x90A8C0 : 0x5878A0);
  };
}

}  // namespace

w::Package appearingPlatformPackage() {
  Atlas atlas(512);
  const char* names[3] = {"2cell", "5cell", "22cell"};
  const uint32_t widths[3] = {32, 80, 352};
  uint32_t cells[3];
  for (int s = 0; s < 3; ++s) cells[s] = atlas.add(widths[s], 8, plank(widths[s]));
  w::Package p;
  atlas.build(p);
  // The body's top is the platform's position: the plank hangs 4 below it.
  for (int s = 0; s < 3; ++s) {
    const std::string n = names[s];
    const float cell = float(cells[s]);
    p.tracks.push_back({n + "_In", kPlatformInFrames,
                        {node({ramp(w::kCell, cell, cell, kPlatformInFrames), ramp(w::kPosY, -12, -4, kPlatformInFrames),
                               ramp(w::kModA, 0, 1, kPlatformInFrames)})}});
    w::Node wait = node({ramp(w::kCell, cell, cell, kPlatformWaitFrames), ramp(w::kPosY, -4, -4, kPlatformWaitFrames)});
    for (w::KeyTrack& t : wait.tracks) t.loops = true;
    p.tracks.push_back({n + "_Wait", kPlatformWaitFrames, {wait}});
    p.tracks.push_back({n + "_Out", kPlatformOutFrames,
                        {node({ramp(w::kCell, cell, cell, kPlatformOutFrames), ramp(w::kPosY, -4, -12, kPlatformOutFrames),
                               ramp(w::kModA, 1, 0, kPlatformOutFrames)})}});
  }
  // Before any track plays nothing shows.
  p.tracks.push_back({"main", 1, {node({ramp(w::kCell, float(cells[0]), float(cells[0]), 1), ramp(w::kModA, 0, 0, 1)})}});
  return p;
}

w::Package slimeBarrierPackage() {
  Atlas atlas(256);
  const auto blob = [](uint32_t w, uint32_t h, uint32_t rgb, uint32_t rim) -> Texel {
    return [=](uint32_t x, uint32_t y) {
      const double u = (x + 0.5) / w * 2 - 1, v = (y + 0.5) / h * 2 - 1;
      const double d = u * u + v * v;
      if (d >= 1) return 0u;
      return argb(1, d > 0.6 ? rim : rgb);
    };
  };
  const uint32_t slime = atlas.add(16, 16, blob(16, 16, 0x60C040, 0x205010));
  const uint32_t omen = atlas.add(16, 16, blob(16, 16, 0xC0E040, 0x605010));
  const uint32_t clean = atlas.add(16, 16, blob(16, 16, 0xE8F0F8, 0x8090A0));
  // Drawn lying: the upright barrier is this turned by 270 degrees.
  const uint32_t bar = atlas.add(80, 16, card(80, 16, 0x8040C0, 0x4020A0, 0x201040));
  const uint32_t side = atlas.add(96, 16, card(96, 16, 0x8040C0, 0x4020A0, 0x201040));
  w::Package p;
  atlas.build(p);
  p.cellRects.resize(p.cells.size());
  // A slime's body is a guard over an ordinary rectangle: only the
  // cleaning attacks get past the guard.
  for (uint32_t c : {slime, omen, clean}) p.cellRects[c].list2 = {{0, -8, 16, 16, 0}, {0, -8, 16, 16, 1u << 26}};
  p.cellRects[bar].list2 = {{0, 0, 80, 16, 0}};
  p.cellRects[side].list2 = {{0, 0, 96, 16, 0}};
  // The slime sits on its floor: body 8 up, its mouth 14 up.
  const auto slimeTrack = [&](const char* name, uint32_t cell, float length, bool loops) {
    w::Node body = node({ramp(w::kCell, float(cell), float(cell), length), ramp(w::kPosY, 8, 8, length)});
    w::Node mouth = node({ramp(w::kPosY, 14, 14, length)});
    mouth.name = "ShellPos";
    for (w::Node* n : {&body, &mouth})
      for (w::KeyTrack& t : n->tracks) t.loops = loops;
    return w::Track{name, length, {body, mouth}};
  };
  p.tracks.push_back(slimeTrack("Stay", slime, 40, true));
  p.tracks.push_back(slimeTrack("Attack_omen", omen, 30, false));
  p.tracks.push_back(slimeTrack("Attack_on", slime, 10, false));
  p.tracks.push_back(slimeTrack("Die", clean, 30, true));
  const auto barrier = [&](const char* name, uint32_t cell, float length, float fadeTo) {
    return w::Track{name, length, {node({ramp(w::kCell, float(cell), float(cell), length), ramp(w::kModA, 1, fadeTo, length)})}};
  };
  p.tracks.push_back(barrier("Barrier", bar, 60, 1));
  p.tracks.push_back(barrier("Barrier_Extinction", bar, 60, 0));
  p.tracks.push_back(barrier("Barrier_side", side, 60, 1));
  p.tracks.push_back(barrier("Barrier_side_Extinction", side, 60, 0));
  return p;
}

// A swirl of rings: the wormhole's mouth.
Texel swirl(uint32_t size, uint32_t inner, uint32_t outer) {
  return [=](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / size * 2 - 1, v = (y + 0.5) / size * 2 - 1;
    const double d = u * u + v * v;
    if (d >= 1) return 0u;
    const int ring = int(d * 6 + (u * v > 0 ? 0.5 : 0));
    return argb(0.9, ring % 2 ? inner : outer);
  };
}

// A track of one node on the cell growing from `from` to `to` in scale.
w::Track scaled(const char* name, uint32_t cell, float length, float from, float to, bool loops = false) {
  w::Node n = node({ramp(w::kCell, float(cell), float(cell), length), ramp(w::kScaleX, from, to, length),
                    ramp(w::kScaleY, from, to, length)});
  for (w::KeyTrack& t : n.tracks) t.loops = loops;
  return {name, length, {n}};
}

w::Package wormholePackage() {
  Atlas atlas(128);
  const uint32_t mouth = atlas.add(48, 48, swirl(48, 0x8050E0, 0x201040));
  w::Package p;
  atlas.build(p);
  p.tracks.push_back(scaled("Wait_S", mouth, 30, 1, 1, true));
  p.tracks.push_back(scaled("Close_S", mouth, kWormholeCloseFrames, 1, 0));
  p.tracks.push_back(scaled("Open_M", mouth, kWormholeOpenFrames, 0, 1));
  p.tracks.push_back(scaled("Wait_M", mouth, 30, 1, 1, true));
  return p;
}

w::Package hobbPackage() {
  Atlas atlas(128);
  const auto frog = [](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / 16 - 1, v = (y + 0.5) / 12 - 1;
    if (u * u + v * v >= 1) return 0u;
    if (y < 8 && (x == 9 || x == 22)) return argb(1, 0x101010);
    return argb(1, 0x40B060);
  };
  const uint32_t body = atlas.add(32, 24, frog);
  w::Package p;
  atlas.build(p);
  p.tracks.push_back(scaled("Hobb_Appearance", body, kHobbAppearFrames, 0.2f, 1));
  p.tracks.push_back(scaled("Hobb_Croak", body, kHobbCroakFrames, 1.2f, 1));
  p.tracks.push_back(scaled("Hobb_Wait", body, 30, 1, 1, true));
  p.tracks.push_back(scaled("Hobb_Out", body, kHobbOutFrames, 1, 0));
  return p;
}

w::Package crackPackage() {
  Atlas atlas(64);
  // A jagged dark seam down the middle with a glowing rim, as wide as the
  // two columns it rewrites.
  const uint32_t seam = atlas.add(32, 32, [](uint32_t x, uint32_t y) {
    const int32_t centre = 16 + int32_t((y * 7) % 9) - 4;
    const int32_t d = int32_t(x) - centre;
    if (d >= -2 && d <= 2) return argb(1, 0x181008);
    if (d >= -4 && d <= 4) return argb(0.8, 0xF0A040);
    return 0u;
  });
  w::Package p;
  atlas.build(p);
  w::Node n = node({ramp(w::kCell, float(seam), float(seam), 12), ramp(w::kModA, 0.7f, 1.0f, 12)});
  for (w::KeyTrack& t : n.tracks) t.loops = true;
  p.tracks.push_back({"Shell", 12, {n}});
  return p;
}

std::vector<std::pair<std::string, w::Package>> scriptedGimmickPackages() {
  return {{"Set25_01.osb", slimeBarrierPackage()},
          {"Set28_01.osb", wormholePackage()},
          {"Set34_01.osb", hobbPackage()},
          {"Set94_01.osb", crackPackage()},
          {"Set97_01.osb", appearingPlatformPackage()}};
}

bool writeScriptedGimmickData(const QelDataPathContext& ctx, std::string* error) {
  for (const auto& [name, package] : scriptedGimmickPackages())
    if (!put(ctx, "osb", name, w::writePackage(package), error)) return false;
  return true;
}

}  // namespace qeldemo
