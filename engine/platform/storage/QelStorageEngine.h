#pragma once
// Whole-file reads and writes off the main thread. A request runs on a thread
// of its own (normal priority); a read passes the file through read, unscramble and inflate
// stages in chunks of 0x60000 bytes, so unscrambling and inflating start
// before the whole file is in. Callers poll the finished byte once per frame.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/core/object/QelSingleton.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/core/task/QelThread.h"
#include "engine/platform/storage/QelFile.h"
#include "engine/platform/storage/QelSharedBuffer.h"

class QelTaskThread;
class QelTaskNodeAtomic;

// Read flags.
enum : int {
  kQelReadPlain = 0,
  kQelReadScrambled = 1,
  kQelReadCompressed = 2,
};

// Why a request failed (the failed byte says that it did).
enum class QelStorageError : uint8_t {
  kNone,
  kNotFound,   // the file could not be opened
  kTooLarge,   // larger than a buffer can hold
  kReadError,  // the file ended early or could not be read
  kInflate,    // see inflateError()
  kWriteError, // the file could not be written or put in place
  kAborted,    // the engine shut down before the read was done
};

class QelSStorageEng : public QelTSingleton<QelSStorageEng> {
 public:
  static constexpr uint32_t kChunkSize = 0x60000;

  class QelReader : public QelTSharedInstanceAtomic<QelReader> {
   public:
    using SPtr = QelTSharedPointer<QelReader>;
    // In frame-exact mode a read is seen finished from the frame after the
    // one it ended in (or at once after waitFinished).
    bool isFinished() const {
      return mFinished.load(std::memory_order_acquire) != 0 &&
             (mWaited.load(std::memory_order_relaxed) || qelQueuedWorkEndSeen(mEndEpoch.load()));
    }
    // Blocks this thread until the read has ended; for a caller that needs
    // the result before it goes on.
    void waitFinished();
    bool isFailed() const { return mFailed.load(std::memory_order_acquire) != 0; }
    QelStorageError error() const { return mError; }
    QelInflateError inflateError() const { return mInflateError; }
    // The file's bytes once finished without failure; null otherwise.
    const QelSharedBuffer::SPtr& data() const { return mData; }
    void releaseData() { mData.reset(); }
    const std::string& path() const { return mPath; }
    // The path mode the path is read in.
    int32_t mode() const { return mMode; }

   private:
    friend class QelSStorageEng;
    void start();
    void readMain();
    void onReadEnd();

    QelSStorageEng* mEngine = nullptr;
    SPtr mSelf;
    QelTSharedPointer<QelFile> mFile;
    std::string mPath;
    int32_t mMode = 0;
    QelSharedBuffer::SPtr mData;
    QelThread::SPtr mThread;
    std::string mKey;
    int32_t mFlags = 0;
    std::atomic<uint8_t> mFailed{0};
    std::atomic<uint8_t> mFinished{0};
    std::atomic<bool> mWaited{false};
    std::atomic<uint64_t> mEndEpoch{0};
    QelStorageError mError = QelStorageError::kNone;
    QelInflateError mInflateError = QelInflateError::kNone;
  };

  class QelWriter : public QelTSharedInstanceAtomic<QelWriter> {
   public:
    using SPtr = QelTSharedPointer<QelWriter>;
    // Seen finished as a read is.
    bool isFinished() const {
      return mFinished.load(std::memory_order_acquire) != 0 && qelQueuedWorkEndSeen(mEndEpoch.load());
    }
    bool isFailed() const { return mFailed.load(std::memory_order_acquire) != 0; }
    const std::string& name() const { return mName; }
    // Once finished: the file the write went to (empty when the name did not
    // resolve) and, after a failure, why in the system's words.
    const std::string& path() const { return mPath; }
    std::string failureText() const;

   private:
    friend class QelSStorageEng;
    void start();
    void writeMain();
    void onWriteEnd();

    QelSStorageEng* mEngine = nullptr;
    SPtr mSelf;
    QelTSharedPointer<QelFile> mFile;
    std::string mName;
    std::string mPath;
    int mError = 0;
    int32_t mMode = 0;
    QelSharedBuffer::SPtr mData;
    QelThread::SPtr mThread;
    std::atomic<uint8_t> mFailed{0};
    std::atomic<uint8_t> mFinished{0};
    std::atomic<uint64_t> mEndEpoch{0};
  };

  QelSStorageEng();
  ~QelSStorageEng() override;

  // Starts a read of `path` in path `mode`; `key` is the unscramble key when
  // flags has kQelReadScrambled. Never queued or refused.
  QelReader::SPtr requestRead(int mode, const std::string& path, int flags, const char* key);
  // The same over a file that is already open (memory files).
  QelReader::SPtr requestRead(const QelTSharedPointer<QelFile>& file, int flags, const char* key);
  // Starts a write; the bytes are copied at once. The file is replaced as a
  // whole or not at all.
  QelWriter::SPtr requestWrite(int mode, const std::string& name, const void* data, uint32_t size);

 private:
  QelReader::SPtr startRead(QelReader* reader);
  template <class R, void (R::*Main)(), void (R::*End)()>
  void runRequest(R* request);
  // The request thread's loop (the procedure, once) and end callbacks.
  template <class R, void (R::*Main)()>
  static bool requestLoop(void* user);
  template <class R, void (R::*End)()>
  static void requestEnd(void* user);
  void beginRequest();
  void endRequest();

  // Queues a stage on worker 0, 1 or 2; once the engine is stopping the
  // stage is dropped instead, which ends it as failed.
  void post(int worker, QelTaskNodeAtomic* job);

  // Worker 1 runs read and unscramble stages, worker 3 inflate stages,
  // worker 2 is started and idle.
  QelTSharedPointer<QelTaskThread> mWorkers[3];
  std::mutex mRequestLock;
  bool mStopping = false;
  std::condition_variable mRequestsDone;
  int mRequests = 0;
};
