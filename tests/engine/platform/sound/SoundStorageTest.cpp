// The bank and group files read from a data folder through the storage engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task/QelFrameState.h"
#include "engine/core/task/QelTask.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/resource/QelRes.h"
#include "engine/platform/sound/QelResSound.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "engine/platform/sound/QelSoundVoice.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "tests/engine/platform/sound/SoundFixture.h"
#include "tests/support/QelTestEngine.h"
#include "tests/support/QelTestSingletons.h"
#include "tools/datafile/QelDataTool.h"

namespace {

TEST(SoundOutput, WithoutADeviceTheBoxKeepsItsTextAndTheReasonGoesToStandardError) {
  // The threadsafe style starts the test program afresh for the child instead of carrying on from
  // a bare fork. The changed environment variable stays in that child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 when no mixer was made and with 2 otherwise, and the pattern is matched
  // against its standard error.
  EXPECT_EXIT(
      {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        QelSSoundEng::QelOptions o;
        o.startSequencer = false;
        QelSSoundEng* eng = QelSSoundEng::create(o);
        eng->createXAudio2();
        std::exit(eng->mixer() == nullptr ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "Failed to init XAudio2 engine: no sound output: .*no-such-driver");
}

TEST(SoundStorage, BankAndOnDemandGroupComeFromTheDataFolder) {
  const char* base = std::getenv("QEL_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") / "sound" / "storage";
  // Files left by an earlier run could otherwise satisfy the reads.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  QelDataFolder::setDataRoot(dir.string());
  QelDataPathContext ctx = qeldatatool::folderContext(dir.string());
  // Takes over the running engine's patch switch, so that the paths written here resolve to the
  // same files the engine will look for.
  ctx.patchSwitch = QelDataFolder::context().patchSwitch;

  // On disk the bank is scrambled, unlike the plain bytes the fixture hands over. Reading the
  // limit of 2 back below shows that the engine's own reader undoes this.
  QelBytes bank = qelScrambleSoundBank(qelWriteSoundBank({{0x5000, 2}}));
  ASSERT_TRUE(qeldatatool::writeFile(qelResolveDataPath(ctx, "Sounds/TRV2.bisar", 3), bank, nullptr));
  QelSoundGroupWriter w;
  // constantCue is a protected static of the fixture. The using-declaration makes it public in
  // this local type, which is not instantiated.
  struct Access : SoundFixture { using SoundFixture::constantCue; void TestBody() override {} };
  QelPcmCueSpec cue = Access::constantCue(0x0000ABCD, 0, 0, 800, 1000, true);
  w.addPcm(cue);
  ASSERT_TRUE(qeldatatool::writeFile(qelResolveDataPath(ctx, "Sounds/0000abcd.bigrp", 3), w.finish(), nullptr));

  QelTestSingletons singletons({"QelSSoundEng", "QelSStorageEng"});
  QelSSoundEng* eng = QelSSoundEng::getInstance();
  eng->createXAudio2();
  ASSERT_EQ(eng->bankGroups().count(0x5000), 1u);
  EXPECT_EQ(eng->bankGroups().at(0x5000).record.limit, 2);

  QelSSoundEng::QelPlayerSPtr p = eng->play(0x8001, 0xABCD, 1.0f, 1.0f, nullptr);
  // The read goes through the storage engine, so the number of frames is not fixed. Waiting for
  // queued work between updates keeps the loop from spinning through its 2000 tries before the
  // data is there.
  for (int i = 0; i < 2000 && p->impl()->voice() == nullptr; ++i) {
    eng->updateFrame();
    qelWaitQueuedWork();
  }
  ASSERT_NE(p->impl()->voice(), nullptr);
  std::vector<float> out(2);
  eng->mixer()->render(out.data(), 1);
  EXPECT_NEAR(out[0], 1000 * 0.8421f / 32768, 1e-6f);
  p = nullptr;
}


// In a frame-exact run the storage engine's read of an on-demand cue's group
// ends, on its own thread, before the next frame polls it: the cue is heard
// from the frame after its play on every run, however slow that thread is.
constexpr uint32_t kOnDemandCue = 0xABCD;
// Frame numbers of the play and of the first voice; -1 means that it has not happened yet.
struct Heard {
  QelSSoundEng::QelPlayerSPtr player;
  int64_t playedAt = -1, voicedAt = -1;
};
// Global, because the frame hook takes no arguments and the test reads the result from outside it.
Heard gHeard;

// Runs after each application update and starts the cue in frame 3. The voice is looked for in the
// same call, so a cue voiced at once would give a difference of 0, and one voiced in the next
// frame gives 1.
void playInFrameThree() {
  Heard& h = gHeard;
  if (qelFrameCounter() == 3) {
    h.player = QelSSoundEng::getInstance()->play(0x8001, kOnDemandCue, 1.0f, 1.0f, nullptr);
    h.playedAt = qelFrameCounter();
  }
  if (h.player && h.voicedAt < 0 && h.player->impl()->voice() != nullptr) h.voicedAt = qelFrameCounter();
}

// Runs a fresh engine on its own data folder and returns the number of frames from play to first
// voice.
int64_t framesUntilHeard() {
  gHeard = Heard();
  QelTestEngineSetup setup;
  setup.name = "sound-frames";
  setup.singletons = {"QelSResPool", "QelSStorageEng", "QelSSoundEng", "QelSApplication"};
  setup.mainWindow = false;
  setup.controllers = false;
  setup.writeData = [](const std::string& folder, std::string* error) {
    struct Access : SoundFixture { using SoundFixture::constantCue; void TestBody() override {} };
    QelSoundGroupWriter w;
    w.addPcm(Access::constantCue(kOnDemandCue, 0, 0, 800, 1000, false));
    return qeldatatool::writeDataFile(qeldatatool::folderContext(folder + "/DataHash"),
                                      qelSoundOnDemandName(kOnDemandCue) + ".bigrp", kQelPathShared, w.finish(),
                                      kQelReadPlain, nullptr, error);
  };
  setup.installHooks = [] {
    qelGameHooks().bootApp = [] {
      QelSSoundEng* eng = QelSSoundEng::getInstance();
      // Reports that there is no bank, so the cue's group file is the one sound file this run
      // needs.
      eng->setBankFunc([](std::vector<uint8_t>&) { return false; });
      eng->createXAudio2();
    };
    qelGameHooks().postUpdateApp = &playInFrameThree;
  };
  QelTestEngine engine(setup);
  EXPECT_TRUE(engine.start());
  EXPECT_TRUE(engine.runUntil([] { return gHeard.voicedAt >= 0; }, 30, "the cue is heard"));
  // If the cue was played but got no voice before the limit, this is -1 - 3 = -4, so the caller's
  // comparison fails too.
  const int64_t frames = gHeard.voicedAt - gHeard.playedAt;
  // Players hold voices of the engine's mixer: they go first.
  gHeard = Heard();
  return frames;
}

TEST(SoundFrames, AnOnDemandCueFromTheDataFolderIsHeardFromTheFrameAfterItsPlayOnEveryRun) {
  // Three separate runs, since a dependence on thread timing might not show in a single one.
  for (int run = 0; run < 3; ++run) EXPECT_EQ(framesUntilHeard(), 1) << "run " << run;
}

// With the task tree: scenes' group loads and on-demand loads are loader tasks
// whose resources sit in the pool.
class SoundLoaderTasks : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("QEL_TEST_TMP");
    dir = std::filesystem::path(base ? base : "/tmp") / "sound" / "tasks";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    QelDataFolder::setDataRoot(dir.string());
    ctx = qeldatatool::folderContext(dir.string());
    ctx.patchSwitch = QelDataFolder::context().patchSwitch;
    // The data root is set before the singletons exist, so that their reads go to this test's
    // folder.
    singletons = std::make_unique<QelTestSingletons>(
        std::vector<std::string>{"QelSResPool", "QelSSoundEng", "QelSStorageEng"});
    root = new QelTask;
    // Loader tasks hang themselves under this root; without it, frame() would have no tree in
    // which to step them.
    QelResUpdater::setRootTask(root.get());
    eng = QelSSoundEng::getInstance();
    eng->createXAudio2();
  }
  void TearDown() override {
    // The updater lets go of the root before the tree is freed, so that it does not keep a
    // dangling pointer. The singletons go last, because loader tasks in the tree refer to
    // resources in the pool.
    QelResUpdater::setRootTask(nullptr);
    root.reset();
    singletons.reset();
  }
  void put(const std::string& name, const QelBytes& bytes) {
    ASSERT_TRUE(qeldatatool::writeFile(qelResolveDataPath(ctx, name, 3), bytes, nullptr));
  }
  // One frame as the application runs it: the task tree, then the sound steps.
  void frame() {
    // The tree goes first, so a load that finishes in this frame can be taken up by the sound
    // update of the same frame.
    QelTaskNode::updateTree(root.get());
    eng->updateFrame();
  }
  template <class F>
  void runUntil(F done) {
    // Gives up after 5000 frames, and the check below then fails the test instead of letting it
    // hang.
    for (int i = 0; i < 5000 && !done(); ++i) {
      frame();
      qelWaitQueuedWork();
    }
    ASSERT_TRUE(done());
  }
  static QelPcmCueSpec cue(uint32_t key, uint32_t frames, bool loop) {
    struct Access : SoundFixture { using SoundFixture::constantCue; void TestBody() override {} };
    return Access::constantCue(key, 0, 0, frames, 1000, loop);
  }

  std::filesystem::path dir;
  QelDataPathContext ctx;
  QelTask::SPtr root;
  std::unique_ptr<QelTestSingletons> singletons;
  QelSSoundEng* eng = nullptr;
};

TEST_F(SoundLoaderTasks, SceneGroupLoadsThroughThePoolAndLeavesWithIt) {
  QelSoundGroupWriter w;
  w.addPcm(cue(0x31, 800, true));
  put("Sounds/Common.bigrp", w.finish());
  QelResUpdaterLoadSound::SPtr a(new QelResUpdaterLoadSound("Sounds/Common"));
  QelResUpdaterLoadSound::SPtr b(new QelResUpdaterLoadSound("Sounds/Common"));
  EXPECT_EQ(a->resource(), b->resource()) << "the second load shares the pool's resource";
  // The pool's name drops the folder: Sounds/Common becomes Common.
  EXPECT_EQ(a->resource()->name(), "Common");
  runUntil([&] { return a->resource()->isReady(); });
  EXPECT_EQ(a->status(), QelResUpdater::kStatusLoaded);
  EXPECT_TRUE(eng->isCueRegistered(0x31));
  // Three bytes are too few even for the first 4-byte field of a group's head, so the load fails
  // as truncated.
  put("Sounds/Garbled.bigrp", {1, 2, 3});
  ::testing::internal::CaptureStderr();
  QelResUpdaterLoadSound::SPtr missing(new QelResUpdaterLoadSound("Sounds/Nowhere"));
  QelResUpdaterLoadSound::SPtr garbled(new QelResUpdaterLoadSound("Sounds/Garbled"));
  // isReady() also turns true for a load that failed, so this wait ends for both; the status and
  // the log tell the outcome.
  runUntil([&] { return missing->resource()->isReady() && garbled->resource()->isReady(); });
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(missing->status(), QelResUpdater::kStatusUnreadable);
  // One line each, naming the logical name and the file under the data root.
  EXPECT_NE(log.find("Cannot load Sounds/Nowhere.bigrp (" + qelResolveDataPath(ctx, "Sounds/Nowhere.bigrp", 3) +
                     "): the file is missing"), std::string::npos) << log;
  EXPECT_NE(log.find("Cannot load Sounds/Garbled.bigrp (" + qelResolveDataPath(ctx, "Sounds/Garbled.bigrp", 3) +
                     "): truncated"), std::string::npos) << log;
  // Two line ends for two bad files: neither failure is reported twice, and nothing else is
  // written.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  // Both loaders share one resource, so both handles must go before the cue can leave. The frames
  // that follow give the tree and the pool time to let it go.
  a = nullptr;
  b = nullptr;
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_FALSE(eng->isCueRegistered(0x31));
}

TEST_F(SoundLoaderTasks, OnDemandCuePlaysAndItsGroupLeavesWhenItEnds) {
  QelSoundGroupWriter w;
  // Without the loop flag the 1600 frames play once, which lets the group be released at the end.
  w.addPcm(cue(0x2A, 1600, false));
  put("Sounds/0000002a.bigrp", w.finish());
  QelSSoundEng::QelPlayerSPtr p = eng->play(0x8001, 0x2A, 1.0f, 1.0f, nullptr);
  // Checked before any frame: play() itself has put the resource into the pool, under the key's
  // eight hex digits.
  ASSERT_NE(QelSResPool::getInstance()->find("0000002a"), nullptr);
  runUntil([&] { return p->impl()->voice() != nullptr; });
  EXPECT_TRUE(eng->isCueRegistered(0x2A));
  std::vector<float> out(4000 * 2);
  eng->mixer()->render(out.data(), 4000);
  EXPECT_NEAR(out[0], 1000 * 0.8421f / 32768, 1e-6f);
  // Frame 1700 lies 100 frames past the end of the cue, so the mix must be exactly silent there.
  EXPECT_EQ(out[1700 * 2], 0.0f);
  // Rendering has only used up the samples; the loader needs further frames to notice the end and
  // release the group.
  runUntil([&] { return !eng->isCueRegistered(0x2A); });
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(QelSResPool::getInstance()->find("0000002a"), nullptr);
}

}  // namespace
