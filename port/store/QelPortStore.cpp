/*
 * Forwards store calls to one installed backend, held with an active flag in a function-local
 * static. The backend has to be set before qelStoreInit, whose success opens the callbacks and
 * accessors.
 */
#include "port/store/QelPortStore.h"

namespace {
struct StoreState {
  QelStoreBackend* backend = nullptr;
  bool active = false;
};

StoreState& store() {
  static StoreState s;
  return s;
}
}  // namespace

bool qelStoreInit() {
  StoreState& s = store();
  s.active = s.backend != nullptr && s.backend->init();
  return s.active;
}

void qelStoreShutdown() {
  StoreState& s = store();
  // Not gated on the active flag, so a backend whose init failed is still shut down.
  if (s.backend) s.backend->shutdown();
  s.active = false;
}

void qelStoreRunCallbacks() {
  StoreState& s = store();
  if (s.active && s.backend) s.backend->runCallbacks();
}

bool qelStoreActive() { return store().active; }

QelStoreUserStats* qelStoreUserStats() {
  StoreState& s = store();
  return s.active && s.backend ? s.backend->userStats() : nullptr;
}

QelStoreApps* qelStoreApps() {
  StoreState& s = store();
  return s.active && s.backend ? s.backend->apps() : nullptr;
}

void qelStoreSetBackend(QelStoreBackend* backend) {
  StoreState& s = store();
  s.backend = backend;
  // Even a working backend has to pass qelStoreInit again after a swap.
  s.active = false;
}
