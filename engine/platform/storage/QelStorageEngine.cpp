#include "engine/platform/storage/QelStorageEngine.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/core/data/QelByteReader.h"
#include "engine/platform/storage/QelScramble.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/core/task/QelTaskThread.h"

namespace {
constexpr uint32_t kChunk = QelSStorageEng::kChunkSize;

// How far a stage has got: chunks done, and whether it has ended. Waiters wait
// on the state itself rather than on a pulse, so no signal is ever lost, and
// every way a stage ends (finished, failed, dropped unfinished) ends it here.
class StageSignal : public QelTSharedInstanceAtomic<StageSignal> {
 public:
  using SPtr = QelTSharedPointer<StageSignal>;

  void publish(uint32_t chunks) {
    std::lock_guard<std::mutex> guard(mLock);
    mChunks = chunks;
    mChanged.notify_all();
  }
  void end(bool failed) {
    std::lock_guard<std::mutex> guard(mLock);
    if (mEnded) return;
    mEnded = true;
    mFailed = failed;
    mChanged.notify_all();
  }
  // Waits until more than `seen` chunks are done or the stage has ended;
  // returns the chunks done.
  uint32_t waitBeyond(uint32_t seen) {
    std::unique_lock<std::mutex> lock(mLock);
    mChanged.wait(lock, [&] { return mChunks > seen || mEnded; });
    return mChunks;
  }
  // Waits for the end; true when it failed.
  bool waitEnd() {
    std::unique_lock<std::mutex> lock(mLock);
    mChanged.wait(lock, [&] { return mEnded; });
    return mFailed;
  }
  bool failed() {
    std::lock_guard<std::mutex> guard(mLock);
    return mEnded && mFailed;
  }
  bool ended() {
    std::lock_guard<std::mutex> guard(mLock);
    return mEnded;
  }

  // Set by the inflate stage before it ends without failure.
  QelSharedBuffer::SPtr output;
  QelStorageError error = QelStorageError::kNone;
  QelInflateError inflateError = QelInflateError::kNone;

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  uint32_t mChunks = 0;
  bool mEnded = false;
  bool mFailed = false;
};

// Every stage owns its signal; a stage dropped before its end (the engine shut
// down) ends it as failed so nobody waits for it forever.
class StageJob : public QelTaskNodeAtomic {
 public:
  StageJob() : mSignal(new StageSignal) {}
  ~StageJob() override {
    if (!mSignal->ended()) {
      mSignal->error = QelStorageError::kAborted;
      mSignal->end(true);
    }
  }
  const StageSignal::SPtr& signal() const { return mSignal; }

 protected:
  void fail(QelStorageError e) {
    mSignal->error = e;
    mSignal->end(true);
  }
  StageSignal::SPtr mSignal;
};

class QelReadTask : public StageJob {
 public:
  QelReadTask(const QelTSharedPointer<QelFile>& file, const QelSharedBuffer::SPtr& data)
      : mFile(file), mData(data), mRemaining(static_cast<uint32_t>(data->size())) {}

  bool update() override {
    const uint32_t n = mRemaining < kChunk ? mRemaining : kChunk;
    FILE* f = mFile->stream();
    if (f == nullptr || std::fread(mData->data() + mRead, 1, n, f) != n) {
      mFile->close();
      fail(QelStorageError::kReadError);
      return true;
    }
    mRead += n;
    mRemaining -= n;
    mSignal->publish(++mChunks);
    if (mRemaining > 0) return false;
    mFile->close();
    mSignal->end(false);
    return true;
  }

 private:
  QelTSharedPointer<QelFile> mFile;
  QelSharedBuffer::SPtr mData;
  uint32_t mRemaining;
  uint32_t mRead = 0;
  uint32_t mChunks = 0;
};

class QelDecryptTask : public StageJob {
 public:
  QelDecryptTask(const StageSignal::SPtr& source, const QelSharedBuffer::SPtr& data, const std::string& key)
      : mSource(source), mData(data) {
    mStream.init(key.c_str(), data->data(), static_cast<uint32_t>(data->size()));
  }

