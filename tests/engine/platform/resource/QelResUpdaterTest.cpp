/*
 * Runs QelResUpdaterLoadSTB loaders over real files and checks the resource, status and pool entry
 * they end with. putSet() encodes raw bytes into a data file in the test's own folder,
 * constructing a loader starts the load, and runFrames() updates the task tree and waits for
 * queued work until the resource is ready. Ready means that loading is over, not that it
 * succeeded; status() and reason() tell the two apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/platform/resource/QelResUpdater.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "tests/support/QelTestSingletons.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/setdata/QelSetDataWriter.h"

using qeldatatool::Bytes;

namespace {
class Loaders : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("QEL_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id together keep runs in parallel out of each other's folders.
    mDir = (std::filesystem::path(base ? base : "/tmp") / "resource" / (std::string(info->name()) + "." + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(mDir);
    std::filesystem::create_directories(mDir);
    QelDataFolder::setDataRoot(mDir);
    mSingletons = std::make_unique<QelTestSingletons>(std::vector<std::string>{"QelSResPool", "QelSStorageEng"});
    mRoot = new QelTask;
    // Has to happen before a test constructs a loader, since loaders run as tasks below this root.
    QelResUpdater::setRootTask(mRoot.get());
  }
  void TearDown() override {
    // Undoes the set-up in reverse: the updater lets go of the root, then the tasks go while the
    // pool and the storage engine still exist.
    QelResUpdater::setRootTask(nullptr);
    mRoot.reset();
    mSingletons.reset();
    std::error_code ec;
    std::filesystem::remove_all(mDir, ec);
  }
  void putSet(const std::string& name, const Bytes& raw) {
    // Mode, flags and key come from the data tool's entry for this file kind, so the encoding
    // matches what the loader expects.
    const auto* k = qeldatatool::findKind("stb");
    ASSERT_TRUE(qeldatatool::writeDataFile(qeldatatool::folderContext(mDir), name, k->mode, raw, k->flags, k->key,
                                           nullptr));
  }
  // Runs frames until `done` or a bounded number of frames.
  template <class F>
  int runFrames(F done) {
    int frames = 0;
    while (!done() && frames < 10000) {
      QelTaskNode::updateTree(mRoot.get());
      ++frames;
      // Without this wait the loop could use up its 10000 frames before a background read is done.
      qelWaitQueuedWork();
    }
    return frames;
  }

  std::string mDir;
  std::unique_ptr<QelTestSingletons> mSingletons;
  QelTask::SPtr mRoot;
};
}  // namespace

TEST_F(Loaders, SetDataLoadsThroughThePool) {
  const Bytes raw = qelsetdata::writeSetData({qelsetdata::Set{"main", {0x10001}, {{0x10001, 4.0f}}}}, {{"Start"}});
  putSet("set_Space.stb", raw);
  QelResUpdaterLoadSTB::SPtr a(new QelResUpdaterLoadSTB("set_Space.stb"));
  QelResUpdaterLoadSTB::SPtr b(new QelResUpdaterLoadSTB("set_Space.stb"));  // same frame
  ASSERT_TRUE(a->resource());
  EXPECT_EQ(a->resource(), b->resource());
  // Checked before a frame has run: both loaders already share the resource, but its content is
  // still to come.
  EXPECT_FALSE(a->resource()->isReady());
  runFrames([&] { return a->resource()->isReady(); });
  ASSERT_TRUE(b->resource()->isReady());
  EXPECT_EQ(a->status(), QelResUpdater::kStatusLoaded);
  EXPECT_EQ(b->status(), QelResUpdater::kStatusLoaded);
  const auto& res = a->resource();
  ASSERT_EQ(res->size(), static_cast<int32_t>(raw.size()));
  EXPECT_EQ(Bytes(res->bytes(), res->bytes() + res->size()), raw);
  EXPECT_EQ(res->name(), "set_Space.stb");
  // The finished loader left the tree; the resource outlives it.
  EXPECT_TRUE(mRoot->getChildren().empty());
}

TEST_F(Loaders, DamagedSetDataIsAFailedLoadWithItsReason) {
  Bytes raw = qelsetdata::writeSetData({qelsetdata::Set{"main", {}, {{0x10001, 4.0f}}}});
  raw[4] = 9;  // nine sets in a file that holds one
  putSet("set_Bad.stb", raw);
  QelResUpdaterLoadSTB::SPtr a(new QelResUpdaterLoadSTB("set_Bad.stb"));
  runFrames([&] { return a->resource()->isReady(); });
  EXPECT_EQ(a->status(), QelResUpdater::kStatusUnreadable);
  EXPECT_NE(a->reason().find("set count 9"), std::string::npos) << a->reason();
  // A rejected file leaves the resource empty instead of holding the damaged bytes.
  EXPECT_EQ(a->resource()->size(), 0);
}

TEST_F(Loaders, FolderPrefixesShareThePoolEntry) {
  putSet("dir/x.stb", {9});
  QelResUpdaterLoadSTB::SPtr a(new QelResUpdaterLoadSTB("dir/x.stb"));
  // The pool entry goes by the file name without its folder, so this loader meets the one for
  // dir/x.stb under "x.stb".
  QelResUpdaterLoadSTB::SPtr b(new QelResUpdaterLoadSTB("x.stb"));
  EXPECT_EQ(a->resource(), b->resource());
  EXPECT_EQ(QelSResPool::getInstance()->find("x.stb"), a->resource().get());
  // Lets the load finish before TearDown() removes the folder it reads from.
  runFrames([&] { return a->resource()->isReady(); });
}

TEST_F(Loaders, UnreadableFileIsReadyWithStatusOneAndNamedOnStandardError) {
  ::testing::internal::CaptureStderr();
  QelResUpdaterLoadSTB::SPtr a(new QelResUpdaterLoadSTB("missing.stb"));
  runFrames([&] { return a->resource()->isReady(); });
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(a->resource()->isReady());
  EXPECT_EQ(a->status(), QelResUpdater::kStatusUnreadable);
  EXPECT_EQ(a->resource()->size(), 0);
  EXPECT_EQ(log, "Cannot load missing.stb (" + qelResolveDataPath("missing.stb", kQelPathShared) +
                     "): the file is missing or cannot be opened\n");
}

TEST_F(Loaders, DroppedLoaderStillBuildsItsResource) {
  const Bytes raw = qelsetdata::writeSetData({});
  putSet("keep.stb", raw);
  QelResSetData::SPtr res;
  {
    // This handle ends with the block, before a frame has run. The load has to go on without it,
    // or res would not become ready.
    QelResUpdaterLoadSTB::SPtr a(new QelResUpdaterLoadSTB("keep.stb"));
    res = a->resource();
  }
  runFrames([&] { return res->isReady(); });
  EXPECT_EQ(res->size(), static_cast<int32_t>(raw.size()));
}
