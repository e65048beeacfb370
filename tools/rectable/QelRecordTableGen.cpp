// Builds a record table image from a text description and writes it as a C++
// source to compile into the program, after checking it as readers do (every
// offset inside, an acyclic ordered label tree, record indices in range).
//
//   qel-rectable INPUT OUTPUT.cpp SYMBOL
//
// Input, one directive a line, "#" starts a comment:
//   size N                       bytes per record
//   record LABEL FIELD...        LABEL "-" for a record without a label
// Fields, little-endian, packed in order and zero-padded to the record size:
//   u8:N u16:N u32:N s32:N f32:X str:TEXT ("\s" in TEXT stands for a blank)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/kvr/QelRecordTable.h"
#include "engine/core/text/QelHashName.h"

namespace {

struct Record {
  std::string label;
  std::vector<uint8_t> bytes;
  int line;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  std::cerr << where << ": " << what << "\n";
  std::exit(1);
}

void put(std::vector<uint8_t>& out, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct Node { uint32_t hash; int32_t lower = -1, higher = -1; int32_t record; };

// A balanced tree over the sorted labels, numbered in pre-order so the root
// is node 0.
int32_t buildTree(std::vector<Node>& nodes, const std::vector<std::pair<uint32_t, int32_t>>& sorted, size_t lo,
                  size_t hi) {
  if (lo >= hi) return -1;
  const size_t mid = lo + (hi - lo) / 2;
  const int32_t index = static_cast<int32_t>(nodes.size());
  nodes.push_back({sorted[mid].first, -1, -1, sorted[mid].second});
  const int32_t lower = buildTree(nodes, sorted, lo, mid);
  const int32_t higher = buildTree(nodes, sorted, mid + 1, hi);
  nodes[index].lower = lower;
  nodes[index].higher = higher;
  return index;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: qel-rectable INPUT OUTPUT.cpp SYMBOL\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) fail(argv[1], "cannot be read");
  uint32_t recordSize = 0;
  std::vector<Record> records;
  std::string strings(1, '\0');  // offset 0 is the empty text
  std::map<std::string, uint32_t> stringAt;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = std::string(argv[1]) + ":" + std::to_string(number);
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string directive;
    if (!(words >> directive)) continue;
    if (directive == "size") {
      if (!(words >> recordSize) || recordSize == 0) fail(where, "bad record size");
      continue;
    }
    if (directive != "record") fail(where, "unknown directive " + directive);
    if (recordSize == 0) fail(where, "record before size");
    Record r{"", {}, number};
    words >> r.label;
    if (r.label == "-") r.label.clear();
    std::string field;
    while (words >> field) {
      const size_t colon = field.find(':');
      if (colon == std::string::npos) fail(where, "field without kind: " + field);
      const std::string kind = field.substr(0, colon), value = field.substr(colon + 1);
      if (kind == "str") {
        std::string text = value;
        for (size_t p; (p = text.find("\\s")) != std::string::npos;) text.replace(p, 2, " ");
        auto it = stringAt.find(text);
        uint32_t offset;
        if (it != stringAt.end()) {
          offset = it->second;
        } else {
          offset = text.empty() ? 0 : static_cast<uint32_t>(strings.size());
          if (!text.empty()) strings += text + '\0';
          stringAt[text] = offset;
        }
        put(r.bytes, offset, 4);
      } else if (kind == "f32") {
        const float f = std::strtof(value.c_str(), nullptr);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        put(r.bytes, bits, 4);
      } else {
        const int width = kind == "u8" ? 1 : kind == "u16" ? 2 : (kind == "u32" || kind == "s32") ? 4 : 0;
        if (width == 0) fail(where, "unknown field kind " + kind);
        put(r.bytes, static_cast<uint64_t>(std::strtoll(value.c_str(), nullptr, 0)), width);
      }
    }
    if (r.bytes.size() > recordSize) fail(where, "fields exceed the record size");
    r.bytes.resize(recordSize, 0);
    records.push_back(r);
  }

  std::vector<std::pair<uint32_t, int32_t>> labels;
  std::map<uint32_t, std::string> byHash;
  for (size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    if (r.label.empty()) continue;
    const uint32_t h = hashName(r.label.c_str());
    if (byHash.count(h))
      fail(std::string(argv[1]) + ":" + std::to_string(r.line),
           "label " + r.label + " hashes like " + byHash[h]);
    byHash[h] = r.label;
    labels.push_back({h, static_cast<int32_t>(i)});
  }
  if (labels.empty()) fail(argv[1], "a table needs at least one label");
  std::sort(labels.begin(), labels.end());
  std::vector<Node> nodes;
  buildTree(nodes, labels, 0, labels.size());

  std::vector<uint8_t> image;
  const uint32_t labelsAt = QelRecordTable::kHeaderSize;
  const uint32_t recordsAt = labelsAt + static_cast<uint32_t>(nodes.size()) * QelRecordTable::kNodeSize;
  const uint32_t stringsAt = recordsAt + static_cast<uint32_t>(records.size()) * recordSize;
  for (uint32_t w : {static_cast<uint32_t>(records.size()), recordSize, labelsAt, recordsAt, stringsAt})
    put(image, w, 4);
  for (const Node& n : nodes) {
    put(image, n.hash, 4);
    put(image, static_cast<uint32_t>(n.lower), 4);
    put(image, static_cast<uint32_t>(n.higher), 4);
    put(image, static_cast<uint32_t>(n.record), 4);
  }
  for (const Record& r : records) image.insert(image.end(), r.bytes.begin(), r.bytes.end());
  image.insert(image.end(), strings.begin(), strings.end());
  if (const std::string fault = qelCheckRecordTable(image.data(), image.size()); !fault.empty())
    fail(argv[1], "the built table is unsound: " + fault);

  std::ofstream out(argv[2]);
  out << "// Built from " << argv[1] << " by qel-rectable; edit the description, not this file.\n";
  out << "#include <cstddef>\n#include <cstdint>\n\n";
  out << "alignas(4) extern const uint8_t " << argv[3] << "[] = {";
  for (size_t i = 0; i < image.size(); ++i) out << (i % 16 == 0 ? "\n  " : " ") << unsigned(image[i]) << ",";
  out << "\n};\nextern const size_t " << argv[3] << "Size = sizeof(" << argv[3] << ");\n";
  return out ? 0 : 1;
}
