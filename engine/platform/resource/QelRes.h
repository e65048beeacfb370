#pragma once
// Named, shareable assets and the pool that finds them by name. Every QelRes
// registers itself in QelSResPool while it lives: the latest resource of each
// name (so a second load of a file reuses the first) and the set of all live
// resources (so a device reset reaches every device object). The pool holds
// no references; the last handle's release destroys and unregisters.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/object/QelSharedInstance.h"
#include "engine/core/object/QelSingleton.h"

class QelRes : public QelTSharedInstanceAtomic<QelRes> {
 public:
  using SPtr = QelTSharedPointer<QelRes>;

  explicit QelRes(const std::string& name);
  ~QelRes() override;
  QelRes(const QelRes&) = delete;
  QelRes& operator=(const QelRes&) = delete;

  // Release / re-create the object held on the graphics device around a
  // device reset. Nothing by default.
  virtual void onDeviceLost() {}
  virtual void onDeviceReset() {}

  const std::string& name() const { return mName; }
  uint32_t nameHash() const { return mNameHash; }
  // 1 for the first resource of the run, then 2, 3, ...; never reused.
  int32_t serial() const { return mSerial; }
  // 1 when the resource may be used; loaders clear it while loading.
  bool isReady() const { return mReady.load(std::memory_order_acquire) != 0; }
  void setReady(bool ready) { mReady.store(ready ? 1 : 0, std::memory_order_release); }

  // Files the resource under a hash given by a data file; its name becomes
  // "ManualHash:%08x".
  void renameToHash(uint32_t hash);

 private:
  friend class QelSResPool;
  std::string mName;
  uint32_t mNameHash = 0;
  int32_t mSerial = 0;
  std::atomic<uint8_t> mReady{1};
};

class QelSResPool : public QelTSingleton<QelSResPool> {
 public:
  QelSResPool();
  // Empties both indexes without touching the resources; resources destroyed
  // later skip unregistering.
  ~QelSResPool() override;

  // The latest live resource of that name, or null. The caller takes a
  // shared handle when it keeps it.
  QelRes* find(const char* name);
  // The same by name hash (data files name resources by hash alone).
  QelRes* findHash(uint32_t nameHash);
  // The same, already held: safe against the resource's last handle being
  // released on another thread meanwhile. A resource that no handle holds yet
  // is not found.
  QelRes::SPtr findShared(const char* name);

  void registerRes(QelRes* res);
  void unregister(QelRes* res);

  // onDeviceLost / onDeviceReset on every live resource, in set order.
  void releaseDeviceObjects();
  void restoreDeviceObjects();

  size_t liveCount();

 private:
  // Resources die on whichever thread drops their last handle, so the
  // indexes are locked. Taken inside the shared-instance lock, never around it.
  std::recursive_mutex mLock;
  std::map<uint32_t, QelRes*> mNames;
  std::set<QelRes*> mAll;
};
