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
  return {{"Set94_01.osb", crackPackage()}, {"Set97_01.osb", appearingPlatformPackage()}};
}

bool writeScriptedGimmickData(const QelDataPathContext& ctx, std::string* error) {
  for (const auto& [name, package] : scriptedGimmickPackages())
    if (!put(ctx, "osb", name, w::writePackage(package), error)) return false;
  return true;
}

}  // namespace qeldemo
