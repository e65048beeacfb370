/*
 * Tests the data tool at two levels: its functions called directly, for encoding and file naming,
 * and the built executable run through the shell, for its commands and exit status. The file tests
 * each work in a scratch folder named after the running test, with a DataHash folder inside it as
 * the data root.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/platform/storage/QelScramble.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "tools/datafile/QelDataTool.h"

using qeldatatool::Bytes;
namespace fs = std::filesystem;

namespace {
// Must be called inside a running test, whose name becomes the folder's. The folder is emptied
// first, so files of an earlier run cannot satisfy a check.
std::string scratch() {
  const char* base = std::getenv("QEL_TEST_TMP");
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path p = fs::path(base ? base : "/tmp") / "datatool" / info->name();
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}
// The size is also the seed, so sample(10) gives the same bytes on each run. Values stay within 0
// to 15, which leaves the data compressible.
Bytes sample(size_t n) {
  std::mt19937 rng(n);
  Bytes v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng() % 16);
  return v;
}
// Answers the status from std::system, so callers only compare it with 0. The shell reads the
// arguments, which lets a caller redirect the output into a file.
int run(const std::string& args) { return std::system((std::string(QEL_QELDATA_EXE) + " " + args).c_str()); }
}  // namespace

TEST(QelDataTool, EveryKindRoundTripsAndNeedsItsOwnKey) {
  const Bytes raw = sample(3000);
  for (const auto& k : qeldatatool::kinds()) {
    SCOPED_TRACE(k.name);
    const Bytes file = qeldatatool::encode(raw, k.flags, k.key);
    Bytes back;
    ASSERT_TRUE(qeldatatool::decode(file, k.flags, k.key, back, nullptr));
    EXPECT_EQ(back, raw);
    // The foreign key is the osb one, unless this kind uses that itself, in which case it is the
    // stb one. Only compressed kinds are tried, because inflating is the step that notices the
    // wrong key.
    if (k.flags == (kQelReadScrambled | kQelReadCompressed)) {
      // Another kind's key unscrambles to garbage, which does not inflate.
      const char* other = k.key == qeldatatool::findKind("osb")->key ? qeldatatool::findKind("stb")->key
                                                                     : qeldatatool::findKind("osb")->key;
      EXPECT_FALSE(qeldatatool::decode(file, k.flags, other, back, nullptr));
    }
  }
  // Scrambled files are scrambled size-prefixed zlib blocks.
  const auto* osb = qeldatatool::findKind("osb");
  // Unscrambling works in place and must leave exactly the bytes compressBlock makes from the same
  // input.
  Bytes file = qeldatatool::encode(raw, osb->flags, osb->key);
  unscrambleData(osb->key, file.data(), static_cast<uint32_t>(file.size()));
  EXPECT_EQ(file, qeldatatool::compressBlock(raw));
}

TEST(QelDataTool, WritesAddonAndPatchNamesWhereTheEngineLooks) {
  const std::string dir = scratch();
  const std::string root = dir + "/DataHash";
  const QelDataPathContext ctx = qeldatatool::folderContext(root);
  const Bytes raw = sample(10);
  // The addon file lands in DataAddonHash beside the root, under its number, while the patch file
  // stays in the root with Patch/ as part of the hashed name.
  ASSERT_TRUE(qeldatatool::writeDataFile(ctx, "Addon:3:Pl_A.osb", 2, raw, 3, "k", nullptr));
  ASSERT_TRUE(qeldatatool::writeDataFile(ctx, "Patch:x.stb", 3, raw, 1, "k", nullptr));
  EXPECT_TRUE(fs::exists(dir + "/DataAddonHash/3/" + makeHashedFileName("Win/Pl_A.osb")));
  EXPECT_TRUE(fs::exists(root + "/" + makeHashedFileName("Patch/x.stb")));
  std::string error;
  // An addon part of two dots would step out of the addon folder if it were used as a path, so the
  // name must be refused with an error.
  EXPECT_FALSE(qeldatatool::writeDataFile(ctx, "Addon:..:f.osb", 2, raw, 0, nullptr, &error));
  EXPECT_NE(error.find("cannot be resolved"), std::string::npos);
}

TEST(QelDataTool, CommandLinePutGetHashList) {
  const std::string dir = scratch();
  const std::string root = dir + "/DataHash";
  const Bytes raw = sample(70000);
  {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool reads it.
    std::ofstream(dir + "/in.bin", std::ios::binary).write(reinterpret_cast<const char*>(raw.data()), raw.size());
  }
  ASSERT_EQ(run("put " + root + " osb Planet_Select.osb " + dir + "/in.bin"), 0);
  ASSERT_EQ(run("get " + root + " osb Planet_Select.osb " + dir + "/out.bin"), 0);
  Bytes back;
  ASSERT_TRUE(qeldatatool::readFile(dir + "/out.bin", back, nullptr));
  EXPECT_EQ(back, raw);
  EXPECT_NE(run("get " + root + " stb Planet_Select.osb " + dir + "/x.bin"), 0);  // mode 3 name: absent
  EXPECT_NE(run("bogus " + root), 0);
  EXPECT_NE(run("put " + root + " nosuchkind a b"), 0);

  ASSERT_EQ(run("hash " + root + " osb Addon:2:Pl_A.osb > " + dir + "/hash.txt"), 0);
  std::ifstream hash(dir + "/hash.txt");
  std::string line;
  std::getline(hash, line);
  // Compared as text, so the step up from the root stays in the expected path: the tool prints
  // DataHash/../DataAddonHash/2/ and does not shorten it.
  EXPECT_EQ(line, root + "/../DataAddonHash/2/" + makeHashedFileName("Win/Pl_A.osb"));
  EXPECT_NE(run("hash " + root + " osb Addon:x:Pl_A.osb"), 0);

  ASSERT_EQ(run("list " + root + " > " + dir + "/list.txt"), 0);
  std::ifstream list(dir + "/list.txt");
  std::stringstream text;
  text << list.rdbuf();
  EXPECT_NE(text.str().find("ae542f72b3422acb190dcf15717462d9"), std::string::npos) << text.str();
}
