/*
 * Walks an object-sequence package from its header down to single key values and refuses it at the
 * first offset, count or value out of bounds. parsePackage reads the header and fills the Layout,
 * through parseLongForm or its own short-form branch. It then checks the cells, the rectangles and
 * the track tree in that order, because the last two need the cell count. The checks hand on a
 * reader and a reason string, and refuse() turns a problem into a false result. findTrack,
 * paletteAnimeBlock and rectTable work later on the object data alone and lean on those checks.
 */
#include "engine/graphics/objseq/QelObjSeqFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <set>
#include <unordered_set>
#include <utility>

#include "engine/core/data/QelByteReader.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/palette/QelPaletteAnimePlayer.h"

namespace qelosb {
namespace {

// Goes through the integer read so that the reader's bounds check covers floats too. The result
// can be NaN or infinite, so callers use tests that NaN fails, such as x > 0, and not x <= 0.
float f32(QelByteReader& r, uint64_t offset, const char* field) {
  const uint32_t bits = r.u32(offset, field);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::string at(const char* what, uint64_t index) { return std::string(what) + " " + std::to_string(index) + ": "; }

// Where a record of the track tree lies ("track 3: node 1: key track 0: "),
// for a refusal's reason. Packages hold thousands of nodes and key tracks and
// nearly all of them pass, so the words are only put together on a refusal.
struct Place {
  // Points at a Place on the caller's stack, so the chain is good only while those calls are
  // running. Anything kept longer must store text() instead, as addEmitter does with mostAliveAt.
  const Place* outer = nullptr;
  const char* what = nullptr;
  uint64_t index = 0;
  std::string text() const { return (outer ? outer->text() : std::string()) + at(what, index); }
};

// Fails `r` with a reason of our own unless the reader already failed.
bool refuse(QelByteReader& r, std::string& reason, const std::string& why) {
  // A failed reader takes precedence over `why`, since its description tells which read went
  // wrong. Callers that have just seen !ok() therefore pass an empty `why`. The result is false
  // either way, so a check can return this call directly.
  if (r.ok()) reason = why;
  else reason = r.failure().describe();
  return false;
}

struct CellCheck {
  // Later checks measure against this: rectangle entries come one per cell, and cell keys must
  // stay below it. It stays 0 without geometry, so a key track that targets slot 0 is then refused
  // at its first key.
  uint32_t count = 0;
};

bool checkCells(QelByteReader cells, CellCheck& out, std::string& reason) {
  if (cells.size() == 0) return true;  // a package without geometry
  const uint32_t count = cells.u32(0, "cell count");
  if (!cells.ok()) return refuse(cells, reason, "");
  // The read above proves that the block holds at least 4 bytes, so the subtraction cannot wrap.
  // The product is taken in 64 bits because a large count times 24 could wrap in 32 bits and pass.
  if (uint64_t{count} * kCellRecord > cells.size() - kCellHead) return refuse(cells, reason, "cell table longer than the cell block");
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t rec = kCellHead + uint64_t{i} * kCellRecord;
    const uint32_t kind = cells.u32(rec + 4, "cell vertex kind");
    // Vertex and index offsets count from the cell's own record. Cell 2 lies at 4 + 2 * 24 = 52,
    // so a stored vertex offset of 100 means byte 152 of the cell block.
    const uint64_t vtx = rec + cells.u32(rec + 8, "cell vertex offset");
    const uint64_t idx = rec + cells.u32(rec + 12, "cell index offset");
    const uint32_t nv = cells.u32(rec + 16, "cell vertex count");
    const uint32_t ni = cells.u32(rec + 20, "cell index count");
    if (!cells.ok()) return refuse(cells, reason, "");
    if (kind > 1) return refuse(cells, reason, at("cell", i) + "unknown vertex kind " + std::to_string(kind));
    if (!cells.has(vtx, uint64_t{nv} * (kind == 0 ? 20 : 36))) return refuse(cells, reason, at("cell", i) + "vertices outside the cell block");
    if (!cells.has(idx, uint64_t{ni} * 2)) return refuse(cells, reason, at("cell", i) + "indices outside the cell block");
    for (uint32_t k = 0; k < ni; ++k)
      if (cells.u16(idx + 2 * k, "cell index") >= nv) return refuse(cells, reason, at("cell", i) + "index past its vertices");
  }
  out.count = count;
  return true;
}

// One entry per cell; the lists are read in place as rectangle records.
bool checkRects(QelByteReader& obj, uint32_t table, uint32_t cellCount, std::string& reason) {
  if (table == 0) return true;
  if (!obj.has(table, uint64_t{cellCount} * kRectEntry)) return refuse(obj, reason, "rectangle table outside the object data");
  for (uint32_t i = 0; i < cellCount; ++i)
    for (uint32_t list = 0; list < 2; ++list) {
      // An entry holds two lists, each a count followed by an offset. For cell 3, list 1, the pair
      // lies at table + 48 + 8.
      const uint64_t entry = table + uint64_t{i} * kRectEntry + 8 * list;
      const uint32_t count = obj.u32(entry, "rectangle count"), offset = obj.u32(entry + 4, "rectangle offset");
      if (!obj.ok()) return refuse(obj, reason, "");
      // An empty list is skipped before its offset is looked at, so that offset may hold anything.
      if (count == 0) continue;
      if (offset % 4 != 0) return refuse(obj, reason, at("cell", i) + "rectangle list not 4-byte aligned");
      if (!obj.has(offset, uint64_t{count} * kRect)) return refuse(obj, reason, at("cell", i) + "rectangles outside the object data");
    }
  return true;
}

// Key tracks have no offsets of their own: each is a 20-byte head followed directly by its 20-byte
// keys, and the next begins where the last key ends. A track of 3 keys takes 80 bytes. They can
// therefore only be checked in order, as one wrong key count shifts all that follow. With at least
// 2 keys a track, each pass moves on by 60 bytes or more, so a huge `count` runs off the object
// data and is refused.
bool checkKeyTracks(QelByteReader& obj, uint64_t offset, uint32_t count, uint32_t cellCount, const Place& where,
                    std::string& reason) {
  for (uint32_t t = 0; t < count; ++t) {
    const Place here{&where, "key track", t};
    const uint32_t n = obj.u32(offset + 4, "key count");
    const uint32_t slot = obj.u32(offset + 8, "key target slot");
    const uint32_t loops = obj.u32(offset + 12, "key loop flag");
    const uint32_t loopKey = obj.u32(offset + 16, "key loop index");
    if (!obj.ok()) return refuse(obj, reason, "");
    // Must stay ahead of the n - 2 below, which would wrap for 0 or 1 keys.
    if (n < 2) return refuse(obj, reason, here.text() + std::to_string(n) + " key(s), at least 2 needed");
    if (slot >= kValueSlots) return refuse(obj, reason, here.text() + "target slot " + std::to_string(slot));
    const uint64_t keys = offset + kKeyTrackHead;
    if (!obj.has(keys, uint64_t{n} * kKeySize)) return refuse(obj, reason, here.text() + "keys outside the object data");
    if (loops == 1) {
      // With 5 keys the loop key may be 0 to 3. The time of key 3, the last but one, is taken as
      // the length of the loop and so has to be positive and finite.
      if (loopKey > n - 2) return refuse(obj, reason, here.text() + "loop key " + std::to_string(loopKey) + " out of range");
      const float end = f32(obj, keys + uint64_t{n - 2} * kKeySize, "key time");
      if (!(end > 0) || !std::isfinite(end)) return refuse(obj, reason, here.text() + "looping track of length 0");
    }
    // Slot 0 is driven by cell numbers: the u16 at byte 8 of each key picks an entry of the cell
    // table. Keys for other slots are not looked into here.
    if (slot == 0)
      for (uint32_t k = 0; k < n; ++k)
        if (obj.u16(keys + uint64_t{k} * kKeySize + 8, "cell key") >= cellCount)
          return refuse(obj, reason, here.text() + "cell index past the cell table");
    offset = keys + uint64_t{n} * kKeySize;
  }
  return obj.ok() || refuse(obj, reason, "");
}

// What the package's emitters can keep alive at once, against what a frame
// can play: the particles an emitter has standing (its spawns a frame, at
// most the player's guard of 4,096, times the frames a particle lives) each
// carry a trail as long as the package's longest. Each value alone may be
// large; their product is what stalls a frame.
struct EmissionCost {
  // The figure of the single heaviest emitter, not a sum over all of them.
  double mostAlive = 0;  // particles, over the package's emitters
  std::string mostAliveAt;
  uint32_t longestTrail = 0;  // points, after the player's clamp
};
constexpr double kMaxSpawnsPerFrame = 4096;
// A particle that never fades counts as living this many frames.
constexpr double kLongestParticleLife = 1e6;
// Trail points alive at once, over all particles: a few tens of MB and a
// few milliseconds of ribbons a frame.
constexpr double kMaxAliveTrailPoints = 1 << 20;

// Multiplies spawns a frame by the frames a particle lives. A rate of 600 gives 10 spawns a frame;
// fades of 10.5, 20 and 0 sum to 30.5, round up to 31 frames and make 310 particles. The caller
// must have checked that the whole emitter record lies in the object data, because no failed read
// is tested for here.
void addEmitter(QelByteReader& obj, uint32_t e, const Place& where, EmissionCost& cost) {
  const float rate = f32(obj, e + 12, "emitter rate");
  if (!(rate > 0)) return;  // never emits
  const double spawns = std::min(kMaxSpawnsPerFrame, double(rate) / 60.0);
  double life = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    const float fade = f32(obj, e + 16 + 4 * i, "emitter fade");
    if (fade > 0) life += fade;
  }
  // A sum below one frame, or no positive fade at all, counts as one frame. An infinite sum takes
  // the cap, which keeps the product below finite.
  life = std::isfinite(life) ? std::min(std::max(1.0, std::ceil(life)), kLongestParticleLife) : kLongestParticleLife;
  if (spawns * life > cost.mostAlive) {
    cost.mostAlive = spawns * life;
    cost.mostAliveAt = where.text();
  }
}

// Records lie at a fixed stride, which the first record's own size field sets. Later records may
// state a smaller size but not a larger one, and that size tells which fields at the record's end
// exist. With no nodes the offset is not even read.
bool checkNodeTable(QelByteReader& obj, uint32_t offset, uint32_t count, uint32_t cellCount, const Place& where,
                    EmissionCost& cost, std::string& reason) {
  if (count == 0) return true;
  const uint32_t stride = obj.u32(offset, "node record size");
  if (!obj.ok()) return refuse(obj, reason, "");
  if (stride < kNodeMinSize) return refuse(obj, reason, where.text() + "node record of " + std::to_string(stride) + " bytes");
  if (!obj.has(offset, uint64_t{count} * stride)) return refuse(obj, reason, where.text() + "node table outside the object data");
  std::unordered_set<uint32_t> names;
  for (uint32_t i = 0; i < count; ++i) {
    const Place here{&where, "node", i};
    const uint64_t rec = offset + uint64_t{i} * stride;
    const uint32_t size = obj.u32(rec, "node record size");
    const uint32_t parent = obj.u32(rec + 8, "node parent");
    const uint32_t tracks = obj.u32(rec + 12, "node key-track count");
    const uint32_t first = obj.u32(rec + 16, "node key-track offset");
    const int32_t emitter = static_cast<int32_t>(obj.u32(rec + 24, "node emitter offset"));
    if (!obj.ok()) return refuse(obj, reason, "");
    if (size < kNodeMinSize || size > stride) return refuse(obj, reason, here.text() + "record size " + std::to_string(size));
    // Parents must come before their children, which rules out cycles; 0 means no parent. The test
    // runs before this node's own name is inserted, so a node that names itself as parent is
    // refused too. Swapping the two steps would let it through.
    if (parent != 0 && !names.count(parent)) return refuse(obj, reason, here.text() + "parent names no earlier node");
    // The player keeps one node per name: a name given twice would re-parent
    // the first node under a later one and close a loop.
    if (!names.insert(obj.u32(rec + 4, "node name")).second) return refuse(obj, reason, here.text() + "name given twice");
    // The field is signed: -1 means no emitter, and other negative values are refused before the
    // cast could turn them into large offsets. addEmitter relies on this test having passed.
    if (emitter != -1 && (emitter < 0 || !obj.has(static_cast<uint32_t>(emitter), kEmitterSize)))
      return refuse(obj, reason, here.text() + "emitter record outside the object data");
    if (emitter != -1) addEmitter(obj, static_cast<uint32_t>(emitter), here, cost);
    // In a shorter record the bytes at 52 may already belong to the next node, so they are left
    // alone. A stored 5,000 counts as 1,024 points.
    if (size >= kNodeTrailSize)
      cost.longestTrail = std::max(cost.longestTrail, std::min(obj.u32(rec + 52, "node trail points"), kMaxTrailPoints));
    if (!checkKeyTracks(obj, first, tracks, cellCount, here, reason)) return false;
  }
  return true;
}

// Walks the binary tree of tracks from record 0 with its own stack, so a deep, one-sided tree
// cannot exhaust the call stack. The emission cost is gathered on the way and judged only at the
// end, since the heaviest emitter and the longest trail may sit in different tracks.
bool checkTracks(QelByteReader& obj, uint32_t header, uint32_t cellCount, std::string& reason) {
  if (!obj.has(header, kTrackSize)) return true;  // no track table
  // An upper bound, not a stored count: how many records could fit from the header on. With 1,000
  // bytes of object data and a header of 56 it is 944 / 28 = 33.
  const uint64_t records = (obj.size() - header) / kTrackSize;
  std::vector<uint8_t> seen(records, 0);
  std::vector<int64_t> todo{0};
  // Tracks may share a node table; each is checked once.
  std::set<std::pair<uint32_t, uint32_t>> checked;
  EmissionCost cost;
  while (!todo.empty()) {
    const int64_t i = todo.back();
    todo.pop_back();
    if (i == -1) continue;
    if (i < 0 || static_cast<uint64_t>(i) >= records) return refuse(obj, reason, at("track", i) + "outside the object data");
    // A second arrival means a cycle or a child shared by two parents. Refusing both limits the
    // walk to one visit per record.
    if (seen[i]) return refuse(obj, reason, at("track", i) + "reached twice in the track tree");
    seen[i] = 1;
    const uint64_t rec = header + uint64_t(i) * kTrackSize;
    todo.push_back(static_cast<int32_t>(obj.u32(rec + 12, "track smaller index")));
    todo.push_back(static_cast<int32_t>(obj.u32(rec + 16, "track larger index")));
    const uint32_t table = obj.u32(rec + 24, "track node table"), nodes = obj.u32(rec + 20, "track node count");
    // The key holds the node count as well as the offset, because two tracks may give the same
    // table different lengths and the longer one still has to be checked.
    if (checked.insert({table, nodes}).second &&
        !checkNodeTable(obj, table, nodes, cellCount, Place{nullptr, "track", static_cast<uint64_t>(i)}, cost, reason))
      return false;
  }
  if (!obj.ok()) return refuse(obj, reason, "");
  // A trail of n points counts as n + 1, and the particle itself as 1 more. Take 4,096 spawns
  // living 10 frames, or 40,960 particles: trails of 23 points make 40,960 * 25 = 1,024,000 and
  // pass, while 24 points make 1,064,960, over the limit of 1,048,576.
  const double trail = cost.longestTrail > 0 ? cost.longestTrail + 1.0 : 0.0;
  if (cost.mostAlive * (1.0 + trail) > kMaxAliveTrailPoints)
    return refuse(obj, reason,
                  cost.mostAliveAt + "emitter keeps " + std::to_string(static_cast<uint64_t>(cost.mostAlive)) +
                      " particles alive with trails of " + std::to_string(cost.longestTrail) +
                      " points, more than a frame can play");
  return true;
}

bool checkTexture(QelByteReader& file, const Texture& t, const std::string& where, std::string& reason) {
  if (sourceBytesPerPixel(t.format) == 0) return refuse(file, reason, where + "format " + std::to_string(t.format));
  if (t.width > kMaxTextureSide || t.height > kMaxTextureSide)
    return refuse(file, reason, where + std::to_string(t.width) + " x " + std::to_string(t.height) + " is too large");
  if (!file.has(t.offset, t.size)) return refuse(file, reason, where + "pixels outside the file");
  return true;
}

// Offsets have different bases here. The pass, shader and shader-set tables count from the start
// of the file; attributes, names, layouts and code count from the shader table, and set entries
// from the shader-set table. The Layout receives them as absolute file offsets.
bool parseRenderingPass(QelByteReader& file, Layout& out, uint16_t shaders, uint16_t sets, uint16_t passes,
                        std::string& reason) {
  const uint16_t shaderStride = file.u16(72, "shader stride");
  const uint16_t setStride = file.u16(74, "shader-set stride");
  out.passStride = file.u16(70, "pass stride");
  out.passOffset = file.u32(84, "pass offset");
  out.passCount = passes;
  const uint32_t shaderTable = file.u32(88, "shader table");
  const uint32_t setTable = file.u32(92, "shader-set table");
  if (!file.ok()) return refuse(file, reason, "");
  if (!file.has(out.passOffset, uint64_t{out.passStride} * passes)) return refuse(file, reason, "pass records outside the file");
  if (shaderStride < kShaderRecordMin || !file.has(shaderTable, uint64_t{shaderStride} * shaders))
    return refuse(file, reason, "shader records outside the file");
  for (uint32_t i = 0; i < shaders; ++i) {
    const std::string here = at("shader", i);
    const uint64_t rec = shaderTable + uint64_t{i} * shaderStride;
    Shader s;
    s.hash = file.u32(rec, "shader name");
    s.kind = file.u8(rec + 4, "shader kind");
    const uint32_t attrs = s.kind == 0 ? file.u8(rec + 5, "shader attribute count") : 0;
    const uint16_t attrStride = file.u16(rec + 6, "shader attribute stride");
    const uint64_t attrOffset = uint64_t{shaderTable} + file.u32(rec + 8, "shader attribute offset");
    s.layoutSize = file.u32(rec + 12, "shader layout size");
    const uint64_t layout = uint64_t{shaderTable} + file.u32(rec + 16, "shader layout offset");
    s.codeSize = file.u32(rec + 20, "shader code size");
    const uint64_t code = uint64_t{shaderTable} + file.u32(rec + 24, "shader code offset");
    if (!file.ok()) return refuse(file, reason, "");
    if (s.kind > 1) return refuse(file, reason, here + "kind " + std::to_string(s.kind));
    if (!file.has(layout, s.layoutSize) || !file.has(code, s.codeSize)) return refuse(file, reason, here + "bytes outside the file");
    if (attrs > 0 && (attrStride < kAttrRecordMin || !file.has(attrOffset, uint64_t{attrs} * attrStride)))
      return refuse(file, reason, here + "attributes outside the file");
    s.layoutOffset = static_cast<uint32_t>(layout);
    s.codeOffset = static_cast<uint32_t>(code);
    for (uint32_t a = 0; a < attrs; ++a) {
      const uint64_t ar = attrOffset + uint64_t{a} * attrStride;
      VertexAttr v;
      v.type = file.u32(ar, "attribute type");
      v.usage = file.u32(ar + 4, "attribute usage");
      v.usageIndex = file.u32(ar + 8, "attribute usage index");
      const uint64_t name = uint64_t{shaderTable} + file.u32(ar + 12, "attribute name");
      if (!file.ok()) return refuse(file, reason, "");
      // The name has no stored length, so the search for its terminator is bounded by the file's
      // end. Testing name against the file size first keeps the subtraction from wrapping.
      const uint8_t* text = file.bytes(name, 0, "attribute name");
      const void* end = text && name < file.size() ? std::memchr(text, 0, file.size() - name) : nullptr;
      if (!end) return refuse(file, reason, here + "attribute name not terminated");
      v.name.assign(reinterpret_cast<const char*>(text), static_cast<const uint8_t*>(end) - text);
      s.attrs.push_back(std::move(v));
    }
    out.shaders.push_back(std::move(s));
  }
  if (setStride < kShaderSetRecordMin || !file.has(setTable, uint64_t{setStride} * sets))
    return refuse(file, reason, "shader-set records outside the file");
  for (uint32_t i = 0; i < sets; ++i) {
    const uint64_t rec = setTable + uint64_t{i} * setStride;
    ShaderSet s;
    s.hash = file.u32(rec, "shader-set name");
    s.count = file.u8(rec + 4, "shader-set entry count");
    s.stride = file.u16(rec + 6, "shader-set entry stride");
    const uint64_t entries = uint64_t{setTable} + file.u32(rec + 8, "shader-set entries");
    if (!file.ok()) return refuse(file, reason, "");
    if (s.count > 0 && (s.stride < kShaderSetEntryMin || !file.has(entries, uint64_t{s.count} * s.stride)))
      return refuse(file, reason, at("shader set", i) + "entries outside the file");
    s.entriesOffset = static_cast<uint32_t>(entries);
    out.shaderSets.push_back(s);
  }
  out.hasRenderingPass = true;
  return true;
}

bool parseLongForm(QelByteReader& file, Layout& out, std::string& reason) {
  const uint16_t textures = file.u16(56, "texture count");
  const uint16_t targets = file.u16(58, "render-target count");
  const uint16_t passes = file.u16(60, "pass count");
  const uint16_t shaders = file.u16(62, "shader count");
  const uint16_t sets = file.u16(64, "shader-set count");
  const uint16_t texStride = file.u16(66, "texture stride");
  const uint16_t rtStride = file.u16(68, "render-target stride");
  const uint32_t texOffset = file.u32(76, "texture offset");
  const uint32_t rtOffset = file.u32(80, "render-target offset");
  if (!file.ok()) return refuse(file, reason, "");
  // The object data ends where the texture records begin, so this offset gives D even when there
  // are no textures. parsePackage checks it against the header and the file afterwards.
  out.objectSize = texOffset;
  if (textures > 0 && (texStride < kTextureRecordMin || !file.has(texOffset, uint64_t{textures} * texStride)))
    return refuse(file, reason, "texture records outside the file");
  for (uint32_t i = 0; i < textures; ++i) {
    const uint64_t rec = texOffset + uint64_t{i} * texStride;
    Texture t;
    t.offset = file.u32(rec, "texture pixels");
    t.size = file.u32(rec + 4, "texture size");
    t.slotHash = file.u32(rec + 8, "texture slot");
    t.width = file.u32(rec + 12, "texture width");
    t.height = file.u32(rec + 16, "texture height");
    t.format = file.u8(rec + 20, "texture format");
    if (!file.ok()) return refuse(file, reason, "");
    if (!checkTexture(file, t, at("texture", i), reason)) return false;
    out.textures.push_back(t);
  }
  if (targets > 0 && (rtStride < kRTargetRecordMin || !file.has(rtOffset, uint64_t{targets} * rtStride)))
    return refuse(file, reason, "render-target records outside the file");
  for (uint32_t i = 0; i < targets; ++i) {
    const uint64_t rec = rtOffset + uint64_t{i} * rtStride;
    RenderTarget t{file.u32(rec, "render-target name"), file.u32(rec + 4, "render-target width"),
                   file.u32(rec + 8, "render-target height"), file.u8(rec + 12, "render-target format")};
    if (!file.ok()) return refuse(file, reason, "");
    if (sourceBytesPerPixel(t.format) == 0 || t.width > kMaxTextureSide || t.height > kMaxTextureSide)
      return refuse(file, reason, at("render target", i) + "bad size or format");
    out.targets.push_back(t);
  }
  if (shaders > 0 && sets > 0 && passes > 0 && !parseRenderingPass(file, out, shaders, sets, passes, reason)) return false;
  if (out.headerSize >= kPaletteHeader) {
    out.paletteRows = file.u16(96, "palette rows");
    out.paletteOffset = file.u32(100, "palette offset");
    const uint16_t animes = file.u16(98, "palette-animation flag");
    const uint32_t block = file.u32(104, "palette-animation offset");
    if (!file.ok()) return refuse(file, reason, "");
    // Offset 0 would be the header itself: taken as no block.
    if (animes != 0) out.paletteAnimeOffset = block;
  }
  return true;
}

}  // namespace

