#include "tools/demo/QelDemoBossShots.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoGmk06.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

uint32_t opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// Local coordinates of a texel in a strip of square-free cells: u across
// -1..1 (right +), v up -1..1.
struct Local {
  uint32_t cell;
  double u, v;
};
Local local(uint32_t x, uint32_t y, uint32_t cw, uint32_t h) {
  return {x / cw, ((x % cw) + 0.5) / cw * 2 - 1, 1 - (y + 0.5) / h * 2};
}

// A package of `count` cells of cw by h side by side in one texture.
w::Package strip(uint32_t cw, uint32_t h, uint32_t count, const Texel& texel) {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(cw * count, h, texel));
  for (uint32_t i = 0; i < count; ++i)
    p.cells.push_back(w::quadCell(float(cw), float(h), float(i) / count, 0.0f, float(i + 1) / count, 1.0f));
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  return p;
}

}  // namespace

w::Package bs02ShotPackage() {
  // Cells 32 by 32 about the shot's position: 0 a rock, 1 the bomb, 2 the
  // bomb swelling, 3 the bomb about to burst, 4 a low flame, 5 a tall flame,
  // 6 a spike, 7 a spike half out, 8 the railgun bolt (pointing along +y).
  constexpr uint32_t kC = 32, kCount = 9;
  w::Package p = strip(kC, kC, kCount, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kC, kC);
    const double r = std::sqrt(l.u * l.u + l.v * l.v);
    switch (l.cell) {
      case 0:
        if (r > 0.8 + 0.1 * std::sin(std::atan2(l.v, l.u) * 5)) return 0;
        return opaque(r > 0.6 ? 0x504030 : (l.u + l.v > 0.3 ? 0x908070 : 0x706050));
      case 1:
      case 2:
      case 3: {
        const double size = 0.45 + 0.15 * (l.cell - 1);
        if (r > size) return std::fabs(l.u - 0.2) < 0.05 && l.v > size - 0.1 && l.v < size + 0.25 ? opaque(0xE0C040) : 0u;
        return opaque(l.cell == 3 && r < size * 0.5 ? 0xFF4020 : (r > size * 0.8 ? 0x202028 : 0x404050));
      }
      case 4:
      case 5: {
        const double top = l.cell == 4 ? 0.1 : 0.9;
        const double half = 0.7 * (top - l.v) / (top + 1.0);
        if (l.v > top || std::fabs(l.u) > half) return 0;
        return opaque(std::fabs(l.u) < half * 0.5 ? 0xFFE060 : 0xFF6010);
      }
      case 6:
      case 7: {
        const double top = l.cell == 6 ? 0.9 : 0.1;
        if (l.v > top || std::fabs(l.u) > 0.5 * (top - l.v) / (top + 1.0)) return 0;
        return opaque(l.u > 0 ? 0xD0D0E0 : 0x8080A0);
      }
      default:
        if (std::fabs(l.u) > 0.25 - 0.1 * std::fabs(std::sin(l.v * 12))) return 0;
        return opaque(std::fabs(l.u) < 0.08 ? 0xFFFFFF : 0x80C0FF);
    }
  });
  const w::CellRects hurts{{{0, 0, 24, 24, 0}}, {}};
  p.cellRects.assign(kCount, hurts);
  // The bolt is long and thin; the swelling bomb harms nothing until it bursts.
  p.cellRects[8] = {{{0, 0, 8, 32, 0}}, {}};
  p.cellRects[1] = p.cellRects[2] = p.cellRects[3] = {};
  p.tracks.push_back(cellTrack("Shell_Stone1", {0, 0}, 20, false));
  p.tracks.push_back(cellTrack("Shell_Bomb1", {1, 1}, 20, false));
  p.tracks.push_back(cellTrack("Shell_Bomb2", {2, 1}, 6, false));
  p.tracks.push_back(cellTrack("Shell_Bomb3", {3, 2}, 3, false));
  p.tracks.push_back(cellTrack("Ef_flame_in", {4, 5}, kBs02FlameIn / 2, true));
  p.tracks.push_back(cellTrack("Ef_flame_out", {5, 4}, kBs02FlameOut / 2, true));
  p.tracks.push_back(cellTrack("Toge_in", {7, 6}, kBs02SpikeIn / 2, true));
  p.tracks.push_back(cellTrack("Toge_out", {6, 7}, kBs02SpikeOut / 2, true));
  p.tracks.push_back(cellTrack("Ef_Thunder", {8, 8}, kBs02Thunder / 2, true));
  return p;
}

