/*
 * Draws the third boss's hull, arms, missiles, blasts and barrier, along with the blocks of a
 * separate package, as procedural textures, then wraps them in tracks and writes the packages to
 * the data folder. A cell enum ties each sheet together: the same number picks the drawing case,
 * the place in the texture strip and, for the boss, the rectangle entry. Tracks then name those
 * cells, and body and part turn a list of cells and a total length into equal time slices. The two
 * write functions build complete packages in memory before handing them to put, and each stops at
 * its first failed file.
 */
#include "tools/demo/QelDemoBs03Body.h"
#include "tools/demo/QelDemoGmk12Corridor.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/text/QelHashName.h"

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kCellW = 96, kCellH = 96;
// The guard bit of a rectangle's attribute word.
constexpr uint32_t kGuardAttr = 1u << 26;
// The order is the layout: cell n occupies texels n * 96 to n * 96 + 95 of the strip. A new look
// goes before kCellCount and needs its own case in draw, or the default leaves it fully
// transparent.
enum Cell : uint32_t {
  kArmed = 0,
  kArmless,
  kEye,
  kDown,
  kArm,
  kArmVulcan,
  kShell,
  kShellFall,
  kFragment,
  kBlast,
  kVulcanShell,
  kBarrierFront,
  kBarrierBack,
  kCellCount
};

// Cell space: u from -1 (left) to 1, v from -1 (bottom) to 1.
uint32_t draw(uint32_t cell, double u, double v) {
  // Distance from the cell's centre; the blast and both barrier looks use it.
  const double r = std::sqrt(u * u + v * v);
  switch (cell) {
    case kArmed:
    case kArmless:
    case kEye:
    case kDown: {
      // A round hull with a visor; the armed look carries a fist each side.
      const double hv = cell == kDown ? (v + 0.3) * 1.6 : v;
      // The factor 1.4 narrows the hull: at hv 0 its edge is at u = 0.6 / sqrt(1.4), about 0.51 or
      // 24 texels from the centre, against 0.6 or 29 texels upward. For kDown, hv moves the centre
      // to v -0.3 and squeezes the half height to 0.6 / 1.6 = 0.375, so the hull lies low and
      // flat.
      const double hull = std::sqrt(u * u * 1.4 + hv * hv);
      if (hull < 0.6) {
        // Tested before the plating, because the visor lies wholly inside the hull and would
        // otherwise be painted over.
        if (std::fabs(hv - 0.15) < 0.1 && std::fabs(u) < 0.3)
          return argb(1, cell == kEye ? 0xFFFF60 : (cell == kDown ? 0x402020 : 0xE04040));
        return argb(1, hull > 0.52 ? 0x303848 : 0x687890);
      }
      // The fists span |u| 0.68 to 0.96, clear of the hull's edge near 0.51, so returning early
      // for hull texels cuts nothing off them.
      if ((cell == kArmed || cell == kEye) && std::fabs(std::fabs(u) - 0.82) < 0.14 && std::fabs(v + 0.1) < 0.2)
        return argb(1, 0x8890A8);
      return 0u;
    }
    case kArm:
    case kArmVulcan: {
      // A fist pointing to +x; the vulcan arm has a barrel.
      if (std::fabs(v) < 0.3 && u > -0.7 && u < 0.5) return argb(1, u > 0.2 ? 0xA0A8C0 : 0x606878);
      // The barrel starts at u 0.5, exactly where the fist's test ends, so the two join without a
      // gap.
      if (cell == kArmVulcan && u >= 0.5 && u < 0.9 && std::fabs(v - 0.1) < 0.08) return argb(1, 0x303030);
      return 0u;
    }
    case kShell:
      return std::fabs(v) < 0.1 && std::fabs(u) < 0.3 ? argb(1, u > 0.15 ? 0xFF5040 : 0xE0E0E0) : 0u;
    case kShellFall:
      return std::fabs(u) < 0.1 && std::fabs(v) < 0.3 ? argb(1, v < -0.15 ? 0xFF5040 : 0xE0E0E0) : 0u;
    case kFragment:
      return std::fabs(u) + std::fabs(v) < 0.25 ? argb(1, 0xB0B0B0) : 0u;
    case kBlast:
      return r < 0.7 ? argb(1.2 - r, r < 0.35 ? 0xFFFFA0 : 0xFF8020) : 0u;
    case kVulcanShell:
      return std::fabs(v) < 0.05 && std::fabs(u) < 0.2 ? argb(1, 0xFFE060) : 0u;
    case kBarrierFront:
      // The bright rim covers r 0.85 to 0.95; everything within it gets a faint fill, so the boss
      // can show through.
      return r < 0.95 && r > 0.85 ? argb(0.8, 0x60C0FF) : (r <= 0.85 ? argb(0.15, 0x60C0FF) : 0u);
    case kBarrierBack:
      return r < 0.9 ? argb(0.2, 0x2060FF) : 0u;
    default:
      return 0u;
  }
}

