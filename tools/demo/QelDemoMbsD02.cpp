/*
 * Builds the two sprite packages in memory and files them. A one-row atlas is painted texel by
 * texel, quads are cut from it, rectangles are attached to the quads, and named tracks then show
 * the quads by number. The values of Cell tie these steps together: one number is the atlas
 * column, the index in the cell list and the index in the rectangle table. The mark package is
 * simpler, with one quad shared by its four tracks.
 */
#include "tools/demo/QelDemoMbsD02.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kCell = 64;
// Goes into the last field of the circle's defence rectangle; the other rectangles of this package
// hold 0, 1 or 3 there.
constexpr uint32_t kGuardBit = 1u << 26;

// Cells: the body from behind, from the side and from the front, its pose
// and its fall, the whip, the halo, the reflector circle, a caught shell,
// the ray, the marker, the explosion, the silhouette and an empty cell for
// the node "eff".
enum Cell : uint32_t {
  kBack, kSide, kFront, kPose, kDown, kWhip, kHalo, kCircle, kShell, kRay, kMarker, kBlast, kShade, kEmpty,
  // Not a cell but their count, so it has to stay last. It sizes the atlas (14 cells of 64 texels
  // make 896) and the rectangle table.
  kCellCount
};

// Samples at texel centres with u to the right and v upward, both within -1 to 1: x = 0 gives u =
// -0.984 and y = 0 gives v = 0.984. Only x is reduced to the cell, because the atlas is one cell
// high.
uint32_t texel(uint32_t x, uint32_t y) {
  const uint32_t cell = x / kCell;
  const double u = ((x % kCell) + 0.5) / kCell * 2 - 1, v = 1 - (y + 0.5) / kCell * 2;
  const double r = std::sqrt(u * u + v * v);
  switch (cell) {
    case kBack:
    case kSide:
    case kFront:
    case kPose:
    case kDown: {
      const uint32_t cloak = cell == kDown ? 0x606060 : (cell == kPose ? 0xC04080 : 0x803060);
      if (std::fabs(u) < 0.3 && v > -0.8 && v < 0.3) return argb(1, cloak);
      // The head's disc reaches down to v = 0.28, just under the torso's top at 0.3, so no gap
      // shows between them. The torso is tested first and wins where they overlap.
      if (std::sqrt(u * u + (v - 0.5) * (v - 0.5)) < 0.22)
        return argb(1, cell == kFront ? 0xF0D0B0 : (cell == kBack ? 0x402020 : 0xE0B090));
      return 0u;
    }
    // The square art is squeezed onto a 16 by 96 quad: six of the 64 columns pass the test, which
    // leaves a lash 1.5 units wide.
    case kWhip: return std::fabs(u) < 0.08 ? argb(0.9, 0xFFE060) : 0u;
    case kHalo: return r > 0.6 && r < 0.9 ? argb(0.9, 0xFFF0A0) : 0u;
    case kCircle: return r > 0.85 && r < 0.98 ? argb(0.7, 0x60C0FF) : (r < 0.85 ? argb(0.15, 0x60C0FF) : 0u);
    case kShell: return r < 0.5 ? argb(1, 0x80E0FF) : 0u;
    case kRay: return std::fabs(u) < 0.2 ? argb(0.9, 0xFF60FF) : 0u;
    case kMarker: return r > 0.7 && r < 0.9 ? argb(0.8, 0xFF4040) : 0u;
    case kBlast: return r < 0.95 ? argb(1 - r * 0.6, r < 0.5 ? 0xFFFFFF : 0xFF80FF) : 0u;
    case kShade: return r < 0.95 ? argb(0.35, 0x000000) : 0u;
    default: return 0u;
  }
}

// A track of the body showing the cells in turn, with the node "eff".
w::Track bodyTrack(const std::string& name, const std::vector<uint32_t>& cells, float frame, bool once) {
  w::Track t = cellTrack(name, cells, frame, once);
  // The empty cell is fully transparent, so the node marks a place on the body without drawing
  // anything.
  t.nodes.push_back(still("eff", kEmpty, kMbsD02EffX, kMbsD02EffY));
  return t;
}

}  // namespace

