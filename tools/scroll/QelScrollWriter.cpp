/*
 * Turns a Map into the bytes of a scroll file and builds ready-made Maps to feed it. writeMap
 * fills a fixed header and a growing block of tables side by side: it reserves a table, fills it
 * and puts its offset in the header. Requested damage is applied over the finished tables, and
 * header, tables, texture and palette then go to qelgfxwriter::writeScroll. writeMapFile stores
 * that result in a data folder. The small command functions each encode one entry of a
 * CommandList, and the map builders all start from basicMap; they share no state, so a caller may
 * change a Map freely before writing it.
 */
#include "tools/scroll/QelScrollWriter.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/core/text/QelHashName.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/objseq/QelGfxDataWriters.h"

namespace qelscroll {
namespace {

using qelgfxwriter::put;

// Lays out one command: opcode in byte 0, small operands in bytes 1 and 2, wider arguments at the
// byte offsets given, zeros elsewhere. startPaletteAnime(1, g, a) gives 16, 1, 0, 0, then g at 4
// and a at 8. T cannot be deduced from a braced list, so callers name it.
template <class T>
Bytes command(uint8_t op, size_t length, std::initializer_list<std::pair<size_t, T>> args, uint8_t b1 = 0,
              uint8_t b2 = 0) {
  Bytes c(length, 0);
  c[0] = op;
  if (length > 1) c[1] = b1;
  if (length > 2) c[2] = b2;
  // A command has its length: every argument lies inside it. Written in
  // place, not grown into, so the release build's compiler sees no growth
  // path to warn about.
  for (const auto& [at, v] : args) {
    assert(at + sizeof v <= c.size() && "a scroll command's argument lies past its length");
    // Repeats the assert's test because the assert vanishes under NDEBUG; an argument that does
    // not fit is then dropped instead of written past the end.
    if (at + sizeof v <= c.size()) std::memcpy(c.data() + at, &v, sizeof v);
  }
  return c;
}

// Floats start at byte 4 and follow each other without gaps, so the length has to be at least 4
// plus 4 per value: six values need 28.
Bytes floats(uint8_t op, size_t length, std::initializer_list<float> values, uint8_t b1 = 0, uint8_t b2 = 0) {
  Bytes c(length, 0);
  c[0] = op;
  c[1] = b1;
  c[2] = b2;
  size_t at = 4;
  for (float v : values) {
    put(c, at, v);
    at += 4;
  }
  return c;
}

// The tables, written after the header at absolute offsets.
class Tables {
 public:
  // The base is the file offset of the first table byte. Callers work only in file offsets, and
  // set and get subtract the base again.
  explicit Tables(uint32_t base) : mBase(base) {}
  uint32_t here() const { return mBase + static_cast<uint32_t>(mBytes.size()); }
  // Hands out an offset, not a pointer, so earlier results stay valid when a later reserve moves
  // the buffer. The new bytes are zero, which is why unused record fields and missing entries need
  // no writing.
  uint32_t reserve(size_t n) {
    const uint32_t at = here();
    mBytes.resize(mBytes.size() + n, 0);
    return at;
  }
  uint32_t append(const Bytes& bytes) {
    const uint32_t at = here();
    mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
    return at;
  }
  // The offset must lie in a range already reserved or appended; set is meant to overwrite, and
  // reserve to make room.
  template <class T>
  void set(uint32_t at, T v) {
    put(mBytes, at - mBase, v);
  }
  template <class T>
  T get(uint32_t at) const {
    T v;
    // Copied bytewise because tables follow each other without padding, so a value may stand at an
    // odd offset.
    std::memcpy(&v, &mBytes[at - mBase], sizeof v);
    return v;
  }
  Bytes& bytes() { return mBytes; }