// A body track: the hull at the boss's centre, with "LockOnPos" above it.
w::Track body(const char* name, const std::vector<uint32_t>& cells, float length, bool once, bool lockOn) {
  // Each cell gets an equal share of the length: 11 over two cells is 5.5 each. The list must not
  // be empty, since its size is the divisor.
  w::Track t = cellTrack(name, cells, length / static_cast<float>(cells.size()), once, 72.0f);
  if (lockOn) {
    // This node sets a position and no cell. Its two equal step keys hold the height from 0 to the
    // track's own end.
    w::Node n;
    n.name = "LockOnPos";
    n.tracks = {{w::kPosY, {{0, w::kStep, kBs03LockOnY}, {t.length, w::kStep, kBs03LockOnY}}}};
    t.nodes.push_back(n);
  }
  return t;
}

// Like body, but with no height passed and no lock-on node; the barrier tracks get their height
// later, in bs03Package.
w::Track part(const char* name, const std::vector<uint32_t>& cells, float length, bool once) {
  return cellTrack(name, cells, length / static_cast<float>(cells.size()), once);
}

}  // namespace

// The flag reaches every body track, so with it false none of them has "LockOnPos". The palette
// argument is the only other difference between packages built here.
w::Package bs03Package(bool withLockOn, const char* palette) {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(kCellW * kCellCount, kCellH, [](uint32_t x, uint32_t y) {
    const uint32_t cell = x / kCellW;
    // Samples at texel centres and flips the vertical axis: row 0 gives v of about 0.99, the top
    // of the picture, and row 95 about -0.99.
    const double u = ((x % kCellW) + 0.5) / kCellW * 2 - 1, v = 1 - (y + 0.5) / kCellH * 2;
    return draw(cell, u, v);
  }));
  addStripCells(p, kCellW * kCellCount, kCellH, kCellCount, kCellW);
  // Attack rectangles index the body's attack list: 0 body, 1 fist,
  // 2 missile blast, 3 vulcan shell. The barrier's ring is a guard.
  p.cellRects.assign(kCellCount, {});
  // In each entry the first list attacks and the second takes hits. An attack rectangle's last
  // number is the index into the attack list, a defence rectangle's is its attribute word. Cells
  // not assigned below, the fragment and the barrier's back, keep both lists empty.
  p.cellRects[kArmed] = p.cellRects[kArmless] = p.cellRects[kEye] = p.cellRects[kDown] = {
      {{0, -4, 64, 56, 0}}, {{0, -4, 72, 64, 0}}};
  // The arm guards: a guard ring over its body rectangle, which only the
  // counter type gets through.
  p.cellRects[kArm] = p.cellRects[kArmVulcan] = {{{0, 0, 64, 28, 1}},
                                                 {{0, 0, 72, 32, 0}, {0, 0, 76, 36, kGuardAttr}}};
  // A shell in flight uses the same attack index as its blast but can also be hit; the blast has
  // no defence rectangle.
  p.cellRects[kShell] = p.cellRects[kShellFall] = {{{0, 0, 16, 16, 2}}, {{0, 0, 16, 16, 0}}};
  p.cellRects[kBlast] = {{{0, 0, 48, 48, 2}}, {}};
  p.cellRects[kVulcanShell] = {{{0, 0, 16, 6, 3}}, {}};
  p.cellRects[kBarrierFront] = {{}, {{0, 0, 176, 176, kGuardAttr}}};
  // Has to come before the loop below, which edits the animations in palette group 0.
  enemyPalette(p, palette,
               {"Wait", "Damage", "Critical", "Turn_dark", "Turn_light_start", "Turn_light", "Barrier"});
  // The room-light turns play once through three rows, so the boss waits
  // them out; the others loop.
  for (w::PaletteAnime& a : p.paletteGroups[0].animes)
    if (a.hash == hashName("Turn_dark") || a.hash == hashName("Turn_light_start") || a.hash == hashName("Turn_light")) {
      // Animations are matched by name hash, so a turn renamed in the list above but not in the
      // condition would keep looping.
      a.loop = 0xFFFF;
      a.frames = {{0, 4}, {1, 4}, {0, 4}};
    }
  const bool l = withLockOn;
  // This assignment replaces the whole list, so extra tracks have to be appended afterwards, as
  // writeBs03BodyData does. The flag after the length is true for tracks that play once. Listing a
  // cell twice holds one picture for the full length. The down tracks and their armless twins
  // share kDown, which has no fists to leave out.
  p.tracks = {
      body("eyelight", {kArmed, kEye}, 20, true, l),
      body("appear", {kEye, kArmed, kEye, kArmed}, kBs03AppearLength, true, l),
      body("stay_armed", {kArmed, kArmed}, 40, false, l),
      body("stay_armless", {kArmless, kArmless}, 40, false, l),
      body("punch_standby", {kArmed, kEye}, 20, false, l),
      body("punch_armlaunch", {kArmed, kArmless}, 11, true, l),
      body("punch_armdocking", {kArmless, kArmed}, 10, true, l),
      body("missile_standby", {kArmed, kEye}, kBs03StandbyLength, true, l),
      body("missile_fire1", {kEye, kArmed}, kBs03FireLength, true, l),
      body("missile_fire2", {kEye, kArmed}, kBs03FireLength, true, l),
      body("missile_fire3", {kEye, kArmed}, kBs03FireLength, true, l),
      body("missile_fire4", {kEye, kArmed}, kBs03FireLength, true, l),
      body("missile_fire5", {kEye, kArmed}, kBs03FireLength, true, l),
      body("missile_back", {kArmed, kArmed}, kBs03BackLength, true, l),
      body("damage", {kEye, kArmed}, 10, true, l),
      body("damage_armless", {kEye, kArmless}, 10, true, l),
      body("damage_back", {kArmed, kArmed}, 10, true, l),
      body("damage_back_armless", {kArmless, kArmless}, 10, true, l),
      body("fall", {kArmed, kDown}, 20, false, l),
      body("fall_armless", {kArmless, kDown}, 20, false, l),
      body("down", {kDown, kDown}, kBs03DownLength, true, l),
      body("down_armless", {kDown, kDown}, kBs03DownLength, true, l),
      body("down_loop", {kDown, kDown}, 20, false, l),
      body("down_loop_armless", {kDown, kDown}, 20, false, l),
      body("reboot", {kDown, kEye}, kBs03RebootLength, true, l),
      body("reboot_armless", {kDown, kEye}, kBs03RebootLength, true, l),
      body("getup", {kEye, kArmed}, kBs03GetUpLength, true, l),
      body("getup_armless", {kEye, kArmless}, kBs03GetUpLength, true, l),
      body("dead", {kEye, kDown}, kBs03DeadLength, true, l),
      body("dead_armless", {kEye, kDown}, kBs03DeadLength, true, l),
      body("dead_down", {kDown, kDown}, kBs03DeadLength, true, l),
      body("dead_down_armless", {kDown, kDown}, kBs03DeadLength, true, l),
      part("punch_start", {kArm, kArm}, 10, false),
      part("punch_back", {kArm, kArm}, 10, false),
      part("punch_attack1", {kArm, kArm}, 10, false),
      part("punch_attack2", {kArm, kArmVulcan}, 10, false),
      part("punch_stop", {kArm, kArm}, 20, true),
      part("vulcanarm", {kArmVulcan, kArmVulcan}, 10, false),
      part("vulcanarm_shoot", {kArmVulcan, kArm}, 8, false),
      part("vulcanarm_shell", {kVulcanShell, kVulcanShell}, 8, false),
      part("missile_shell_1", {kShellFall, kShellFall}, 8, false),
      part("missile_shell_2", {kShell, kShellFall}, 8, false),
      part("missile_shell_3", {kShell, kShell}, 8, false),
      part("missile_shell_4", {kShell, kShellFall}, 8, false),
      part("missile_shell_5", {kShellFall, kShellFall}, 8, false),
      part("missile_shell_fall", {kShellFall, kShellFall}, 8, false),
      part("missile_eff", {kBlast, kBlast}, kBs03ShellEffLength, true),
      part("missile_shell_fragment1", {kFragment, kFragment}, 8, false),
      part("missile_shell_fragment2", {kFragment, kFragment}, 8, false),
      part("missile_shell_fragment3", {kFragment, kFragment}, 8, false),
      part("missile_shell_fragment4", {kFragment, kFragment}, 8, false),
      part("barrier_start_front", {kBarrierBack, kBarrierFront}, kBs03BarrierLength, true),
      part("barrier_front", {kBarrierFront, kBarrierFront}, 20, false),
      part("barrier_back", {kBarrierBack, kBarrierBack}, 20, false),
      part("barrier_break_front", {kBarrierFront, kBlast}, kBs03BarrierLength, true),
  };
  // The barrier's tracks sit at the boss's centre.
  for (w::Track& t : p.tracks)
    if (t.name.rfind("barrier", 0) == 0)
      t.nodes[0].tracks.push_back({w::kPosY, {{0, w::kStep, 72.0f}, {t.length, w::kStep, 72.0f}}});
  paletteShaded(p, {"Wait", "Damage", "Critical", "Turn_dark", "Turn_light_start", "Turn_light", "Barrier"});
  return p;
}

