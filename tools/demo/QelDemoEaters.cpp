#include "tools/demo/QelDemoEaters.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// The eaters' cells, side by side.
enum EaterCell : uint32_t {
  kIdle = 0, kShut, kOpen, kOpenShut, kHard, kHardOpen, kPupil, kSub, kSegment, kEaterCells
};
constexpr uint32_t kEaterCell = 32;

// An eater: a mound in `body` with a dark rim, an eye socket (white, or a
// closed lid when shut) and a mouth that opens; swollen it is rounder and
// paler. Further cells: the pupil, the companion (a swarm mite for T05, a
// striped ball for T06) and a tentacle segment.
Texel eater(uint32_t body, uint32_t companion, bool ball) {
  return [=](uint32_t x, uint32_t y) {
    const uint32_t frame = x / kEaterCell;
    const double u = ((x % kEaterCell) + 0.5) / kEaterCell * 2 - 1, v = 1 - (y + 0.5) / kEaterCell * 2;
    const double d = std::sqrt(u * u + v * v);
    if (frame == kPupil) return d < 0.28 ? argb(1, 0x101010) : 0u;
    if (frame == kSub) {
      const double r = ball ? 0.7 : 0.45;
      if (d >= r) return 0u;
      if (d > r - 0.12) return argb(1, 0x202020);
      if (ball && std::fabs(std::fmod(u * 3 + 3, 1.0) - 0.5) < 0.12) return argb(1, 0xFFFFFF);
      return argb(1, companion);
    }
    if (frame == kSegment) return d < 0.3 ? argb(1, d > 0.2 ? 0x401020 : 0xE07090) : 0u;
    const bool swollen = frame == kHard || frame == kHardOpen;
    const double squash = swollen ? 1.0 : 1.25;
    const double m = std::sqrt(u * u + (v + 0.1) * (v + 0.1) * squash);
    if (m >= 0.92) return 0u;
    if (m > 0.8) return argb(1, 0x182010);
    const double ex = u, ey = v - 0.3;
    const bool shut = frame == kShut || frame == kOpenShut;
    if (!swollen && ex * ex + ey * ey < 0.07) {
      if (!shut) return argb(1, 0xF8F8F0);
      return argb(1, std::fabs(ey) < 0.05 ? 0x101010 : body);
    }
    const bool open = frame == kOpen || frame == kOpenShut || frame == kHardOpen;
    if (open && std::fabs(u) < 0.4 && v < -0.05 && v > -0.45) return argb(1, 0x300010);
    if (!open && std::fabs(u) < 0.35 && std::fabs(v + 0.25) < 0.03) return argb(1, 0x300010);
    return argb(1, swollen ? (body | 0x404040) : body);
  };
}

w::Package eaterPackage(uint32_t body, uint32_t companion, bool ball, const char* osp, const char* blinkOpen,
                        const char* blinkClose, const char* tentacle) {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kEaterCell * kEaterCells, kEaterCell, eater(body, companion, ball)));
  addStripCells(p, kEaterCell * kEaterCells, kEaterCell, kEaterCells, kEaterCell);
  // Body cells: contact damage from the core, hit on the whole mound. The
  // pupil and the segments carry none; the companion is hit on its body.
  const w::CellRects bodyRects = {{{0, 0, 16, 20, 0}}, {{0, 0, 24, 28, 0}}};
  p.cellRects.assign(kEaterCells, {});
  for (uint32_t c = kIdle; c <= kHardOpen; ++c) p.cellRects[c] = bodyRects;
  p.cellRects[kSub] = ball ? w::CellRects{{{0, 0, 18, 18, 0}}, {{0, 0, 22, 22, 0}}}
                           : w::CellRects{{{0, 0, 10, 10, 0}}, {{0, 0, 14, 14, 0}}};
  enemyPalette(p, osp);
  const float blink = kEaterBlinkLength / 2;
  const float hard = kEaterHardLength / 2;
  p.tracks.push_back(cellTrack("Wait", {kIdle, kIdle}, 20, false, 16));
  p.tracks.push_back(cellTrack("Blink_Open", {kShut, kIdle}, blink, true, 16));
  p.tracks.push_back(cellTrack("Blink_Close", {kIdle, kShut}, blink, true, 16));
  p.tracks.push_back(cellTrack("Attack_Open", {kOpen}, 4, true, 16));
  p.tracks.push_back(cellTrack("Attack_Close", {kIdle}, 4, true, 16));
  p.tracks.push_back(cellTrack(blinkOpen, {kOpenShut}, 4, true, 16));
  p.tracks.push_back(cellTrack(blinkClose, {kShut}, 4, true, 16));
  p.tracks.push_back(cellTrack("Hard", {kIdle, kHard}, hard, true, 16));
  p.tracks.push_back(cellTrack("Hard_Wait", {kHard}, 20, false, 16));
  p.tracks.push_back(cellTrack("Hard_Open", {kHard, kHardOpen}, hard, true, 16));
  p.tracks.push_back(cellTrack("Eye", {kPupil}, 20, false));
  p.tracks.push_back(cellTrack("Sub", {kSub}, 20, false));
  p.tracks.push_back(cellTrack(tentacle, {kSegment}, 20, false));
  paletteShaded(p);
  return p;
}

