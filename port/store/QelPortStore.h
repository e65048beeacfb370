#pragma once
// The online store's client layer. The store client is not part of this
// build: initialisation reports failure and the interface accessors yield
// none, so the game runs without it. Tests install a backend to drive the
// paths the game takes when a store client is present.

// User statistics (achievements).
class QelStoreUserStats {
 public:
  virtual ~QelStoreUserStats() = default;
  virtual bool requestCurrentStats() = 0;
  virtual bool setAchievement(const char* apiName) = 0;
  virtual bool storeStats() = 0;
};

class QelStoreApps {
 public:
  virtual ~QelStoreApps() = default;
  virtual const char* getCurrentGameLanguage() = 0;
};

// A store client: what initialisation and the accessors reach.
class QelStoreBackend {
 public:
  virtual ~QelStoreBackend() = default;
  virtual bool init() = 0;
  virtual void shutdown() = 0;
  virtual void runCallbacks() = 0;
  virtual QelStoreUserStats* userStats() = 0;
  virtual QelStoreApps* apps() = 0;
};

// False when no store client answers; the flag below then stays 0.
bool qelStoreInit();
// Called at exit whether or not initialisation succeeded.
void qelStoreShutdown();
void qelStoreRunCallbacks();
// 1 while the store client is initialised.
bool qelStoreActive();

// The interface accessors: null while the store is not active.
QelStoreUserStats* qelStoreUserStats();
QelStoreApps* qelStoreApps();

// Replaces the (absent) store client; null restores the absent one.
void qelStoreSetBackend(QelStoreBackend* backend);
