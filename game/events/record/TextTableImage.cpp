/*
 * Turns a Source into one flat byte image, checks such an image, and looks records up in its raw
 * bytes. writeImage measures everything first, allocates once, then fills the tables while
 * appending strings to a pool behind them. Sections and paragraphs are sorted by hash and then
 * laid out through treeOrder, the order findRecord walks. findRecord gets no image size, so it
 * relies on the bounds that checkImage tests.
 */
#include "game/events/record/TextTableImage.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/core/data/QelByteReader.h"
#include "engine/core/text/QelHashName.h"

namespace TextTable {

namespace {

// Continues a name hash over more bytes, as if they followed in one text.
uint32_t hashMore(uint32_t h, std::string_view bytes) {
  // Each byte is added as a signed value, so one of 0x80 or above lowers the sum: 0xC3 adds -61.
  // The casts pin this down because plain char is signed on some platforms and unsigned on others,
  // which would give UTF-8 text different hashes. Sum and product wrap modulo 2 to the 32nd.
  for (char c : bytes) h = (h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)))) * 141u;
  return h;
}

// The vector is not grown here: at + 3 must already lie inside it.
void put32(std::vector<uint8_t>& out, uint64_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Places sorted record mid as the root of the half-open range lo to hi, then the left part, then
// the right, and returns the root's index in out. For four records the sorted numbers come out as
// 2, 1, 0, 3: slot 0 has children 1 and 3, and slot 1 has only the left child 2.
int32_t buildTree(uint32_t lo, uint32_t mid, uint32_t hi, std::vector<TreeSlot>& out) {
  const int32_t at = static_cast<int32_t>(out.size());
  out.push_back({mid, kNoChild, kNoChild});
  if (lo < mid) {
    const int32_t left = buildTree(lo, (lo + mid) / 2, mid, out);
    // The recursive call may grow out and move its elements, so the parent is reached by index
    // after the call and not through a reference taken before it.
    out[at].left = left;
  }
  if (mid + 1 < hi) {
    const int32_t right = buildTree(mid + 1, (hi + mid + 1) / 2, hi, out);
    out[at].right = right;
  }
  return at;
}

}  // namespace

// Assembling single bytes makes the result independent of the host's byte order and lets p have
// any alignment. Four bytes must be readable at p.
uint32_t readU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Hashes the pieces one after the other without building the joined text: label "A", page 0 and
// language "en" give the hash of "A:0:en". A null label or language counts as empty.
uint32_t paragraphKey(const char* label, uint32_t page, const char* language) {
  const std::string digits = std::to_string(page);
  uint32_t h = hashMore(kQelHashStart, label ? label : "");
  h = hashMore(h, ":");
  h = hashMore(h, digits);
  h = hashMore(h, ":");
  return hashMore(h, language ? language : "");
}

std::vector<TreeSlot> treeOrder(uint32_t n) {
  std::vector<TreeSlot> out;
  out.reserve(n);
  if (n > 0) buildTree(0, n / 2, n, out);
  return out;
}

// Serves both tree tables, because each keeps its key at byte 0 and its children at 4 and 8;
// recordSize only sets the stride. An empty table gives -1 at once, and a child index that is
// negative or not below count ends the walk as not found.
int32_t findRecord(const uint8_t* table, uint32_t count, uint32_t recordSize, uint32_t key) {
  int32_t i = count > 0 ? 0 : kNoChild;
  for (uint32_t steps = 0; i >= 0 && static_cast<uint32_t>(i) < count && steps < count; ++steps) {
    const uint8_t* record = table + uint64_t{static_cast<uint32_t>(i)} * recordSize;
    const uint32_t k = readU32(record);
    if (k == key) return i;
    i = static_cast<int32_t>(readU32(record + (key < k ? 4 : 8)));
  }
  return kNoChild;
}

