#include "tools/demo/QelDemoPlantPuzzle.h"

#include <cstdint>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

Texel blob(uint32_t width, uint32_t height, uint32_t rgb, uint32_t rim) {
  return [=](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / width * 2 - 1, v = (y + 0.5) / height * 2 - 1;
    const double d = u * u + v * v;
    if (d >= 1) return 0u;
    return argb(1, d > 0.6 ? rim : rgb);
  };
}

// A node on `cell` at (x, y) whose y goes from `from` to `to` over the
// length; a still node when both are equal. Its keys end at the length and
// hold a frame past it, so a one-shot track ends there.
w::Node node(const std::string& name, uint32_t cell, float x, float from, float to, float length) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kCell, {{0, w::kStep, float(cell)}, {length, w::kStep, float(cell)}, {length + 1, w::kStep, float(cell)}}},
              {w::kPosX, {{0, w::kStep, x}, {length, w::kStep, x}, {length + 1, w::kStep, x}}},
              {w::kPosY, {{0, w::kLinear, from}, {length, w::kLinear, to}, {length + 1, w::kLinear, to}}}};
  return n;
}

w::Track looping(w::Track t) {
  for (w::Node& n : t.nodes)
    for (w::KeyTrack& k : n.tracks) k.loops = true;
  return t;
}

}  // namespace

w::Package floorSwitchPackage() {
  Atlas atlas(128);
  // Seed switches green, water switches blue, the boss switch red; the
  // plate on a grey post.
  const uint32_t plates[3] = {atlas.add(24, 8, card(24, 8, 0x60C050, 0x308028, 0x183810)),
                              atlas.add(24, 8, card(24, 8, 0x60A0F0, 0x3060C0, 0x102848)),
                              atlas.add(24, 8, card(24, 8, 0xF06050, 0xB03020, 0x481410))};
  const uint32_t post = atlas.add(12, 24, card(12, 24, 0x8890A0, 0x586070, 0x282C34));
  w::Package p;
  atlas.build(p);
  p.cellRects.resize(p.cells.size());
  // Attacks press the switch: the plate and its post are hit, so a drill
  // at its foot reaches it too.
  for (uint32_t plate : plates) p.cellRects[plate].list2 = {{0, 0, 24, 8, 0}};
  p.cellRects[post].list2 = {{0, 0, 12, 24, 0}};
  const char* names[3] = {"Seed", "Water", "Boss"};
  for (int v = 0; v < 3; ++v) {
    const std::string n = names[v];
    p.tracks.push_back(looping({n + "_Wait", 60, {node("post", post, 0, 16, 16, 60), node("plate", plates[v], 0, 28, 28, 60)}}));
    // The plate dips while the switch moves: the work itself does the travel.
    p.tracks.push_back({n + "_Turn01", kSwitchTurnFrames,
                        {node("post", post, 0, 16, 16, kSwitchTurnFrames),
                         node("plate", plates[v], 0, 28, 26, kSwitchTurnFrames)}});
    p.tracks.push_back({n + "_Turn02", kSwitchTurnFrames,
                        {node("post", post, 0, 16, 16, kSwitchTurnFrames),
                         node("plate", plates[v], 0, 26, 28, kSwitchTurnFrames)}});
  }
  p.tracks.push_back({"main", 1, {node("post", post, 0, 16, 16, 1)}});
  return p;
}