 private:
  uint32_t mBase;
  Bytes mBytes;
};

// Keeps the order of the items, so the index that writeTree passes back also selects the item in
// its own vector.
std::vector<uint32_t> hashesOf(const auto& items) {
  std::vector<uint32_t> h;
  for (const auto& i : items) h.push_back(i.hash);
  return h;
}

// A missing child is 0xFFFF in the 16-bit trees; the command tree has one-byte children and uses
// 255 instead.
uint16_t child16(int32_t record) { return record < 0 ? 0xFFFF : static_cast<uint16_t>(record); }

}  // namespace

Bytes writeMap(const Map& m) {
  qelgfxwriter::Scroll s;
  // The version number doubles as the header size handed to the writer. The header bytes below are
  // 140 whatever the version, since the last field put there is the 32-bit one at 136.
  s.headerSize = m.version;
  s.width = m.textureWidth;
  s.height = m.textureHeight;
  s.diffuse = m.diffuse;
  // Brings the texture to exactly width x height x 4 bytes: a short one is filled with zeros, a
  // long one cut. A 64 x 16 texture takes 4096 bytes. The palette below is treated likewise, at
  // 1024 bytes a row.
  s.diffuse.resize(size_t{m.textureWidth} * m.textureHeight * 4, 0);
  s.paletteRows = m.paletteRows;
  s.palette = m.palette;
  s.palette.resize(size_t{m.paletteRows} * 256 * 4, 0);
  Bytes& h = s.scrollHeader;
  h.assign(140, 0);
  // Table offsets count from here, so the header gets its size first and is not resized
  // afterwards.
  const uint32_t base = qelgfxwriter::scrollTablesOffset(s);
  Tables t(base);

  put<uint32_t>(h, 8, 20);
  put<uint32_t>(h, 12, 4);
  h[16] = m.tileWidth;
  h[17] = m.tileHeight;
  h[18] = h[19] = 1;
  h[20] = m.screenWidth;
  h[21] = m.screenHeight;
  h[22] = m.screensAcross;
  h[23] = m.screensDown;
  put<uint32_t>(h, 120, m.shaderGroup);

  const uint32_t uv = t.reserve(m.uvs.size() * 8);
  for (size_t i = 0; i < m.uvs.size(); ++i) {
    t.set<float>(uv + 8 * i, m.uvs[i][0]);
    t.set<float>(uv + 8 * i + 4, m.uvs[i][1]);
  }
  // Codes and UVs share the tile number as index, but their lengths are not compared here; the map
  // builders below keep them equal.
  const uint32_t codes = t.reserve(m.codes.size() * 4);
  for (size_t i = 0; i < m.codes.size(); ++i) t.set<uint32_t>(codes + 4 * i, m.codes[i]);
  put<uint32_t>(h, 28, uv);
  put<uint32_t>(h, 32, codes);

  const size_t screenTiles = size_t{m.screenWidth} * m.screenHeight;
  // Screens lie back to back at a fixed size, so tile k of screen i is at (i * screenTiles + k) *
  // 2. With 4 x 4 screens, tile 3 of screen 1 is at byte 38. A short screen keeps tile 0 in its
  // remaining places, and surplus tiles are dropped.
  const uint32_t screens = t.reserve(m.screens.size() * screenTiles * 2);
  for (size_t i = 0; i < m.screens.size(); ++i)
    for (size_t k = 0; k < screenTiles && k < m.screens[i].size(); ++k)
      t.set<uint16_t>(screens + (i * screenTiles + k) * 2, m.screens[i][k]);
  put<uint32_t>(h, 40, screens);

  // The 8-byte layer records are reserved together before any screen map, because they have to be
  // adjacent; the maps then follow in layer order. Two layers take 16 bytes of records, and each
  // record points to its map by file offset.
  const uint32_t layers = t.reserve(m.layers.size() * 8);
  uint32_t firstMap = 0;
  for (size_t i = 0; i < m.layers.size(); ++i) {
    const Layer& l = m.layers[i];
    const uint32_t map = t.reserve(l.screens.size() * 2);
    if (i == 0) firstMap = map;
    for (size_t k = 0; k < l.screens.size(); ++k) t.set<uint16_t>(map + 2 * k, l.screens[k]);
    const uint32_t rec = layers + static_cast<uint32_t>(8 * i);
    t.set<uint8_t>(rec, l.across);
    t.set<uint8_t>(rec + 1, l.down);
    t.set<uint8_t>(rec + 2, l.id);
    t.set<uint32_t>(rec + 4, map);
  }
  put<uint32_t>(h, 44, static_cast<uint32_t>(m.layers.size()));
  put<uint32_t>(h, 48, layers);

  // Works on a copy, since the map is const, and gives it one byte per screen of the map, with 0
  // for cells not listed.
  Bytes cells1 = m.cells1;
  cells1.resize(size_t{m.screensAcross} * m.screensDown, 0);
  const uint32_t c1 = t.reserve(cells1.size());
  for (size_t i = 0; i < cells1.size(); ++i) t.set<uint8_t>(c1 + static_cast<uint32_t>(i), cells1[i]);
  put<uint32_t>(h, 52, c1);

  // Same scheme as the layers: adjacent 8-byte records, then the cells. The cells are written as
  // given and not checked against across x down.
  const uint32_t grids = t.reserve(m.taskGrids.size() * 8);
  for (size_t i = 0; i < m.taskGrids.size(); ++i) {
    const TaskGrid& g = m.taskGrids[i];
    const uint32_t cells = t.reserve(g.cells.size());
    for (size_t k = 0; k < g.cells.size(); ++k) t.set<uint8_t>(cells + static_cast<uint32_t>(k), g.cells[k]);
    const uint32_t rec = grids + static_cast<uint32_t>(8 * i);
    t.set<uint8_t>(rec, g.across);
    t.set<uint8_t>(rec + 1, g.down);
    t.set<uint32_t>(rec + 4, cells);
  }
  put<uint32_t>(h, 56, static_cast<uint32_t>(m.taskGrids.size()));
  put<uint32_t>(h, 60, grids);

  uint32_t commandTree = 0, firstCommand = 0;
  if (!m.commandLists.empty()) {
    // The nodes are reserved as one block before writeTree runs, because the callback appends the
    // command lists behind them while it fills the nodes in.
    commandTree = t.reserve(m.commandLists.size() * 12);
    std::vector<uint32_t> keys;
    for (const CommandList& c : m.commandLists) keys.push_back(c.key);
    // Here i is the index in commandLists and record the node's place in the tree; the two may
    // differ. smaller and larger are records of the children, negative for none.
    qelgfxwriter::writeTree(keys, [&](size_t i, int32_t record, int32_t smaller, int32_t larger) {
      const CommandList& c = m.commandLists[i];
      const uint32_t node = commandTree + 12 * static_cast<uint32_t>(record);
      const uint32_t list = t.here();
      if (i == 0) firstCommand = list;
      // Commands are joined without separators or stored lengths, so a reader must get each length
      // from the opcode. The first list of sampleMap is three commands of 4 bytes, 12 bytes in
      // all.
      for (const Bytes& cmd : c.commands) {
        const uint32_t at = t.reserve(cmd.size());
        for (size_t k = 0; k < cmd.size(); ++k) t.set<uint8_t>(at + static_cast<uint32_t>(k), cmd[k]);
      }
      t.set<uint8_t>(node, c.key);
      t.set<uint8_t>(node + 1, smaller < 0 ? 255 : static_cast<uint8_t>(smaller));
      t.set<uint8_t>(node + 2, larger < 0 ? 255 : static_cast<uint8_t>(larger));
      t.set<uint32_t>(node + 4, static_cast<uint32_t>(c.commands.size()));
      // Relative to the start of the tree, unlike the layer and grid records, which hold file
      // offsets.
      t.set<uint32_t>(node + 8, list - commandTree);
    });
  }
  put<uint32_t>(h, 64, commandTree);

  uint32_t seqTree = 0, seqFirstNode = 0;
  if (!m.sequences.empty()) {
    // Each sequence has a 20-byte node, with its frames appended after the block of nodes. The
    // frame offset counts from the tree: for the single sequence of sampleMap the frames come
    // directly after the node, so the field at 16 holds 20.
    seqTree = t.reserve(m.sequences.size() * 20);
    qelgfxwriter::writeTree(hashesOf(m.sequences), [&](size_t i, int32_t record, int32_t smaller, int32_t larger) {
      const Sequence& q = m.sequences[i];
      const uint32_t node = seqTree + 20 * static_cast<uint32_t>(record);
      if (i == 0) seqFirstNode = node;
      const uint32_t frames = t.reserve(q.frames.size() * 4);
      for (size_t f = 0; f < q.frames.size(); ++f) {
        t.set<uint16_t>(frames + 4 * static_cast<uint32_t>(f), q.frames[f].value);
        t.set<uint16_t>(frames + 4 * static_cast<uint32_t>(f) + 2, q.frames[f].duration);
      }
      t.set<uint32_t>(node, q.hash);
      t.set<uint16_t>(node + 4, child16(smaller));
      t.set<uint16_t>(node + 6, child16(larger));
      t.set<uint16_t>(node + 8, q.first);
      t.set<uint16_t>(node + 10, q.count);
      t.set<uint16_t>(node + 12, static_cast<uint16_t>(q.frames.size()));
      t.set<uint16_t>(node + 14, q.loop);
      t.set<uint32_t>(node + 16, frames - seqTree);
    });
  }
  put<uint32_t>(h, 68, seqTree);

  uint32_t cellArrayFirst = 0;
  if (!m.cellAnimes.empty()) {
    // All cell animations get frame tables of one size, that of the longest, so a table is found
    // by multiplying its number. Two frames at most give 8 bytes each. Starting from 1 keeps the
    // size above zero when no animation has frames.
    size_t most = 1;
    for (const CellAnime& c : m.cellAnimes) most = std::max(most, c.frames.size());
    const uint32_t tableSize = static_cast<uint32_t>(most * 4);
    const uint32_t frameData = t.reserve(m.cellAnimes.size() * tableSize);
    const uint32_t tree = t.reserve(m.cellAnimes.size() * 20);
    qelgfxwriter::writeTree(hashesOf(m.cellAnimes), [&](size_t i, int32_t record, int32_t smaller, int32_t larger) {
      const CellAnime& c = m.cellAnimes[i];
      const uint32_t node = tree + 20 * static_cast<uint32_t>(record);
      const uint32_t table = frameData + static_cast<uint32_t>(i) * tableSize;
      for (size_t f = 0; f < c.frames.size(); ++f) {
        t.set<uint16_t>(table + 4 * static_cast<uint32_t>(f), c.frames[f].value);
        t.set<uint16_t>(table + 4 * static_cast<uint32_t>(f) + 2, c.frames[f].duration);
      }
      const uint32_t n = static_cast<uint32_t>(c.destinations.size());
      // One array holds the n destinations and then n source tiles for each row. With destinations
      // {0, 1} and sources {{2, 3}, {4, 5}} it is 0, 1, 2, 3, 4, 5 in 12 bytes; row 1 starts at
      // index 2 * (1 + 1) = 4.
      const uint32_t array = t.reserve(size_t{n} * 2 * (1 + c.sources.size()));
      if (i == 0) cellArrayFirst = array;
      for (uint32_t k = 0; k < n; ++k) t.set<uint16_t>(array + 2 * k, c.destinations[k]);
      for (size_t v = 0; v < c.sources.size(); ++v)
        for (uint32_t k = 0; k < n && k < c.sources[v].size(); ++k)
          t.set<uint16_t>(array + 2 * (n * static_cast<uint32_t>(v + 1) + k), c.sources[v][k]);
      const uint32_t list = t.reserve(8);
      t.set<uint16_t>(list, static_cast<uint16_t>(n));
      // Two different bases are in use: the array offset counts from the frame tables, while the
      // list offset stored in the node below counts from the tree.
      t.set<uint32_t>(list + 4, array - frameData);
      t.set<uint32_t>(node, c.hash);
      t.set<uint16_t>(node + 4, child16(smaller));
      t.set<uint16_t>(node + 6, child16(larger));
      // The number of the frame table, which follows the order of cellAnimes and not the node's
      // place in the tree.
      t.set<uint16_t>(node + 8, static_cast<uint16_t>(i));
      t.set<uint16_t>(node + 12, static_cast<uint16_t>(c.frames.size()));
      t.set<uint16_t>(node + 14, c.loop);
      t.set<uint32_t>(node + 16, list - tree);
    });
    // Put only when there are cell animations; otherwise these header fields keep the zeros from
    // the assign above.
    put<uint32_t>(h, 88, tableSize);
    put<uint32_t>(h, 92, frameData);
    put<uint32_t>(h, 96, 20);
    put<uint32_t>(h, 100, 4);
    put<uint32_t>(h, 104, tree);
  }

  uint32_t paletteFirst = 0;
  if (!m.paletteGroups.empty()) {
    const Bytes palettes = qelgfxwriter::writePaletteBlock(m.paletteGroups, &paletteFirst);
    const uint32_t block = t.append(palettes);
    // The palette block is built without knowing where it will land, so the position it reports
    // becomes a file offset only once the block's own offset is added.
    paletteFirst += block;
    put<uint32_t>(h, 128, block);
  }

  // A width of 0 means no table and leaves both header fields at 0. Otherwise an 8-byte record
  // precedes the cells, with missing cells 0 and surplus ones ignored.
  if (m.cells2Across != 0) {
    const uint32_t rec = t.reserve(8);
    const uint32_t cells = t.reserve(size_t{m.cells2Across} * m.cells2Down * 4);
    for (size_t i = 0; i < m.cells2.size() && i < size_t{m.cells2Across} * m.cells2Down; ++i)
      t.set<uint32_t>(cells + 4 * static_cast<uint32_t>(i), m.cells2[i]);
    t.set<uint8_t>(rec, m.cells2Across);
    t.set<uint8_t>(rec + 1, m.cells2Down);
    t.set<uint32_t>(rec + 4, cells);
    put<uint32_t>(h, 132, 1);
    put<uint32_t>(h, 136, rec);
  }

  // Damage comes last, so that it overwrites a complete file and later writes cannot undo it. A
  // flaw needs its part to be present in the map: the remembered offsets of commands, sequences,
  // cell animations and palettes stay 0 when there are none, and 0 is no table offset. sampleMap
  // has all the parts.
  switch (m.flaw) {
    case Flaw::kNone: break;
    case Flaw::kZeroTileSize: h[16] = 0; break;
    case Flaw::kUnequalTiles: h[17] = static_cast<uint8_t>(m.tileHeight / 2); break;
    // Both sides become 12, so the tile stays square and only the power-of-two rule is broken.
    case Flaw::kTileNotPowerOfTwo: h[16] = h[17] = 12; break;
    case Flaw::kZeroScreenSize: h[21] = 0; break;
    case Flaw::kTooManyLayers: put<uint32_t>(h, 44, 0x10000000u); break;
    case Flaw::kScreenMapOutside: t.set<uint32_t>(layers + 4, 0x7fffff00u); break;
    case Flaw::kScreenNumberOutside: t.set<uint16_t>(firstMap, 0xFFFF); break;
    case Flaw::kTileIndexOutside: t.set<uint16_t>(screens, 0xFFFF); break;
    case Flaw::kTaskGridOutside: t.set<uint32_t>(grids + 4, 0x7fffff00u); break;
    case Flaw::kEmptyTaskGrid: t.set<uint8_t>(grids, 0); break;
    // The command functions below use opcodes 0 to 17, so 18 is the first number past them.
    case Flaw::kBadOpcode: t.set<uint8_t>(firstCommand, 18); break;
    // Rewrites the first command as selectLayer with an index one past the last layer: 2 for a map
    // of two layers.
    case Flaw::kCommandLayerOutside:
      t.set<uint8_t>(firstCommand, 0);
      t.set<uint8_t>(firstCommand + 1, static_cast<uint8_t>(m.layers.size()));
      break;
    case Flaw::kFactorPresetOutside:
      t.set<uint8_t>(firstCommand, 5);
      t.set<uint8_t>(firstCommand + 1, 5);
      break;
    case Flaw::kSequenceChildOutside: t.set<uint16_t>(seqFirstNode + 4, 0x1000); break;
    // Addresses record 0 through the tree's start, not through the first sequence, because child
    // fields hold record numbers and 0 has to name this very node.
    case Flaw::kSequenceCycle:
      t.set<uint16_t>(seqTree + 4, 0);
      t.set<uint16_t>(seqTree + 6, 0);
      break;
    // The loop frame becomes the frame count, one past the last frame: 2 for a sequence with
    // frames 0 and 1. Bit 15 is clear, so it still reads as a loop.
    case Flaw::kSequenceLoopOutside: t.set<uint16_t>(seqFirstNode + 14, t.get<uint16_t>(seqFirstNode + 12)); break;
    // Finds the first frame by reading its tree-relative offset back from the node, then replaces
    // that frame's value.
    case Flaw::kSequenceSourceOutside: t.set<uint16_t>(seqTree + t.get<uint32_t>(seqFirstNode + 16), 0xFFF0); break;
    case Flaw::kCellTileOutside: t.set<uint16_t>(cellArrayFirst, 0xFFFF); break;
    case Flaw::kPaletteOutside: t.set<uint32_t>(paletteFirst + 40, 0x7fffff00u); break;
    // The record's offset was local to the block that wrote it, so it is read back from the
    // header.
    case Flaw::kCells2Outside: {
      uint32_t rec;
      std::memcpy(&rec, &h[136], 4);
      t.set<uint32_t>(rec + 4, 0x7fffff00u);
      break;
    }
  }
  // Moves the buffer out, so the tables must not be used after this point.
  s.extraHeader = std::move(t.bytes());
  return qelgfxwriter::writeScroll(s);
}

// Does not look at the map's content: a map with a flaw is stored like any other, and the result
// only tells how the writing went.
bool writeMapFile(const std::string& dataRoot, const std::string& name, const Map& map, std::string* error) {
  return qeldatatool::writeDataFile(qeldatatool::folderContext(dataRoot), name, kQelPathPlatform, writeMap(map),
                                    kQelReadScrambled | kQelReadCompressed, kQelKeyScrollLayer, error);
}

// The first number is the opcode and the second the byte length. The lengths in this group are
// multiples of 4, so wide arguments keep their 4-byte spacing from the start of a list whatever
// commands come before them.
Bytes selectLayer(uint8_t index) { return command<uint8_t>(0, 4, {}, index); }
Bytes setLayerVisible(uint8_t visible) { return command<uint8_t>(1, 4, {}, visible); }
Bytes setLayerDrawLayer(uint8_t drawLayer) { return command<uint8_t>(2, 4, {}, drawLayer); }
Bytes setChipBlendMode(uint8_t mode) { return command<uint8_t>(3, 4, {}, mode); }
Bytes setLayerOffset(float x, float y) { return floats(4, 12, {x, y}); }
Bytes setLayerFactorPreset(uint8_t x, uint8_t y) { return command<uint8_t>(5, 4, {}, x, y); }
Bytes setLayerAutoScroll(uint8_t wrapX, uint8_t wrapY, float vx, float vy) { return floats(6, 12, {vx, vy}, wrapX, wrapY); }
Bytes setLayerWave(float ax, float sx, float fx, float ay, float sy, float fy) {
  return floats(7, 28, {ax, sx, fx, ay, sy, fy});
}
Bytes startSequence(uint32_t hash) { return command<uint32_t>(8, 8, {{4, hash}}); }
Bytes stopSequence(uint32_t hash) { return command<uint32_t>(9, 8, {{4, hash}}); }
Bytes setChipModColor(float r, float g, float b, float a) { return floats(10, 20, {r, g, b, a}); }
Bytes setChipAddColor(float r, float g, float b, float a) { return floats(11, 20, {r, g, b, a}); }
Bytes startCAnime(uint32_t hash) { return command<uint32_t>(12, 8, {{4, hash}}); }
Bytes stopCAnime(uint32_t hash) { return command<uint32_t>(13, 8, {{4, hash}}); }
// Two floats end at byte 12, but the command is 16 long; the last four bytes stay zero and still
// count, as the next command starts after them.
Bytes setLayerFactor(float x, float y) { return floats(14, 16, {x, y}); }
Bytes setChipShaderSet(uint32_t hash) { return command<uint32_t>(15, 8, {{4, hash}}); }
// The row travels in byte 1, the two hashes at 4 and 8. Stopping takes the same three values under
// opcode 17.
Bytes startPaletteAnime(uint8_t row, uint32_t group, uint32_t anime) {
  return command<uint32_t>(16, 12, {{4, group}, {8, anime}}, row);
}
Bytes stopPaletteAnime(uint8_t row, uint32_t group, uint32_t anime) {
  return command<uint32_t>(17, 12, {{4, group}, {8, anime}}, row);
}

Map basicMap(uint8_t screensAcross, uint8_t screensDown) {
  Map m;
  m.textureWidth = 64;
  m.textureHeight = 16;
  const uint32_t colours[4] = {0xff203040u, 0xffc04020u, 0xff40c060u, 0xff4060e0u};
  m.diffuse.resize(64 * 16 * 4);
  // Paints four blocks 16 pixels wide, one per tile: x / 16 picks the colour, so x = 35 falls in
  // block 2.
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 64; ++x) std::memcpy(&m.diffuse[(y * 64 + x) * 4], &colours[x / 16], 4);
  // A tile is a quarter of the texture's width, so tile 3 starts at u = 0.75. The texture is one
  // tile high, which puts each bottom edge at v = 1.
  for (int t = 0; t < 4; ++t) m.uvs.push_back({t * 0.25f, 1.0f});
  m.codes = {0, 16, 1, 17};
  m.screens.push_back(std::vector<uint16_t>(size_t{m.screenWidth} * m.screenHeight, 0));
  Layer l;
  l.across = screensAcross;
  l.down = screensDown;
  // Each cell of the layer names screen 0, the single screen made above, so the layer can be of
  // any size without more screens.
  l.screens.assign(size_t{screensAcross} * screensDown, 0);
  m.layers.push_back(l);
  return m;
}