// T13: a burrowing beast seen from above in a 64 by 48 cell: a dark
// burrow, a rising hump, the reared head, the open jaws, and the sinking
// hump; the variant colours the hide.
enum T13Cell : uint32_t { kBurrow = 0, kHump, kRear, kJaws, kT13Cells };
constexpr uint32_t kT13W = 64, kT13H = 48;

Texel tunneller(uint32_t hide) {
  return [=](uint32_t x, uint32_t y) {
    const uint32_t frame = x / kT13W;
    const double u = ((x % kT13W) + 0.5) / kT13W * 2 - 1, v = 1 - (y + 0.5) / kT13H * 2;
    const double d = std::sqrt(u * u + v * v * 1.6);
    if (frame == kBurrow) return d < 0.6 ? argb(0.8, d > 0.45 ? 0x403020 : 0x181008) : 0u;
    const double size = frame == kHump ? 0.7 : 0.95;
    if (d >= size) return 0u;
    if (d > size - 0.1) return argb(1, 0x201810);
    if (frame != kHump) {
      const double ex = std::fabs(u) - 0.3, ey = v - 0.3;
      if (ex * ex + ey * ey < 0.015) return argb(1, 0xFFD020);
    }
    if (frame == kJaws && v < 0 && std::fabs(u) < 0.55 + v * 0.3) {
      const bool tooth = std::fmod((u + 1) * 10, 1.0) < 0.4 && v > -0.2;
      return argb(1, tooth ? 0xFFFFF0 : 0x500010);
    }
    if (frame == kRear && v < -0.3 && std::fabs(u) < 0.2) return argb(1, 0xC02020);
    return argb(1, hide);
  };
}

}  // namespace

w::Package t05Package() {
  return eaterPackage(0x58A040, 0xE0D040, false, "Emh05_01.osp", "Blink_Attack_Open", "Blink_Attack_Close",
                      "Tentacle");
}

w::Package t06Package() {
  return eaterPackage(0x8050B0, 0xF06030, true, "Emh06_01.osp", "Blink_Attak_Open", "Blink_Attak_Close",
                      "Tentacle_Straight");
}

w::Package t13Package(int variant) {
  static const uint32_t hides[2] = {0x806040, 0x507080};
  const int v = variant == 1 ? 1 : 0;
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kT13W * kT13Cells, kT13H, tunneller(hides[v])));
  addStripCells(p, kT13W * kT13Cells, kT13H, kT13Cells, kT13W);
  // The burrow is harmless; the body deals contact damage, the jaws more
  // reach.
  p.cellRects = {{}, {{{0, 0, 40, 24, 0}}, {{0, 0, 54, 30, 0}}}, {{{0, 0, 44, 28, 0}}, {{0, 0, 54, 30, 0}}},
                 {{{0, -8, 60, 44, 0}}, {{0, 0, 62, 44, 0}}}};
  const std::string osp = std::string(kT13Packages[v]).substr(0, 8) + ".osp";
  enemyPalette(p, osp.c_str());
  p.tracks.push_back(cellTrack("Wait", {kHump, kHump}, 20, false));
  p.tracks.push_back(cellTrack("Appear", {kBurrow, kHump}, kT13AppearLength / 2, true));
  p.tracks.push_back(cellTrack("Attack_Sign", {kRear, kRear}, 10, false));
  p.tracks.push_back(cellTrack("Attack", {kRear, kJaws, kJaws}, kT13AttackLength / 3, true));
  p.tracks.push_back(cellTrack("Attack_End", {kJaws, kHump}, kT13AttackLength / 2, true));
  p.tracks.push_back(cellTrack("Leaving", {kHump, kBurrow}, kT13LeavingLength / 2, true));
  paletteShaded(p);
  return p;
}

bool writeEaterData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kT05Package, w::writePackage(t05Package()), error) &&
         put(ctx, "osb", kT06Package, w::writePackage(t06Package()), error) &&
         put(ctx, "osb", kT13Packages[0], w::writePackage(t13Package(0)), error) &&
         put(ctx, "osb", kT13Packages[1], w::writePackage(t13Package(1)), error);
}

}  // namespace qeldemo