w::Package mbsD02Package() {
  w::Package p;
  p.longForm = true;
  const uint32_t width = kCell * kCellCount;
  p.textures.push_back(texture(width, kCell, texel));
  // Appends one quad, whose size is free of the 64-texel art and stretches it. The whip, c = 5,
  // samples from 320/896 to 384/896 across. Calls have to follow the order of Cell, since the
  // quad's index is simply its place in the list.
  auto cellOf = [&](uint32_t c, float cw, float ch) {
    p.cells.push_back(w::quadCell(cw, ch, float(c * kCell) / width, 0.0f, float((c + 1) * kCell) / width, 1.0f));
  };
  for (uint32_t c : {kBack, kSide, kFront, kPose, kDown}) cellOf(c, 40, 48);
  cellOf(kWhip, 16, 96);
  cellOf(kHalo, 40, 40);
  cellOf(kCircle, 96, 96);
  cellOf(kShell, 12, 12);
  cellOf(kRay, 16, 48);
  cellOf(kMarker, 32, 32);
  cellOf(kBlast, 56, 56);
  cellOf(kShade, 160, 96);
  cellOf(kEmpty, 1, 1);
  // Starts with empty lists for all cells, so those not set below (the fall, the ray, the marker,
  // the silhouette and the empty cell) carry no rectangles.
  p.cellRects.assign(kCellCount, {});
  for (uint32_t c : {kBack, kSide, kFront, kPose}) p.cellRects[c] = {{{0, 12, 20, 28, 0}}, {{0, 12, 24, 36, 0}}};
  p.cellRects[kWhip] = {{{0, 48, 12, 88, 1}}, {}};
  // The halo is also the segment top-view enemy T10's chain is made of,
  // which the player's shots hit once it wakes.
  p.cellRects[kHalo] = {{{0, 0, 32, 32, 1}}, {{0, 0, 24, 24, 0}}};
  // The reflector's guard: what it guards, it catches.
  p.cellRects[kCircle] = {{}, {{0, 0, 88, 88, kGuardBit}}};
  p.cellRects[kShell] = {{{0, 0, 10, 10, 0}}, {}};
  p.cellRects[kBlast] = {{{0, 0, 48, 48, 3}}, {}};
  enemyPalette(p, "Mbsd02_01.osp");
  // The stand set (back, right, front, left) and the eight moves.
  const uint32_t byFour[4] = {kBack, kSide, kFront, kSide};
  // Runs parallel to byFour: index i is the same facing in both, and right and left share the side
  // cell.
  const char* fourNames[4] = {"Back", "Right", "Front", "Left"};
  p.tracks.push_back(bodyTrack("Move_U", {kBack, kBack}, 10, false));
  p.tracks.push_back(bodyTrack("Move_R", {kSide, kSide}, 10, false));
  p.tracks.push_back(bodyTrack("Stay", {kFront, kFront}, 10, false));
  p.tracks.push_back(bodyTrack("Move_L", {kSide, kSide}, 10, false));
  for (const char* m : {"Move_RU", "Move_RF", "Move_F", "Move_LF", "Move_LU"})
    p.tracks.push_back(bodyTrack(m, {kSide, kFront}, 10, false));
  for (int i = 0; i < 4; ++i) {
    const std::string f = fourNames[i];
    p.tracks.push_back(bodyTrack("TeleportAttack_" + f, {byFour[i], kPose}, 8, false));
    p.tracks.push_back(bodyTrack("TeleportAttack_Whip_omen_" + f, {kPose, byFour[i]}, 4, false));
    // The time given is per cell, so a one-shot of two cells takes half its length for each: 16 /
    // 2 = 8 frames of the pose, then 8 of the facing.
    p.tracks.push_back(bodyTrack("TeleportAttack_Whip_Attack_" + f, {kPose, byFour[i]}, kMbsD02PoseLength / 2, true));
    p.tracks.push_back(bodyTrack("ShieldFlick_omen_" + f, {kPose, byFour[i]}, 4, false));
    p.tracks.push_back(bodyTrack("ShieldFlick_" + f, {kPose, byFour[i]}, kMbsD02PoseLength / 2, true));
  }
  p.tracks.push_back(bodyTrack("Appearance_Descent", {kFront, kFront}, 10, false));
  p.tracks.push_back(bodyTrack("Appearance_Landing", {kPose, kFront}, 8, true));
  p.tracks.push_back(bodyTrack("Appearance_Rising", {kPose, kFront}, kMbsD02PoseLength / 2, true));
  p.tracks.push_back(bodyTrack("Die", {kDown, kDown}, kMbsD02DieLength / 2, true));
  p.tracks.push_back(bodyTrack("VectorReflector_Shield", {kPose, kFront}, 8, false));
  p.tracks.push_back(bodyTrack("VectorReflector_Attack", {kPose, kFront}, 4, true));
  p.tracks.push_back(bodyTrack("Ray_Pose", {kPose, kPose}, 10, false));
  p.tracks.push_back(cellTrack("TeleportAttack_Whip_eff", {kShell, kShell}, 6, false));
  p.tracks.push_back(cellTrack("Effect_Whip_in", {kWhip, kWhip}, kMbsD02WhipLength / 2, true));
  p.tracks.push_back(cellTrack("Effect_Whip_loop", {kWhip, kWhip}, 6, false));
  // The whip shows for the first 6 frames and the empty cell for the other 6, so it is gone from
  // view before the track ends.
  p.tracks.push_back(cellTrack("Effect_Whip_out", {kWhip, kEmpty}, kMbsD02WhipLength / 2, true));
  p.tracks.push_back(cellTrack("Effect_Superion", {kHalo, kHalo}, 6, false));
  p.tracks.push_back(cellTrack("Sorrim", {kShade, kShade}, 30, false));
  p.tracks.push_back(cellTrack("RemoteRay", {kRay, kRay}, 6, false));
  p.tracks.push_back(cellTrack("Reflection_eff", {kShell, kShell}, 6, false));
  p.tracks.push_back(cellTrack("Explosion", {kBlast, kBlast}, kMbsD02ExplosionLength / 2, true));
  p.tracks.push_back(cellTrack("Counter_Circle", {kCircle, kCircle}, 10, false));
  p.tracks.push_back(cellTrack("Counter_Circle_End", {kCircle, kEmpty}, 8, true));
  p.tracks.push_back(cellTrack("marker", {kMarker, kMarker}, 10, false));
  paletteShaded(p);
  return p;
}

// Needs no palette and no rectangles. The 64 by 64 cross is stretched to 384 by 320: its 12
// columns become a band 72 units wide, its 4 rows one 20 units high.
w::Package mbsD02MarkPackage() {
  w::Package p;
  p.longForm = true;
  p.textures.push_back(texture(64, 64, [](uint32_t x, uint32_t y) {
    const double u = (x + 0.5) / 32 - 1, v = (y + 0.5) / 32 - 1;
    return std::fabs(u) < 0.2 || std::fabs(v) < 0.05 ? argb(0.5, 0x201010) : 0u;
  }));
  p.cells.push_back(w::quadCell(384, 320, 0, 0, 1, 1));
  for (const char* name : {"Bburnt01", "Bburnt02", "Bburnt03", "Bburnt04"}) p.tracks.push_back(cellTrack(name, {0, 0}, 30, false));
  return p;
}

// Stops at the first failure, so the mark package is not attempted when the body's could not be
// written. Nothing here removes the first file if the second fails.
bool writeMbsD02Data(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kMbsD02Package, w::writePackage(mbsD02Package()), error) &&
         put(ctx, "osb", kMbsD02MarkPackage, w::writePackage(mbsD02MarkPackage()), error);
}

}  // namespace qeldemo
