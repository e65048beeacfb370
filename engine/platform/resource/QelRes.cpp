#include "engine/platform/resource/QelRes.h"

#include <cstdio>
#include <vector>

#include "engine/core/text/QelHashName.h"

namespace {
int32_t nextSerial() {
  // Lives for the whole run, so resources released during exit still count.
  static std::mutex* lock = new std::mutex;
  static int32_t counter = 0;
  std::lock_guard<std::mutex> guard(*lock);
  return ++counter;
}
}  // namespace

QelRes::QelRes(const std::string& name) : mName(name), mSerial(nextSerial()) {
  if (!mName.empty()) mNameHash = hashName(mName.c_str(), static_cast<uint32_t>(mName.size()));
  if (QelSResPool* pool = QelSResPool::getInstance()) pool->registerRes(this);
}

QelRes::~QelRes() {
  if (QelSResPool* pool = QelSResPool::getInstance()) pool->unregister(this);
}

void QelRes::renameToHash(uint32_t hash) {
  QelSResPool* pool = QelSResPool::getInstance();
  if (pool) pool->unregister(this);
  mNameHash = hash;
  char text[24];
  std::snprintf(text, sizeof text, "ManualHash:%08x", hash);
  mName = text;
  if (pool) pool->registerRes(this);
}

QelSResPool::QelSResPool() = default;

QelSResPool::~QelSResPool() {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  mNames.clear();
  mAll.clear();
}

void QelSResPool::registerRes(QelRes* res) {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  if (res->mNameHash != 0) mNames[res->mNameHash] = res;
  mAll.insert(res);
}

void QelSResPool::unregister(QelRes* res) {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  if (res->mNameHash != 0) {
    auto it = mNames.find(res->mNameHash);
    // An entry of a newer resource of the same name stays.
    if (it != mNames.end() && it->second == res) mNames.erase(it);
  }
  mAll.erase(res);
}

QelRes* QelSResPool::find(const char* name) { return findHash(hashName(name ? name : "")); }

QelRes* QelSResPool::findHash(uint32_t nameHash) {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  auto it = mNames.find(nameHash);
  return it == mNames.end() ? nullptr : it->second;
}

QelRes::SPtr QelSResPool::findShared(const char* name) {
  // A resource is destroyed under the shared-instance lock, so while it is
  // held one found in the map is alive. One without handles yet is still being
  // built on its thread: taking and dropping a handle here would delete it.
  QelSharedLockScope shared;
  QelRes* r = find(name);
  return QelRes::SPtr(r != nullptr && r->refCount() > 0 ? r : nullptr);
}

void QelSResPool::releaseDeviceObjects() {
  QelSharedLockScope shared;
  std::vector<QelRes*> all;
  {
    std::lock_guard<std::recursive_mutex> guard(mLock);
    all.assign(mAll.begin(), mAll.end());
  }
  for (QelRes* r : all) r->onDeviceLost();
}

void QelSResPool::restoreDeviceObjects() {
  QelSharedLockScope shared;
  std::vector<QelRes*> all;
  {
    std::lock_guard<std::recursive_mutex> guard(mLock);
    all.assign(mAll.begin(), mAll.end());
  }
  for (QelRes* r : all) r->onDeviceReset();
}

size_t QelSResPool::liveCount() {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  return mAll.size();
}