uint32_t sourceBytesPerPixel(uint32_t format) {
  static constexpr uint8_t kBytes[7] = {4, 3, 2, 2, 2, 1, 1};
  return format < 7 ? kBytes[format] : 0;
}

// `out` is cleared and then filled while reading goes on, so after a false result it may be half
// filled and must not be used.
bool parsePackage(const uint8_t* data, uint64_t size, Layout& out, std::string& reason) {
  out = Layout{};
  reason.clear();
  QelByteReader file(data, size);
  out.headerSize = file.u32(0, "header size");
  out.cellSize = file.u32(24, "cell block size");
  out.cellOffset = file.u32(28, "cell block offset");
  if (!file.ok()) return refuse(file, reason, "");
  out.longForm = out.headerSize > kShortFormMax;
  if (out.longForm) {
    if (!parseLongForm(file, out, reason)) return false;
  } else {
    Texture diffuse{file.u32(20, "diffuse offset"), file.u32(4, "diffuse size"), 0, file.u32(12, "texture width"),
                    file.u32(16, "texture height"), file.u32(8, "texture format")};
    if (!file.ok()) return refuse(file, reason, "");
    out.objectSize = diffuse.offset;
    if (diffuse.width != 0 && diffuse.height != 0) {
      static constexpr uint32_t kDiffuse = hashName("diffuse"), kNormal = hashName("NormalMap");
      diffuse.slotHash = kDiffuse;
      if (!checkTexture(file, diffuse, "diffuse texture: ", reason)) return false;
      out.textures.push_back(diffuse);
      if (out.headerSize == kNormalMapHeader) {
        // The normal map has no dimensions or format of its own in the header and takes those of
        // the diffuse texture.
        Texture normal = diffuse;
        normal.offset = file.u32(52, "normal-map offset");
        normal.size = file.u32(44, "normal-map size");
        normal.slotHash = kNormal;
        if (!file.ok()) return refuse(file, reason, "");
        if (!checkTexture(file, normal, "normal map: ", reason)) return false;
        out.textures.push_back(normal);
      }
    }
  }
  if (out.objectSize < out.headerSize || out.objectSize > size)
    return refuse(file, reason, "object data size " + std::to_string(out.objectSize) + " outside the file");
  if (!file.has(out.cellOffset, out.cellSize)) return refuse(file, reason, "cell block outside the file");
  // Palettes, rectangles and tracks are checked against the first D bytes, because only those are
  // kept as object data. The cell block was checked against the whole file, as it is kept
  // separately.
  QelByteReader obj(data, out.objectSize);
  if (out.paletteRows > 0 && !obj.has(out.paletteOffset, uint64_t{out.paletteRows} * 256 * 4))
    return refuse(file, reason, "palette outside the object data");
  if (out.paletteAnimeOffset != 0) {
    std::string why;
    if (out.paletteAnimeOffset >= out.objectSize) return refuse(file, reason, "palette animations outside the object data");
    if (!qelCheckPaletteBlock(data + out.paletteAnimeOffset, out.objectSize - out.paletteAnimeOffset, why))
      return refuse(file, reason, "palette animations: " + why);
  }
  CellCheck cells;
  if (!checkCells(QelByteReader(data + out.cellOffset, out.cellSize), cells, reason)) return false;
  if (out.headerSize >= kRectHeader) {
    out.rectTable = file.u32(40, "rectangle table offset");
    if (!file.ok()) return refuse(file, reason, "");
    if (!checkRects(obj, out.rectTable, cells.count, reason)) return false;
  }
  return checkTracks(obj, out.headerSize, cells.count, reason);
}

