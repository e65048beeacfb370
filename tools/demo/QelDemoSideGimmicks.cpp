/*
 * Builds four packages in memory and writes them as osb files. In each builder the pictures go
 * into an Atlas first, and the number add returns serves as the cell number in rectangles and
 * tracks. The adds therefore come before build, and cellRects is sized after it. The small helpers
 * above the builders set key times and loop flags, so a track is put together from held or rising
 * nodes and passed through looping if it repeats.
 */
#include "tools/demo/QelDemoSideGimmicks.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoAtlas.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// Transparent at each texel, for a cell that matters through its rectangle and not its picture.
const Texel kClear = [](uint32_t, uint32_t) { return 0u; };

// A blob with a dark rim: flowers, chips, the fetcher's petals.
Texel blob(uint32_t width, uint32_t height, uint32_t rgb, uint32_t rim) {
  // The + 0.5 samples the texel's centre, which keeps the shape symmetric: across 16 texels u runs
  // from -0.9375 to 0.9375. Captured by value, because the returned function outlives this call.
  return [=](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / width * 2 - 1, v = (y + 0.5) / height * 2 - 1;
    const double d = u * u + v * v;
    if (d >= 1) return 0u;
    // d is a squared radius, so the rim begins about 0.84 of the way out.
    return argb(1, d > 0.7 ? rim : rgb);
  };
}

// Water: bands of two colours with a bright surface line.
Texel water(uint32_t rgb, uint32_t band) {
  return [=](uint32_t x, uint32_t y) {
    if (y < 2) return argb(1, 0xE0F0FF);
    // Three texels in nine take the band colour, and the pattern moves two texels left with each
    // row down, which slants the stripes.
    return argb(0.85, (x + y * 2) % 9 < 3 ? band : rgb);
  };
}

// Every key track of the node ends at `length` and, as the player reads a
// key track's end from its last key but one, holds its last value a frame
// past it.
w::Node ending(w::Node n, float length) {
  for (w::KeyTrack& t : n.tracks) {
    // The last key moves to the end and is then copied one frame later: a rise over 30 frames gets
    // keys at 0, 30 and 31. Each key track must hold at least one key, since back() on an empty
    // list is undefined.
    t.keys.back().time = length;
    w::Key end = t.keys.back();
    end.time += 1;
    t.keys.push_back(end);
  }
  return n;
}

// A node showing `cell` at (x, y) for a track of `length` frames.
w::Node held(const std::string& name, uint32_t cell, float x, float y, float length) {
  return ending(still(name, cell, x, y), length);
}

// A node whose y goes through the values over the length, on `cell`.
w::Node rising(const std::string& name, uint32_t cell, float from, float to, float length) {
  w::Node n;
  n.name = name;
  // The cell never changes here, but it gets keys at the same two times as y, so ending treats
  // both tracks alike.
  n.tracks = {{w::kCell, {{0, w::kStep, float(cell)}, {length, w::kStep, float(cell)}}},
              {w::kPosY, {{0, w::kLinear, from}, {length, w::kLinear, to}}}};
  return ending(n, length);
}

// The flag sits on the key tracks, not on the track as a whole, so it is set on each one of each
// node.
w::Track looping(w::Track t) {
  for (w::Node& n : t.nodes)
    for (w::KeyTrack& k : n.tracks) k.loops = true;
  return t;
}

}  // namespace

w::Package poisonGeneratorPackage() {
  Atlas atlas(128);
  const uint32_t body = atlas.add(24, 32, card(24, 32, 0x6A4A8A, 0x3A2A4A, 0x201828));
  const uint32_t spew = atlas.add(12, 12, blob(12, 12, 0x70E040, 0x307010));
  const uint32_t down = atlas.add(24, 16, card(24, 16, 0x4A3A5A, 0x2A2030, 0x181018));
  const uint32_t poison = atlas.add(16, 16, water(0x50A030, 0x307018));
  const uint32_t clean = atlas.add(16, 16, water(0x3070D0, 0x2050A0));
  w::Package p;
  atlas.build(p);
  // The spew cell keeps its empty lists and so has no rectangle.
  p.cellRects.resize(p.cells.size());
  // The generator is shot through its body; a tile's rectangle is the
  // poisoned water itself.
  p.cellRects[body].list2 = {{0, 0, 24, 32, 0}};
  p.cellRects[down].list2 = {{0, 0, 24, 16, 0}};
  p.cellRects[poison].list1 = {{0, 0, 16, 16, 0}};
  // The clean tile carries the same rectangle as the poisoned one; the two differ in picture and
  // track name, not in extent.
  p.cellRects[clean].list1 = {{0, 0, 16, 16, 0}};
  // The body is 32 high and placed by its centre, so y 16 stands it on the position.
  p.tracks.push_back(looping({"Generator_Vomit", 30, {held("body", body, 0, 16, 30), rising("spew", spew, 20, 40, 30)}}));
  p.tracks.push_back({"Generator_Stop", kGeneratorStopFrames,
                      {held("body", body, 0, 16, kGeneratorStopFrames)}});
  p.tracks.push_back(looping({"Generator_Down", 30, {held("body", down, 0, 8, 30)}}));
  // The body starts 8 pixels low and reaches y 16 on the last frame, the height at which
  // Generator_Vomit holds it, so going on to that track shows no jump.
  p.tracks.push_back({"Generator_Start", kGeneratorStartFrames,
                      {rising("body", body, 8, 16, kGeneratorStartFrames)}});
  const char* tiles[6] = {"PoisonWater_L", "water_L", "PoisonWater_Mid", "water_Mid", "PoisonWater_R", "water_R"};
  // Even entries are poisoned and odd ones clean, so the order of the names matters. A 16 by 16
  // tile centred at (8, -8) has its top left corner on the position.
  for (int i = 0; i < 6; ++i)
    p.tracks.push_back(looping({tiles[i], 60, {held("body", i % 2 ? clean : poison, 8, -8, 60)}}));
  enemyPalette(p, "Set19_01.osp", {"Poison", "Poison_Water", "Water_Poison"});
  return p;
}