namespace {

constexpr uint32_t kBlockW = 16;
// As with the boss's cells, the number is the place in the strip: five cells of 16 make it 80 by
// 16.
enum BlockCell : uint32_t { kBlockOn = 0, kBlock, kBlock2On, kBlock2, kDebris, kBlockCellCount };

// Takes texel coordinates within the cell, with y counted from the top, and returns colour words
// directly, alpha in the top byte. The two appearing looks are opaque diagonal stripes over a fill
// of alpha 0x40.
uint32_t drawBlock(uint32_t cell, uint32_t x, uint32_t y) {
  const bool rim = x == 0 || y == 0 || x == kBlockW - 1 || y == kBlockW - 1;
  switch (cell) {
    case kBlockOn: return (x + y) % 3 == 0 ? 0xFF8090B0u : 0x40607090u;
    case kBlock: return rim ? 0xFF404860u : ((x * 7 + y * 3) % 11 == 0 ? 0xFF8088A0u : 0xFF6A7288u);
    case kBlock2On: return (x + y) % 3 == 0 ? 0xFFB09060u : 0x40907040u;
    // The rim wins over the lit cap, so the bright band is rows 1 to 3.
    case kBlock2: return rim ? 0xFF605030u : (y < 4 ? 0xFFC0A060u : 0xFF907850u);
    // Debris is a 6 by 6 square, texels 5 to 10 each way, centred in the cell.
    default: return x > 4 && x < 11 && y > 4 && y < 11 ? 0xFF707888u : 0u;
  }
}

}  // namespace

