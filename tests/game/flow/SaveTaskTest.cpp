// The save-file tasks as the boot and the scenes drive them: run under the
// application's root task, polled until done, then their status read.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/cDataManager.h"
#include "game/flow/cTaskBackup.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

namespace fs = std::filesystem;
using DM = cDataManager;
using Bytes = std::vector<uint8_t>;

uint32_t word(const Bytes& b, size_t at) {
  return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<uint32_t>(b[at + 3]) << 24;
}

class SaveTask : public GameTest {
 protected:
  void SetUp() override {
    mExtraSingletons = {"QelSStorageEng"};
    GameTest::SetUp();
    mData = new DM;
    qelsave::buildDefaultImage(*mData);
  }
  void TearDown() override {
    mData.reset();
    GameTest::TearDown();
  }

  // Runs the task to its end and reads its status; the task must then leave
  // the tree by itself.
  uint32_t run(cTaskBackup* task) {
    cTaskBackup::SPtr hold(task);
    QelSApplication::getInstance()->rootTask()->addChild(task);
    for (int i = 0; i < 10 && !task->isDone(); ++i) frames(1);
    EXPECT_TRUE(task->isDone());
    const uint32_t status = task->takeStatus();
    frames(1);
    EXPECT_EQ(task->getParent(), nullptr) << "a task whose status was read stays in the tree";
    return status;
  }
  Bytes image(const DM& dm) const { return Bytes(dm.image(), dm.image() + dm.imageSize()); }
  Bytes fileBytes() const {
    Bytes b;
    qelsave::readFile(cTaskBackup::filePath(), b);
    return b;
  }
  void putFile(const Bytes& b) {
    fs::create_directories(fs::path(cTaskBackup::filePath()).parent_path());
    ASSERT_TRUE(qelsave::writeFile(cTaskBackup::filePath(), b));
  }
  // Game state stored into the image, as the game manager does.
  void storeSomething(uint8_t value) {
    qelsave::setSetting(*mData, DM::kSetLanguage, 1);
    ASSERT_TRUE(qelsave::setSlotBytes(*mData, 7, DM::kGameFlags, 3, {value, 2, 3}));
    mData->mModified = 1;
  }

  DM::SPtr mData;
};

TEST_F(SaveTask, TheSaveFileLivesInTheWritableDataFolder) {
  const std::string path = cTaskBackup::filePath();
  const char* data = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(path.rfind(data, 0), 0u) << path;
  EXPECT_EQ(fs::path(path).filename(), "SystemData.bin");
}

TEST_F(SaveTask, AnAutoSavedFileLoadsBackEveryByteOfTheImage) {
  storeSomething(0x5A);
  ASSERT_EQ(run(new cTaskBackupAutoSave(mData.get(), 1)), cTaskBackup::kOk);
  EXPECT_EQ(mData->mModified, 0);
  const Bytes file = fileBytes();
  ASSERT_EQ(file.size(), DM::kImageSize);
  EXPECT_EQ(word(file, 0), DM::kMagic);
  EXPECT_NE(word(file, 8), 0u);
  EXPECT_NE(word(file, 12), 0u);
  // Only the file carries the checksums; the image is never scrambled.
  EXPECT_EQ(word(image(*mData), 8), 0u);
  Bytes plain;
  std::string error;
  EXPECT_TRUE(qelsave::decodeSaveFile(file, plain, error)) << error;

  DM::SPtr back(new DM);
  back->init();
  ASSERT_EQ(run(new cTaskBackupSystemLoad(back.get())), cTaskBackup::kOk);
  EXPECT_TRUE(image(*back) == image(*mData));
}

TEST_F(SaveTask, AnAutoSaveWithNothingModifiedWritesNothing) {
  EXPECT_EQ(run(new cTaskBackupAutoSave(mData.get(), 1)), cTaskBackup::kOk);
  EXPECT_FALSE(fs::exists(cTaskBackup::filePath()));
}

TEST_F(SaveTask, TheCreatedFileCarriesRealChecksumsAndLoads) {
  ASSERT_EQ(run(new cTaskBackupCreate(mData.get(), 1)), cTaskBackup::kOk);
  const Bytes file = fileBytes();
  Bytes plain;
  std::string error;
  EXPECT_TRUE(qelsave::decodeSaveFile(file, plain, error)) << error;
  DM::SPtr back(new DM);
  back->init();
  EXPECT_EQ(run(new cTaskBackupSystemLoad(back.get())), cTaskBackup::kOk);
}

