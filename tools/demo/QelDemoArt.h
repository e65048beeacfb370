#pragma once
// What the demo's writers share to draw and file their packages: a texture
// from a texel function, still nodes, one-picture packages, framed cards and
// the filing of a data file under its kind.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/scroll/QelScrollWriter.h"

namespace qeldemo {

using Texel = std::function<uint32_t(uint32_t x, uint32_t y)>;

// Writes the bytes as a data file of the kind named in the data tool's
// kind table ("osb", "bfb", "plain", ...).
bool put(const QelDataPathContext& ctx, const char* kindName, const std::string& name,
         const qelosbwriter::Bytes& raw, std::string* error);

// A texture of format 0 (0xAARRGGBB texels).
qelosbwriter::Texture texture(uint32_t width, uint32_t height, const Texel& texel);

// 0xAARRGGBB of an opacity (clamped to [0, 1]) and a 0xRRGGBB colour.
uint32_t argb(double a, uint32_t rgb);

// A texel of a 16-pixel tile of laid stone: two courses of blocks, the
// upper course's joints half a block from the lower's, each block lit on
// its top and left and shaded on its bottom and right, dark mortar between
// them and a few pits in the face. `rgb` is the face's colour.
uint32_t stoneTexel(uint32_t x, uint32_t y, uint32_t rgb);

// `count` cells `cellW` by `height`, side by side from the left of a
// texture `width` wide and `height` high.
void addStripCells(qelosbwriter::Package& p, uint32_t width, uint32_t height, uint32_t count, uint32_t cellW);

// A rectangle of an atlas texture, and the cell that shows it at its size.
struct AtlasRegion {
  uint32_t x, y, w, h;
  bool contains(uint32_t px, uint32_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};
qelosbwriter::Cell atlasCell(const AtlasRegion& r, uint32_t atlasW, uint32_t atlasH);

// A scroll map's layer texture of `tileCount` 16-pixel tiles side by side,
// tile t drawn by texel(t, x, y), and the u and v of each tile.
void tileStrip(qelscroll::Map& m, uint32_t tileCount, const std::function<uint32_t(uint32_t, uint32_t, uint32_t)>& texel);

// Adds to the map one layer of screensAcross by screensDown screens of
// m.screenWidth by m.screenHeight tiles, cut from a grid whose rows count up
// from the bottom: tile(x, y). The screens are listed from the top row, each
// screen's rows from its top; with `shareAlike` a screen alike to an earlier
// one reuses it.
void gridLayer(qelscroll::Map& m, uint32_t screensAcross, uint32_t screensDown,
               const std::function<uint16_t(uint32_t, uint32_t)>& tile, bool shareAlike = false);

// Gives the map's screens the screen-cell codes of their rooms: room(column,
// row), from the bottom, in the code's high bits, so that screens of other
// rooms make rooms apart; the low bits, the camera's area, stay 0 for all.
void roomCells(qelscroll::Map& m, uint32_t screensAcross, uint32_t screensDown,
               const std::function<uint32_t(uint32_t, uint32_t)>& room);

// A key track holding the value; one looping from `from` to `to` and back
// over the length.
qelosbwriter::KeyTrack holdKey(uint32_t slot, float value);
qelosbwriter::KeyTrack swingKey(uint32_t slot, float from, float to, float length);

// The rotation slots take radians: `kDegree` turns a count of degrees into
// them, and turnsFromDegrees() turns every key of the rotation slots of the
// tracks (values and slopes) from degrees into radians.
inline constexpr float kDegree = 3.14159265f / 180.0f;
void turnsFromDegrees(std::vector<qelosbwriter::Track>& tracks);

// A node keeps what the last track gave a slot that the next leaves alone:
// each node named `node` in the tracks gets a hold of the rest value of every
// slot of `rests` its track does not give, so that no tilt or squash outlasts
// its own track.
void restSlots(std::vector<qelosbwriter::Track>& tracks, const std::string& node,
               const std::vector<std::pair<uint32_t, float>>& rests);

// One node showing cell `cell` at (x, y).
qelosbwriter::Node still(const std::string& name, uint32_t cell, float x = 0, float y = 0);

// A package of one picture: the texture in one cell of its size, shown by
// every track named.
qelosbwriter::Package picture(const std::vector<std::string>& tracks, uint32_t width, uint32_t height,
                              const Texel& texel);

// A framed card: a border of `rim` around a diagonal wash of two colours.
Texel card(uint32_t width, uint32_t height, uint32_t from, uint32_t to, uint32_t rim);

// Palette groups whose "In" and "Out" each take `frames`.
void paletteFades(qelosbwriter::Package& p, const std::vector<const char*>& groups, uint16_t frames);

// A track of one node showing the cells in turn, each for `frame` frames;
// one-shot tracks get the closing key after the last, so they end.
qelosbwriter::Track cellTrack(const std::string& name, const std::vector<uint32_t>& cells, float frame, bool once,
                              float y = 0.0f, const std::string& node = "body");

// Three palette animations of one frame each for every label given.
qelosbwriter::PaletteGroup paletteGroup(const char* name, const std::vector<std::string>& labels);

// An enemy's palette: one cleared row and the one group of the labels.
void enemyPalette(qelosbwriter::Package& p, const char* group,
                  const std::vector<std::string>& labels = {"Wait", "Damage", "Critical"});

// The shader set of the demo's shader package ("Shader.osb") that blends a
// sprite toward the first colour of its palette row by that colour's alpha,
// and a package's nodes drawn through it: the palette animations of an
// enemy's package (its damage blink) then show. Its palette groups' colours
// become none (clear), a white flash, a red one, a warm glow and a blue
// tint, and each animation of `labels` shows the colour its name says:
// a critical hit's the red flash, a damage blink's (and a fade to white) the
// white one, a muzzle flash's or a boost's the warm glow, a barrier's the
// blue tint, an ending's or any other none; a change keeps its frames,
// which flash through the colours by their numbers. A package without a
// palette is left as it is drawn.
inline constexpr const char kPaletteShaderSet[] = "Palette";
enum PaletteFlash : int { kFlashNone = 0, kFlashWhite = 1, kFlashRed = 2, kFlashWarm = 3, kFlashBlue = 4 };
// The colour a label shows, or -1 for a change that keeps its frames.
int paletteFlash(const std::string& label);
void paletteShaded(qelosbwriter::Package& p,
                   const std::vector<std::string>& labels = {"Wait", "Damage", "Critical"});

// One package of both: `b`'s texture stacked under `a`'s, its cells' v and
// u scaled into its part and its cell keys and rectangles after `a`'s. Both
// are one-texture packages of format 0 without palettes (the demo's kind).
qelosbwriter::Package merged(qelosbwriter::Package a, const qelosbwriter::Package& b);

}  // namespace qeldemo

// The pixel, index and byte-run lists every writer fills are compiled once,
// in the drawing helpers (QelDemoArt.cpp).
extern template class std::vector<uint16_t>;
extern template class std::vector<uint32_t>;
extern template class std::vector<std::vector<uint8_t>>;