w::Package bs05ShotPackage() {
  // Cells 32 by 32: 0 and 1 the eye shot (a glowing orb, pulsing), 2 its
  // fading ring, 3 and 4 the two rocks, 5 a rock's burst, 6 the laser
  // charging (a small hot core). Then the beam, 32 by 192 reaching down
  // from its origin: 0 thin (shooting, ending), 1 full, 2 bent aside by a
  // shield (the "_b" form), 3 bent the other way (the "_c" form).
  constexpr uint32_t kC = 32;
  w::Package p = strip(kC, kC, 7, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kC, kC);
    const double r = std::sqrt(l.u * l.u + l.v * l.v);
    switch (l.cell) {
      case 0:
      case 1: {
        const double size = l.cell == 0 ? 0.7 : 0.6;
        if (r > size) return 0;
        return opaque(r < size * 0.4 ? 0xFFFFFF : 0xFF50C0);
      }
      case 2: return r < 0.8 && r > 0.6 ? opaque(0xFFA0E0) : 0u;
      case 3:
      case 4: {
        const double edge = 0.85 + 0.1 * std::sin(std::atan2(l.v, l.u) * (l.cell == 3 ? 5 : 7));
        if (r > edge) return 0;
        return opaque(r > edge - 0.2 ? 0x6A5030 : (l.cell == 3 ? 0xA08050 : 0x907040));
      }
      case 5: return r < 0.9 && std::fmod(std::atan2(l.v, l.u) * 4 + 20, 2.0) < 1.0 ? opaque(0xC09060) : 0u;
      default: return r < 0.35 ? opaque(r < 0.15 ? 0xFFFFFF : 0x60F0FF) : 0u;
    }
  });
  const w::CellRects orb{{{0, 0, 20, 20, 0}}, {}};
  p.cellRects = {orb, orb, {}, {{{0, 0, 28, 28, 0}}, {}}, {{{0, 0, 28, 28, 0}}, {}}, {}, {}};
  constexpr uint32_t kBeamW = 32, kBeamH = 192;
  w::Package beam = strip(kBeamW, kBeamH, 4, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kBeamW, kBeamH);
    const double bend = l.cell == 2 ? 0.5 : (l.cell == 3 ? -0.5 : 0.0);
    const double centre = bend * (1 - l.v) / 2;
    const double half = l.cell == 0 ? 0.2 : 0.6;
    const double d = std::fabs(l.u - centre);
    if (d > half) return 0;
    return opaque(d < half / 2 ? 0xFFFFFF : (l.cell >= 2 ? 0xA0FF80 : 0x60E0FF));
  });
  const w::CellRects beamHit{{{0, 0, 20, 192, 0}}, {}};
  beam.cellRects = {{}, beamHit, beamHit, beamHit};
  const auto beamTrack = [](const char* name, uint32_t cell, float length, bool once) {
    w::Track t = cellTrack(name, {cell, cell}, length / 2, once);
    t.nodes[0].tracks.push_back({w::kPosY, {{0, w::kStep, -96.0f}, {t.length, w::kStep, -96.0f}}});
    return t;
  };
  beam.tracks = {beamTrack("eff_laser_shoot", 0, kBs05LaserShoot, true),
                 beamTrack("eff_laser_loop", 1, 8, false),
                 beamTrack("eff_laser_loop_b", 2, 8, false),
                 beamTrack("eff_laser_loop_c", 3, 8, false),
                 beamTrack("eff_laser_end", 0, kBs05LaserEnd, true),
                 beamTrack("eff_laser_end_b", 0, kBs05LaserEnd, true),
                 beamTrack("eff_laser_end_c", 0, kBs05LaserEnd, true)};
  p.tracks.push_back(cellTrack("Shell1_loop", {0, 1}, 6, false));
  p.tracks.push_back(cellTrack("Shell1_end", {2, 2}, kBs05ShellEnd / 2, true));
  p.tracks.push_back(cellTrack("Shell2_loop", {1, 0}, 6, false));
  p.tracks.push_back(cellTrack("Shell2_end", {2, 2}, kBs05ShellEnd / 2, true));
  p.tracks.push_back(cellTrack("Rock1", {3, 3}, 20, false));
  p.tracks.push_back(cellTrack("Rock_bomb_1", {5, 5}, kBs05RockBurst / 2, true));
  p.tracks.push_back(cellTrack("Rock2", {4, 4}, 20, false));
  p.tracks.push_back(cellTrack("Rock_bomb_2", {5, 5}, kBs05RockBurst / 2, true));
  p.tracks.push_back(cellTrack("eff_laser_charge", {6, 6}, 10, false));
  return merged(std::move(p), beam);
}