Map sampleMap() {
  Map m = basicMap(2, 1);
  // Extends the table to 64 tiles, with codes equal to the tile numbers from 4 on. The picture
  // repeats every four tiles: tile 6 is drawn like tile 2, at u = 0.5.
  for (int t = 4; t < 64; ++t) {
    m.uvs.push_back({static_cast<float>(t % 4) * 0.25f, 1.0f});
    m.codes.push_back(static_cast<uint32_t>(t));
  }
  m.layers.push_back({1, 1, 130, {0}});
  m.taskGrids.push_back({2, 1, {1, 2}});
  m.commandLists.push_back({1, {selectLayer(1), setLayerVisible(1), setLayerFactorPreset(2, 4)}});
  // Names the same group and animation hashes as the palette group below, and uses row 1, which
  // exists because paletteRows is set to 2. Changing one of these means changing the others.
  m.commandLists.push_back({2, {selectLayer(0), setLayerVisible(1), startPaletteAnime(1, hashName("Sky"), hashName("Dusk"))}});
  m.sequences.push_back({hashName("Hiru"), 0, 2, 0x8000, {{2, 4}, {4, 4}}});
  // Frame values 0 and 1 select the source rows {2, 3} and {4, 5} for destination tiles 0 and 1,
  // each for 4 units of duration.
  m.cellAnimes.push_back({hashName("Mizu"), 0, {0, 1}, {{2, 3}, {4, 5}}, {{0, 4}, {1, 4}}});
  m.paletteGroups.push_back({hashName("Sky"), 0, 0, 2, {1, 2, 3, 4}, {{hashName("Dusk"), 0, {{0, 2}, {1, 2}}}}});
  m.paletteRows = 2;
  m.cells2Across = 2;
  m.cells2Down = 1;
  m.cells2 = {5, 6};
  return m;
}