TEST_F(SaveTask, AChangeStoredWhileTheSaveIsInFlightIsSavedNextTime) {
  storeSomething(1);
  cTaskBackup::SPtr task(new cTaskBackupAutoSave(mData.get(), 1));
  QelSApplication::getInstance()->rootTask()->addChild(task.get());
  frames(1);  // the copy is taken and handed to the writer
  ASSERT_FALSE(task->isDone());
  storeSomething(2);
  frames(1);
  ASSERT_TRUE(task->isDone());
  EXPECT_EQ(task->takeStatus(), cTaskBackup::kOk);
  EXPECT_EQ(mData->mModified, 1) << "the change made during the write was forgotten";

  ASSERT_EQ(run(new cTaskBackupAutoSave(mData.get(), 1)), cTaskBackup::kOk);
  DM::SPtr back(new DM);
  back->init();
  ASSERT_EQ(run(new cTaskBackupSystemLoad(back.get())), cTaskBackup::kOk);
  EXPECT_EQ(back->slotBlock(7, DM::kGameFlags).data[3], 2);
}

TEST_F(SaveTask, AFailedWriteKeepsTheOldFileAndTheModifiedFlag) {
  putFile(qelsave::encodeSaveFile(*mData));
  const Bytes before = fileBytes();
  storeSomething(9);
  // Files may not grow past 4 KiB while the save is written: the write of
  // the new file fails half way, whoever runs the test.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ::testing::internal::CaptureStderr();
  const uint32_t status = run(new cTaskBackupAutoSave(mData.get(), 1));
  const std::string said = ::testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(status, cTaskBackup::kIoError);
  EXPECT_EQ(said, "Save file: \"" + cTaskBackup::filePath() + "\" could not be written: File too large\n");
  EXPECT_EQ(mData->mModified, 1);
  EXPECT_TRUE(fileBytes() == before) << "the old save file was changed";
  for (const auto& entry : fs::directory_iterator(fs::path(cTaskBackup::filePath()).parent_path()))
    EXPECT_EQ(entry.path().filename(), "SystemData.bin") << "a temporary file was left behind";
  // The next auto-save tries again.
  EXPECT_EQ(run(new cTaskBackupAutoSave(mData.get(), 1)), cTaskBackup::kOk);
  EXPECT_FALSE(fileBytes() == before);
}

TEST_F(SaveTask, ASaveWhoseFolderCannotBeMadeSaysSo) {
  // A plain file where the writable folder should be.
  const fs::path folder = fs::path(cTaskBackup::filePath()).parent_path();
  fs::remove_all(folder);
  fs::create_directories(folder.parent_path());
  ASSERT_TRUE(qelsave::writeFile(folder.string(), Bytes{1}));
  storeSomething(4);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run(new cTaskBackupAutoSave(mData.get(), 1)), cTaskBackup::kIoError);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Save file: \"" + cTaskBackup::filePath() + "\" could not be written: Not a directory\n");
  fs::remove(folder);
}

