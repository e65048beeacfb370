// A save file the game cannot load or write, met from boot as a player meets
// it: the boot tells what happened in popups, each read on the screen
// inside its window, in the language of the system, and the run goes on as
// a first start does, with the calibration. A damaged file is kept aside
// under a name the popup gives, with the folder, and a new file is started;
// a damaged file that cannot be moved stays and nothing is saved over it; a
// folder that takes no file is told, and then a save from the in-game menu
// says it could not be saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cTaskBackup.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/SaveChecks.h"
#include "tests/game/replay/TalkPages.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

namespace fs = std::filesystem;

// The last part of the save folder's name, which the folder's page shows
// however the folder is shortened.
std::string folderTail() { return fs::path(cTaskBackup::filePath()).parent_path().filename().string(); }

// The demo's save with one byte of its first slot turned over: its
// checksum no longer holds.
std::vector<uint8_t> damagedSave() {
  cDataManager data;
  qelsave::buildDemoImage(data);
  std::vector<uint8_t> file = qelsave::encodeSaveFile(data);
  file[cDataManager::kSlotBlockBase[cDataManager::kResume] + 5] ^= 0x20;
  return file;
}

void putDamagedSave() {
  fs::create_directories(fs::path(cTaskBackup::filePath()).parent_path());
  ASSERT_TRUE(qelsave::writeFile(cTaskBackup::filePath(), damagedSave()));
}

enum class Found { kDamagedKept, kDamagedStays, kFolderUnwritable };

void prepare(Found found) {
  const fs::path folder = fs::path(cTaskBackup::filePath()).parent_path();
  switch (found) {
    case Found::kDamagedKept: putDamagedSave(); break;
    case Found::kDamagedStays:
      putDamagedSave();
      // Every name a kept file could take is taken.
      for (uint32_t n = 1; n <= cTaskBackup::kMaxKeptFiles; ++n)
        ASSERT_TRUE(qelsave::writeFile(cTaskBackup::keptFilePath(n), {'k', 'e', 'p', 't'}));
      break;
    case Found::kFolderUnwritable:
      // A file where the folder should be: no file can be made in it.
      fs::remove_all(folder);
      fs::create_directories(folder.parent_path());
      ASSERT_TRUE(qelsave::writeFile(folder.string(), {1, 2, 3}));
      break;
  }
}

struct NoticeCase {
  const char* name;
  Found found;
  const char* locale;
  bool japanese;
};
void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.name; }

class SaveNotice : public ::testing::TestWithParam<NoticeCase> {};

// Decide on each page; the calibration comes after the last.
constexpr const char* kNoticeLog = "frames 200\n0\n40 Decide\n41\n80 Decide\n81\n";

TEST_P(SaveNotice, TheBootTellsWhatItFoundInTheSystemsLanguageAndGoesOnAsAFirstStart) {
  static NoticeCase c;
  static SaveScreens screens;
  static std::vector<std::string> scenes;
  c = GetParam();
  screens = SaveScreens();
  scenes.clear();
  struct Locale {
    explicit Locale(const char* name) {
      if (name) setenv("LANG", name, 1);
    }
    ~Locale() { unsetenv("LANG"); }
  } locale(c.locale);
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(parseGameReplay(log, kNoticeLog, &error)) << error;
  GameReplaySetup setup;
  setup.name = std::string("save-notice-") + c.name;
  setup.started = [](QelTestEngine&) { prepare(c.found); };
  setup.watch = [](uint32_t frame) {
    screens.look(frame);
    const std::string top = topSceneName();
    if (scenes.empty() || scenes.back() != top) scenes.push_back(top);
  };
  setup.finished = [](QelTestEngine&) {
    EXPECT_EQ(scenes, (std::vector<std::string>{"cSceneBoot", "cSceneCalibration"}))
        << "the calibration follows the notice, as on a first start";
    cApplication* app = getCurrentApplication();
    EXPECT_EQ(app->getLanguage(), c.japanese ? 0 : int32_t(cApplication::kLanguageEnglish)) << "the system's language";
    const std::vector<std::string>& pages = screens.popups;
    ASSERT_EQ(pages.size(), 2u) << "what happened, then where";
    for (const std::string& page : pages)
      EXPECT_EQ(roadPictureBeyondAscii(page), c.japanese) << "\"" << page << "\" is in the other language";
    EXPECT_NE(pages[1].find(folderTail()), std::string::npos) << "the folder is named: " << pages[1];
    const std::vector<uint8_t> damaged = damagedSave();
    std::vector<uint8_t> kept;
    switch (c.found) {
      case Found::kDamagedKept: {
        EXPECT_NE(pages[0].find("SystemData.kept1.bin"), std::string::npos) << pages[0];
        ASSERT_TRUE(qelsave::readFile(cTaskBackup::keptFilePath(1), kept));
        EXPECT_TRUE(kept == damaged) << "the kept file is the damaged one";
        // A new file, started as a first start starts it.
        cDataManager fresh;
        ASSERT_TRUE(readSaveFileImage(fresh)) << "no new save file";
        EXPECT_EQ(fresh.setting(cDataManager::kSetLanguage, 9), c.japanese ? 0 : 1);
        EXPECT_EQ(fresh.setting(cDataManager::kSetCalibrated, 9), 0);
        for (int32_t slot = 0; slot < cDataManager::kSlotCount; ++slot) EXPECT_FALSE(fresh.isSlotUsed(slot));
        break;
      }
      case Found::kDamagedStays:
        EXPECT_TRUE(saveFileBytes() == damaged) << "the damaged file stays as it was";
        break;
      case Found::kFolderUnwritable: EXPECT_FALSE(fs::exists(cTaskBackup::filePath())); break;
    }
  };
  playGameReplay(log, setup);
}

const NoticeCase kCases[] = {
    {"damaged_kept", Found::kDamagedKept, nullptr, false},
    {"damaged_kept_japanese", Found::kDamagedKept, "ja_JP.UTF-8", true},
    {"damaged_stays", Found::kDamagedStays, nullptr, false},
    {"damaged_stays_japanese", Found::kDamagedStays, "ja_JP.UTF-8", true},
    {"folder_unwritable", Found::kFolderUnwritable, nullptr, false},
    {"folder_unwritable_japanese", Found::kFolderUnwritable, "ja_JP.UTF-8", true},
};

INSTANTIATE_TEST_SUITE_P(Found, SaveNotice, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

// A folder that takes no file, told once at the boot: a new game saved from
// the in-game menu then says it could not be saved, never that it was.
TEST(SaveNoticeReplay, TheRecordedLogPasses_InAFolderThatTakesNoFileTheMenusSaveSaysItCouldNotBeSaved) {
  static SaveScreens screens;
  screens = SaveScreens();
  GameReplaySetup setup;
  setup.name = "save-folder-unwritable";
  setup.talksRead = kFirstStageTalks;
  setup.started = [](QelTestEngine&) { prepare(Found::kFolderUnwritable); };
  setup.watch = [](uint32_t frame) { screens.look(frame); };
  setup.finished = [](QelTestEngine&) {
    const std::vector<std::string>& p = screens.popups;
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].rfind("No save file can be written", 0), 0u) << p[0];
    EXPECT_EQ(p[1].rfind("The save folder is", 0), 0u) << p[1];
    EXPECT_EQ(std::vector<std::string>(p.begin() + 2, p.end()),
              (std::vector<std::string>{"Start the game with this file?", "Saving...", "The file could not be saved."}));
    EXPECT_FALSE(fs::exists(cTaskBackup::filePath()));
  };
  checkGameReplay("save-folder-unwritable.replay", setup);
}

}  // namespace
