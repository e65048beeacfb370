// Every seed and every crash file ever found goes through its fuzz target:
// each must give a result or a failure status, never a crash. Folders are
// fuzz/corpus/<target> and fuzz/crashes/<target>.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/fuzz/QelFuzzTargets.h"

// Names the target in test names and messages.
void PrintTo(const QelFuzzTarget& t, std::ostream* os) { *os << t.name; }

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(QEL_SOURCE_DIR) / "fuzz";

std::vector<fs::path> inputsOf(const std::string& target) {
  std::vector<fs::path> files;
  for (const char* kind : {"corpus", "crashes"}) {
    const fs::path dir = kFuzzDir / kind / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
  }
  return files;
}

TEST(CorpusReplay, EveryFolderNamesATargetAndEveryTargetHasSeeds) {
  std::set<std::string> names;
  for (const QelFuzzTarget& t : qelFuzzTargets()) names.insert(t.name);
  for (const char* kind : {"corpus", "crashes"}) {
    const fs::path dir = kFuzzDir / kind;
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_TRUE(names.count(e.path().filename().string())) << e.path() << " feeds no fuzz target";
  }
  for (const std::string& name : names)
    EXPECT_TRUE(fs::is_directory(kFuzzDir / "corpus" / name)) << name << " has no seeds";
}

class Replay : public ::testing::TestWithParam<QelFuzzTarget> {};

TEST_P(Replay, EverySeedAndCrashFileRunsThrough) {
  const QelFuzzTarget& t = GetParam();
  for (const fs::path& file : inputsOf(t.name)) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(file.string());
    // A crash ends the test process with the file named on the trace.
    std::fprintf(stderr, "replay %s\n", file.c_str());
    t.run(bytes.data(), bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, ::testing::ValuesIn(qelFuzzTargets()),
                         [](const ::testing::TestParamInfo<QelFuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