Map terrainMap(const std::vector<std::string>& rowsTopFirst, const std::map<char, uint32_t>& legend) {
  constexpr uint32_t kScreen = 16;
  // Columns and rows count as at least 1, so an empty text still gives one whole empty screen.
  size_t columns = 1;
  for (const std::string& r : rowsTopFirst) columns = std::max(columns, r.size());
  const size_t rows = std::max<size_t>(rowsTopFirst.size(), 1);
  Map m = basicMap(1, 1);
  m.screenWidth = m.screenHeight = kScreen;
  // Rounds up to whole screens: 20 columns give (20 + 15) / 16 = 2.
  m.screensAcross = static_cast<uint8_t>((columns + kScreen - 1) / kScreen);
  m.screensDown = static_cast<uint8_t>((rows + kScreen - 1) / kScreen);
  m.cells1.assign(size_t{m.screensAcross} * m.screensDown, 0);
  // Tile 0 is the empty tile; each code of the legend gets its own tile.
  m.codes = {0};
  std::map<char, uint16_t> tileOf;
  // A std::map is walked in character order, so tile numbers do not depend on how the legend was
  // written down: '#' and '/' become tiles 1 and 2.
  for (const auto& [ch, code] : legend) {
    tileOf[ch] = static_cast<uint16_t>(m.codes.size());
    m.codes.push_back(code);
  }
  m.uvs.assign(m.codes.size(), {0.0f, 1.0f});
  // The text's bottom row is the map's row 0; the screens below the text's
  // last screen row are filled from its top.
  const size_t totalRows = size_t{m.screensDown} * kScreen;
  auto tileAt = [&](size_t column, size_t rowFromTop) -> uint16_t {
    // rowFromTop counts from the top of the padded map.
    const size_t pad = totalRows - rows;
    // Padding goes above the text. With 20 rows there are 32 in the map and pad is 12, so the
    // first string lands on row 12 and the last on row 31, the bottom.
    if (rowFromTop < pad) return 0;
    // An empty text counts as one row, so the bottom row gets here and must not index the empty
    // vector. The conditional yields a temporary string, which the const reference keeps alive.
    const std::string& r = rowsTopFirst.empty() ? std::string() : rowsTopFirst[rowFromTop - pad];
    if (column >= r.size()) return 0;
    auto it = tileOf.find(r[column]);
    return it != tileOf.end() ? it->second : 0;
  };
  m.screens.clear();
  Layer& layer = m.layers[0];
  layer.across = m.screensAcross;
  layer.down = m.screensDown;
  layer.screens.clear();
  // Goes through the screens from the top, left to right, the order a layer lists them in. In
  // screen sx = 1, sy = 1, the tile at x = 3, k = 2 comes from column 19, row 18.
  for (size_t sy = 0; sy < m.screensDown; ++sy) {
    for (size_t sx = 0; sx < m.screensAcross; ++sx) {
      std::vector<uint16_t> tiles(kScreen * kScreen, 0);
      for (size_t k = 0; k < kScreen; ++k)
        for (size_t x = 0; x < kScreen; ++x) tiles[k * kScreen + x] = tileAt(sx * kScreen + x, sy * kScreen + k);
      // Taken before the push, so the size is the number the new screen is about to get.
      layer.screens.push_back(static_cast<uint16_t>(m.screens.size()));
      m.screens.push_back(tiles);
    }
  }
  return m;
}