// Goes down the tree: a smaller hash follows the index at byte 12, any other the one at byte 16,
// until the name matches or the child is -1. It finds only tracks placed in that order. The result
// is a record number, not an offset; the record lies at header + number * 28.
int64_t findTrack(const uint8_t* data, uint32_t objectSize, uint32_t hash) {
  uint32_t header = 0;
  if (objectSize < 4) return -1;
  std::memcpy(&header, data, 4);
  QelByteReader obj(data, objectSize);
  const uint64_t records = obj.has(header, kTrackSize) ? (objectSize - header) / kTrackSize : 0;
  int64_t i = records > 0 ? 0 : -1;
  // The parser made sure the tree is in range and has no cycle; the bound
  // keeps a lookup finite whatever the bytes.
  for (uint64_t steps = 0; i >= 0 && static_cast<uint64_t>(i) < records && steps <= records; ++steps) {
    const uint64_t rec = header + uint64_t(i) * kTrackSize;
    const uint32_t h = obj.u32(rec + 4, "track name");
    if (h == hash) return i;
    i = static_cast<int32_t>(obj.u32(rec + (hash < h ? 12 : 16), "track index"));
  }
  return -1;
}

int64_t paletteAnimeBlock(const uint8_t* data, uint32_t objectSize) {
  // Repeats the parser's conditions on the raw header bytes, as no Layout is at hand. The size
  // test has to come first because the fields read here reach up to byte 107.
  if (objectSize < kPaletteHeader || u32At(data, 0) < kPaletteHeader || u16At(data, 98) == 0) return -1;
  const uint32_t block = u32At(data, 104);
  return block != 0 && block < objectSize ? int64_t{block} : -1;
}

int64_t rectTable(const uint8_t* data, uint32_t objectSize) {
  if (objectSize < kRectHeader || u32At(data, 0) < kRectHeader) return -1;
  const uint32_t table = u32At(data, 40);
  return table != 0 ? int64_t{table} : -1;
}

}  // namespace qelosb
