// Frame-exact mode: what a frame sees of the work queued on other threads is
// the same on every run, however fast or loaded the machine is.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/task/QelFrameState.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelTimer.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "tests/support/QelTestEngine.h"
#include "tools/datafile/QelDataTool.h"

namespace {

constexpr const char* kPackage = "Sprite/FrameExact.osb";
constexpr size_t kPackageSize = 3 * 0x60000 + 1234;  // several read chunks

qeldatatool::Bytes packageBytes() {
  qeldatatool::Bytes raw(kPackageSize);
  uint32_t x = 12345;
  for (uint8_t& b : raw) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 16);
  }
  return raw;
}

bool writePackage(const std::string& folder, std::string* error) {
  const qeldatatool::Kind* kind = qeldatatool::findKind("osb");
  return qeldatatool::writeDataFile(qeldatatool::folderContext(folder + "/DataHash"), kPackage, kind->mode,
                                    packageBytes(), kind->flags, kind->key, error);
}

struct Seen {
  QelSStorageEng::QelReader::SPtr reader;
  int64_t readyAt = -1;
};
Seen gSeen;

// Requests the package during frame 3; notes the first frame whose update sees it done.
void requestInFrameThree() {
  if (qelFrameCounter() == 3) {
    const qeldatatool::Kind* kind = qeldatatool::findKind("osb");
    gSeen.reader = QelSStorageEng::getInstance()->requestRead(kind->mode, kPackage, kind->flags, kind->key);
  }
}
void pollThePackage() {
  if (gSeen.reader && gSeen.readyAt < 0 && gSeen.reader->isFinished()) gSeen.readyAt = qelFrameCounter();
}

// A headless engine with storage, over a data folder holding the package.
QelTestEngineSetup storageSetup(const char* name) {
  QelTestEngineSetup setup;
  setup.name = name;
  setup.singletons = {"QelSStorageEng", "QelSApplication"};
  setup.mainWindow = false;
  setup.controllers = false;
  setup.writeData = &writePackage;
  return setup;
}

// One run: the frame at which the package was seen ready, -1 when never.
int64_t runOnce(uint32_t seed, size_t& size) {
  gSeen = Seen();
  QelTestEngineSetup setup = storageSetup("frame-exact");
  setup.clockSeed = seed;
  setup.installHooks = [] {
    qelGameHooks().postUpdateApp = &requestInFrameThree;
    qelGameHooks().preUpdateApp = &pollThePackage;
  };
  QelTestEngine engine(setup);
  EXPECT_TRUE(engine.start());
  EXPECT_EQ(qelClockSeed(), seed) << "the random generators take the start-up option's seed";
  EXPECT_TRUE(engine.runUntil([] { return gSeen.readyAt >= 0; }, 30, "the package is ready"));
  size = gSeen.reader && gSeen.reader->data() ? size_t(gSeen.reader->data()->size()) : 0;
  EXPECT_FALSE(gSeen.reader && gSeen.reader->isFailed());
  const int64_t readyAt = gSeen.readyAt;
  gSeen = Seen();
  return readyAt;
}

TEST(FrameExact, APackageRequestedInFrameThreeIsReadyInTheNextFrameOnEveryRunAndUnderLoad) {
  std::vector<int64_t> frames;
  size_t size = 0;
  for (uint32_t run = 0; run < 3; ++run) {
    frames.push_back(runOnce(run + 1, size));
    EXPECT_EQ(size, kPackageSize) << "run " << run;
  }
  {
    // Every core busy while the storage threads read, unscramble and inflate.
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    const unsigned n = std::max(8u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
      busy.emplace_back([&stop] {
        volatile uint64_t spin = 0;
        while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
      });
    frames.push_back(runOnce(7, size));
    stop = true;
    for (std::thread& t : busy) t.join();
    EXPECT_EQ(size, kPackageSize) << "under load";
  }
  for (int64_t f : frames) EXPECT_EQ(f, frames[0]) << "runs: " << ::testing::PrintToString(frames);
  EXPECT_EQ(frames[0], 4) << "the frame after the request sees it done";
}

// A read requested and polled in one frame: however fast the other threads
// are (here the frame itself waits until the read is done), it is seen
// finished from the next frame on and not in its own, and so is a write.
struct SameFrame {
  QelSStorageEng::QelReader::SPtr reader;
  QelSStorageEng::QelWriter::SPtr writer;
  bool readSeenInItsFrame = true, writeSeenInItsFrame = true;
  int64_t readSeenAt = -1, writeSeenAt = -1;
};
SameFrame gSame;

void requestAndPollInFrameThree() {
  SameFrame& s = gSame;
  if (qelFrameCounter() == 3) {
    const qeldatatool::Kind* kind = qeldatatool::findKind("osb");
    s.reader = QelSStorageEng::getInstance()->requestRead(kind->mode, kPackage, kind->flags, kind->key);
    const uint8_t bytes[] = {1, 2, 3};
    s.writer = QelSStorageEng::getInstance()->requestWrite(kQelPathWritable, "same-frame.bin", bytes, sizeof bytes);
    qelWaitQueuedWork();
    s.readSeenInItsFrame = s.reader->isFinished();
    s.writeSeenInItsFrame = s.writer->isFinished();
  }
  if (s.reader && s.readSeenAt < 0 && s.reader->isFinished()) s.readSeenAt = qelFrameCounter();
  if (s.writer && s.writeSeenAt < 0 && s.writer->isFinished()) s.writeSeenAt = qelFrameCounter();
}

TEST(FrameExact, WorkThatEndsInTheFrameItWasQueuedInIsSeenFromTheNextFrame) {
  gSame = SameFrame();
  QelTestEngineSetup setup = storageSetup("frame-exact-same-frame");
  setup.installHooks = [] { qelGameHooks().postUpdateApp = &requestAndPollInFrameThree; };
  {
    QelTestEngine engine(setup);
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(engine.runUntil([] { return gSame.readSeenAt >= 0 && gSame.writeSeenAt >= 0; }, 30, "both seen"));
    EXPECT_FALSE(gSame.readSeenInItsFrame);
    EXPECT_FALSE(gSame.writeSeenInItsFrame);
    EXPECT_EQ(gSame.readSeenAt, 4);
    EXPECT_EQ(gSame.writeSeenAt, 4);
    EXPECT_FALSE(gSame.reader->isFailed());
    EXPECT_FALSE(gSame.writer->isFailed());
  }
  // Outside frame-exact mode an ended read is seen at once.
  QelSStorageEng::QelReader::SPtr reader = gSame.reader;
  gSame = SameFrame();
  EXPECT_TRUE(reader->isFinished());
}

}  // namespace