w::Package plantPuzzlePackage() {
  Atlas atlas(256);
  const uint32_t tube = atlas.add(24, 32, card(24, 32, 0x70B8A0, 0x387860, 0x183828));
  const uint32_t tubeOpen = atlas.add(24, 32, card(24, 32, 0x90E0C0, 0x48A080, 0x183828));
  const uint32_t seeds[2] = {atlas.add(12, 12, blob(12, 12, 0xC08040, 0x603010)),
                             atlas.add(12, 12, blob(12, 12, 0xD0A050, 0x704018))};
  const uint32_t fruits[3] = {atlas.add(16, 16, blob(16, 16, 0xF04040, 0x801818)),
                              atlas.add(16, 16, blob(16, 16, 0xF0A030, 0x805010)),
                              atlas.add(16, 16, blob(16, 16, 0xE050E0, 0x702070))};
  const uint32_t head = atlas.add(16, 8, blob(16, 8, 0x80C8FF, 0x3070C0));
  const uint32_t trunk = atlas.add(12, 64, card(12, 64, 0x806040, 0x604020, 0x302010));
  const uint32_t crowns[2] = {atlas.add(56, 40, blob(56, 40, 0x50B040, 0x286018)),
                              atlas.add(56, 40, blob(56, 40, 0x70C050, 0x387020))};
  w::Package p;
  atlas.build(p);
  p.cellRects.resize(p.cells.size());
  // Seeds are knocked about through their defence rectangle; fruit is
  // picked through its touch rectangle.
  for (uint32_t s : seeds) p.cellRects[s].list2 = {{0, 0, 16, 16, 0}};
  for (uint32_t f : fruits) p.cellRects[f].list1 = {{0, 0, 16, 16, 0}};
  for (int k = 0; k < 2; ++k) {
    const std::string n = k == 0 ? "01" : "02";
    p.tracks.push_back(looping({"Tube" + n + "_Wait", 60, {node("body", tube, 0, 16, 16, 60)}}));
    p.tracks.push_back({"Tube" + n + "_Evacuation", kTubeEvacuationFrames,
                        {node("body", tubeOpen, 0, 16, 12, kTubeEvacuationFrames)}});
    p.tracks.push_back(looping({"Tube" + n + "_AfterWait", 60, {node("body", tubeOpen, 0, 12, 12, 60)}}));
    p.tracks.push_back(looping({"Seed" + n + "_Wait", 60, {node("body", seeds[k], 0, 0, 0, 60)}}));
    p.tracks.push_back({"Fruit" + n + "_In", kFruitInFrames, {node("body", fruits[k], 0, 8, 0, kFruitInFrames)}});
    p.tracks.push_back(looping({"Fruit" + n + "_Wait", 60, {node("body", fruits[k], 0, 0, 0, 60)}}));
    // The tree rises out of the floor; its fruit hangs 80 above its foot.
    p.tracks.push_back({"Tree" + n + "_In", kTreeInFrames,
                        {node("trunk", trunk, 0, -32, 32, kTreeInFrames),
                         node("crown", crowns[k], 0, 20, 84, kTreeInFrames)}});
    p.tracks.push_back(looping({"Tree" + n + "_Wait", 60, {node("trunk", trunk, 0, 32, 32, 60),
                                                           node("crown", crowns[k], 0, 84, 84, 60)}}));
    p.tracks.push_back({"Tree" + n + "_Out", kTreeInFrames,
                        {node("trunk", trunk, 0, 32, -32, kTreeInFrames),
                         node("crown", crowns[k], 0, 84, 20, kTreeInFrames)}});
  }
  p.tracks.push_back(looping({"Fruit03_Wait", 60, {node("body", fruits[2], 0, 0, 0, 60)}}));
  p.tracks.push_back(looping({"WateringHead", 12, {node("body", head, 0, 4, 4, 12)}}));
  p.tracks.push_back({"main", 1, {node("body", head, 0, 4, 4, 1)}});
  return p;
}

std::vector<std::pair<std::string, w::Package>> plantPuzzlePackages() {
  return {{"Set23_01.osb", floorSwitchPackage()},
          {"Set24_01.osb", plantPuzzlePackage()}};
}

bool writePlantPuzzlePackages(const QelDataPathContext& ctx, std::string* error) {
  for (const auto& [name, package] : plantPuzzlePackages())
    if (!put(ctx, "osb", name, w::writePackage(package), error)) return false;
  return true;
}

}  // namespace qeldemo
