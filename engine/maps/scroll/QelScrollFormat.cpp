/*
 * Turns the raw bytes of a scroll file into a Layout and refuses the file when a check on its
 * offsets, counts or indices fails. The header is read first, because the later passes take their
 * offsets, record sizes and the tileCount bound from the Layout it fills. Those passes then follow
 * the layers, cell tables, animation trees and command lists, testing a range with has() before
 * reading its bytes directly. The first failed check ends the run and leaves its message in the
 * reason string, with the Layout already filled in part or whole.
 */
#include "engine/maps/scroll/QelScrollFormat.h"

#include <cstring>
#include <vector>

#include "engine/core/data/QelByteReader.h"
#include "engine/maps/mapcode/QelTileLayerView.h"
#include "engine/maps/palette/QelPaletteAnimePlayer.h"

namespace qelscb {

// A length counts from the opcode byte itself, so adding it to a command's offset lands on the
// next command. The opcode must be below kOpcodeCount before it is used as an index here.
const uint8_t kCommandLength[kOpcodeCount] = {4, 4, 4, 4, 12, 4, 12, 28, 8, 8, 20, 20, 8, 8, 16, 8, 12, 12};

// The bits are assembled by rd32 and copied with memcpy, so p needs no alignment and no float is
// read through a byte pointer.
float rdf(const uint8_t* p) {
  const uint32_t bits = rd32(p);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

namespace {

// Clearing the lowest set bit leaves zero only for a power of two: 16 & 15 is 0, but 12 & 11 is 8.
// Zero would pass that test too, so it is excluded separately.
bool isPow2(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Keeps references to the caller's Layout and reason and a bare pointer to the data, so it must
// not outlive them.
class Checker {
 public:
  Checker(const uint8_t* data, uint64_t size, Layout& l, std::string& reason)
      : r(data, size), d(data), n(size), l(l), reason(reason) {}

  bool run(uint32_t windowSize);

 private:
  // Returns false so that a check can end with `return fail(...)`. A failed read recorded by the
  // reader takes precedence over `why`, which lets header() pass an empty text.
  bool fail(const std::string& why) {
    reason = r.ok() ? why : r.failure().describe();
    return false;
  }
  bool has(uint64_t offset, uint64_t bytes) const { return r.has(offset, bytes); }
  bool header();
  bool layers();
  bool tile(uint32_t index) const { return index < l.tileCount; }
  // The sum is taken in 64 bits so it cannot wrap. With 100 tiles, 10 tiles from 90 pass and 10
  // from 91 do not.
  bool tileRange(uint32_t first, uint32_t count) const { return uint64_t{first} + count <= l.tileCount; }
  // A node's frame count, loop frame and frame records of `stride` bytes.
  bool frames(const std::string& where, uint32_t count, uint32_t loop, uint64_t records, uint32_t stride);
  bool sequences();
  bool cellAnimes();
  bool commands();
  bool cellTables();

  QelByteReader r;
  const uint8_t* d;
  uint64_t n;
  Layout& l;
  std::string& reason;
};

// Reads the fields without testing them one by one; r.ok() is asked once after the last read, and
// no offset is followed before that.
bool Checker::header() {
  l.version = r.u32(0, "scroll version");
  l.seqNodeSize = r.u32(8, "sequence node size");
  l.seqFrameSize = r.u32(12, "sequence frame size");
  // Each size is a product of two bytes, at most 65025, so it cannot overflow: a width of 16 with
  // a factor of 2 gives 32 pixels.
  const uint32_t b16 = r.u8(16, "tile width"), b17 = r.u8(17, "tile height");
  const uint32_t b18 = r.u8(18, "tile width factor"), b19 = r.u8(19, "tile height factor");
  l.tileWidth = b16 * b18;
  l.tileHeight = b17 * b19;
  l.tileProduct = b19 * b18;
  l.screenWidth = r.u8(20, "screen width");
  l.screenHeight = r.u8(21, "screen height");
  l.screensAcross = r.u8(22, "screens across");
  l.screensDown = r.u8(23, "screens down");
  l.uvTable = r.u32(28, "UV table offset");
  l.codeTable = r.u32(32, "code table offset");
  l.screenTable = r.u32(40, "screen table offset");
  l.layerCount = r.u32(44, "layer count");
  l.layerRecords = r.u32(48, "layer records offset");
  l.cells1 = r.u32(52, "screen-cell table offset");
  l.taskGridCount = r.u32(56, "task-layer count");
  l.taskGrids = r.u32(60, "task-layer records offset");
  l.commandTree = r.u32(64, "command-list tree offset");
  l.sequenceTree = r.u32(68, "sequence tree offset");
  l.textureWidth = r.u16(72, "texture width");
  l.textureHeight = r.u16(74, "texture height");
  l.shaderGroup = r.u32(120, "shader-set group key");
  // For an older version these fields keep the zeros of a fresh Layout, and a zero cellTree makes
  // cellAnimes() pass at once.
  if (l.version >= kVersionCellAnime) {
    l.cellFrameTableSize = r.u32(88, "cell frame table size");
    l.cellFrameData = r.u32(92, "cell frame data offset");
    l.cellNodeSize = r.u32(96, "cell node size");
    l.cellFrameSize = r.u32(100, "cell frame record size");
    l.cellTree = r.u32(104, "cell-animation tree offset");
  }
  if (l.version >= kVersionPaletteAnime) l.paletteBlock = r.u32(128, "palette-animation block offset");
  if (l.version >= kVersionCells2 && r.u32(132, "second screen-cell flag") != 0)
    l.cells2 = r.u32(136, "second screen-cell table offset");
  if (!r.ok()) return fail("");
  // The scroll divides by the tile and screen sizes and masks positions
  // with W - 1; the chip's mesh is square in tiles of width W.
  if (!isPow2(l.tileWidth) || !isPow2(l.tileHeight) || l.tileWidth != l.tileHeight ||
      l.tileWidth > QelTileLayerView::kMaxTileSize)
    return fail("tile size " + std::to_string(l.tileWidth) + " x " + std::to_string(l.tileHeight) +
                " is not one power of two up to 4096");
  if (l.screenWidth == 0 || l.screenHeight == 0) return fail("zero screen size");
  // QelLayer::updateChip divides by both texture sizes when it works out a tile's UV extent.
  if (l.textureWidth == 0 || l.textureHeight == 0) return fail("zero texture size");
  // Tile indices must reach both tables; their ends are the end of the data.
  const uint64_t uvs = l.uvTable < n ? (n - l.uvTable) / 8 : 0;
  // An offset at or past the end counts as zero entries, since the subtraction would wrap. In 1000
  // bytes, UVs at 200 and codes at 680 leave room for 100 and 80 entries, so tileCount becomes 80.
  const uint64_t codes = l.codeTable < n ? (n - l.codeTable) / 4 : 0;
  uint64_t tiles = uvs < codes ? uvs : codes;
  if (tiles > kMaxTiles) tiles = kMaxTiles;
  l.tileCount = static_cast<uint32_t>(tiles);
  return true;
}

bool Checker::layers() {
  if (l.layerCount > kMaxLayers) return fail("too many layers: " + std::to_string(l.layerCount));
  if (!has(l.layerRecords, uint64_t{l.layerCount} * kLayerRecord)) return fail("layer records outside the file");
  const uint64_t screenTiles = uint64_t{l.screenWidth} * l.screenHeight;
  std::vector<uint8_t> checked;  // per screen number: 0 unseen, 1 good
  uint64_t cells = 0;
  for (uint32_t i = 0; i < l.layerCount; ++i) {
    const uint8_t* rec = d + l.layerRecords + i * kLayerRecord;
    const uint32_t across = rec[0], down = rec[1], map = rd32(rec + 4);
    const std::string at = "layer " + std::to_string(i) + ": ";
    // Summed over the layers and tested before the map is read, as QelLayer allocates one grid
    // entry per cell. A layer of 4 x 2 screens with 16 x 16 tiles adds 2048.
    cells += uint64_t{across} * down * screenTiles;
    if (cells > kMaxGridCells) return fail(at + "the layer grids are too large");
    if (!has(map, uint64_t{across} * down * 2)) return fail(at + "screen map outside the file");
    for (uint32_t s = 0; s < across * down; ++s) {
      const uint32_t screen = rd16(d + map + 2 * s);
      // Maps may name the same screen many times, within a layer or across layers; its tiles are
      // scanned just once.
      if (screen < checked.size() && checked[screen]) continue;
      // Screens are stored back to back with two bytes per tile: with 256 tiles to a screen,
      // screen 3 starts 1536 bytes into the table.
      const uint64_t base = l.screenTable + uint64_t{screen} * screenTiles * 2;
      if (!has(base, screenTiles * 2))
        return fail(at + "screen " + std::to_string(screen) + " outside the screen table");
      for (uint64_t t = 0; t < screenTiles; ++t) {
        const uint32_t index = rd16(d + base + 2 * t);
        if (!tile(index))
          return fail(at + "screen " + std::to_string(screen) + " uses tile " + std::to_string(index) +
                      " beyond the UV and code tables (" + std::to_string(l.tileCount) + ")");
      }
      if (screen >= checked.size()) checked.resize(screen + 1, 0);
      checked[screen] = 1;
    }
  }
  return true;
}

// Visits every node reachable from node 0 of a tree whose children are
// indices (`none` ends a branch); `node` checks one node and returns its two
// children through the out values, or false to refuse the file.
template <class F>
bool walkTree(uint32_t none, uint32_t limit, F node) {
  // Marking visited nodes makes the walk end even when a child points back to an ancestor, and a
  // node with two parents is checked once.
  std::vector<uint8_t> seen(limit, 0);
  std::vector<uint32_t> todo{0};
  while (!todo.empty()) {
    const uint32_t i = todo.back();
    todo.pop_back();
    // Must come before the limit test: callers pass the same number for both, so an absent child
    // would otherwise refuse the file.
    if (i == none) continue;
    if (i >= limit) return false;
    if (seen[i]) continue;
    seen[i] = 1;
    uint32_t left = none, right = none;
    if (!node(i, left, right)) return false;
    todo.push_back(left);
    todo.push_back(right);
  }
  return true;
}

bool Checker::frames(const std::string& where, uint32_t count, uint32_t loop, uint64_t records, uint32_t stride) {
  if (count == 0) return fail(where + "no frames");
  if (!(loop & 0x8000) && loop >= count) return fail(where + "loop frame beyond the frames");
  // The last record needs only its first kFrameRecordMin bytes, not a full stride: 3 records of
  // stride 8 need 2 * 8 + 4 = 20 bytes. The zero test above keeps count - 1 from wrapping.
  if (!has(records, uint64_t{count - 1} * stride + kFrameRecordMin)) return fail(where + "frame records outside the file");
  return true;
}

bool Checker::sequences() {
  if (l.sequenceTree == 0) return true;
  // Nodes and records may be larger than these minimums, since the file's sizes serve as strides,
  // but not smaller than the fields read from them.
  if (l.seqNodeSize < kTreeNodeMin || l.seqFrameSize < kFrameRecordMin) return fail("sequence record sizes too small");
  const bool ok = walkTree(kNoChild16, kNoChild16, [&](uint32_t i, uint32_t& left, uint32_t& right) {
    const uint64_t at = l.sequenceTree + uint64_t{i} * l.seqNodeSize;
    const std::string where = "sequence node " + std::to_string(i) + ": ";
    if (!has(at, kTreeNodeMin)) return fail(where + "outside the file");
    const uint8_t* p = d + at;
    left = rd16(p + 4);
    right = rd16(p + 6);
    const uint32_t dst = rd16(p + 8), count = rd16(p + 10), frames = rd16(p + 12), loop = rd16(p + 14);
    // The record offset counts from the start of the tree, not from the node, as in
    // QelSequencePlayer's constructor.
    const uint64_t records = l.sequenceTree + uint64_t{rd32(p + 16)};
    // The player moves `count` UV pairs in one memmove, so the whole destination run, and below it
    // the source run of each frame, must fit.
    if (!tileRange(dst, count)) return fail(where + "destination tiles beyond the UV table");
    // `this->` is needed because the local `frames` hides the method. The call must precede the
    // loop, which reads the records it has checked.
    if (!this->frames(where, frames, loop, records, l.seqFrameSize)) return false;
    for (uint32_t f = 0; f < frames; ++f)
      if (!tileRange(rd16(d + records + uint64_t{f} * l.seqFrameSize), count))
        return fail(where + "frame " + std::to_string(f) + " source tiles beyond the UV table");
    return true;
  });
  if (!ok && reason.empty()) return fail("sequence tree child outside the tree");
  return ok;
}

bool Checker::cellAnimes() {
  if (l.cellTree == 0) return true;
  if (l.cellNodeSize < kTreeNodeMin || l.cellFrameSize < kFrameRecordMin) return fail("cell-animation record sizes too small");
  const bool ok = walkTree(kNoChild16, kNoChild16, [&](uint32_t i, uint32_t& left, uint32_t& right) {
    const uint64_t at = l.cellTree + uint64_t{i} * l.cellNodeSize;
    const std::string where = "cell animation " + std::to_string(i) + ": ";
    if (!has(at, kTreeNodeMin)) return fail(where + "outside the file");
    const uint8_t* p = d + at;
    left = rd16(p + 4);
    right = rd16(p + 6);
    const uint32_t table = rd16(p + 8), frames = rd16(p + 12), loop = rd16(p + 14);
    const uint64_t list = l.cellTree + uint64_t{rd32(p + 16)};
    const uint64_t records = l.cellFrameData + uint64_t{table} * l.cellFrameTableSize;
    if (!this->frames(where, frames, loop, records, l.cellFrameSize)) return false;
    if (!has(list, 8)) return fail(where + "cell list outside the file");
    const uint32_t cells = rd16(d + list);
    // The array offset counts from the frame data, while the cell list that holds it was found
    // from the tree.
    const uint64_t array = l.cellFrameData + uint64_t{rd32(d + list + 4)};
    uint32_t highest = 0;
    for (uint32_t f = 0; f < frames; ++f) {
      const uint32_t v = rd16(d + records + uint64_t{f} * l.cellFrameSize);
      if (v > highest) highest = v;
    }
    // Destinations, then one row of sources per frame value up to the highest.
    if (!has(array, uint64_t{cells} * (highest + 2) * 2)) return fail(where + "cell array outside the file");
    // With 5 cells and a highest value of 2 there are 4 rows, 20 indices: row 0 holds the
    // destinations and row value + 1 the sources, as QelCAnimePlayer::advance indexes them. Rows
    // of values that no frame uses are checked too.
    for (uint64_t e = 0; e < uint64_t{cells} * (highest + 2); ++e)
      if (!tile(rd16(d + array + 2 * e))) return fail(where + "cell tile beyond the UV table");
    return true;
  });
  if (!ok && reason.empty()) return fail("cell-animation tree child outside the tree");
  return ok;
}

bool Checker::commands() {
  if (l.commandTree == 0) return true;
  const bool ok = walkTree(kNoChild8, kNoChild8, [&](uint32_t i, uint32_t& left, uint32_t& right) {
    const uint64_t at = l.commandTree + uint64_t{i} * kCommandNode;
    const std::string where = "command list " + std::to_string(i) + ": ";
    if (!has(at, kCommandNode)) return fail(where + "outside the file");
    const uint8_t* p = d + at;
    left = p[1];
    right = p[2];
    const uint32_t count = rd32(p + 4);
    uint64_t c = l.commandTree + uint64_t{rd32(p + 8)};
    // The count is a 32-bit number from the file, but the loop stays bounded by the data: a
    // command advances c by at least 4 bytes, so has() fails once c passes the end.
    for (uint32_t k = 0; k < count; ++k) {
      const std::string cmd = where + "command " + std::to_string(k) + ": ";
      // The opcode byte is checked alone first, because the command's length is known only after
      // reading it.
      if (!has(c, 1)) return fail(cmd + "outside the file");
      const uint8_t op = d[c];
      if (op >= kOpcodeCount) return fail(cmd + "unknown opcode " + std::to_string(op));
      if (!has(c, kCommandLength[op])) return fail(cmd + "outside the file");
      if (op == 0 && d[c + 1] >= l.layerCount)
        return fail(cmd + "layer " + std::to_string(d[c + 1]) + " beyond the layers");
      if (op == 5 && (d[c + 1] > 4 || d[c + 2] > 4)) return fail(cmd + "factor preset beyond the list");
      c += kCommandLength[op];
    }
    return true;
  });
  if (!ok && reason.empty()) return fail("command-list tree child outside the tree");
  return ok;
}

bool Checker::cellTables() {
  if (l.taskGridCount > kMaxTaskLayers) return fail("too many task layers");
  if (!has(l.taskGrids, uint64_t{l.taskGridCount} * kTaskGridRecord)) return fail("task-layer records outside the file");
  for (uint32_t i = 0; i < l.taskGridCount; ++i) {
    const uint8_t* rec = d + l.taskGrids + i * kTaskGridRecord;
    if (rec[0] == 0 || rec[1] == 0) return fail("task layer " + std::to_string(i) + ": empty grid");
    // Task-layer cells take one byte each, so a 10 x 6 grid needs 60 bytes.
    if (!has(rd32(rec + 4), uint32_t{rec[0]} * rec[1])) return fail("task layer " + std::to_string(i) + ": cells outside the file");
  }
  if (l.version < kVersionCells2 && !has(l.cells1, uint64_t{l.screensAcross} * l.screensDown))
    return fail("screen-cell table outside the file");
  if (l.cells2 != 0) {
    if (!has(l.cells2, 8)) return fail("second screen-cell record outside the file");
    const uint8_t* rec = d + l.cells2;
    // These cells take four bytes each, so a 3 x 2 table needs 24 bytes.
    if (!has(rd32(rec + 4), uint64_t{rec[0]} * rec[1] * 4)) return fail("second screen-cell table outside the file");
  }
  if (l.paletteBlock != 0) {
    // Must precede the call below, where n - paletteBlock would wrap for an offset past the end.
    if (l.paletteBlock >= n) return fail("palette-animation block outside the file");
    std::string why;
    if (!qelCheckPaletteBlock(d + l.paletteBlock, n - l.paletteBlock, why)) return fail("palette animations: " + why);
  }
  return true;
}

bool Checker::run(uint32_t windowSize) {
  if (!header()) return false;
  // The divisions rely on header() having refused a zero tile size. A 2048-pixel window of
  // 16-pixel tiles gives 128 x 128 = 16384 quads, just within the limit; their 65536 vertices use
  // up the 16-bit index range.
  const uint64_t across = windowSize / l.tileWidth, down = windowSize / l.tileHeight;
  if (across * down > kMaxChipQuads)
    return fail("window of " + std::to_string(across) + " x " + std::to_string(down) + " tiles exceeds " +
                std::to_string(kMaxChipQuads) + " quads");
  return layers() && cellTables() && sequences() && cellAnimes() && commands();
}

}  // namespace

bool parseScroll(const uint8_t* data, uint64_t size, uint32_t windowSize, Layout& out, std::string& reason) {
  // Starting from a fresh Layout is what makes an absent part read as 0. After a false return
  // `out` may hold unchecked offsets, so use it only on true.
  out = Layout{};
  Checker c(data, size, out, reason);
  return c.run(windowSize);
}

}  // namespace qelscb
