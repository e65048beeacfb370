/*
 * Loads a bitmap font and answers lookups in it. The loader's main() hands the read bytes to
 * qelBuildBMPFont, which checks the header and both kinds of record tree, then gives the font a
 * copy of the leading bytes and a texture set. Lookups read that copy in place: findLanguage
 * yields a pointer to a language's glyph tree and findGlyph searches from it, so the pointer is
 * good only while the same header is set.
 */
#include "engine/graphics/font/QelResBMPFont.h"

#include <cstring>
#include <set>
#include <vector>

#include "engine/core/data/QelByteReader.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxResources.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelScrambleKeys.h"

namespace {
// Both record kinds begin with a hash and two links, at 4 for smaller hashes and at 8 for larger
// ones. Links are record numbers counted from the tree's start, and -1 ends a branch.
constexpr uint32_t kLanguageTable = 48, kLanguageRecord = 20, kGlyphRecord = 28;

// Walks a record tree from record 0 and fails when a link leaves the bytes or
// a record is reached twice, so later searches end.
bool checkTree(QelByteReader& r, uint64_t base, uint64_t records, uint32_t stride, uint32_t linkAt, const char* what,
               std::string& reason, std::vector<uint64_t>* visit = nullptr) {
  // A record is accepted once at most, which bounds the walk even when a read has failed; read
  // failures are reported after the loop. A record reachable by two paths is refused too, not just
  // a loop.
  std::set<int64_t> seen;
  std::vector<int64_t> todo{0};
  while (!todo.empty()) {
    const int64_t i = todo.back();
    todo.pop_back();
    if (i == -1) continue;
    // Zero records fail here as well, since record 0 is the first one visited; callers make sure
    // there is at least one.
    if (i < 0 || static_cast<uint64_t>(i) >= records || !seen.insert(i).second) {
      reason = std::string(what) + " tree link to record " + std::to_string(i) + " is out of range or loops";
      return false;
    }
    const uint64_t rec = base + uint64_t(i) * stride;
    todo.push_back(static_cast<int32_t>(r.u32(rec + linkAt, what)));
    todo.push_back(static_cast<int32_t>(r.u32(rec + linkAt + 4, what)));
    if (visit) visit->push_back(rec);
  }
  if (!r.ok()) reason = r.failure().describe();
  return r.ok();
}
}  // namespace

QelResBMPFont::~QelResBMPFont() {
  QelSharedLockScope lock;
  mTextureSet.reset();
  mHeader.reset();
}

void QelResBMPFont::setHeader(QelSharedBuffer* header) {
  QelSharedLockScope lock;
  mHeader = header;
}

void QelResBMPFont::setTextureSet(QelSGraEng::QelTextureSet* set) {
  QelSharedLockScope lock;
  mTextureSet = set;
}

const uint8_t* QelResBMPFont::findLanguage(uint32_t codeHash) const {
  if (!mHeader) return nullptr;
  QelByteReader r(mHeader->data(), static_cast<uint64_t>(mHeader->size()));
  const uint32_t count = r.u32(20, "language count");
  int64_t i = count > 0 ? 0 : -1;
  // A descent, not a scan: each step compares hashes and follows one link, for at most count + 1
  // steps.
  for (uint32_t steps = 0; i >= 0 && i < count && steps <= count && r.ok(); ++steps) {
    const uint64_t rec = kLanguageTable + uint64_t(i) * kLanguageRecord;
    const uint32_t h = r.u32(rec, "language code");
    if (h == codeHash) {
      // A language that is listed but not marked present counts as not found.
      if (r.u32(rec + 12, "language present") == 0) return nullptr;
      const uint32_t tree = r.u32(rec + 16, "language glyph tree");
      return r.bytes(tree, kGlyphRecord, "glyph tree");
    }
    i = static_cast<int32_t>(r.u32(rec + (codeHash < h ? 4 : 8), "language link"));
  }
  return nullptr;
}

bool QelResBMPFont::findGlyph(const uint8_t* tree, uint32_t nameHash, Glyph& out) const {
  if (!mHeader || tree == nullptr) return false;
  const uint8_t* base = mHeader->data();
  const uint64_t size = static_cast<uint64_t>(mHeader->size());
  // The pointer must lie inside the current header, since the reads below go by offset from its
  // start.
  if (tree < base || tree >= base + size) return false;
  const uint64_t start = static_cast<uint64_t>(tree - base);
  QelByteReader r(base, size);
  const uint64_t records = (size - start) / kGlyphRecord;
  int64_t i = 0;
  // The loader checked the tree; the step bound keeps a search finite anyway.
  for (uint64_t steps = 0; i >= 0 && static_cast<uint64_t>(i) < records && steps <= records && r.ok(); ++steps) {
    const uint64_t rec = start + uint64_t(i) * kGlyphRecord;
    const uint32_t h = r.u32(rec, "glyph name");
    if (h == nameHash) {
      out.x = r.u16(rec + 12, "glyph x");
      out.y = r.u16(rec + 14, "glyph y");
      out.width = static_cast<int16_t>(r.u16(rec + 16, "glyph width"));
      out.height = static_cast<int16_t>(r.u16(rec + 18, "glyph height"));
      out.advance = static_cast<int16_t>(r.u16(rec + 20, "glyph advance"));
      out.bearingX = static_cast<int16_t>(r.u16(rec + 24, "glyph bearing x"));
      out.bearingY = static_cast<int16_t>(r.u16(rec + 26, "glyph bearing y"));
      return r.ok();
    }
    i = static_cast<int32_t>(r.u32(rec + (nameHash < h ? 4 : 8), "glyph link"));
  }
  return false;
}

