/*
 * Loads an object file as a coroutine that yields between steps and marks the resource ready at
 * its end. Readiness means that loading is over, not that it succeeded; the loader's status tells
 * the two apart. The handle to the resource is touched only under the shared-instance lock.
 */
#include "engine/platform/resource/QelResObject.h"

#include <memory>

#include "engine/core/task/QelCoroutine.h"
#include "engine/platform/resource/QelObjectFileReader.h"
#include "engine/platform/storage/QelLoadLog.h"

QelResObject::QelResObject(const std::string& name, QelObject* payload) : QelRes(name), mPayload(payload) {
  // The base constructor has already registered the resource, and it starts out ready, so this
  // keeps users who find it in the pool from taking it as loaded.
  setReady(false);
}

QelResObject::~QelResObject() { mPayload.reset(); }

QelResUpdaterObject::QelResUpdaterObject(const std::string& name, QelResObject* resource, int32_t pathMode,
                                         bool jsonForm)
    : mPathMode(pathMode), mJsonForm(jsonForm ? 1 : 0) {
  mName = name;
  QelSharedLockScope lock;
  mResource = resource;
}

QelResUpdaterObject::~QelResUpdaterObject() {
  QelSharedLockScope lock;
  mResource.reset();
}

QelResObject::SPtr QelResUpdaterObject::resource() const {
  QelSharedLockScope lock;
  // The returned handle is made before the lock is let go, so its count is taken under the lock.
  return mResource;
}

void QelResUpdaterObject::setResource(QelResObject* resource) {
  QelSharedLockScope lock;
  mResource = resource;
}

bool QelResUpdaterObject::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mJsonForm) {
    QEL_CO_CALL(mainJson);
  } else {
    QEL_CO_CALL(mainBin);
  }
  if (QelResObject::SPtr res = resource()) res->setReady(true);
  QEL_CO_RETURN();
  QEL_CO_END();
}

bool QelResUpdaterObject::mainBin(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelSStorageEng* storage = QelSStorageEng::getInstance()) mReader = storage->requestRead(mPathMode, mName, 0, "");
  while (mReader && !mReader->isFinished()) QEL_CO_YIELD();
  // Having no storage engine, or getting no reader from it, counts as unreadable too.
  if (!mReader || mReader->isFailed()) mStatus = kStatusUnreadable;
  if (mReader && mReader->isFailed()) qelLogReadFailure(*mReader);
  // The bytes are not looked at: the payload keeps its constructed state.
  mReader.reset();
  QEL_CO_RETURN();
  QEL_CO_END();
}

bool QelResUpdaterObject::mainJson(QEL_CO_PARAMS) {
  // The reader must survive the yields, which an ordinary local variable would not.
  QEL_CO_LOCALS(std::unique_ptr<QelObjectFileReader> reader;);
  QEL_CO_BEGIN();
  {
    QelResObject::SPtr res = resource();
    // Only the bare payload pointer is passed on, and the local handle ends with this block. The
    // loader's own handle must therefore keep the resource until the last step.
    L.reader = std::make_unique<QelObjectFileReader>(res ? res->payload() : nullptr, mName, mPathMode);
  }
  while (!L.reader->step()) QEL_CO_YIELD();
  mStatus = L.reader->status();
  if (mStatus != kStatusLoaded) qelLogLoadFailure(mName, mPathMode, "the file is missing, empty or cannot be read");
  L.reader.reset();
  QEL_CO_RETURN();
  QEL_CO_END();
}