std::vector<uint8_t> writeImage(const Source& source) {
  std::map<uint32_t, std::string> languages;
  // emplace leaves an existing entry alone, which is how the first code of a hash wins. The map
  // also fixes the language order that all later loops share.
  for (const std::string& code : source.languages) languages.emplace(hashName(code.c_str()), code);
  std::vector<const Section*> sections;
  for (const Section& s : source.sections) sections.push_back(&s);
  std::stable_sort(sections.begin(), sections.end(), [](const Section* a, const Section* b) {
    return hashName(a->label.c_str()) < hashName(b->label.c_str());
  });

  // This pass has to count exactly the strings the writing pass below stores, each with one byte
  // for its terminator. If a string is added to one pass only, the pool no longer fits the buffer.
  uint64_t pageCount = 0, paragraphCount = 0, poolBytes = 0;
  for (const auto& [hash, code] : languages) poolBytes += code.size() + 1;
  for (const Section* s : sections) {
    poolBytes += s->label.size() + 1;
    for (const Page& p : s->pages) {
      ++pageCount;
      poolBytes += p.tag.size() + 1;
      for (const auto& [hash, code] : languages) {
        auto text = p.texts.find(code);
        if (text == p.texts.end()) continue;
        ++paragraphCount;
        poolBytes += text->second.size() + 1;
      }
    }
  }
  const uint64_t counts[kTableCount] = {languages.size(), sections.size(), pageCount, paragraphCount};
  uint64_t offsets[kTableCount];
  // The tables lie back to back after the head. With 2 languages, 1 section, 3 pages and 6
  // paragraphs they start at 40, 48, 72 and 84, and the pool starts at 180.
  uint64_t at = kHeadSize;
  for (uint32_t t = 0; t < kTableCount; ++t) {
    offsets[t] = at;
    at += counts[t] * kRecordSize[t];
  }
  std::vector<uint8_t> out(at + poolBytes, 0);
  put32(out, 0, kMagic);
  put32(out, 4, kDirectoryOffset);
  for (uint32_t t = 0; t < kTableCount; ++t) {
    put32(out, kDirectoryOffset + 8 * t, static_cast<uint32_t>(counts[t]));
    put32(out, kDirectoryOffset + 8 * t + 4, static_cast<uint32_t>(offsets[t]));
  }
  uint64_t pool = at;
  // Appends to the pool and returns where the string began. The terminator is not written: the
  // buffer starts zero-filled and the pool position skips one byte.
  auto putString = [&](const std::string& s) {
    const uint64_t offset = pool;
    std::memcpy(out.data() + pool, s.data(), s.size());
    pool += s.size() + 1;
    return static_cast<uint32_t>(offset);
  };

  uint32_t i = 0;
  for (const auto& [hash, code] : languages) put32(out, offsets[kLanguages] + 4 * i++, putString(code));
  struct SectionRecord {
    uint32_t hash, pages, firstPage, label;
  };
  struct ParagraphRecord {
    uint32_t key, text;
  };
  std::vector<SectionRecord> sectionRecords;
  std::vector<ParagraphRecord> paragraphRecords;
  uint32_t page = 0;
  for (const Section* s : sections) {
    // page runs on across all sections, so its value here is the section's first page: sections of
    // 2 and 3 pages get 0 and 2. By contrast, j restarts in each section and is the page number
    // that goes into the paragraph key.
    sectionRecords.push_back(
        {hashName(s->label.c_str()), static_cast<uint32_t>(s->pages.size()), page, putString(s->label)});
    for (uint32_t j = 0; j < s->pages.size(); ++j) {
      const Page& p = s->pages[j];
      put32(out, offsets[kPages] + 4 * uint64_t{page++}, putString(p.tag));
      for (const auto& [hash, code] : languages) {
        auto text = p.texts.find(code);
        if (text != p.texts.end())
          paragraphRecords.push_back({paragraphKey(s->label.c_str(), j, code.c_str()), putString(text->second)});
      }
    }
  }
  // The texts already sit in the pool, so sorting moves only the records and their offsets stay
  // valid. Without this order the tree built by position would not be a search tree by key.
  std::stable_sort(paragraphRecords.begin(), paragraphRecords.end(),
                   [](const ParagraphRecord& a, const ParagraphRecord& b) { return a.key < b.key; });

  const std::vector<TreeSlot> sectionTree = treeOrder(static_cast<uint32_t>(sectionRecords.size()));
  for (uint32_t n = 0; n < sectionTree.size(); ++n) {
    // n is the place in the written table and sorted the place in the key order. The child numbers
    // already refer to written places, and -1 is stored as 0xFFFFFFFF, which findRecord casts
    // back.
    const SectionRecord& r = sectionRecords[sectionTree[n].sorted];
    const uint64_t base = offsets[kSections] + uint64_t{n} * kRecordSize[kSections];
    put32(out, base, r.hash);
    put32(out, base + 4, static_cast<uint32_t>(sectionTree[n].left));
    put32(out, base + 8, static_cast<uint32_t>(sectionTree[n].right));
    put32(out, base + 12, r.pages);
    put32(out, base + 16, r.firstPage);
    put32(out, base + 20, r.label);
  }
  const std::vector<TreeSlot> paragraphTree = treeOrder(static_cast<uint32_t>(paragraphRecords.size()));
  for (uint32_t n = 0; n < paragraphTree.size(); ++n) {
    const ParagraphRecord& r = paragraphRecords[paragraphTree[n].sorted];
    const uint64_t base = offsets[kParagraphs] + uint64_t{n} * kRecordSize[kParagraphs];
    put32(out, base, r.key);
    put32(out, base + 4, static_cast<uint32_t>(paragraphTree[n].left));
    put32(out, base + 8, static_cast<uint32_t>(paragraphTree[n].right));
    put32(out, base + 12, r.text);
  }
  return out;
}

