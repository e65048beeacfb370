// The boot as a player meets it: the first run writes a save file and asks
// for the controller calibration, later runs load the file, apply its window
// settings and go on to the logos; a file that cannot be loaded is kept.
#include <sys/stat.h>

#include "engine/platform/app/QelSFrameWindow.h"
#include "game/flow/cKeyConfig.h"
#include "game/scenes/cSceneBoot.h"
#include "tests/game/scenes/FrontEndTestEnv.h"

namespace {

namespace fs = std::filesystem;
using DM = cDataManager;

using BootScene = FrontEndTest;

TEST_F(BootScene, AFirstRunWritesTheFileAndCalibratesBeforeTheLogos) {
  ASSERT_FALSE(fs::exists(cTaskBackup::filePath()));
  boot();
  ASSERT_TRUE(runTo("cSceneCalibration"));
  // Created, then auto-saved with the first start's language: without the
  // store or a locale, English.
  const std::vector<uint8_t> created = fileBytes();
  ASSERT_EQ(created.size(), DM::kImageSize);
  EXPECT_EQ(imageSetting(DM::kSetLanguage), 1);
  EXPECT_EQ(imageSetting(DM::kSetWindowed), 1);
  EXPECT_EQ(imageSetting(DM::kSetWindowSize), 2);
  EXPECT_EQ(imageSetting(DM::kSetCalibrated), 0);

  // Stopped at once, the calibration takes the stored pad codes as
  // calibrated, saves, and the boot built again goes on to the logo.
  ASSERT_TRUE(runTo("cSceneCalibration", 10));
  stopCalibration();
  ASSERT_TRUE(runTo("cSceneLogo", 60));
  EXPECT_EQ(stack(), (std::vector<std::string>{"cSceneBoot", "cSceneLogo"}));
  std::vector<uint8_t> plain;
  std::string error;
  ASSERT_TRUE(qelsave::decodeSaveFile(fileBytes(), plain, error)) << error;
  DM saved;
  saved.init();
  ASSERT_TRUE(saved.load(plain.data(), plain.size()));
  EXPECT_EQ(saved.systemBlock(DM::kSettings).data[DM::kSetCalibrated], 1);
}

TEST_F(BootScene, TheStoredWindowModeAndSizeAreRequested) {
  struct Case {
    uint8_t windowed, sizeIndex;
    uint16_t width, height;
  };
  // Index 7 is out of the table: the default size.
  for (const Case c : {Case{0, 1, 832, 480}, Case{1, 7, 1248, 720}, Case{0, 3, 1664, 960}}) {
    SCOPED_TRACE(testing::Message() << "windowed " << int(c.windowed) << ", size index " << int(c.sizeIndex));
    qelDisplayMode() = QelDisplayMode{};
    qelDisplayMode().windowed = 0;  // a full-screen start
    putSaveFile({{DM::kSetWindowed, c.windowed}, {DM::kSetWindowSize, c.sizeIndex}, {DM::kSetCalibrated, 1}});
    mMgr->popScenes(mMgr->count());
    boot();
    ASSERT_TRUE(mEngine->runUntil([] { return qelDisplayMode().sizeRequestPending != 0; }, 30, "the size request"));
    QelDisplayMode& mode = qelDisplayMode();
    EXPECT_EQ(mode.requestedWidth, c.width);
    EXPECT_EQ(mode.requestedHeight, c.height);
    EXPECT_EQ(mode.requestedWindowed, 1) << "windowed first";
    EXPECT_EQ(mode.switchPending, 1);
    // The frame window carries the requests out (there is none here).
    mode.windowed = 1;
    mode.switchPending = mode.sizeRequestPending = 0;
    frames(1);
    EXPECT_EQ(mode.switchPending, c.windowed == 0 ? 1 : 0) << "full screen one frame later";
    EXPECT_EQ(mode.requestedWindowed, c.windowed);
    ASSERT_TRUE(runTo("cSceneLogo", 5));
  }
  qelDisplayMode() = QelDisplayMode{};
}

TEST_F(BootScene, TheSoftResetIsRefusedOnlyWhileTheFirstFileIsWritten) {
  struct Case {
    const char* what;
    bool writable;
  };
  for (const Case c : {Case{"written", true}, Case{"write fails", false}}) {
    SCOPED_TRACE(c.what);
    const fs::path folder = fs::path(cTaskBackup::filePath()).parent_path();
    fs::remove_all(folder);
    // A file where the folder should be: nothing can be written there.
    if (!c.writable) {
      ASSERT_TRUE(qelsave::writeFile(folder.string(), {1}));
    }
    mMgr->popScenes(mMgr->count());
    boot();
    std::vector<bool> allowed;
    while (topName() == "cSceneBoot" && allowed.size() < 60) {
      frames(1);
      allowed.push_back(mApp->isSoftResetAllowed());
    }
    ASSERT_FALSE(allowed.empty());
    EXPECT_TRUE(allowed.back()) << "accepted again afterwards";
    int refused = 0;
    for (bool a : allowed) refused += a ? 0 : 1;
    EXPECT_GT(refused, 0) << "refused while the file was written";
    // A folder that takes no file is told first.
    EXPECT_TRUE(passNotice("cSceneCalibration"));
    EXPECT_EQ(fs::exists(cTaskBackup::filePath()), c.writable);
    fs::remove_all(folder);
  }
}

// A file that fails to load is moved aside under a name no kept file has,
// and a fresh file is written as on a first start; when no free name is
// left, the file is never written over.
TEST_F(BootScene, AFileThatFailsToLoadIsKeptAside) {
  cDataManager image;
  qelsave::buildDefaultImage(image);
  std::vector<uint8_t> broken = qelsave::encodeSaveFile(image);
  broken[100] ^= 0x55;  // the stored checksum no longer holds
  putFileBytes(broken);
  const std::vector<uint8_t> earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  ASSERT_TRUE(qelsave::writeFile(cTaskBackup::keptFilePath(1), earlier));

  boot();
  ASSERT_TRUE(passNotice("cSceneCalibration"));
  EXPECT_EQ(fileBytes().size(), DM::kImageSize) << "a new file, as on a first start";
  EXPECT_EQ(fileBytes(cTaskBackup::keptFilePath(1)), earlier) << "an earlier kept file is never replaced";
  EXPECT_EQ(fileBytes(cTaskBackup::keptFilePath(2)), broken);
  stopCalibration();
  ASSERT_TRUE(runTo("cSceneLogo", 60));
  EXPECT_EQ(fileBytes().size(), DM::kImageSize);
  EXPECT_EQ(fileBytes(cTaskBackup::keptFilePath(2)), broken);

  // Every kept name taken: the file stays where it is, and no save of this
  // run replaces it.
  for (uint32_t n = 1; n <= cTaskBackup::kMaxKeptFiles; ++n)
    ASSERT_TRUE(qelsave::writeFile(cTaskBackup::keptFilePath(n), earlier));
  putFileBytes(broken);
  // As on a first run, the image asks for a calibration, whose save is refused.
  mApp->getDataManager()->systemBlock(DM::kSettings).data[DM::kSetCalibrated] = 0;
  mMgr->popScenes(mMgr->count());
  boot();
  ASSERT_TRUE(passNotice("cSceneCalibration"));
  stopCalibration();
  ASSERT_TRUE(runTo("cSceneLogo", 60));
  EXPECT_EQ(fileBytes(), broken);
  EXPECT_EQ(mApp->getDataManager()->mFileProtected, 1);
}

// The save folder as the boot's notice shows it, at most two lines.
TEST(BootNoticeFolder, TheHomeIsShortenedLongFoldersKeepTheirEndAndLinesBreakAfterASlash) {
  struct Case {
    const char* folder;
    const char* shown;
  };
  const Case cases[] = {
      {"/home/pat/.local/share/Varsk/qel", "~/.local/share/Varsk/qel"},
      {"/home/patricia/x", "/home/patricia/x"},  // another folder that starts alike
      {"/srv/games/saves/for/everyone/Varsk/qel", "/srv/games/saves/for/\neveryone/Varsk/qel"},
      {"/a/very/long/folder/name/that/goes/on/and/on/and/on/Varsk/qel_game",
       ".../that/goes/on/and/on/\nand/on/Varsk/qel_game"},
      {"/tmp/<var/FILE>", "/tmp/<code/0x3c>var/FILE>"},
  };
  for (const Case& c : cases) EXPECT_EQ(cSceneBoot::shownFolder(c.folder, "/home/pat", 24), c.shown) << c.folder;
}

}  // namespace
