/*
 * Runs the storage engine on real files in a scratch folder, from request to finished result.
 * Tests prepare file bytes with the data tool, ask the engine for a read or write and wait for the
 * queued work before they look at the error or the data. The fixture points the static data root
 * at the scratch folder and creates the engine singleton anew for each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/platform/storage/QelDataFolder.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/platform/storage/QelScramble.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "tests/engine/platform/storage/StorageTestBytes.h"
#include "tests/engine/platform/storage/StorageTestDir.h"
#include "tests/support/QelTestSingletons.h"
#include "tools/datafile/QelDataTool.h"

using qeldatatool::Bytes;

namespace {
constexpr uint32_t kChunk = QelSStorageEng::kChunkSize;

// Waits for the queued work only if the request is still open, then checks again. A failed ASSERT
// here leaves this helper, not the calling test.
template <class R>
void waitFinished(const R& r) {
  if (!r->isFinished()) qelWaitQueuedWork();
  ASSERT_TRUE(r->isFinished()) << "request never finished";
}

class StorageEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    mScratch = std::make_unique<StorageTestDir>("engine");
    mDir = mScratch->path();
    QelDataFolder::setDataRoot(mDir);
    mCtx = qeldatatool::folderContext(mDir);
    // The tool's context must agree with the engine's on the patch switch, or a Patch: name could
    // be written to one file and looked up as another.
    mCtx.patchSwitch = QelDataFolder::context().patchSwitch;
    mSingletons = std::make_unique<QelTestSingletons>(std::vector<std::string>{"QelSStorageEng"});
  }
  void TearDown() override {
    // The engine's holder goes before the folder in which its requests may still have files open.
    mSingletons.reset();
    mScratch.reset();
  }

  // Stores the bytes untouched under the hashed name, so a test can place damaged or already
  // encoded content.
  void put(const std::string& name, const Bytes& fileBytes) {
    ASSERT_TRUE(qeldatatool::writeFile(qelResolveDataPath(mCtx, name, 3), fileBytes, nullptr));
  }
  QelSStorageEng::QelReader::SPtr read(const std::string& name, int flags, const char* key = kQelKeySpritePackage) {
    return QelSStorageEng::getInstance()->requestRead(3, name, flags, key);
  }

  std::unique_ptr<StorageTestDir> mScratch;
  std::unique_ptr<QelTestSingletons> mSingletons;
  std::string mDir;
  QelDataPathContext mCtx;
};
}  // namespace

TEST_F(StorageEngine, ReadsPlainScrambledAndCompressedFilesOfChunkEdgeSizes) {
  const int flagSets[] = {kQelReadPlain, kQelReadScrambled, kQelReadScrambled | kQelReadCompressed};
  for (uint32_t size : {0u, 1u, kChunk - 4, kChunk, kChunk + 1, 3 * kChunk + 17}) {
    const Bytes raw = storageRandomBytes(size, size);
    for (int flags : flagSets) {
      SCOPED_TRACE(testing::Message() << "size " << size << " flags " << flags);
      // A name of its own for each size and flag set keeps one case from reading the file of
      // another.
      const std::string name = "f" + std::to_string(size) + "_" + std::to_string(flags);
      ASSERT_TRUE(qeldatatool::writeDataFile(mCtx, name, 3, raw, flags, kQelKeyScrollLayer, nullptr));
      auto r = read(name, flags, kQelKeyScrollLayer);
      waitFinished(r);
      ASSERT_FALSE(r->isFailed()) << int(r->error()) << " / " << int(r->inflateError());
      ASSERT_TRUE(r->data());
      EXPECT_TRUE(Bytes(r->data()->data(), r->data()->data() + r->data()->size()) == raw);
    }
  }
}

TEST_F(StorageEngine, CompressedStreamSpanningManyChunksInflatesExactly) {
  // Random bytes do not compress: the stream covers several read chunks.
  const Bytes raw = storageRandomBytes(5 * kChunk + 123, 9);
  const Bytes file = qeldatatool::encode(raw, 3, kQelKeyBitmapFont);
  // Guards the premise of the test: a file that had shrunk would no longer span the chunks.
  ASSERT_GT(file.size(), 5u * kChunk);
  put("big.bfb", file);
  // Several reads at once share the workers.
  QelSStorageEng::QelReader::SPtr readers[4];
  // The four requests are made before the first wait, so they can overlap.
  for (auto& r : readers) r = read("big.bfb", 3, kQelKeyBitmapFont);
  for (auto& r : readers) {
    waitFinished(r);
    ASSERT_FALSE(r->isFailed());
    EXPECT_TRUE(Bytes(r->data()->data(), r->data()->data() + r->data()->size()) == raw);
  }
}

TEST_F(StorageEngine, BadFilesEndAsFailures) {
  const Bytes raw = storageRandomBytes(2 * kChunk, 3);
  Bytes block = qeldatatool::compressBlock(raw);
  Bytes corrupt = block;
  // Past the first chunk, so the fault appears after a good start of the stream.
  corrupt[kChunk + 7] ^= 0x55;
  Bytes truncated(block.begin(), block.begin() + kChunk + 100);
  Bytes announcedMore = block;
  announcedMore[0] += 1;
  Bytes announcedLess = block;
  announcedLess[0] -= 1;
  Bytes announcedHuge = block;
  // The highest byte of the size field: 0x70 announces at least 0x70000000 bytes, about 1.9
  // billion, from little more than two chunks.
  announcedHuge[3] = 0x70;
  const struct {
    const char* what;
    Bytes file;
    QelInflateError error;
  } cases[] = {
      {"corrupt", corrupt, QelInflateError::kBadStream},
      {"truncated", truncated, QelInflateError::kBadStream},
      {"announced more", announcedMore, QelInflateError::kSizeMismatch},
      {"announced less", announcedLess, QelInflateError::kSizeMismatch},
      {"announced beyond any ratio", announcedHuge, QelInflateError::kTooLarge},
      {"shorter than the size field", Bytes{1, 2}, QelInflateError::kTooShort},
      {"empty", Bytes{}, QelInflateError::kTooShort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = c.file;
    // Damage comes before scrambling, so the reader unscrambles cleanly and the fault reaches the
    // inflater.
    scrambleData(kQelKeyObjectSet, file.data(), static_cast<uint32_t>(file.size()));
    // The same file is rewritten for each case, which relies on the previous request having
    // finished.
    put("bad", file);
    auto r = read("bad", 3, kQelKeyObjectSet);
    waitFinished(r);
    EXPECT_TRUE(r->isFailed());
    // The request's own error is the same for these cases; inflateError() tells them apart.
    EXPECT_EQ(r->error(), QelStorageError::kInflate);
    EXPECT_EQ(r->inflateError(), c.error);
    EXPECT_FALSE(r->data());
  }
}

TEST_F(StorageEngine, MissingFileAndEarlyDroppedHandles) {
  auto missing = read("nothing-here", 3);
  waitFinished(missing);
  EXPECT_TRUE(missing->isFailed());
  EXPECT_EQ(missing->error(), QelStorageError::kNotFound);
  EXPECT_FALSE(missing->data());

  // Dropping the handle at once neither stops nor breaks the read; a second
  // reader of the same file still gets it whole.
  const Bytes raw = storageRandomBytes(3 * kChunk, 4);
  put("dropped", qeldatatool::encode(raw, 3, kQelKeySpritePackage));
  read("dropped", 3).reset();
  auto r = read("dropped", 3);
  waitFinished(r);
  ASSERT_FALSE(r->isFailed());
  EXPECT_EQ(r->data()->size(), static_cast<int32_t>(raw.size()));
  // Gives up the buffer while the request handle stays usable, so the size has to be read before
  // this.
  r->releaseData();
  EXPECT_FALSE(r->data());
}

TEST_F(StorageEngine, ReadsAnOpenMemoryFile) {
  Bytes file = qeldatatool::encode(storageRandomBytes(kChunk + 9, 5), 3, kQelKeyEffectData);
  // fmemopen works on the vector's own memory, so the vector must stay alive and keep its size
  // until the request has finished.
  FILE* mem = fmemopen(file.data(), file.size(), "rb");
  ASSERT_NE(mem, nullptr);
  auto r = QelSStorageEng::getInstance()->requestRead(QelTSharedPointer<QelFile>(new QelFile(mem)), 3,
                                                      kQelKeyEffectData);
  waitFinished(r);
  ASSERT_FALSE(r->isFailed());
  EXPECT_EQ(r->data()->size(), static_cast<int32_t>(kChunk + 9));
}

TEST_F(StorageEngine, WritesWholeFilesAndReplacesThem) {
  // The second content is much shorter than the first, so a write that did not replace the whole
  // file would leave a tail of old bytes.
  const Bytes first = storageRandomBytes(kChunk + 5, 6), second = {1, 2, 3};
  for (const Bytes* bytes : {&first, &second}) {
    auto w = QelSStorageEng::getInstance()->requestWrite(1, "save.bin", bytes->data(),
                                                         static_cast<uint32_t>(bytes->size()));
    waitFinished(w);
    EXPECT_FALSE(w->isFailed());
    Bytes back;
    ASSERT_TRUE(qeldatatool::readFile(qelResolveDataPath("save.bin", 1), back, nullptr));
    EXPECT_TRUE(back == *bytes);
  }

  // Mode 0 takes the path as given, and a write does not create missing folders but ends as
  // failed.
  auto bad = QelSStorageEng::getInstance()->requestWrite(0, mDir + "/no/such/folder/f.bin", second.data(), 3);
  waitFinished(bad);
  EXPECT_TRUE(bad->isFailed());
}

TEST_F(StorageEngine, ShutdownWithReadsInFlightEndsThem) {
  const Bytes raw = storageRandomBytes(8 * kChunk, 8);
  put("slow", qeldatatool::encode(raw, 3, kQelKeySpritePackage));
  // This handle outlives the engine, so the request's final state can still be read after the
  // shutdown.
  auto r = read("slow", 3);
  mSingletons->destroy();
  // The engine waited for the request; it ended one way or the other.
  EXPECT_TRUE(r->isFinished());
  // Whether the read completes before the shutdown is a matter of timing, so success is accepted,
  // but a failure must be reported as an abort.
  if (r->isFailed()) {
    EXPECT_EQ(r->error(), QelStorageError::kAborted);
  }
}
