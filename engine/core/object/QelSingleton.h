#pragma once
// Engine services are singletons that enter one process-wide list, in creation
// order, when they are created; the process exits by destroying them newest first.
#include <cstddef>
#include <list>

class QelSingletonBase {
 public:
  QelSingletonBase();
  virtual ~QelSingletonBase();
  QelSingletonBase(const QelSingletonBase&) = delete;
  QelSingletonBase& operator=(const QelSingletonBase&) = delete;

  // The live singletons, oldest first.
  static const std::list<QelSingletonBase*>& liveList();
  // Deletes every live singleton, the most recently created first.
  static void destroyAll();

 private:
  std::list<QelSingletonBase*>::iterator mPosition;
};

// Gives a service class its static instance pointer. The creator makes the
// object only while the pointer is null; the destructor sets it back to null.
template <class T>
class QelTSingleton : public QelSingletonBase {
 public:
  static T* getInstance() { return sInstance; }
  template <class... Args>
  static T* create(Args&&... args) {
    if (sInstance == nullptr) sInstance = new T(static_cast<Args&&>(args)...);
    return sInstance;
  }
  static void destroy() { delete sInstance; }

 protected:
  QelTSingleton() = default;
  ~QelTSingleton() override {
    if (sInstance != nullptr && static_cast<QelTSingleton*>(sInstance) == this) sInstance = nullptr;
  }

 private:
  static inline T* sInstance = nullptr;
};
