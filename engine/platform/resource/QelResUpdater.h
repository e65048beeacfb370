#pragma once
// Loaders: tasks that turn one data file into one named resource. A loader
// first looks for a resource of the same file name in the pool and shares it;
// otherwise it creates the resource (not ready), asks the storage engine for
// the file and polls the read once per frame under the loaders' root task,
// then builds the resource and marks it ready. Callers wait for the ready
// byte, not for the task.
#include <cstdint>
#include <string>

#include "engine/core/task/QelTask.h"
#include "engine/platform/resource/QelRes.h"
#include "engine/platform/storage/QelStorageEngine.h"

class QelResUpdater : public QelTask {
 public:
  using SPtr = QelTSharedPointer<QelResUpdater>;
  enum : uint8_t { kStatusLoaded = 0, kStatusUnreadable = 1 };

  QelResUpdater() = default;
  // The base has nothing to load: it ends at once.
  bool main(QEL_CO_PARAMS) override;

  // 0 loaded or reused, 1 the file could not be read.
  uint8_t status() const { return mStatus; }
  const std::string& name() const { return mName; }
  // Why the file could not be read or, read, could not be used ("cell 3:
  // index past its vertices"); empty while nothing failed.
  const std::string& failureReason() const { return mReason; }

  // The task loaders run under (the application's root task); the start-up
  // sets it. Without one a loader is not run until someone adds it to a tree.
  static void setRootTask(QelTaskNode* root);
  static QelTaskNode* rootTask();

 protected:
  // Looks the file name of `name` up in the pool. A resource of that name and
  // kind is shared (true); otherwise a new one is made, not ready (false).
  template <class ResT>
  bool findOrCreate(const std::string& name, QelTSharedPointer<ResT>& out) {
    mName = name;
    const std::string key = extractPoolKey(name);
    QelRes::SPtr found;
    if (QelSResPool* pool = QelSResPool::getInstance()) found = pool->findShared(key.c_str());
    if (ResT* same = dynamic_cast<ResT*>(found.get())) {
      out = same;
      return true;
    }
    out = new ResT(key);
    out->setReady(false);
    return false;
  }
  // Requests the read and adds the task to the root task.
  void startRead(int mode, int flags, const char* key);
  // Sub-coroutine of every loader's main: polls the read once per frame
  // until it has finished; a failed read sets the status to 1.
  bool coWaitRead(QEL_CO_PARAMS);
  // The read's bytes once it has finished without failure, else null.
  QelSharedBuffer::SPtr readData() const;
  // Ends a load: drops the reader's bytes and marks the resource ready
  // (also after a failed read, so waiting callers move on).
  void finishLoad(QelRes* res);
  static std::string extractPoolKey(const std::string& name);
  // A file that was read but cannot be used: status 1, with the reason kept
  // and logged. The caller leaves its resource empty.
  void refuseData(const std::string& reason);

  QelSStorageEng::QelReader::SPtr mReader;
  std::string mName;
  uint8_t mStatus = kStatusLoaded;
  std::string mReason;
  // The path mode of the read, for the log.
  int mReadMode = 0;
};

#include "engine/platform/resource/QelResSetData.h"

// Object sets (".stb", shared data, scrambled): the resource takes the read
// buffer itself.
class QelResUpdaterLoadSTB : public QelResUpdater {
 public:
  using SPtr = QelTSharedPointer<QelResUpdaterLoadSTB>;
  explicit QelResUpdaterLoadSTB(const std::string& name);
  bool main(QEL_CO_PARAMS) override;
  const QelResSetData::SPtr& resource() const { return mRes; }
  // Why the data was refused; empty after a good load.
  const std::string& reason() const { return mReason; }

 private:
  QelResSetData::SPtr mRes;
  std::string mReason;
};
