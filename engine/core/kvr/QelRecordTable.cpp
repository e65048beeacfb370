/*
 * Serves lookups straight from the caller's bytes without copying or unpacking them. The
 * constructor checks the header once, and every later accessor relies on that result, since a
 * rejected image leaves the view with a null pointer. A label lookup runs from hash to tree node
 * to record index to record address. The image has to outlive the view and every pointer it hands
 * out. The checker at the end walks the whole tree, which the view itself does not do.
 */
#include "engine/core/kvr/QelRecordTable.h"

#include <cstring>
#include <vector>

#include "engine/core/text/QelHashName.h"

namespace {

// Assembling the word byte by byte reads little-endian data on any host and needs no alignment of
// p.
uint32_t readU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Field order matches the header words at offsets 0, 4, 8, 12 and 16.
struct Layout {
  uint32_t count, recordSize, labels, records, strings;
};

// The header's areas, or false when any lies outside the image.
bool readLayout(const uint8_t* image, size_t size, Layout& l) {
  if (image == nullptr || size < QelRecordTable::kHeaderSize) return false;
  l = {readU32(image), readU32(image + 4), readU32(image + 8), readU32(image + 12), readU32(image + 16)};
  // The sum is done in 64 bits because count times record size can wrap in 32: 65536 records of
  // 65536 bytes would come out as 0 and pass the test.
  const uint64_t recordsEnd = uint64_t(l.records) + uint64_t(l.count) * l.recordSize;
  return recordsEnd <= size && l.labels <= size && l.strings < size;
}

// Counts the whole nodes that fit between the label area and the end of the image, an upper bound
// on the real number. With labels at 20 and 100 bytes in all that is 80 / 16 = 5. It needs a
// layout accepted by readLayout, or the subtraction would wrap.
uint64_t nodeCapacity(const Layout& l, size_t size) { return (size - l.labels) / QelRecordTable::kNodeSize; }

}  // namespace

QelRecordTable::QelRecordTable(const void* image, size_t size) {
  Layout l;
  if (!readLayout(static_cast<const uint8_t*>(image), size, l)) return;
  mImage = static_cast<const uint8_t*>(image);
  mSize = size;
}

uint32_t QelRecordTable::word(size_t at) const { return readU32(mImage + at); }

const uint8_t* QelRecordTable::record(uint32_t index) const {
  if (!valid() || index >= recordCount()) return nullptr;
  return mImage + word(12) + size_t(index) * recordSize();
}

const uint8_t* QelRecordTable::findNode(uint32_t h) const {
  if (!valid()) return nullptr;
  Layout l;
  // The result can be ignored: valid() means the constructor has already accepted this same
  // header.
  readLayout(mImage, mSize, l);
  const uint64_t capacity = nodeCapacity(l, mSize);
  int64_t n = 0;
  // A sound tree is walked in fewer steps than it has nodes.
  for (uint64_t steps = 0; steps < capacity && n >= 0 && uint64_t(n) < capacity; ++steps) {
    const uint8_t* node = mImage + l.labels + uint64_t(n) * kNodeSize;
    const uint32_t hash = readU32(node);
    if (h == hash) return node;
    // A missing child is stored as -1, so the link is read as signed and a negative value ends the
    // loop.
    n = static_cast<int32_t>(readU32(node + (h < hash ? 4 : 8)));
  }
  return nullptr;
}

const uint8_t* QelRecordTable::recordByLabelHash(uint32_t h) const {
  const uint8_t* node = findNode(h);
  if (node == nullptr) return nullptr;
  const int32_t index = static_cast<int32_t>(readU32(node + 12));
  // Only the negative case is handled here; an index that is too large is turned into null by
  // record().
  return index < 0 ? nullptr : record(static_cast<uint32_t>(index));
}

const uint8_t* QelRecordTable::recordByLabel(const char* label) const { return recordByLabelHash(hashName(label)); }

const char* QelRecordTable::string(uint32_t offset) const {
  if (!valid()) return nullptr;
  const uint64_t at = uint64_t(word(16)) + offset;
  if (at >= mSize) return nullptr;
  // The search stops at the end of the image, so a returned pointer is sure to have its terminator
  // inside it.
  const void* end = std::memchr(mImage + at, 0, mSize - at);
  return end == nullptr ? nullptr : reinterpret_cast<const char*>(mImage + at);
}

int64_t QelRecordTable::indexOf(const uint8_t* rec) const {
  if (!valid() || rec == nullptr || recordSize() == 0) return -1;
  const uint8_t* first = mImage + word(12);
  if (rec < first) return -1;
  // The division rounds down, so an address inside a record also gives its index: 30 bytes in with
  // 12-byte records is index 2.
  const uint64_t index = uint64_t(rec - first) / recordSize();
  return index < recordCount() ? int64_t(index) : -1;
}

std::string qelCheckRecordTable(const void* imageIn, size_t size) {
  const auto* image = static_cast<const uint8_t*>(imageIn);
  Layout l;
  if (!readLayout(image, size, l)) return "header or areas outside the image";
  // A zero in the last byte means every text offset inside the image meets a terminator.
  if (image[size - 1] != 0) return "string area not terminated";
  if (image[l.strings] != 0) return "string offset 0 is not the empty text";
  const uint64_t capacity = nodeCapacity(l, size);
  if (capacity == 0) return "no label node";
  // Depth-first over the tree with the hash bounds each subtree must keep.
  struct Item { int64_t node; uint64_t low, high; };
  std::vector<uint8_t> seen(capacity, 0);
  // Bounds are low inclusive and high exclusive, held in 64 bits so that 2^32 can stand above the
  // largest hash.
  std::vector<Item> todo{{0, 0, uint64_t(1) << 32}};
  while (!todo.empty()) {
    const Item it = todo.back();
    todo.pop_back();
    if (it.node < 0 || uint64_t(it.node) >= capacity) return "label node " + std::to_string(it.node) + " outside";
    // Stopping at a second visit bounds the walk by the node count. Two parents sharing a child
    // end here too.
    if (seen[it.node]) return "label tree has a cycle at node " + std::to_string(it.node);
    seen[it.node] = 1;
    const uint8_t* node = image + l.labels + uint64_t(it.node) * QelRecordTable::kNodeSize;
    const uint32_t hash = readU32(node);
    if (hash < it.low || hash >= it.high) return "label node " + std::to_string(it.node) + " out of order";
    const int32_t record = static_cast<int32_t>(readU32(node + 12));
    if (record < 0 || uint32_t(record) >= l.count)
      return "label node " + std::to_string(it.node) + " names record " + std::to_string(record);
    const int32_t lower = static_cast<int32_t>(readU32(node + 4));
    const int32_t higher = static_cast<int32_t>(readU32(node + 8));
    if (lower != -1) todo.push_back({lower, it.low, hash});
    // A root hash of 100 leaves 0 to 99 to the lower side and 101 upwards to the higher side, so a
    // repeated hash is reported as out of order.
    if (higher != -1) todo.push_back({higher, uint64_t(hash) + 1, it.high});
  }
  return {};
}