bool checkImage(const uint8_t* data, uint64_t size, std::string& reason) {
  QelByteReader r(data, size);
  const uint32_t magic = r.u32(0, "magic");
  const uint32_t directory = r.u32(4, "directory offset");
  if (r.ok() && magic != kMagic && magic != kMagicAlt) r.fail(0, "unknown magic");
  uint32_t counts[kTableCount] = {};
  uint32_t offsets[kTableCount] = {};
  for (uint32_t t = 0; t < kTableCount && r.ok(); ++t) {
    counts[t] = r.u32(uint64_t{directory} + 8 * t, "directory count");
    offsets[t] = r.u32(uint64_t{directory} + 8 * t + 4, "directory table offset");
    // The product is taken in 64 bits, so a huge count cannot wrap to a small size and pass the
    // range test.
    const uint64_t bytes = uint64_t{counts[t]} * kRecordSize[t];
    if (r.ok() && !r.has(offsets[t], bytes)) r.fail(offsets[t], "table", bytes);
  }
  // A string at offset o ends inside the image exactly when some NUL lies at
  // or after o, that is, when o is at most the offset of the last NUL.
  uint64_t lastNul = 0;
  // Tells an image whose last NUL is at offset 0 from one that has none. One scan from the end
  // then serves all strings: if the last NUL is at 99, offset 99 passes as an empty string and 100
  // fails.
  bool anyNul = false;
  for (uint64_t i = size; i > 0; --i)
    if (data[i - 1] == 0) {
      lastNul = i - 1;
      anyNul = true;
      break;
    }
  auto checkString = [&](uint64_t field, const char* what) {
    const uint32_t offset = r.u32(field, what);
    if (r.ok() && (!anyNul || offset > lastNul)) r.fail(offset, what, 1);
  };
  // Tests the range only. Indexes that form a loop pass here, and the step limit in findRecord
  // ends such a walk.
  auto checkChild = [&](uint64_t field, uint32_t count, const char* what) {
    const int32_t child = static_cast<int32_t>(r.u32(field, what));
    if (r.ok() && child != kNoChild && (child < 0 || static_cast<uint32_t>(child) >= count))
      r.fail(field, "child index out of its table");
  };
  for (uint32_t i = 0; i < counts[kLanguages] && r.ok(); ++i)
    checkString(offsets[kLanguages] + uint64_t{i} * 4, "language code");
  for (uint32_t i = 0; i < counts[kSections] && r.ok(); ++i) {
    const uint64_t base = offsets[kSections] + uint64_t{i} * kRecordSize[kSections];
    checkChild(base + 4, counts[kSections], "section left child");
    checkChild(base + 8, counts[kSections], "section right child");
    const uint64_t pages = r.u32(base + 12, "section page count");
    const uint64_t first = r.u32(base + 16, "section first page");
    // Both values are held in 64 bits, so first page 0xFFFFFFFF plus 1 page does not wrap to 0. A
    // section without pages may have a first page equal to the page count.
    if (r.ok() && first + pages > counts[kPages]) r.fail(base + 12, "section pages past the page table");
    checkString(base + 20, "section label");
  }
  for (uint32_t i = 0; i < counts[kPages] && r.ok(); ++i) checkString(offsets[kPages] + uint64_t{i} * 4, "page tag");
  for (uint32_t i = 0; i < counts[kParagraphs] && r.ok(); ++i) {
    const uint64_t base = offsets[kParagraphs] + uint64_t{i} * kRecordSize[kParagraphs];
    checkChild(base + 4, counts[kParagraphs], "paragraph left child");
    checkChild(base + 8, counts[kParagraphs], "paragraph right child");
    checkString(base + 12, "paragraph text");
  }
  // reason is written only on failure; on success the caller's string keeps its old content.
  if (!r.ok()) reason = r.failure().describe();
  return r.ok();
}

}  // namespace TextTable