TEST_F(SaveTask, LoadFailuresLeaveTheImageAsItWas) {
  DM::SPtr other(new DM);
  qelsave::buildDefaultImage(*other);
  qelsave::setSetting(*other, DM::kSetWindowSize, 3);
  const Bytes good = qelsave::encodeSaveFile(*other);
  auto changed = [&](size_t at, uint8_t value) {
    Bytes b = good;
    b[at] = value;
    return b;
  };
  qelsave::FileOptions zero;
  zero.zeroChecksums = true;
  struct Case {
    const char* what;
    Bytes file;  // empty: no file
    bool directory;
    uint32_t status;
  };
  const Case cases[] = {
      {"no file", {}, false, cTaskBackup::kNoFile},
      {"a stored byte changed", changed(5000, good[5000] ^ 0x10), false, cTaskBackup::kBadChecksum},
      {"head length 41", changed(4, 41), false, cTaskBackup::kBadHead},
      {"head length 40", changed(4, 40), false, cTaskBackup::kOk},
      {"the magic changed", changed(0, 0x05), false, cTaskBackup::kOk},
      {"zero checksums", qelsave::encodeSaveFile(*other, zero), false, cTaskBackup::kBadChecksum},
      {"shorter than its head", Bytes(good.begin(), good.begin() + 10), false, cTaskBackup::kBadHead},
      {"over a mebibyte", Bytes(cTaskBackup::kMaxFileSize + 1, 0), false, cTaskBackup::kIoError},
      {"a folder in its place", {}, true, cTaskBackup::kIoError},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    fs::remove_all(cTaskBackup::filePath(), ec);
    if (c.directory) fs::create_directories(cTaskBackup::filePath());
    if (!c.file.empty()) putFile(c.file);
    mData->init();
    qelsave::buildDefaultImage(*mData);
    const Bytes before = image(*mData);
    EXPECT_EQ(run(new cTaskBackupSystemLoad(mData.get())), c.status) << c.what;
    if (c.status == cTaskBackup::kOk) {
      EXPECT_EQ(mData->systemBlock(DM::kSettings).data[DM::kSetWindowSize], 3) << c.what;
    } else {
      EXPECT_TRUE(image(*mData) == before) << c.what << ": the image changed";
    }
  }
}

// The pid of a process that has ended.
pid_t endedProcess() {
  pid_t pid = 0;
  char program[] = "true";
  char* argv[] = {program, nullptr};
  char* envp[] = {nullptr};
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, envp) != 0) return 0;
  waitpid(pid, nullptr, 0);
  return pid;
}

TEST_F(SaveTask, ALoadRemovesTheTemporariesOfEndedRunsAndNothingElse) {
  putFile(qelsave::encodeSaveFile(*mData));
  const fs::path folder = fs::path(cTaskBackup::filePath()).parent_path();
  const pid_t ended = endedProcess();
  ASSERT_GT(ended, 0);
  const std::string dead = std::to_string(ended);
  struct Planted {
    fs::path path;
    bool removed;
  };
  const Planted planted[] = {
      {folder / ("SystemData.bin.tmp" + dead + "-0"), true},
      {folder / ("SystemData.bin.tmp" + dead + "-17"), true},
      {folder / ("SystemData.bin.tmp" + std::to_string(getpid()) + "-3"), false},   // this run writes it
      {folder / ("SystemData.bin.tmp" + std::to_string(getppid()) + "-0"), false},  // a live process
      {folder / ("SystemData.bin.tmp" + dead), false},
      {folder / ("SystemData.bin.tmp" + dead + "-"), false},
      {folder / ("SystemData.bin.tmp" + dead + "-1x"), false},
      {folder / ("SystemData.bin.tmp-" + dead + "-0"), false},
      {folder / ("SystemData.bin.tmp" + dead + "-0.bak"), false},
      {folder / ("Other.bin.tmp" + dead + "-0"), false},
      {folder / "elsewhere" / ("SystemData.bin.tmp" + dead + "-0"), false},
  };
  for (const Planted& p : planted) {
    fs::create_directories(p.path.parent_path());
    ASSERT_TRUE(qelsave::writeFile(p.path.string(), Bytes(100, 7)));
  }
  mData->init();
  EXPECT_EQ(run(new cTaskBackupSystemLoad(mData.get())), cTaskBackup::kOk);
  for (const Planted& p : planted) EXPECT_NE(fs::exists(p.path), p.removed) << p.path.filename();
  EXPECT_TRUE(fs::exists(cTaskBackup::filePath()));
}

TEST_F(SaveTask, ALoadFillsTheExplicitImageWhenOneIsGiven) {
  storeSomething(4);
  ASSERT_EQ(run(new cTaskBackupAutoSave(mData.get(), 1)), cTaskBackup::kOk);
  DM::SPtr linked(new DM), chosen(new DM);
  linked->init();
  chosen->init();
  const Bytes untouched = image(*linked);
  cTaskBackupSystemLoad* task = new cTaskBackupSystemLoad(linked.get());
  task->mExplicitData = chosen.get();
  ASSERT_EQ(run(task), cTaskBackup::kOk);
  EXPECT_TRUE(image(*linked) == untouched);
  EXPECT_EQ(chosen->slotBlock(7, DM::kGameFlags).data[3], 4);
}

}  // namespace
