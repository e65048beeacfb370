#include "tools/demo/QelDemoMbsD01.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kCellW = 64, kCellH = 48;
enum Frame : uint32_t {
  kShip0, kShip1, kCharged, kShield, kSilhouette, kJet, kGlow, kBeam, kStriker, kBlast, kMinion, kMinionShield,
  kFrames
};
constexpr uint32_t kTexW = kCellW * kFrames, kTexH = kCellH;

double sq(double v) { return v * v; }

// A grey-blue hull with a red cockpit, pointing right; the charged frame
// glows violet, the silhouette is a dark small hull.
uint32_t hull(double u, double v, uint32_t body, uint32_t rim, bool flame) {
  const double e = sq(u / 0.8) + sq(v / 0.35);
  if (e < 1.0) {
    if (sq((u - 0.35) / 0.2) + sq((v - 0.08) / 0.12) < 1.0) return argb(1, 0xD03030);
    return argb(1, e > 0.75 ? rim : body);
  }
  if (flame && u < -0.75 && u > -0.98 && std::fabs(v) < 0.12) return argb(1, 0xFFB040);
  return 0u;
}

uint32_t d01Texel(uint32_t x, uint32_t y) {
  const uint32_t frame = x / kCellW;
  const double u = ((x % kCellW) + 0.5) / kCellW * 2 - 1, v = 1 - (y + 0.5) / kCellH * 2;
  const double r = std::sqrt(u * u + v * v);
  switch (frame) {
    case kShip0: return hull(u, v, 0x6080A0, 0x304050, true);
    case kShip1: return hull(u, v, 0x6888A8, 0x304050, false);
    case kCharged:
      if (r > 0.8 && r < 0.95) return argb(0.8, 0xC060FF);
      return hull(u, v, 0x9070D0, 0x503080, true);
    case kShield: return r > 0.78 && r < 0.95 ? argb(0.7, 0x60E0FF) : (r <= 0.78 ? argb(0.15, 0x60E0FF) : 0u);
    case kSilhouette: return hull(u * 3, v * 3, 0x202838, 0x101418, false);
    case kJet: return std::fabs(v) < 0.15 && u < 0 && u > -0.6 ? argb(1, 0xFFD060) : 0u;
    case kGlow: return r < 0.2 ? argb(1, 0xFF60A0) : 0u;
    case kBeam: return std::fabs(u) < 0.08 ? argb(1, std::fabs(u) < 0.03 ? 0xFFFFFF : 0xFF4080) : 0u;
    case kStriker: return r < 0.18 ? argb(1, r < 0.08 ? 0xFFFFA0 : 0x40C0FF) : 0u;
    case kBlast: return r < 0.7 ? argb(1, r < 0.35 ? 0xFFF0A0 : 0xFF7020) : 0u;
    case kMinion: return r < 0.35 ? argb(1, r > 0.28 ? 0x205080 : 0x40A0E0) : 0u;
    case kMinionShield: return r > 0.5 && r < 0.62 ? argb(0.8, 0x80F0FF) : 0u;
    default: return 0u;
  }
}

w::Track track(const std::string& name, std::vector<uint32_t> cells, float length, bool once) {
  return cellTrack(name, cells, length / static_cast<float>(cells.size()), once, 0.0f, "Root");
}

// A one-shot track whose "Root" node moves by dy over its length.
w::Track drift(const std::string& name, uint32_t cell, float length, float dy) {
  w::Track t = track(name, {cell}, length, true);
  t.nodes[0].tracks.push_back({w::kPosY, {{0, w::kLinear, 0.0f}, {length, w::kLinear, dy}}});
  return t;
}

w::HitRect rect(int32_t width, int32_t height, uint32_t attr) { return {0, 0, width, height, attr}; }

}  // namespace

