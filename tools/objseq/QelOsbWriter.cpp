/*
 * Builds a package's bytes from a Package description: header, track table, emitters, nodes and
 * keys, palettes, hit rectangles, then textures and the cell block last. writePackage picks a
 * short or long header, and sections are appended in file order while their offsets and counts are
 * patched back into fixed header positions. Out carries the growing bytes through the helpers. Its
 * setters do not grow the buffer, so space is reserved before it is filled. Offset bases differ:
 * many count from the file start, but cells count from their own record, and shaders and shader
 * sets from their table.
 */
#include "tools/objseq/QelOsbWriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/text/QelHashName.h"

namespace qelosbwriter {
namespace {

// A name of '#' and eight hex digits is taken as the hash itself: "#0000002a" gives 42. Something
// like "#2a" has the wrong length and is hashed as text. An empty name gives 0, which the records
// hold where no name is set.
uint32_t hashOf(const std::string& name) {
  if (name.size() == 9 && name[0] == '#' &&
      name.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
    return static_cast<uint32_t>(std::stoul(name.substr(1), nullptr, 16));
  return name.empty() ? 0 : hashName(name.c_str());
}

// Positions are offsets because reserve and append may move the buffer. The setters write in place
// and need the bytes to exist already.
class Out {
 public:
  Bytes b;
  uint32_t pos() const { return static_cast<uint32_t>(b.size()); }
  // Rounds the length up to a multiple of 4 with zero bytes: 5 becomes 8, and 8 stays 8.
  void align() { b.resize((b.size() + 3) & ~size_t{3}, 0); }
  uint32_t reserve(uint32_t n) {
    const uint32_t at = pos();
    b.resize(b.size() + n, 0);
    return at;
  }
  void u8(uint32_t at, uint8_t v) { b[at] = v; }
  void u16(uint32_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); }
  void u32(uint32_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
  void f32(uint32_t at, float v) { std::memcpy(&b[at], &v, 4); }
  uint32_t append(const Bytes& bytes) {
    const uint32_t at = pos();
    b.insert(b.end(), bytes.begin(), bytes.end());
    return at;
  }
};

// Record indices of a search tree over the sorted hashes: the middle of each
// range comes first, so record 0 is the root.
void treeOrder(const std::vector<size_t>& sorted, size_t lo, size_t hi, std::vector<size_t>& order) {
  if (lo >= hi) return;
  const size_t mid = (lo + hi) / 2;
  // Numbers a node before its children, the whole smaller side before the larger. Five sorted
  // items come out as 2, 1, 0, 4, 3.
  order.push_back(sorted[mid]);
  treeOrder(sorted, lo, mid, order);
  treeOrder(sorted, mid + 1, hi, order);
}

// Fills the track table, which the caller has already reserved, and appends the emitters, node
// tables and key tracks behind it. Three numberings meet here: a track's index in p.tracks, its
// place in hash order, and its record number in the table. `offsets` describes p.tracks[0], which
// need not be record 0.
void writeTracks(Out& o, const Package& p, uint32_t table, Offsets& offsets) {
  const size_t n = p.tracks.size();
  std::vector<size_t> sorted(n);
  for (size_t i = 0; i < n; ++i) sorted[i] = i;
  std::sort(sorted.begin(), sorted.end(),
            [&](size_t a, size_t b) { return hashOf(p.tracks[a].name) < hashOf(p.tracks[b].name); });
  std::vector<size_t> order;
  treeOrder(sorted, 0, n, order);
  std::vector<int32_t> recordOf(n);
  // Inverts `order`: from a track's index to its record number.
  for (size_t r = 0; r < n; ++r) recordOf[order[r]] = static_cast<int32_t>(r);
  // Child links: walk the tree again with the same ranges.
  struct Range { size_t lo, hi; };
  std::vector<int32_t> smaller(n, -1), larger(n, -1);
  std::vector<Range> todo{{0, n}};
  while (!todo.empty()) {
    Range r = todo.back();
    todo.pop_back();
    if (r.lo >= r.hi) continue;
    const size_t mid = (r.lo + r.hi) / 2;
    const size_t self = sorted[mid];
    // A child is the middle of its half, computed as treeOrder computes it; if the two formulas
    // differed, links would lead to the wrong records. With five tracks the root's children are
    // sorted[1] and sorted[4], which are records 1 and 3.
    if (r.lo < mid) smaller[self] = recordOf[sorted[(r.lo + mid) / 2]];
    if (mid + 1 < r.hi) larger[self] = recordOf[sorted[(mid + 1 + r.hi) / 2]];
    todo.push_back({r.lo, mid});
    todo.push_back({mid + 1, r.hi});
  }
  std::vector<uint32_t> emitterAt(p.emitters.size(), 0);
  // Emitter records first, so node records can point at them.
  for (size_t e = 0; e < p.emitters.size(); ++e) {
    const Emitter& em = p.emitters[e];
    const uint32_t at = o.reserve(68);
    emitterAt[e] = at;
    o.u32(at + 4, hashOf(em.object));
    o.u32(at + 8, hashOf(em.track));
    const float values[] = {em.rate, em.fadeIn, em.hold, em.fadeOut, em.cone, em.box[0], em.box[1], em.box[2],
                            em.minSpeed, em.speedRange, em.accel[0], em.accel[1], em.accel[2]};
    for (size_t i = 0; i < 13; ++i) o.f32(at + 12 + 4 * static_cast<uint32_t>(i), values[i]);
    o.u8(at + 64, em.flags);
  }
  // Runs in list order, so node data lies in that order while each record goes to the slot its
  // hash gave it. The record's first word is left zero, because it may share its bytes with the
  // last header field.
  for (size_t t = 0; t < n; ++t) {
    const Track& track = p.tracks[t];
    const uint32_t rec = table + 28 * static_cast<uint32_t>(recordOf[t]);
    o.u32(rec + 4, hashOf(track.name));
    o.f32(rec + 8, track.length);
    o.u32(rec + 12, static_cast<uint32_t>(smaller[t]));
    o.u32(rec + 16, static_cast<uint32_t>(larger[t]));
    o.u32(rec + 20, static_cast<uint32_t>(track.nodes.size()));
    // A track without nodes keeps a node offset of 0.
    if (track.nodes.empty()) continue;
    // The first node's size is the step between records, so a later node may be smaller but not
    // larger. With sizes 72 and 52 the second record starts 72 bytes on, states 52 as its own
    // size, and is followed by 20 unused bytes.
    const uint32_t stride = track.nodes[0].recordSize;
    const uint32_t nodes = o.reserve(stride * static_cast<uint32_t>(track.nodes.size()));
    o.u32(rec + 24, nodes);
    if (t == 0) offsets.firstNodeTable = nodes;
    for (size_t i = 0; i < track.nodes.size(); ++i) {
      const Node& node = track.nodes[i];
      if (node.recordSize > stride) throw std::invalid_argument("node record larger than the table's first");
      const uint32_t at = nodes + stride * static_cast<uint32_t>(i);
      const uint32_t size = node.recordSize;
      o.u32(at, size);
      o.u32(at + 4, hashOf(node.name));
      o.u32(at + 8, hashOf(node.parent));
      o.u32(at + 12, static_cast<uint32_t>(node.tracks.size()));
      // A negative index means no emitter. An index past the list throws from at() instead of
      // storing a wrong offset.
      o.u32(at + 24, node.emitter >= 0 ? emitterAt.at(static_cast<size_t>(node.emitter)) : 0xffffffffu);
      o.u32(at + 28, node.colorBlend);
      o.u32(at + 32, node.attachKind);
      o.u32(at + 36, hashOf(node.attachObject));
      o.u32(at + 40, hashOf(node.attachTrack));
      // The fields before byte 44 are written whatever the size; these later groups only when the
      // record is long enough to hold them whole, so a 60-byte record gets light and trail but no
      // shader names.
      if (size >= 52) {
        o.f32(at + 44, node.light);
        o.u8(at + 48, node.lightFlag);
      }
      if (size >= 60) {
        o.u32(at + 52, node.trailPoints);
        o.f32(at + 56, node.trailWidth);
      }
      if (size >= 72) {
        o.u32(at + 60, hashOf(node.shaderObject));
        o.u32(at + 64, hashOf(node.shaderSet));
        o.u32(at + 68, node.alphaBlend);
      }
      // Only the first key track's offset is stored, so a node's tracks must lie back to back with
      // nothing appended between them. One with two keys takes 20 + 2 * 20 = 60 bytes.
      uint32_t first = o.pos();
      o.u32(at + 16, first);
      if (t == 0 && i == 0) offsets.firstKeyTrack = first;
      for (const KeyTrack& kt : node.tracks) {
        const uint32_t head = o.reserve(20 + 20 * static_cast<uint32_t>(kt.keys.size()));
        o.u32(head + 4, static_cast<uint32_t>(kt.keys.size()));
        o.u32(head + 8, kt.slot);
        o.u32(head + 12, kt.loops ? 1 : 0);
        o.u32(head + 16, kt.loopKey);
        for (size_t k = 0; k < kt.keys.size(); ++k) {
          const Key& key = kt.keys[k];
          const uint32_t ka = head + 20 + 20 * static_cast<uint32_t>(k);
          o.f32(ka, key.time);
          o.u32(ka + 4, key.interp);
          // A cell key holds a 16-bit integer, other slots a float in the same place. The cast
          // drops a fraction, and the two bytes after the integer stay zero.
          if (kt.slot == kCell) o.u16(ka + 8, static_cast<uint16_t>(key.value));
          else o.f32(ka + 8, key.value);
          o.f32(ka + 12, key.in);
          o.f32(ka + 16, key.out);
        }
      }
    }
  }
}

// Returns the offset of the block, which opens with the cell count. Records follow as one run,
// then each cell's vertices and indices.
uint32_t writeCells(Out& o, const std::vector<Cell>& cells) {
  const uint32_t block = o.reserve(4 + 24 * static_cast<uint32_t>(cells.size()));
  o.u32(block, static_cast<uint32_t>(cells.size()));
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    const uint32_t rec = block + 4 + 24 * static_cast<uint32_t>(i);
    // Floats per vertex, used to turn the length of the vertex list into a count: 20 floats at 5
    // each are 4 vertices.
    const uint32_t per = c.kind == 0 ? 5 : 9;
    const uint32_t vtx = o.reserve(4 * static_cast<uint32_t>(c.vertices.size()));
    for (size_t v = 0; v < c.vertices.size(); ++v) o.f32(vtx + 4 * static_cast<uint32_t>(v), c.vertices[v]);
    const uint32_t idx = o.reserve(2 * static_cast<uint32_t>(c.indices.size()));
    for (size_t k = 0; k < c.indices.size(); ++k) o.u16(idx + 2 * static_cast<uint32_t>(k), c.indices[k]);
    // An odd number of 16-bit indices would leave the next cell's floats off a 4-byte boundary.
    o.align();
    o.u32(rec, 24);
    o.u32(rec + 4, c.kind);
    // Offsets count from this record, not from the block or the file. For a single quad cell the
    // vertices are at 24 and the indices at 24 + 80 = 104.
    o.u32(rec + 8, vtx - rec);
    o.u32(rec + 12, idx - rec);
    o.u32(rec + 16, static_cast<uint32_t>(c.vertices.size()) / per);
    o.u32(rec + 20, static_cast<uint32_t>(c.indices.size()));
  }
  return block;
}

// Appends what only the long header can point at. For targets, passes, shaders and shader sets in
// turn, the header gets a count from byte 58, a record size from byte 68 and a table offset from
// byte 80. The texture records are already reserved by writePackage, which also fills their three
// header fields.
void writeLongRecords(Out& o, const Package& p, uint32_t textures) {
  for (size_t i = 0; i < p.textures.size(); ++i) {
    const Texture& t = p.textures[i];
    const uint32_t rec = textures + 24 * static_cast<uint32_t>(i);
    const uint32_t px = o.append(t.pixels);
    o.align();
    o.u32(rec, px);
    o.u32(rec + 4, static_cast<uint32_t>(t.pixels.size()));
    o.u32(rec + 8, hashOf(t.slot));
    o.u32(rec + 12, t.width);
    o.u32(rec + 16, t.height);
    o.u8(rec + 20, static_cast<uint8_t>(t.format));
  }
  const uint32_t rts = o.reserve(16 * static_cast<uint32_t>(p.targets.size()));
  for (size_t i = 0; i < p.targets.size(); ++i) {
    const uint32_t rec = rts + 16 * static_cast<uint32_t>(i);
    o.u32(rec, hashOf(p.targets[i].name));
    o.u32(rec + 4, p.targets[i].width);
    o.u32(rec + 8, p.targets[i].height);
    o.u8(rec + 12, static_cast<uint8_t>(p.targets[i].format));
  }
  o.u16(58, static_cast<uint16_t>(p.targets.size()));
  o.u16(68, 16);
  o.u32(80, rts);
  const uint32_t passes = o.pos();
  for (const Bytes& pass : p.passes) {
    Bytes rec = pass;
    // Forces the stated record size: shorter passes are padded with zeros and longer ones cut, so
    // pass i is at passes + 100 * i.
    rec.resize(100, 0);
    o.append(rec);
  }
  o.u16(60, static_cast<uint16_t>(p.passes.size()));
  o.u16(70, 100);
  o.u32(84, passes);
  // Shader table: records, then their attributes, names and bytes.
  const uint32_t shaders = o.reserve(28 * static_cast<uint32_t>(p.shaders.size()));
  for (size_t i = 0; i < p.shaders.size(); ++i) {
    const Shader& s = p.shaders[i];
    const uint32_t rec = shaders + 28 * static_cast<uint32_t>(i);
    o.u32(rec, hashOf(s.name));
    o.u8(rec + 4, static_cast<uint8_t>(s.kind));
    o.u8(rec + 5, static_cast<uint8_t>(s.attrs.size()));
    o.u16(rec + 6, 16);
    const uint32_t attrs = o.reserve(16 * static_cast<uint32_t>(s.attrs.size()));
    // Offsets in the shader table count from its start, unlike the texture and target offsets
    // above, which count from the file's.
    o.u32(rec + 8, attrs - shaders);
    for (size_t a = 0; a < s.attrs.size(); ++a) {
      const uint32_t ar = attrs + 16 * static_cast<uint32_t>(a);
      o.u32(ar, s.attrs[a].type);
      o.u32(ar + 4, s.attrs[a].usage);
      o.u32(ar + 8, s.attrs[a].usageIndex);
      Bytes name(s.attrs[a].name.begin(), s.attrs[a].name.end());
      // The name's length is not stored, so the zero byte marks its end.
      name.push_back(0);
      o.u32(ar + 12, o.append(name) - shaders);
    }
    o.u32(rec + 12, static_cast<uint32_t>(s.uniformLayout.size()));
    o.u32(rec + 16, o.append(s.uniformLayout) - shaders);
    o.u32(rec + 20, static_cast<uint32_t>(s.code.size()));
    o.u32(rec + 24, o.append(s.code) - shaders);
    // Names and code can have any length; this brings the next shader's attribute records back to
    // a 4-byte boundary.
    o.align();
  }
  o.u16(62, static_cast<uint16_t>(p.shaders.size()));
  o.u16(72, 28);
  o.u32(88, shaders);
  const uint32_t sets = o.reserve(12 * static_cast<uint32_t>(p.shaderSets.size()));
  for (size_t i = 0; i < p.shaderSets.size(); ++i) {
    const ShaderSet& s = p.shaderSets[i];
    const uint32_t rec = sets + 12 * static_cast<uint32_t>(i);
    o.u32(rec, hashOf(s.name));
    o.u8(rec + 4, static_cast<uint8_t>(s.entries.size()));
    o.u16(rec + 6, 16);
    const uint32_t entries = o.reserve(16 * static_cast<uint32_t>(s.entries.size()));
    // Counts from the start of the set table, as shader offsets count from theirs.
    o.u32(rec + 8, entries - sets);
    for (size_t e = 0; e < s.entries.size(); ++e) {
      const uint32_t er = entries + 16 * static_cast<uint32_t>(e);
      o.u32(er, s.entries[e].passKey);
      // Entries name their shaders by hash, not by index, so the order of p.shaders does not
      // matter to them.
      o.u32(er + 4, hashOf(s.entries[e].vertex));
      o.u32(er + 8, hashOf(s.entries[e].pixel));
      o.u32(er + 12, s.entries[e].flags);
    }
  }
  o.u16(64, static_cast<uint16_t>(p.shaderSets.size()));
  o.u16(74, 12);
  o.u32(92, sets);
}

}  // namespace

// The quad is centred on the origin: a width of 16 runs from -8 to 8. Each corner is five floats,
// x, y, z, u and v.
Cell quadCell(float w, float h, float u0, float v0, float u1, float v1) {
  Cell c;
  const float x = w / 2, y = h / 2;
  // Bottom-left, top-left, top-right, bottom-right; V = 0 is the top row.
  c.vertices = {-x, -y, 0, u0, v1, -x, y, 0, u0, v0, x, y, 0, u1, v0, x, -y, 0, u1, v1};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  c.indices = {0, 1, 2, 0, 2, 3};
  return c;
}

Bytes solidPixels(uint32_t width, uint32_t height, uint32_t argb) {
  // Widening the first factor makes the whole product size_t, so a large image does not wrap at 32
  // bits.
  Bytes out(size_t{width} * height * 4);
  // On a little-endian machine the bytes are blue, green, red, alpha: 0xff112233 is stored as 33
  // 22 11 ff.
  for (size_t i = 0; i < out.size(); i += 4) std::memcpy(&out[i], &argb, 4);
  return out;
}

// One texture in the "diffuse" slot does not need the long header, so `longForm` alone decides
// which form this package takes.
Package whiteQuadPackage(float cellSize, bool longForm) {
  Package p;
  p.longForm = longForm;
  p.textures.push_back({"diffuse", 4, 4, 0, solidPixels(4, 4, 0xffffffffu)});
  p.cells.push_back(quadCell(cellSize, cellSize));
  return p;
}

Package stillPackage() {
  Package p;
  p.cells.push_back(quadCell(16, 16));
  return p;
}

// The single cell track has two step keys with the same value, so the picture does not change. The
// package needs at least one cell for it to show.
void addStillTrack(Package& p, const std::string& name, float length) {
  Node body;
  body.name = "body";
  body.tracks = {{kCell, {{0, kStep, 0}, {1, kStep, 0}}}};
  p.tracks.push_back({name, length, {body}});
}

Bytes writePackage(const Package& p) {
  Offsets offsets;
  return writePackage(p, offsets);
}

// The order of the sections is part of the result: the track table must directly follow the
// header, the texture data must start at `d`, and the cell block must come last. Throws
// std::invalid_argument when the header size and the tracks cannot be laid out together.
Bytes writePackage(const Package& p, Offsets& offsets) {
  // The long header is used when asked for, or when the package holds something listed here that
  // the short one has no field for.
  const bool longForm = p.longForm || p.textures.size() > 2 || p.paletteRows > 0 || !p.paletteGroups.empty() ||
                        !p.targets.empty() ||
                        !p.shaders.empty() || (p.headerSize > 56) ||
                        (!p.textures.empty() && p.textures[0].slot != "diffuse");
  const bool normal = !longForm && p.textures.size() == 2;
  // A given size is kept as it is; 0 picks the default for the form, 56 in the short form only
  // when a second texture needs the normal-map offset.
  uint32_t h = p.headerSize ? p.headerSize : (longForm ? 108 : (normal ? 56 : 52));
  const uint32_t fields = longForm ? 108 : 56;
  // The track table starts at H. Over the last header field it may only lay
  // its first word, which is not read: a 52-byte header ends before the
  // normal-map offset (read only when H is 56), 55 and 107 bytes overlap one.
  if (!p.tracks.empty() && h < fields && h != 52 && fields - h > 4)
    throw std::invalid_argument("the track table would cover header fields");
  Out o;
  // Reserves the full set of fields even for a shorter header, since the code below writes them at
  // fixed positions.
  o.reserve(std::max(h, fields));
  o.u32(0, h);
  // Cuts the reserve back so that the table starts exactly at H. A 52-byte header reserves 56
  // bytes and is cut to 52; the first 28-byte track record then covers the removed bytes, so later
  // writes there still land inside the buffer.
  if (h < o.pos() && !p.tracks.empty()) o.b.resize(h);
  const uint32_t table = o.reserve(28 * static_cast<uint32_t>(p.tracks.size()));
  offsets.trackTable = table;
  writeTracks(o, p, table, offsets);
  uint32_t palette = 0;
  if (p.paletteRows > 0) {
    palette = o.append(p.palette);
    o.align();
  }
  o.align();
  // The block's offsets count from its own start, so it is appended unchanged. 0 can mean no block
  // because the header always lies before it.
  const uint32_t paletteAnimes = p.paletteGroups.empty() ? 0 : o.append(qelgfxwriter::writePaletteBlock(p.paletteGroups));
  o.align();
  if (!p.cellRects.empty()) {
    // Sized by the cells, not by cellRects, so cells past the end of that list read as two empty
    // lists. Inside this block `table` and `h` hide the track table and the header size.
    const uint32_t table = o.reserve(16 * static_cast<uint32_t>(p.cells.size()));
    for (size_t c = 0; c < p.cellRects.size() && c < p.cells.size(); ++c) {
      const std::vector<HitRect>* lists[2] = {&p.cellRects[c].list1, &p.cellRects[c].list2};
      for (uint32_t l = 0; l < 2; ++l) {
        const uint32_t rects = o.reserve(20 * static_cast<uint32_t>(lists[l]->size()));
        for (size_t r = 0; r < lists[l]->size(); ++r) {
          const HitRect& h = (*lists[l])[r];
          const uint32_t at = rects + 20 * static_cast<uint32_t>(r);
          o.u32(at, static_cast<uint32_t>(h.x));
          o.u32(at + 4, static_cast<uint32_t>(h.y));
          o.u32(at + 8, static_cast<uint32_t>(h.width));
          o.u32(at + 12, static_cast<uint32_t>(h.height));
          o.u32(at + 16, h.attr);
        }
        // Each cell has two pairs of count and offset, 8 bytes apart: the second list of cell 2 is
        // at table + 32 + 8 = table + 40.
        const uint32_t entry = table + 16 * static_cast<uint32_t>(c) + 8 * l;
        o.u32(entry, static_cast<uint32_t>(lists[l]->size()));
        o.u32(entry + 4, rects);
      }
    }
    o.u32(40, table);
  }
  // End of the object part. The texture table or the first texture's pixels must be the next thing
  // added, because the header stores `d` as their position.
  const uint32_t d = o.pos();
  offsets.objectSize = d;
  if (longForm) {
    o.u16(56, static_cast<uint16_t>(p.textures.size()));
    o.u16(66, 24);
    o.u32(76, d);
    // Written whatever the header size: a shorter header leaves them unread.
    if (p.paletteRows > 0) {
      o.u16(96, static_cast<uint16_t>(p.paletteRows));
      o.u32(100, palette);
    }
    if (paletteAnimes != 0) {
      o.u16(98, 1);
      o.u32(104, paletteAnimes);
    }
    // This lands exactly at `d`, which byte 76 already names.
    const uint32_t textures = o.reserve(24 * static_cast<uint32_t>(p.textures.size()));
    writeLongRecords(o, p, textures);
  } else {
    // Stored even without a texture; the size, format and dimensions then stay 0.
    o.u32(20, d);
    if (!p.textures.empty()) {
      const Texture& t = p.textures[0];
      o.append(t.pixels);
      o.u32(4, static_cast<uint32_t>(t.pixels.size()));
      o.u32(8, t.format);
      o.u32(12, t.width);
      o.u32(16, t.height);
      o.align();
      // With a requested 52-byte header the second texture is not stored, as its offset field
      // would fall in the first track record. For a stored one only the byte count and offset are
      // kept.
      if (normal && h >= 56) {
        o.u32(44, static_cast<uint32_t>(p.textures[1].pixels.size()));
        o.u32(52, o.append(p.textures[1].pixels));
        o.align();
      }
    }
  }
  const uint32_t cells = writeCells(o, p.cells);
  offsets.cellBlock = cells;
  // The length is measured from the end of the buffer, so nothing may be appended between
  // writeCells and this line.
  o.u32(24, o.pos() - cells);
  o.u32(28, cells);
  return o.b;
}

}  // namespace qelosbwriter

// Emits the vectors' members in this object file, where code that declares them extern can link to
// them. The element types must be complete at this point.
template class std::vector<qelosbwriter::Key>;
template class std::vector<qelosbwriter::KeyTrack>;
template class std::vector<qelosbwriter::Emitter>;
template class std::vector<qelosbwriter::Node>;
template class std::vector<qelosbwriter::Track>;
template class std::vector<qelosbwriter::Cell>;
template class std::vector<qelosbwriter::Texture>;
template class std::vector<qelosbwriter::RenderTarget>;
template class std::vector<qelosbwriter::VertexAttr>;
template class std::vector<qelosbwriter::Shader>;
template class std::vector<qelosbwriter::ShaderSetEntry>;
template class std::vector<qelosbwriter::ShaderSet>;
template class std::vector<qelosbwriter::HitRect>;
template class std::vector<qelosbwriter::CellRects>;
