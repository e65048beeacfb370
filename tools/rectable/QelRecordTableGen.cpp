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

#include "engine/core/text/QelHashName.h"
#include "tools/rectable/QelRecordTableWriter.h"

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
        // "\s" stands for a space inside a field; built by appending, since
        // GCC 12 takes an in-place replace for an overlapping copy.
        std::string text;
        for (size_t i = 0; i < value.size(); ++i) {
          if (value.compare(i, 2, "\\s") == 0) {
            text += ' ';
            ++i;
          } else {
            text += value[i];
          }
        }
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

  QelRecordTableParts parts;
  parts.recordSize = recordSize;
  parts.recordCount = static_cast<uint32_t>(records.size());
  parts.strings = strings;
  std::map<uint32_t, std::string> byHash;
  for (size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    parts.records.insert(parts.records.end(), r.bytes.begin(), r.bytes.end());
    if (r.label.empty()) continue;
    const uint32_t h = hashName(r.label.c_str());
    if (byHash.count(h))
      fail(std::string(argv[1]) + ":" + std::to_string(r.line),
           "label " + r.label + " hashes like " + byHash[h]);
    byHash[h] = r.label;
    parts.labels.push_back({h, static_cast<int32_t>(i)});
  }
  std::string error;
  const std::vector<uint8_t> image = qelAssembleRecordTable(parts, error);
  if (image.empty()) fail(argv[1], error);
  if (!qelWriteRecordTableSource(argv[2], image, argv[3], std::string(argv[1]) + " by qel-rectable"))
    fail(argv[2], "cannot be written");
  return 0;
}