namespace {
uint32_t headerWord(const QelSharedBuffer::SPtr& header, uint64_t at) {
  if (!header) return 0;
  QelByteReader r(header->data(), static_cast<uint64_t>(header->size()));
  const uint32_t v = r.u32(at, "font header");
  return r.ok() ? v : 0;
}
}  // namespace

int32_t QelResBMPFont::ascent() const { return static_cast<int32_t>(headerWord(mHeader, 12)); }
int32_t QelResBMPFont::descent() const { return static_cast<int32_t>(headerWord(mHeader, 16)); }
uint32_t QelResBMPFont::pageWidth() const { return headerWord(mHeader, 24); }
uint32_t QelResBMPFont::pageHeight() const { return headerWord(mHeader, 28); }
// The second-lowest byte of the word at 32: 0x0302 gives 3.
uint8_t QelResBMPFont::centring() const { return static_cast<uint8_t>(headerWord(mHeader, 32) >> 8); }
float QelResBMPFont::nominalSize() const {
  // The word holds the bits of a float: 0x41800000 is 16.0.
  const uint32_t bits = headerWord(mHeader, 36);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The checks come before the first setter, so a refused file leaves res as it was. A font with a
// zero page width or height is accepted without a texture and still gets an empty set.
bool qelBuildBMPFont(QelResBMPFont& res, const QelSharedBuffer& file, std::string& reason) {
  QelByteReader r(file.data(), static_cast<uint64_t>(file.size()));
  const uint32_t languages = r.u32(20, "font language count");
  const uint32_t width = r.u32(24, "font page width");
  const uint32_t height = r.u32(28, "font page height");
  const uint32_t format = r.u8(32, "font page format");
  const uint32_t header = r.u32(40, "font header size");
  const uint32_t pageSize = r.u32(44, "font page size");
  if (!r.ok()) {
    reason = r.failure().describe();
    return false;
  }
  // Records are checked through a view of the header bytes alone, because only those are kept; a
  // record reaching into the page data would pass against the whole file and be missing later.
  QelByteReader kept = r.sub(0, header, "font header");
  const bool page = width != 0 && height != 0;
  if (!r.ok() || (page && !r.has(header, pageSize)) || (page && format > 6) || width > 8192 || height > 8192 ||
      !kept.has(kLanguageTable, uint64_t{languages} * kLanguageRecord)) {
    reason = r.ok() ? "font page or language table outside the file" : r.failure().describe();
    return false;
  }
  std::vector<uint64_t> records;
  if (languages > 0 &&
      !checkTree(kept, kLanguageTable, languages, kLanguageRecord, 4, "language", reason, &records))
    return false;
  for (uint64_t rec : records) {
    if (kept.u32(rec + 12, "language present") == 0) continue;
    const uint32_t tree = kept.u32(rec + 16, "language glyph tree");
    if (!kept.has(tree, kGlyphRecord)) {
      reason = "glyph tree outside the font header";
      return false;
    }
    // A tree may use anything up to the end of the header: with a header of 1000 bytes and a tree
    // at 400 there is room for 600 / 28 = 21 records, so links may go up to 20.
    if (!checkTree(kept, tree, (header - tree) / kGlyphRecord, kGlyphRecord, 4, "glyph", reason)) return false;
  }
  QelSharedBuffer::SPtr head(new QelSharedBuffer(static_cast<int32_t>(header)));
  std::memcpy(head->data(), file.data(), header);
  res.setHeader(head.get());
  QelTSharedPointer<QelSGraEng::QelTextureSet> set(new QelSGraEng::QelTextureSet);
  if (page) {
    using G = QelSGraEng;
    QelTSharedPointer<G::QelResTexture> texture(new G::QelResTexture);
    // The create command goes in ahead of the write that fills the texture.
    QelGraCmd::QelCmdBuffer::push(G::CmdCreateTex(texture.get(), 0, format, width, height, 0));
    QelSharedBuffer::SPtr pixels(new QelSharedBuffer(static_cast<int32_t>(pageSize)));
    if (pageSize > 0) std::memcpy(pixels->data(), file.data() + header, pageSize);
    QelGraCmd::QelCmdBuffer::push(G::CmdWriteTex(texture->handle(), pixels.get(), format, 0, 0,
                                                 static_cast<int32_t>(width), static_cast<int32_t>(height)));
    set->setTexture(hashName("diffuse"), texture.get());
  }
  res.setTextureSet(set.get());
  return true;
}

QelResUpdaterLoadBFB::QelResUpdaterLoadBFB(const std::string&) {
  if (findOrCreate("BMPFont12.bfb", mRes)) return;
  startRead(kQelPathShared, kQelReadScrambled | kQelReadCompressed, kQelKeyBitmapFont);
}

bool QelResUpdaterLoadBFB::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coWaitRead);
  if (mStatus == kStatusLoaded) {
    std::string reason;
    if (!qelBuildBMPFont(*mRes, *readData(), reason)) refuseData(reason);
  }
  // Reached after a failed read or a refused file too, so the load is finished in each case.
  finishLoad(mRes.get());
  QEL_CO_RETURN();
  QEL_CO_END();
}
