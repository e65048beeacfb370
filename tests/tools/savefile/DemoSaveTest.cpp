// The demo save as a player asks for it: written into an empty save folder
// in the locale's language with the controller settings done, and never over
// a save that is there, whatever that file holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "game/flow/cDataManager.h"
#include "tests/support/QelTestScratch.h"
#include "tools/savefile/QelDemoSave.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

namespace fs = std::filesystem;
using DM = cDataManager;
using qelsave::Bytes;
using qelsave::DemoSaveResult;

// Sets LANG while it lives; the test program starts with no locale set.
struct Locale {
  explicit Locale(const char* lang) { ::setenv("LANG", lang, 1); }
  ~Locale() { ::unsetenv("LANG"); }
};

// The image a file holds, or a failure naming the file.
::testing::AssertionResult loadImage(const std::string& path, DM& data) {
  Bytes file, plain;
  std::string error;
  if (!qelsave::readFile(path, file)) return ::testing::AssertionFailure() << "cannot read " << path;
  if (!qelsave::decodeSaveFile(file, plain, error)) return ::testing::AssertionFailure() << path << ": " << error;
  data.init();
  if (!data.load(plain.data(), plain.size())) return ::testing::AssertionFailure() << path << " was refused";
  return ::testing::AssertionSuccess();
}

TEST(DemoSave, AnEmptyFolderGetsTheDemoFilesInTheLocalesLanguageWithTheControllerSettingsDone) {
  struct Case {
    const char* lang;
    uint8_t language;  // 0 Japanese, 1 English
  };
  for (const Case& c : {Case{"ja_JP.UTF-8", 0}, Case{"de_DE.UTF-8", 1}}) {
    SCOPED_TRACE(c.lang);
    Locale locale(c.lang);
    // The save folder does not exist yet on a first start.
    const std::string folder = qelTestScratchFolder("demo-save") + "/Varsk/qelgame";
    std::string message;
    ASSERT_EQ(qelsave::installDemoSave(folder, message), DemoSaveResult::kWritten) << message;
    const std::string path = folder + "/SystemData.bin";
    EXPECT_NE(message.find(path), std::string::npos) << message;
    DM data;
    ASSERT_TRUE(loadImage(path, data));
    EXPECT_EQ(data.setting(DM::kSetLanguage, 0xFF), c.language);
    EXPECT_EQ(data.setting(DM::kSetCalibrated, 0), 1) << "the controller settings are done";
    DM demo;
    qelsave::buildDemoImage(demo);
    for (int32_t slot = 0; slot < DM::kSlotCount; ++slot)
      for (int32_t block = 0; block < 4; ++block) {
        const cSaveBlock a = data.slotBlock(slot, block), b = demo.slotBlock(slot, block);
        ASSERT_EQ(a.size, b.size);
        EXPECT_EQ(std::memcmp(a.data, b.data, a.size), 0) << "slot " << slot << " block " << block;
      }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary is left beside it";
  }
}

TEST(DemoSave, ASaveAlreadyThereIsLeftAsItIs) {
  DM own;
  qelsave::buildDefaultImage(own);
  qelsave::SlotContents used;
  used.playFrames = 3600.0f;
  ASSERT_TRUE(qelsave::setUsedSlot(own, 0, used));
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // A player's save, and a file the game could not load (it keeps those too).
  for (const Case& c : {Case{"a player's save", qelsave::encodeSaveFile(own)}, Case{"an empty file", {}}}) {
    SCOPED_TRACE(c.what);
    const std::string folder = qelTestScratchFolder("demo-save-kept");
    const std::string path = folder + "/SystemData.bin";
    ASSERT_TRUE(qelsave::writeFile(path, c.bytes));
    std::string message;
    EXPECT_EQ(qelsave::installDemoSave(folder, message), DemoSaveResult::kKept);
    EXPECT_NE(message.find(path), std::string::npos) << "the player is told where it is: " << message;
    Bytes after;
    ASSERT_TRUE(qelsave::readFile(path, after));
    EXPECT_EQ(after, c.bytes) << "the file was changed";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "nothing beside it";
  }
}

// The command scripts/play runs: the game's save folder under XDG_DATA_HOME,
// the demo save once, then the save it wrote kept.
TEST(DemoSave, TheCommandWritesIntoTheGamesSaveFolderOnce) {
  const std::string home = qelTestScratchFolder("demo-save-command");
  const std::string command =
      "XDG_DATA_HOME=" + home + " LANG=ja_JP.UTF-8 " + QEL_QELSAVE_EXE + " demo-save > " + home + "/out.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string path = home + "/Varsk/qelgame/SystemData.bin";
  DM data;
  ASSERT_TRUE(loadImage(path, data));
  EXPECT_EQ(data.setting(DM::kSetLanguage, 0xFF), 0);
  qelsave::setSetting(data, DM::kSetLanguage, 1);
  ASSERT_TRUE(qelsave::writeFile(path, qelsave::encodeSaveFile(data)));
  Bytes before, after, out;
  ASSERT_TRUE(qelsave::readFile(path, before));
  EXPECT_EQ(std::system(command.c_str()), 0) << "a kept save is no failure";
  ASSERT_TRUE(qelsave::readFile(path, after));
  EXPECT_EQ(after, before);
  ASSERT_TRUE(qelsave::readFile(home + "/out.txt", out));
  EXPECT_NE(std::string(out.begin(), out.end()).find("already"), std::string::npos);
}

}  // namespace
