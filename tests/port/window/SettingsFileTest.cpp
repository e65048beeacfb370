/*
 * Runs the settings file class on real files below one scratch folder: where its folders lie,
 * which lines count as values, which files it refuses and what a save leaves behind. The tests
 * that touch files share that folder, so each empties it before its first use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "port/window/QelSettingsFile.h"

namespace fs = std::filesystem;

namespace {

fs::path folder() {
  const char* base = std::getenv("QEL_TEST_TMP");
  return fs::path(base ? base : fs::temp_directory_path().string()) / "h4settings";
}

void write(const std::string& text) {
  fs::remove_all(folder());
  fs::create_directories(folder());
  // Binary mode keeps "\r\n" as given. The unnamed stream closes at the end of the statement, so
  // the text is on disk before a test loads it.
  std::ofstream(folder() / "settings.ini", std::ios::binary) << text;
}

TEST(SettingsFile, FoldersFollowXdgConfigAndDataHomeOrHome) {
  const char* home = std::getenv("HOME");
  // Copied because the setenv below may invalidate the pointer getenv gave.
  const std::string savedHome = home ? home : "";
  setenv("XDG_CONFIG_HOME", "/cfg/here", 1);
  setenv("XDG_DATA_HOME", "/data/here", 1);
  EXPECT_EQ(QelSettingsFile::folderFor("Maker", "prog"), "/cfg/here/Maker/prog");
  EXPECT_EQ(QelSettingsFile::dataFolderFor("Maker", "prog"), "/data/here/Maker/prog");
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);  // only absolute paths count
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(QelSettingsFile::folderFor("Maker", "prog"), "/home/p/.config/Maker/prog");
  EXPECT_EQ(QelSettingsFile::dataFolderFor("Maker", "prog"), "/home/p/.local/share/Maker/prog");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(QelSettingsFile::folderFor("Maker", "prog"), "/home/p/.config/Maker/prog");
  EXPECT_EQ(QelSettingsFile::dataFolderFor("Maker", "prog"), "/home/p/.local/share/Maker/prog");
  setenv("HOME", savedHome.c_str(), 1);
}

TEST(SettingsFile, ReadsWordsAndSkipsWhatIsNotAValue) {
  // C is the largest unsigned 32-bit number and D one more, so D no longer fits. E has a letter
  // after its digits and F has no digits at all.
  write("A=12\r\n B = -7 \nC=4294967295\nD=4294967296\nE=12x\nF=\n=5\nno equals\n#G=1\nH=-2147483648\n");
  QelSettingsFile f(folder().string());
  ASSERT_TRUE(f.load());
  const struct { const char* key; bool found; int32_t value; } cases[] = {
      {"A", true, 12}, {"B", true, -7}, {"C", true, -1},  // a stored 32-bit word reads back as its signed value
      {"D", false, 99}, {"E", false, 99}, {"F", false, 99}, {"#G", false, 99}, {"H", true, INT32_MIN},
      {"missing", false, 99},
  };
  for (const auto& c : cases) {
    // 99 stands nowhere in the file, so finding it unchanged shows that a failed lookup leaves the
    // caller's value alone.
    int32_t v = 99;
    EXPECT_EQ(f.getInt(c.key, v), c.found) << c.key;
    EXPECT_EQ(v, c.value) << c.key;
  }
}

TEST(SettingsFile, OversizedOrMissingFilesAreNotRead) {
  // The long first line makes the file too big to load. The valid A=1 after it shows that nothing
  // of a refused file is kept.
  write(std::string(70000, 'x') + "\nA=1\n");
  QelSettingsFile big(folder().string());
  EXPECT_FALSE(big.load());
  int32_t v = 5;
  EXPECT_FALSE(big.getInt("A", v));
  fs::remove_all(folder());
  QelSettingsFile none(folder().string());
  EXPECT_FALSE(none.load());
}

TEST(SettingsFile, SaveCreatesTheFolderAndLeavesNoTemporaryFile) {
  fs::remove_all(folder());
  QelSettingsFile f((folder() / "deep" / "er").string());
  f.setInt("WinPosX", -20);
  f.setInt("WinWidth", 1024);
  ASSERT_TRUE(f.save());
  EXPECT_FALSE(fs::exists(f.path() + ".tmp"));
  // A second object has to get the values from disk, not from the memory of the one that saved
  // them.
  QelSettingsFile back((folder() / "deep" / "er").string());
  ASSERT_TRUE(back.load());
  int32_t x = 0, w = 0;
  EXPECT_TRUE(back.getInt("WinPosX", x));
  EXPECT_TRUE(back.getInt("WinWidth", w));
  EXPECT_EQ(x, -20);
  EXPECT_EQ(w, 1024);
  // A folder that cannot be made fails the save instead of pretending.
  std::ofstream(folder() / "file") << "x";
  // "file" is a regular file, so no folder can be made below it.
  QelSettingsFile blocked((folder() / "file" / "sub").string());
  blocked.setInt("A", 1);
  EXPECT_FALSE(blocked.save());
}

}  // namespace