w::Package mbsD01Package() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kTexW, kTexH, d01Texel));
  for (uint32_t i = 0; i < kFrames; ++i)
    p.cells.push_back(w::quadCell(float(kCellW), float(kCellH), float(i * kCellW) / kTexW, 0.0f,
                                  float((i + 1) * kCellW) / kTexW, 1.0f));
  // The guard bit of a rectangle's attribute word.
  constexpr uint32_t guard = 1u << 26;
  p.cellRects.assign(kFrames, {});
  for (uint32_t c : {kShip0, kShip1}) p.cellRects[c] = {{rect(44, 16, 0)}, {rect(48, 20, 0)}};
  // The charge hurts on contact; hits on its rim are guarded and break it.
  p.cellRects[kCharged] = {{rect(48, 20, 0)}, {rect(56, 28, 2 | guard)}};
  p.cellRects[kShield] = {{rect(56, 40, 1)}, {rect(60, 44, 1 | guard)}};
  p.cellRects[kGlow] = {{rect(8, 8, 0)}, {}};
  p.cellRects[kBeam] = {{rect(8, 40, 0)}, {rect(8, 40, 0)}};
  p.cellRects[kStriker] = {{rect(8, 8, 0)}, {rect(8, 8, 0)}};
  p.cellRects[kBlast] = {{rect(36, 36, 0)}, {}};
  p.cellRects[kMinion] = {{rect(20, 20, 0)}, {rect(22, 22, 0)}};
  p.cellRects[kMinionShield] = {{rect(36, 36, 0)}, {rect(40, 40, guard)}};
  enemyPalette(p, "Mbsd01_01.osp");
  // The ship.
  p.tracks.push_back(track("Move", {kShip0, kShip1}, 16, false));
  p.tracks.push_back(track("Enter", {kShip1, kSilhouette}, kMbsD01EnterLength, true));
  p.tracks.push_back(drift("Out_Sink", kShip0, kMbsD01OutLength, -kMbsD01OutDrop));
  p.tracks.push_back(drift("Out_Float", kShip0, kMbsD01OutLength, kMbsD01OutDrop));
  p.tracks.push_back(track("Orbit_S", {kSilhouette}, 8, false));
  p.tracks.push_back(track("Orbit_L", {kJet}, 8, false));
  p.tracks.push_back(track("Orbit_L_Flip", {kJet}, 8, false));
  p.tracks.push_back(track("Energy", {kCharged, kShip0}, 8, false));
  p.tracks.push_back(track("Energy_End", {kShip1, kShip0}, kMbsD01EnergyEndLength, true));
  p.tracks.push_back(track("Shield_Start", {kShield}, kMbsD01ShieldLength, true));
  p.tracks.push_back(track("Shield_Wait", {kShield}, 8, false));
  p.tracks.push_back(track("Shield_End", {kShield}, kMbsD01ShieldLength, true));
  // The shots.
  p.tracks.push_back(track("Laser", {kBeam}, 8, false));
  p.tracks.push_back(track("Laser_S", {kGlow}, 8, false));
  p.tracks.push_back(track("Strikershot_Start", {kStriker}, kMbsD01ShotLength, true));
  p.tracks.push_back(track("Strikershot", {kStriker}, 8, false));
  p.tracks.push_back(track("Strikershot_End", {kBlast}, kMbsD01ShotLength, true));
  p.tracks.push_back(track("Explosion", {kBlast}, kMbsD01ExplosionLength, true));
  // The shield minion.
  p.tracks.push_back(track("Fshield_Body_Wait", {kMinion}, 8, false));
  p.tracks.push_back(track("Fshield_Body_Expansion", {kMinion}, 8, false));
  p.tracks.push_back(track("Fshield_Start", {kMinionShield}, kMbsD01ShotLength, true));
  p.tracks.push_back(track("Fshield_Wait", {kMinionShield}, 8, false));
  p.tracks.push_back(track("Fshield_End", {kMinionShield}, kMbsD01ShotLength, true));
  return p;
}

bool writeMbsD01Data(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kMbsD01Package, w::writePackage(mbsD01Package()), error);
}

}  // namespace qeldemo