Map tileMap(uint32_t columns, uint32_t rows, const std::vector<TileLayer>& layers, uint32_t tileCount,
            const std::vector<uint32_t>& codes) {
  constexpr uint32_t kScreen = 16;
  Map m = basicMap(1, 1);
  m.screenWidth = m.screenHeight = kScreen;
  const uint32_t across = std::max<uint32_t>(1, (columns + kScreen - 1) / kScreen);
  const uint32_t down = std::max<uint32_t>(1, (rows + kScreen - 1) / kScreen);
  m.screensAcross = static_cast<uint8_t>(across);
  m.screensDown = static_cast<uint8_t>(down);
  m.cells1.assign(size_t{across} * down, 0);
  // At least one tile has to exist, because padding and missing cells use tile 0. Codes past the
  // table's end are ignored.
  tileCount = std::max<uint32_t>(tileCount, 1);
  m.codes.assign(tileCount, 0);
  for (size_t t = 0; t < codes.size() && t < tileCount; ++t) m.codes[t] = codes[t];
  m.uvs.assign(tileCount, {0.0f, 1.0f});
  m.screens.clear();
  m.layers.clear();
  // Each layer gets screens of its own, and numbering runs on across layers: with two layers of
  // two screens, the first lists 0 and 1, the second 2 and 3.
  for (const TileLayer& source : layers) {
    Layer layer;
    layer.across = static_cast<uint8_t>(across);
    layer.down = static_cast<uint8_t>(down);
    layer.id = source.id;
    for (uint32_t sy = 0; sy < down; ++sy)
      for (uint32_t sx = 0; sx < across; ++sx) {
        std::vector<uint16_t> tiles(kScreen * kScreen, 0);
        for (uint32_t k = 0; k < kScreen; ++k)
          for (uint32_t x = 0; x < kScreen; ++x) {
            // Source rows count from the bottom and screens from the top, so both the screen row
            // and the row within it are turned over. With down = 2, sy = 0 and k = 0 give row 31;
            // sy = 1 and k = 15 give row 0.
            const uint32_t column = sx * kScreen + x, row = (down - 1 - sy) * kScreen + (kScreen - 1 - k);
            const size_t at = size_t{row} * columns + column;
            // The column needs its own test, since the flat index alone would run on into the next
            // row: with 20 columns, column 20 of row 0 has index 20, which is column 0 of row 1.
            // Cells outside the source keep tile 0.
            if (column < columns && row < rows && at < source.tiles.size()) tiles[k * kScreen + x] = source.tiles[at];
          }
        layer.screens.push_back(static_cast<uint16_t>(m.screens.size()));
        m.screens.push_back(tiles);
      }
    m.layers.push_back(layer);
  }
  return m;
}

}  // namespace qelscroll