  bool update() override {
    // Only the bytes of chunks the read stage has delivered may be touched.
    if (mSource->waitBeyond(mChunks) <= mChunks) {
      fail(mSource->failed() ? mSource->error : QelStorageError::kReadError);
      return true;
    }
    const bool done = mStream.step();
    mSignal->publish(++mChunks);
    if (done) mSignal->end(false);
    return done;
  }

 private:
  StageSignal::SPtr mSource;
  QelSharedBuffer::SPtr mData;
  QelScrambleStream mStream;
  uint32_t mChunks = 0;
};

class QelInflateTask : public StageJob {
 public:
  QelInflateTask(const StageSignal::SPtr& source, const QelSharedBuffer::SPtr& data)
      : mSource(source), mData(data) {}

  bool update() override {
    if (mSource->waitBeyond(mChunks) <= mChunks) {
      fail(mSource->failed() ? mSource->error : QelStorageError::kReadError);
      return true;
    }
    const uint8_t* bytes = mData->data();
    const uint32_t size = static_cast<uint32_t>(mData->size());
    uint32_t n = kChunk;
    if (!mStarted) {
      mStarted = true;
      QelByteReader head(bytes, size);
      const uint32_t announced = head.u32(0, "block size");
      if (!head.ok()) return inflateFailed(QelInflateError::kTooShort);
      if (announced > 0x7fffffffu || announced > qelInflateBound(size - kQelBlockHeaderSize))
        return inflateFailed(QelInflateError::kTooLarge);
      mOutput = new QelSharedBuffer(static_cast<int32_t>(announced));
      if (!mInflater.begin(mOutput->data(), announced)) return inflateFailed(mInflater.error());
      n = kChunk - kQelBlockHeaderSize;
    }
    const uint32_t left = size - kQelBlockHeaderSize - mFed;
    if (n > left) n = left;
    const uint8_t* in = bytes + kQelBlockHeaderSize + mFed;
    mFed += n;
    const QelBlockInflater::State st = mInflater.feed(in, n, mFed == size - kQelBlockHeaderSize);
    ++mChunks;
    if (st == QelBlockInflater::State::kFailed) return inflateFailed(mInflater.error());
    if (st == QelBlockInflater::State::kDone) {
      mSignal->output = mOutput;
      mSignal->end(false);
      return true;
    }
    mSignal->publish(mChunks);
    return false;
  }

 private:
  bool inflateFailed(QelInflateError e) {
    mSignal->inflateError = e;
    fail(QelStorageError::kInflate);
    return true;
  }

  StageSignal::SPtr mSource;
  QelSharedBuffer::SPtr mData;
  QelSharedBuffer::SPtr mOutput;
  QelBlockInflater mInflater;
  uint32_t mFed = 0;
  uint32_t mChunks = 0;
  bool mStarted = false;
};
}  // namespace

QelSStorageEng::QelSStorageEng() {
  for (auto& w : mWorkers) w = new QelTaskThread;
  for (auto& w : mWorkers) w->start();
}

QelSStorageEng::~QelSStorageEng() {
  // Workers first: every stage they drop unfinished ends as failed, which
  // releases the request threads waiting on it; a stage posted from now on is
  // dropped at once. Worker 1 goes before worker 3, whose inflate steps may be
  // waiting on worker 1's stages. Then the request threads are let finish, so
  // no request outlives the engine it runs on.
  {
    std::lock_guard<std::mutex> guard(mRequestLock);
    mStopping = true;
  }
  for (auto& w : mWorkers) w->requestStop();
  for (auto& w : mWorkers) {
    w->join();
    QelSharedLockScope lock;
    w.reset();
  }
  std::unique_lock<std::mutex> lock(mRequestLock);
  mRequestsDone.wait(lock, [this] { return mRequests == 0; });
}

