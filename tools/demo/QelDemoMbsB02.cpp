/*
 * Draws a beetle in seven 64-pixel cells, gives four of them hit rectangles, and strings them into
 * named tracks that are written as one package. The cell number is at once the column in the
 * texture, the index of the display cell and the index of its rectangles, so the three follow the
 * enum's order. Which cell a track shows therefore also decides whether the body can touch or be
 * hit at that moment.
 */
#include "tools/demo/QelDemoMbsB02.h"

#include <cmath>
#include <cstdint>

#include "tools/demo/QelDemoArt.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr uint32_t kCell = 64;

// Cells: the beetle at rest, with its wings open, flashing, charging,
// attacking and fallen, and an empty cell.
enum Cell : uint32_t { kRest, kWings, kFlash, kCharge, kStrike, kDown, kEmpty, kCellCount };

uint32_t texel(uint32_t x, uint32_t y) {
  const uint32_t cell = x / kCell;
  const double u = ((x % kCell) + 0.5) / kCell * 2 - 1, v = 1 - (y + 0.5) / kCell * 2;
  if (cell == kEmpty) return 0u;
  // Below 1 inside an ellipse centred at v = -0.1, with half-axes of about 0.71 across and 0.77
  // up, so the shell's top lies near v = 0.67.
  const double shell = std::sqrt(u * u / 0.5 + (v + 0.1) * (v + 0.1) / 0.6);
  if (cell == kFlash) return shell < 1 ? argb(0.6, 0xFFFFFF) : 0u;
  // Tested before the shell, so the horn covers it from v = 0.3 and stands out above its top.
  if (std::fabs(u) < 0.08 && v > 0.3 && v < 0.95) return argb(1, 0x604020);  // the horn
  if (cell == kWings && std::fabs(std::fabs(u) - 0.55) < 0.3 && std::fabs(v) < 0.35) return argb(0.6, 0xE0F0FF);
  if (shell < 1) {
    const uint32_t tint = cell == kDown     ? 0x605040
                          : cell == kCharge ? 0xF0C040
                          : cell == kStrike ? 0xFF8040
                                            : 0xC09830;
    return argb(1, std::fabs(u) < 0.04 ? 0x503010 : tint);
  }
  return 0u;
}

}  // namespace

w::Package mbsB02Package() {
  w::Package p;
  p.longForm = true;
  const uint32_t width = kCell * kCellCount;
  p.textures.push_back(texture(width, kCell, texel));
  for (uint32_t c = 0; c < kCellCount; ++c)
    p.cells.push_back(w::quadCell(48, 48, float(c * kCell) / width, 0.0f, float((c + 1) * kCell) / width, 1.0f));
  // The body touches with record 0 and is hit on its shell.
  p.cellRects.assign(kCellCount, {});
  // The flash, fallen and empty cells keep empty lists, so Flashing_Loop and Death have no contact
  // at all.
  for (uint32_t c : {kRest, kWings, kCharge, kStrike}) p.cellRects[c] = {{{0, 16, 24, 24, 0}}, {{0, 16, 32, 32, 0}}};
  // The same eight names go to paletteShaded at the end; keep the two lists alike.
  enemyPalette(p, "Mbsb02_01.osp",
               {"Gold_Wait", "Gold_Damage", "Gold_Critical", "Blue_Wait", "Blue_Damage", "Blue_Critical",
                "Gold_AfterImage", "Blue_AfterImage"});
  p.tracks.push_back(cellTrack("Wait", {kRest, kWings}, 10, false, 16.0f));
  p.tracks.push_back(cellTrack("Move", {kWings, kRest}, 4, false, 16.0f));
  p.tracks.push_back(cellTrack("Flashing_In", {kFlash, kRest}, kMbsB02FlashLength / 2, true, 16.0f));
  p.tracks.push_back(cellTrack("Flashing_Loop", {kFlash, kEmpty}, 2, false, 16.0f));
  p.tracks.push_back(cellTrack("Flashing_Out", {kRest, kFlash}, kMbsB02FlashLength / 2, true, 16.0f));
  // The cells of Flashing_In at half the speed: 16 / 2 = 8 frames each instead of 4.
  p.tracks.push_back(cellTrack("Flashing_Back", {kFlash, kRest}, kMbsB02FlashBackLength / 2, true, 16.0f));
  p.tracks.push_back(cellTrack("Attack_Sign", {kCharge, kRest}, 5, false, 16.0f));
  p.tracks.push_back(cellTrack("Attack", {kStrike, kStrike}, 10, false, 16.0f));
  p.tracks.push_back(cellTrack("Attack_Diffusion", {kStrike, kCharge}, 6, false, 16.0f));
  p.tracks.push_back(cellTrack("Death", {kDown, kDown}, kMbsB02DeathLength / 2, true, 16.0f));
  paletteShaded(p, {"Gold_Wait", "Gold_Damage", "Gold_Critical", "Blue_Wait", "Blue_Damage", "Blue_Critical",
                    "Gold_AfterImage", "Blue_AfterImage"});
  return p;
}

bool writeMbsB02Data(const QelDataPathContext& ctx, std::string* error) {
  return put(ctx, "osb", kMbsB02Package, w::writePackage(mbsB02Package()), error);
}

}  // namespace qeldemo
