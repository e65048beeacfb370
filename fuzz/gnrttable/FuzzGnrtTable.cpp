// The generator-table reader on any bytes: it must stop inside the buffer,
// and the groups it keeps, written again by the table tool, must read back
// whole and unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/gimmicks/record/GnrtTable.h"
#include "tools/gnrttable/QelGtbWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GmkWorkGnrt::cGnrtGroupMap groups;
  std::string error;
  const bool whole = GmkWorkGnrt::parseGnrtTable(data, size, groups, &error);
  if (whole != error.empty()) std::abort();
  std::vector<qelgtb::Group> out;
  for (const auto& [id, rows] : groups) {
    qelgtb::Group g;
    g.id = id;
    for (const GmkWorkGnrt::cGnrtRow& r : rows) {
      if (r.category() != 1) std::abort();
      qelgtb::Row row;
      row.enemy = r.enemy();
      for (int i = 0; i < 4; ++i) row.args[i] = r.arg(i);
      row.mark = r.mark();
      row.delay = qelgtb::Delay::integer(static_cast<int32_t>(r.mWords[7]));
      g.rows.push_back(row);
    }
    out.push_back(g);
  }
  const std::vector<uint8_t> bytes = qelgtb::writeGeneratorTable(out);
  GmkWorkGnrt::cGnrtGroupMap back;
  if (bytes.empty() || !GmkWorkGnrt::parseGnrtTable(bytes.data(), bytes.size(), back, nullptr)) std::abort();
  if (back.size() != groups.size()) std::abort();
  for (const auto& [id, rows] : groups) {
    const auto& other = back[id];
    if (other.size() != rows.size()) std::abort();
    for (size_t i = 0; i < rows.size(); ++i)
      if (std::memcmp(other[i].mWords, rows[i].mWords, sizeof rows[i].mWords) != 0) std::abort();
  }
  return 0;
}