void QelSStorageEng::post(int worker, QelTaskNodeAtomic* job) {
  QelTaskNodeAtomic::SPtr hold(job);
  std::lock_guard<std::mutex> guard(mRequestLock);
  if (!mStopping) mWorkers[worker]->pushJob(job);
}

void QelSStorageEng::beginRequest() {
  std::lock_guard<std::mutex> guard(mRequestLock);
  ++mRequests;
  qelQueuedWorkBegin();
}

void QelSStorageEng::endRequest() {
  std::lock_guard<std::mutex> guard(mRequestLock);
  --mRequests;
  qelQueuedWorkEnd();
  mRequestsDone.notify_all();
}

QelSStorageEng::QelReader::SPtr QelSStorageEng::requestRead(int mode, const std::string& path, int flags,
                                                            const char* key) {
  QelReader* r = new QelReader;
  r->mPath = path;
  r->mMode = mode;
  r->mFlags = flags;
  r->mKey = key ? key : "";
  return startRead(r);
}

QelSStorageEng::QelReader::SPtr QelSStorageEng::requestRead(const QelTSharedPointer<QelFile>& file, int flags,
                                                            const char* key) {
  QelReader* r = new QelReader;
  r->mFile = file;
  r->mFlags = flags;
  r->mKey = key ? key : "";
  return startRead(r);
}

QelSStorageEng::QelReader::SPtr QelSStorageEng::startRead(QelReader* reader) {
  QelReader::SPtr handle(reader);
  reader->mEngine = this;
  reader->start();
  return handle;
}

// Runs a request's procedure on a thread of its own. When no thread can be
// started the request ends at once as failed rather than never.
template <class R, void (R::*Main)(), void (R::*End)()>
void QelSStorageEng::runRequest(R* request) {
  beginRequest();
  QelThread::SPtr thread(new QelThread(&requestLoop<R, Main>, &requestEnd<R, End>, request, 7));
  {
    QelSharedLockScope lock;
    request->mThread = thread;
  }
  if (!thread->start()) {
    request->mFailed.store(1, std::memory_order_release);
    requestEnd<R, End>(request);
  }
  QelSharedLockScope lock;
  thread = nullptr;
}

template <class R, void (R::*Main)()>
bool QelSStorageEng::requestLoop(void* user) {
  (static_cast<R*>(user)->*Main)();
  return true;
}

// The request may be destroyed by its own end step, so the engine is read first.
template <class R, void (R::*End)()>
void QelSStorageEng::requestEnd(void* user) {
  R* request = static_cast<R*>(user);
  QelSStorageEng* engine = request->mEngine;
  (request->*End)();
  engine->endRequest();
}

void QelSStorageEng::QelReader::start() {
  mFailed = 0;
  mFinished = 0;
  // The thread's own handle keeps the reader alive however early the caller
  // drops its handle.
  {
    QelSharedLockScope lock;
    mSelf = this;
  }
  mEngine->runRequest<QelReader, &QelReader::readMain, &QelReader::onReadEnd>(this);
}

void QelSStorageEng::QelReader::onReadEnd() {
  mEndEpoch.store(qelQueuedWorkEpoch());
  mFinished.store(1, std::memory_order_release);
  QelSharedLockScope lock;
  mSelf.reset();  // a reader nobody else holds is destroyed here
}

void QelSStorageEng::QelReader::waitFinished() {
  while (mFinished.load(std::memory_order_acquire) == 0) std::this_thread::yield();
  mWaited.store(true, std::memory_order_relaxed);
}

