// The generator-table reader on any bytes: it must stop inside the buffer,
// and the groups it keeps, written again by the table tool, must read back
// whole and unchanged. The same bytes as a file of the data folder go through
// the reader task's read into the shared registry, as a rush room loads its
// table: the registry must hold what the parse kept, group by group.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/platform/storage/QelDataFolder.h"
#include "game/gimmicks/cGnrtResData.h"

#include "game/gimmicks/record/GnrtTable.h"
#include "tools/gnrttable/QelGtbWriter.h"

namespace {
// A data root of its own for the whole run.
struct DataRoot {
  DataRoot() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "qel_fuzz_gnrt.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    QelDataFolder::setDataRoot(setFolderFromSystemPath(pattern));
    // The folder goes with the process.
    static std::string folder = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    path = qelResolveDataPath(QelDataFolder::context(), kName, kQelPathShared);
    if (path.empty()) std::abort();
  }
  static constexpr const char* kName = "Gnrt/fuzz.gtb";
  std::string path;
};

// The file read into the registry holds the groups the parse of its bytes
// kept, in the same order.
void checkRegistry(const uint8_t* data, size_t size, const GmkWorkGnrt::cGnrtGroupMap& groups) {
  static DataRoot* root = new DataRoot;
  {
    std::ofstream out(root->path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
  }
  GmkWorkGnrt::clearTableRegistry();
  GmkWorkGnrt::cGnrtResData::cGnrtResReader::readInto(DataRoot::kName);
  for (int32_t id = -1; id <= 256; ++id) {
    std::vector<GmkWorkGnrt::cGnrtRow> rows;
    GmkWorkGnrt::appendTableRows(DataRoot::kName, id, rows);
    const auto kept = id >= 0 && id <= 255 ? groups.find(static_cast<uint8_t>(id)) : groups.end();
    const size_t want = kept == groups.end() ? 0 : kept->second.size();
    if (rows.size() != want) std::abort();
    for (size_t i = 0; i < want; ++i)
      if (std::memcmp(rows[i].mWords, kept->second[i].mWords, sizeof rows[i].mWords) != 0) std::abort();
  }
  GmkWorkGnrt::clearTableRegistry();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GmkWorkGnrt::cGnrtGroupMap groups;
  std::string error;
  const bool whole = GmkWorkGnrt::parseGnrtTable(data, size, groups, &error);
  if (whole != error.empty()) std::abort();
  checkRegistry(data, size, groups);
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
