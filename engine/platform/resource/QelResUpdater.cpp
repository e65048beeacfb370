/*
 * Shared steps of the file loaders, and the object-set loader built on them. A constructor either
 * finds its resource in the pool and stops, or calls startRead(); main() then waits in
 * coWaitRead(), builds the resource and ends in finishLoad(). mStatus carries the outcome from the
 * wait to the build step.
 */
#include "engine/platform/resource/QelResUpdater.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelLoadLog.h"
#include "engine/platform/storage/QelScrambleKeys.h"

namespace {
// Held weakly, so this handle does not keep the root task alive.
QelTWeakPointer<QelTaskNode>& rootHandle() {
  static QelTWeakPointer<QelTaskNode> root;
  return root;
}
}  // namespace

void QelResUpdater::setRootTask(QelTaskNode* root) { rootHandle() = root; }
QelTaskNode* QelResUpdater::rootTask() { return rootHandle().get(); }

bool QelResUpdater::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_RETURN();
  QEL_CO_END();
}

std::string QelResUpdater::extractPoolKey(const std::string& name) { return extractFileName(name); }

void QelResUpdater::startRead(int mode, int flags, const char* key) {
  mReadMode = mode;
  // Without a storage engine mReader stays null, which coWaitRead() reports as unreadable instead
  // of waiting.
  if (QelSStorageEng* storage = QelSStorageEng::getInstance()) mReader = storage->requestRead(mode, mName, flags, key);
  if (QelTaskNode* root = rootTask()) root->addChild(this);
}

bool QelResUpdater::coWaitRead(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mReader && !mReader->isFinished()) QEL_CO_YIELD();
  if (!mReader || mReader->isFailed()) mStatus = kStatusUnreadable;
  if (mReader && mReader->isFailed()) {
    mReason = qelReadFailureText(*mReader);
    qelLogReadFailure(*mReader);
  }
  QEL_CO_RETURN();
  QEL_CO_END();
}

QelSharedBuffer::SPtr QelResUpdater::readData() const {
  if (!mReader || !mReader->isFinished() || mReader->isFailed()) return {};
  return mReader->data();
}

void QelResUpdater::refuseData(const std::string& reason) {
  mStatus = kStatusUnreadable;
  mReason = reason;
  qelLogLoadFailure(mName, mReadMode, reason);
}

void QelResUpdater::finishLoad(QelRes* res) {
  if (mReader) mReader->releaseData();
  if (res) res->setReady(true);
}

QelResUpdaterLoadSTB::QelResUpdaterLoadSTB(const std::string& name) {
  // A shared resource needs no read: the task joins no tree and its status stays 0.
  if (findOrCreate(name, mRes)) return;
  startRead(kQelPathShared, kQelReadScrambled, kQelKeyObjectSet);
}

bool QelResUpdaterLoadSTB::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coWaitRead);
  if (mStatus == kStatusLoaded) {
    QelSharedBuffer::SPtr data = readData();
    if (data && QelResSetData::validate(data->data(), static_cast<uint64_t>(data->size()), mReason)) {
      mRes->setData(data);
    } else {
      // Set layers would walk past a damaged table: refuse it whole.
      mStatus = kStatusUnreadable;
      qelLogLoadFailure(mName, kQelPathShared, mReason);
    }
  }
  // Reached after a refused or failed read too; a caller polling the ready byte would otherwise
  // wait forever.
  finishLoad(mRes.get());
  QEL_CO_RETURN();
  QEL_CO_END();
}