void QelSStorageEng::QelReader::readMain() {
  if (!mFile) mFile = new QelFile(mPath, mMode, QelFile::kOpenRead);
  auto fail = [this](QelStorageError e) {
    mError = e;
    mData.reset();
    mFile.reset();
    mFailed.store(1, std::memory_order_release);
  };
  if (mFile->stream() == nullptr) return fail(QelStorageError::kNotFound);
  const int64_t size = mFile->getSize();
  if (size > 0x7fffffff) return fail(QelStorageError::kTooLarge);
  mData = new QelSharedBuffer(static_cast<int32_t>(size));

  QelTSharedPointer<QelReadTask> read(new QelReadTask(mFile, mData));
  StageSignal::SPtr readSignal = read->signal();
  StageSignal::SPtr decryptSignal, inflateSignal;
  StageSignal::SPtr last = readSignal;
  mEngine->post(0, read.get());
  read.reset();
  if (mFlags & kQelReadScrambled) {
    QelTSharedPointer<QelDecryptTask> job(new QelDecryptTask(last, mData, mKey));
    decryptSignal = last = job->signal();
    mEngine->post(0, job.get());
  }
  if (mFlags & kQelReadCompressed) {
    QelTSharedPointer<QelInflateTask> job(new QelInflateTask(last, mData));
    inflateSignal = job->signal();
    mEngine->post(2, job.get());
  }

  QelStorageError error = QelStorageError::kNone;
  for (StageSignal* s : {readSignal.get(), decryptSignal.get(), inflateSignal.get()}) {
    if (s != nullptr && s->waitEnd() && error == QelStorageError::kNone) {
      error = s->error;
      if (s->inflateError != QelInflateError::kNone) mInflateError = s->inflateError;
    }
  }
  if (error == QelStorageError::kNone && inflateSignal) mData = inflateSignal->output;
  {
    QelSharedLockScope lock;
    readSignal.reset();
    decryptSignal.reset();
    inflateSignal.reset();
    last.reset();
  }
  if (error != QelStorageError::kNone) return fail(error);
  mFile.reset();
}

QelSStorageEng::QelWriter::SPtr QelSStorageEng::requestWrite(int mode, const std::string& name, const void* data,
                                                             uint32_t size) {
  QelWriter* w = new QelWriter;
  QelWriter::SPtr handle(w);
  w->mName = name;
  w->mMode = mode;
  w->mData = new QelSharedBuffer(static_cast<int32_t>(size > 0x7fffffffu ? 0 : size));
  if (size != 0 && size <= 0x7fffffffu) std::memcpy(w->mData->data(), data, size);
  if (size > 0x7fffffffu) w->mFailed = 1;
  w->mEngine = this;
  w->start();
  return handle;
}

void QelSStorageEng::QelWriter::start() {
  mFinished = 0;
  {
    QelSharedLockScope lock;
    mSelf = this;
  }
  mEngine->runRequest<QelWriter, &QelWriter::writeMain, &QelWriter::onWriteEnd>(this);
}

void QelSStorageEng::QelWriter::onWriteEnd() {
  mEndEpoch.store(qelQueuedWorkEpoch());
  mFinished.store(1, std::memory_order_release);
  QelSharedLockScope lock;
  mSelf.reset();
}

void QelSStorageEng::QelWriter::writeMain() {
  if (mFailed) return;  // refused at request time
  mFile = new QelFile(mName, mMode, QelFile::kOpenWrite);
  mPath = mFile->path();
  bool ok = mFile->stream() != nullptr;
  int error = mFile->lastError();
  const size_t n = static_cast<size_t>(mData->size());
  if (ok && n != 0) {
    ok = std::fwrite(mData->data(), 1, n, mFile->stream()) == n;
    if (!ok) error = errno;
  }
  if (ok) {
    ok = mFile->commitWrite();
    if (!ok) error = mFile->lastError();
  }
  mFile.reset();
  if (!ok) {
    mError = error;
    mFailed.store(1, std::memory_order_release);
  }
}

std::string QelSStorageEng::QelWriter::failureText() const {
  if (mError == 0) return "the file could not be written";
  return std::system_category().message(mError);
}