w::Package bs04ShotPackage() {
  // Cells 48 by 48 about the shot's position: 0 the energy gathering (a
  // small hot core), 1 the energy ball, 2 the fireball, 3 to 5 a fire
  // pillar small, middle and large (standing on the position), 6 the same
  // pillar low (rising or sinking), 7 the gravity ball, 8 its second form
  // (the special attack), 9 the ball collapsing. Then the beam segment,
  // 32 by 12 along +x, whose rectangle is a touch trigger.
  constexpr uint32_t kC = 48;
  w::Package p = strip(kC, kC, 10, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kC, kC);
    const double r = std::sqrt(l.u * l.u + l.v * l.v);
    switch (l.cell) {
      case 0: return r < 0.3 ? opaque(r < 0.15 ? 0xFFFFFF : 0xA0FF60) : 0u;
      case 1: return r < 0.6 ? opaque(r < 0.3 ? 0xFFFFFF : 0x80FF40) : 0u;
      case 2: return r < 0.5 ? opaque(r < 0.25 ? 0xFFF080 : 0xFF5010) : 0u;
      case 3:
      case 4:
      case 5:
      case 6: {
        const double half = l.cell == 3 ? 0.3 : (l.cell == 4 ? 0.5 : (l.cell == 5 ? 0.8 : 0.5));
        const double top = l.cell == 6 ? -0.4 : 1.0;
        if (l.v > top || std::fabs(l.u) > half * (1.1 - 0.3 * (l.v + 1) / 2)) return 0;
        return opaque(std::fabs(l.u) < half * 0.4 ? 0xFFE060 : 0xE04010);
      }
      case 7:
      case 8: {
        if (r > 0.8) return 0;
        const bool swirl = std::fmod(std::atan2(l.v, l.u) * 3 + r * 8 + 20, 2.0) < 1.0;
        return opaque(swirl ? (l.cell == 7 ? 0x6040C0 : 0xC040A0) : 0x201040);
      }
      default: return r < 0.8 && r > 0.6 ? opaque(0x8060E0) : 0u;
    }
  });
  const w::CellRects hurt{{{0, 0, 32, 32, 0}}, {}};
  const w::CellRects pillar{{{0, 24, 24, 48, 0}}, {}};
  p.cellRects = {{}, hurt, hurt, pillar, pillar, {{{0, 24, 40, 48, 1}}, {}}, {}, {{{0, 0, 20, 20, 0}}, {}}, hurt, {}};
  constexpr uint32_t kSegW = 32, kSegH = 12;
  w::Package beam = strip(kSegW, kSegH, 1, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kSegW, kSegH);
    const double wave = 0.4 * std::sin(l.u * 3.14159 * 2);
    return std::fabs(l.v - wave) < 0.35 ? opaque(std::fabs(l.v - wave) < 0.15 ? 0xFFFFFF : 0xA080FF) : 0u;
  });
  // The fourth attack record: the touch that holds the player.
  beam.cellRects = {{{{0, 0, 31, 10, 3}}, {}}};
  beam.tracks = {cellTrack("Gravity_Line", {0, 0}, 8, false),
                 cellTrack("Gravity_Line_Extinction", {0, 0}, kBs04LineEnd / 2, true)};
  p.tracks.push_back(cellTrack("Energy_Charge", {0, 0}, 10, false));
  p.tracks.push_back(cellTrack("Energy_Bullet", {1, 1}, 10, false));
  p.tracks.push_back(cellTrack("Fire_Ball", {2, 2}, 10, false));
  const char* sizes[4] = {"N", "S", "M", "L"};
  const uint32_t tall[4] = {4, 3, 4, 5};
  for (int i = 0; i < 4; ++i) {
    const std::string base = std::string("Fire_Pillar_") + sizes[i];
    p.tracks.push_back(cellTrack(base + "_in", {6, tall[i]}, kBs04PillarIn / 2, true));
    p.tracks.push_back(cellTrack(base + "_loop", {tall[i], tall[i]}, 8, false));
    p.tracks.push_back(cellTrack(base + "_out", {tall[i], 6}, kBs04PillarOut / 2, true));
  }
  p.tracks.push_back(cellTrack("Gravity_Ball", {7, 7}, 10, false));
  p.tracks.push_back(cellTrack("Gravity_Ball02", {8, 8}, 10, false));
  p.tracks.push_back(cellTrack("Gravity_Ball_Extinction", {9, 9}, kBs04BallEnd / 2, true));
  return merged(std::move(p), beam);
}

w::Package gmk06ShellPackage() {
  // Cells 24 by 24: 0 and 1 the shell turning, 2 its burst.
  constexpr uint32_t kC = 24;
  w::Package p = strip(kC, kC, 3, [](uint32_t x, uint32_t y) -> uint32_t {
    const Local l = local(x, y, kC, kC);
    const double r = std::sqrt(l.u * l.u + l.v * l.v);
    if (l.cell == 2) return r < 0.9 && r > 0.5 ? opaque(0x60FFD0) : 0u;
    if (r > 0.6) return 0;
    const bool band = std::fabs((l.cell == 0 ? l.u : l.v)) < 0.15;
    return opaque(band ? 0xFFFFFF : 0x30B090);
  });
  p.cellRects = {{}, {}, {{{0, 0, 24, 24, 0}}, {}}};
  p.tracks.push_back(cellTrack("Shell", {0, 1}, 4, false));
  p.tracks.push_back(cellTrack("Shell_End", {2, 2}, kGmk06ShellEnd / 2, true));
  return p;
}

bool writeBossShotData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kBs04Package, w::writePackage(bs04ShotPackage()), error) &&
         put(ctx, "osb", kGmk06Package, w::writePackage(gmk06Package()), error);
}

}  // namespace qeldemo
