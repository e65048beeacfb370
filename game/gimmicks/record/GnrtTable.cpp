/*
 * Reads a generator table from memory into rows grouped by id, checking the reader's state after
 * runs of reads instead of after each one.
 */
#include "game/gimmicks/record/GnrtTable.h"

#include "engine/core/data/QelByteReader.h"

namespace GmkWorkGnrt {

bool parseGnrtTable(const uint8_t* data, uint64_t size, cGnrtGroupMap& groups, std::string* error) {
  QelByteReader in(data, size);
  in.bytes(0, kGnrtHeadSize, "gtb head");
  in.seek(kGnrtHeadSize);
  const uint8_t groupCount = in.readU8("gtb group count");
  for (uint32_t g = 0; in.ok() && g < groupCount; ++g) {
    const uint8_t id = in.readU8("gtb group id");
    const uint8_t rowCount = in.readU8("gtb row count");
    if (!in.ok()) break;
    std::vector<cGnrtRow> rows;
    rows.reserve(rowCount);
    for (uint32_t r = 0; r < rowCount; ++r) {
      cGnrtRow row;
      // Starts at 1 because word 0 keeps the category the row was built with.
      for (int field = 1; field <= 7; ++field) row.mWords[field] = in.readU32("gtb row field");
      if (!in.ok()) break;
      rows.push_back(row);
    }
    // Also reached when the row loop broke off: if three rows are announced and the bytes end
    // inside the third, two are stored, and the outer loop's test then stops.
    groups[id] = std::move(rows);
  }
  if (in.ok()) return true;
  if (error) *error = in.failure().describe();
  return false;
}

}  // namespace GmkWorkGnrt
