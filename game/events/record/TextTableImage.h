#pragma once
// The packed text-table image (a ".tb2" file once deciphered and inflated).
// All numbers little-endian, offsets from the first byte, strings
// NUL-terminated UTF-8:
//   0  u32 magic (kMagic; kMagicAlt is read the same way)
//   4  u32 directory offset (8 as written)
//   8  directory: four entries {u32 count, u32 table offset}: languages,
//      sections, pages, paragraphs
//   language record  (4):  u32 code string offset
//   section record   (24): u32 label hash, i32 left, i32 right, u32 page
//                          count, u32 first page, u32 label offset
//   page record      (4):  u32 tag string offset
//   paragraph record (16): u32 key, i32 left, i32 right, u32 text offset
// A paragraph's key is the name hash of "label:page:language" (the page's
// index inside its section in decimal). The section and paragraph tables are
// each one search tree in pre-order, root at index 0, keyed by the record's
// first word compared unsigned; -1 marks a missing child.
// The game reads images and writes them from its editable form, the table
// tool writes them from sources: the layout is a library of its own.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TextTable {

constexpr uint32_t kMagic = 0xFFFFFFFEu;
constexpr uint32_t kMagicAlt = 0xFEFFFFFFu;
constexpr uint32_t kHeadSize = 40;
constexpr uint32_t kDirectoryOffset = 8;
enum TableIndex : uint32_t { kLanguages = 0, kSections = 1, kPages = 2, kParagraphs = 3, kTableCount = 4 };
constexpr uint32_t kRecordSize[kTableCount] = {4, 24, 4, 16};
constexpr int32_t kNoChild = -1;

uint32_t readU32(const uint8_t* p);

// The key of a page's text in one language.
uint32_t paragraphKey(const char* label, uint32_t page, const char* language);

// The array order of a search tree over n records sorted by key: entry i
// names the sorted record stored at index i and the indexes of its children.
struct TreeSlot {
  uint32_t sorted;
  int32_t left, right;
};
std::vector<TreeSlot> treeOrder(uint32_t n);

// The index of the record with `key` in a tree table, or -1. The walk takes
// at most `count` steps, so a damaged tree cannot hold it in a loop.
int32_t findRecord(const uint8_t* table, uint32_t count, uint32_t recordSize, uint32_t key);

// A table to write. Texts are keyed by language code; a text in a language
// the table does not list is left out.
struct Page {
  std::string tag;
  std::map<std::string, std::string> texts;
};
struct Section {
  std::string label;
  std::vector<Page> pages;
};
struct Source {
  std::vector<std::string> languages;
  std::vector<Section> sections;
};

// The image of the source as the program writes it: languages in ascending
// hash order (the first code of a hash wins), sections in ascending label-hash
// order (equal hashes keep the source order), then the string pool of every
// language code, and per section its label and per page its tag and its texts
// in language-hash order.
std::vector<uint8_t> writeImage(const Source& source);

// Checks every invariant a reader relies on: the magic, the directory and the
// four tables inside the image, child indexes -1 or below their table's
// count, each section's pages inside the page table, and every string offset
// inside the image with its terminator. False with the first fault named.
bool checkImage(const uint8_t* data, uint64_t size, std::string& reason);

}  // namespace TextTable