w::Package bedrockPackage() {
  Atlas atlas(128);
  const uint32_t hit = atlas.add(16, 16, kClear);
  const uint32_t rgb[5] = {0x786858, 0x6A6A78, 0x807060, 0x887868, 0x707080};
  uint32_t parts[5][4];
  // k from 0 to 3 gives pieces of 6, 8, 10 and 12 pixels, which the tracks number from 1:
  // A_Hahen01 is 6 wide, E_Hahen04 is 12.
  for (int s = 0; s < 5; ++s)
    for (int k = 0; k < 4; ++k) parts[s][k] = atlas.add(6 + 2 * k, 6 + 2 * k, blob(6 + 2 * k, 6 + 2 * k, rgb[s], 0x282020));
  w::Package p;
  atlas.build(p);
  p.cellRects.resize(p.cells.size());
  p.cellRects[hit].list2 = {{0, 0, 16, 16, 0}};
  p.tracks.push_back({"16_16", 1, {still("body", hit)}});
  for (int s = 0; s < 5; ++s)
    for (int k = 0; k < 4; ++k)
      p.tracks.push_back({std::string(1, char('A' + s)) + "_Hahen0" + std::to_string(k + 1), 40,
                          {held("body", parts[s][k], 0, 0, 40)}});
  return p;
}

w::Package flowerWalkerPackage() {
  Atlas atlas(128);
  const uint32_t body = atlas.add(32, 64, card(32, 64, 0x5A8A3A, 0x2A5A1A, 0x183010));
  const uint32_t back = atlas.add(64, 12, blob(64, 12, 0xC04070, 0x601830));
  const uint32_t front = atlas.add(40, 10, blob(40, 10, 0xF070A0, 0x802040));
  w::Package p;
  atlas.build(p);
  p.cellRects.resize(p.cells.size());
  p.cellRects[body].list2 = {{0, 0, 32, 64, 0}};
  struct Look {
    const char* body;
    const char* flower;
    float length;
    bool loops;
  };
  // The loops flag is for the body track alone; the flower tracks below loop even where the body
  // plays once.
  const Look looks[] = {{"Wait", "Flower", 60, true},
                        {"Extend", "Extend_flower", kWalkerExtendFrames, false},
                        {"Walk", "", 30, true},
                        {"Jump", "Jump_flower", 30, true},
                        {"Landing", "Landing_flower", kWalkerLandingFrames, false},
                        {"Buried", "Buried_flower", kWalkerBuriedFrames, false}};
  for (const Look& l : looks) {
    // The body sprite's origin is its top: it hangs below the flower.
    w::Track t{l.body, l.length, {held("body", body, 0, -32, l.length)}};
    p.tracks.push_back(l.loops ? looping(t) : t);
    // Walk has no flower. Without this skip it would add tracks named just "_back" and "_front".
    if (*l.flower == 0) continue;
    p.tracks.push_back(looping({std::string(l.flower) + "_back", l.length, {held("body", back, 0, -4, l.length)}}));
    p.tracks.push_back(looping({std::string(l.flower) + "_front", l.length, {held("body", front, 0, -6, l.length)}}));
  }
  return p;
}

w::Package vehicleFetcherPackage() {
  Atlas atlas(128);
  const uint32_t petal = atlas.add(48, 20, blob(48, 20, 0xF0D040, 0x806010));
  const uint32_t glow = atlas.add(64, 64, blob(64, 64, 0xFFF0A0, 0xC0A040));
  const uint32_t walker = atlas.add(16, 24, card(16, 24, 0xF0D040, 0xA08020, 0x605010));
  w::Package p;
  atlas.build(p);
  p.tracks.push_back({"main", 1, {still("body", walker, 0, 12)}});
  // The petal climbs 24 pixels once and then holds, while the glow loops over the same 40 frames.
  p.tracks.push_back({"Bloom_front", kFetcherBloomFrames, {rising("body", petal, 0, 24, kFetcherBloomFrames)}});
  p.tracks.push_back(looping({"Bloom_back", kFetcherBloomFrames, {held("body", glow, 0, 16, kFetcherBloomFrames)}}));
  p.tracks.push_back(looping({"Walk", 20, {rising("body", walker, 12, 14, 20)}}));
  return p;
}

std::vector<std::pair<std::string, w::Package>> sideGimmickPackages() {
  return {{"Set19_01.osb", poisonGeneratorPackage()},
          {"Set20_01.osb", bedrockPackage()},
          {"Set21_01.osb", flowerWalkerPackage()},
          {"Set22_01.osb", vehicleFetcherPackage()}};
}

bool writeSideGimmickData(const QelDataPathContext& ctx, std::string* error) {
  // The whole list is built before the first write. A failed put ends the loop: later packages are
  // not written, and nothing here takes back the earlier ones.
  for (const auto& [name, package] : sideGimmickPackages())
    if (!put(ctx, "osb", name, w::writePackage(package), error)) return false;
  return true;
}

}  // namespace qeldemo
