/*
 * Turns label hashes, fixed-size records and a string area into one contiguous image, then prints
 * that image as C++ source. Assembly rejects inconsistent parts first, builds the label tree,
 * derives the area offsets from the node and record sizes, and runs the reader's check on the
 * finished bytes. An empty vector means failure, with the reason in `error`. The source text is
 * built in memory before the file step, so a target is swapped in one rename.
 */
#include "tools/rectable/QelRecordTableWriter.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/core/kvr/QelRecordTable.h"

namespace {

void put(std::vector<uint8_t>& out, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Takes the middle of [lo, hi) as the subtree's root and recurses into both halves, answering the
// root's node index or -1 for an empty range. Four labels give node 0 = sorted[2], node 1 =
// sorted[1], node 2 = sorted[0], node 3 = sorted[3].
int32_t buildTree(std::vector<QelRecordTableNode>& nodes, const std::vector<std::pair<uint32_t, int32_t>>& sorted,
                  size_t lo, size_t hi) {
  if (lo >= hi) return -1;
  const size_t mid = lo + (hi - lo) / 2;
  const int32_t index = static_cast<int32_t>(nodes.size());
  nodes.push_back({sorted[mid].first, -1, -1, sorted[mid].second});
  const int32_t lower = buildTree(nodes, sorted, lo, mid);
  const int32_t higher = buildTree(nodes, sorted, mid + 1, hi);
  // Links are set through the index, since the recursive push_backs may have moved the vector's
  // storage.
  nodes[index].lower = lower;
  nodes[index].higher = higher;
  return index;
}

std::vector<QelRecordTableNode> labelTree(std::vector<std::pair<uint32_t, int32_t>> labels) {
  // Pairs order by hash first, as unsigned numbers, which is the order the tree is searched in.
  std::sort(labels.begin(), labels.end());
  std::vector<QelRecordTableNode> nodes;
  buildTree(nodes, labels, 0, labels.size());
  return nodes;
}

}  // namespace

std::vector<uint8_t> qelAssembleRecordTable(const QelRecordTableParts& p, std::string& error) {
  error.clear();
  if (p.records.size() != uint64_t(p.recordCount) * p.recordSize) {
    error = "records area does not match the record count";
    return {};
  }
  if (p.labels.empty()) {
    error = "a table needs at least one label";
    return {};
  }
  // The size test comes first: it keeps the iterator subtraction beside it within the records.
  if (p.stringsOverlap > p.records.size() ||
      std::any_of(p.records.end() - p.stringsOverlap, p.records.end(), [](uint8_t b) { return b != 0; })) {
    error = "the string area would overlap record data";
    return {};
  }
  std::vector<QelRecordTableNode> nodes = labelTree(p.labels);
  // Appending leaves the root at node 0 and the tree's links unshifted.
  nodes.insert(nodes.end(), p.extraNodes.begin(), p.extraNodes.end());

  std::vector<uint8_t> image;
  const uint32_t labelsAt = QelRecordTable::kHeaderSize;
  const uint32_t recordsAt = labelsAt + static_cast<uint32_t>(nodes.size()) * QelRecordTable::kNodeSize;
  // Two records of 8 bytes with an overlap of 3 put the strings 13 bytes after recordsAt; the
  // insert below drops the same 3 bytes.
  const uint32_t stringsAt = recordsAt + static_cast<uint32_t>(p.records.size()) - p.stringsOverlap;
  for (uint32_t w : {p.recordCount, p.recordSize, labelsAt, recordsAt, stringsAt}) put(image, w, 4);
  for (const QelRecordTableNode& n : nodes) {
    put(image, n.hash, 4);
    put(image, static_cast<uint32_t>(n.lower), 4);
    put(image, static_cast<uint32_t>(n.higher), 4);
    put(image, static_cast<uint32_t>(n.record), 4);
  }
  image.insert(image.end(), p.records.begin(), p.records.end() - p.stringsOverlap);
  image.insert(image.end(), p.strings.begin(), p.strings.end());
  if (std::string fault = qelCheckRecordTable(image.data(), image.size()); !fault.empty()) {
    error = "the built table is unsound: " + fault;
    return {};
  }
  return image;
}

bool qelReplaceFile(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".part";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write, and its result counts
  // because buffered bytes may fail only then.
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

bool qelWriteRecordTableSource(const std::string& path, const std::vector<uint8_t>& image,
                               const std::string& symbol, const std::string& origin) {
  std::ostringstream out;
  out << "// Built from " << origin << "; edit that, not this file.\n";
  out << "#include <cstddef>\n#include <cstdint>\n\n";
  // Without extern, a const array at namespace scope would have internal linkage and other sources
  // could not link to it.
  out << "alignas(4) extern const uint8_t " << symbol << "[] = {";
  // unsigned() makes the stream print a number; a uint8_t would come out as a character.
  for (size_t i = 0; i < image.size(); ++i) out << (i % 16 == 0 ? "\n  " : " ") << unsigned(image[i]) << ",";
  out << "\n};\nextern const size_t " << symbol << "Size = sizeof(" << symbol << ");\n";
  return qelReplaceFile(path, out.str());
}
