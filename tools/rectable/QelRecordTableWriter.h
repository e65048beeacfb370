#pragma once
// Assembles record-table images for the build-time generators and writes
// them as C++ sources to compile into the program. Every image is checked as
// readers check it before anything is written.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct QelRecordTableNode {
  uint32_t hash;
  int32_t lower = -1, higher = -1;
  int32_t record;
};

struct QelRecordTableParts {
  uint32_t recordSize = 0;
  uint32_t recordCount = 0;
  std::vector<uint8_t> records;  // recordCount * recordSize bytes
  // {label hash, record index}; hashes unique.
  std::vector<std::pair<uint32_t, int32_t>> labels;
  // Nodes no tree link reaches, appended after the tree.
  std::vector<QelRecordTableNode> extraNodes;
  // Zero-terminated texts; offset 0 must be the empty text.
  std::string strings = std::string(1, '\0');
  // The string area starts this many bytes before the end of the records,
  // inside the last record's trailing padding, which must be zero there.
  uint32_t stringsOverlap = 0;
};

// The image, its labels in a balanced search tree numbered in pre-order (the
// root is node 0), or an empty vector with `error` set when the parts do not make
// a sound table.
std::vector<uint8_t> qelAssembleRecordTable(const QelRecordTableParts& parts, std::string& error);

// Writes `image` as a C++ source defining `const uint8_t SYMBOL[]` and
// `const size_t SYMBOLSize`. The file is replaced only once the new text is
// complete, so a failed run leaves the last good source in place.
bool qelWriteRecordTableSource(const std::string& path, const std::vector<uint8_t>& image,
                               const std::string& symbol, const std::string& origin);

// Replaces `path` with `bytes` through a temporary file beside it.
bool qelReplaceFile(const std::string& path, const std::string& bytes);