// Sets no rectangles and no palette, only pictures. Both appearing tracks spend half their length
// on the striped look and half on the solid one, so they end on the cell that the matching
// standing track holds.
w::Package set96Package() {
  w::Package p;
  p.textures.push_back(texture(kBlockW * kBlockCellCount, kBlockW, [](uint32_t x, uint32_t y) {
    return drawBlock(x / kBlockW, x % kBlockW, y);
  }));
  addStripCells(p, kBlockW * kBlockCellCount, kBlockW, kBlockCellCount, kBlockW);
  p.tracks = {
      part("BlockOn", {kBlockOn, kBlock}, kSet96AppearLength, true),
      part("Block00", {kBlock, kBlock}, 40, false),
      part("2KaiBlockOn", {kBlock2On, kBlock2}, kSet96AppearLength, true),
      part("2KaiBlock00", {kBlock2, kBlock2}, 40, false),
      part("Debris01", {kDebris, kDebris}, 8, false),
      part("Debris02", {kDebris, kDebris}, 8, false),
      part("Debris03", {kDebris, kDebris}, 8, false),
      part("Debris04", {kDebris, kDebris}, 8, false),
  };
  return p;
}

bool writeBs03BodyData(const QelDataPathContext& ctx, std::string* error) {
  w::Package body = bs03Package();
  // The corridor's tracks must join the package before it is serialised on the next line; they go
  // into this package and not into the second body's.
  addGmk12Tracks(body);
  return put(ctx, "osb", kBs03Package, w::writePackage(body), error) &&
         put(ctx, "osb", kSet96Package, w::writePackage(set96Package()), error);
}

// Same boss tracks under another package name and palette, with the same block pictures written
// again for it. If the first put fails, the block package is not attempted.
bool writeBs03SecondBodyData(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kBs03SecondPackage, w::writePackage(bs03Package(true, kBs03SecondPalette)), error) &&
         put(ctx, "osb", kSet96SecondPackage, w::writePackage(set96Package()), error);
}

}  // namespace qeldemo
