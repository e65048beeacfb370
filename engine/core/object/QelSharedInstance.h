#pragma once
// Intrusive reference counts, shared handles and weak handles.
//
// Every counted object embeds one QelSharedInstanceCore (through
// QelTSharedInstance<T> or QelTSharedInstanceAtomic<T>): a ring head for the weak
// handles that observe it and the count of shared handles. The Atomic flavour
// makes every count change, weak-ring change and the final deletion under the
// one process-wide re-entrant lock, for objects that worker threads touch.
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <utility>

// One link of a weak ring. The ring head lives in the object (target always
// null); every weak handle is a link whose target is the observed object.
struct QelWeakLink {
  QelWeakLink* next;
  QelWeakLink* prev;
  void* target;

  void selfLink() { next = prev = this; target = nullptr; }
  void unlink() {
    next->prev = prev;
    prev->next = next;
    next = prev = this;
  }
  // Links this at the tail of the ring headed by `head` (just before the head).
  void linkBefore(QelWeakLink* head) {
    prev = head->prev;
    next = head;
    head->prev->next = this;
    head->prev = this;
  }
};

// The process-wide lock of thread-shared counts. It exists from static
// initialisation until the exit handlers destroy it; while it does not exist the
// Atomic forms run without locking.
std::recursive_mutex* qelSharedInstanceLock();

class QelSharedLockScope {
 public:
  QelSharedLockScope() : mLock(qelSharedInstanceLock()) { if (mLock) mLock->lock(); }
  ~QelSharedLockScope() { if (mLock) mLock->unlock(); }
  QelSharedLockScope(const QelSharedLockScope&) = delete;
  QelSharedLockScope& operator=(const QelSharedLockScope&) = delete;
 private:
  std::recursive_mutex* mLock;
};

// The count of shared handles and the head of the weak ring, in a base of
// their own without virtual functions: the handles' count steps and ring
// links, run for nearly every handle copy, reach these plain fields without a
// dynamic type check in the checked build. Only the last release goes
// through the counted object itself.
class QelSharedCount {
 public:
  QelSharedCount(const QelSharedCount&) = delete;
  QelSharedCount& operator=(const QelSharedCount&) = delete;

  int32_t refCount() const { return mCount; }
  QelWeakLink* weakHead() { return &mWeakHead; }

  // Count steps used by the handles; not for game code.
  void addRefRaw() { ++mCount; }
  // Counts one handle down; true when it was the last.
  bool dropRaw() { return --mCount == 0; }

 protected:
  QelSharedCount() { mWeakHead.selfLink(); }
  ~QelSharedCount() = default;

  QelWeakLink mWeakHead;
  int32_t mCount = 0;
};

// Its constructors, destructor and last release are compiled once, in
// QelObject.cpp: nearly every file uses counted objects, and inline copies
// of them (with the class's table of virtual functions) were built in each.
class QelSharedInstanceCore : public QelSharedCount {
 public:
  QelSharedInstanceCore();
  // A value copy gets its own empty weak ring and no handles.
  QelSharedInstanceCore(const QelSharedInstanceCore&);
  QelSharedInstanceCore& operator=(const QelSharedInstanceCore&) { return *this; }
  virtual ~QelSharedInstanceCore();

  // Walks the ring from its tail back to the head: the newest handle is
  // cleared first. Each cleared handle ends self-linked with a null target.
  void clearWeakHandles();

  // Returns true when this was the last handle (the object has been deleted).
  bool releaseRaw() {
    if (dropRaw()) {
      destroyLast();
      return true;
    }
    return false;
  }
  // After the last handle went: clears the weak handles and deletes the
  // object. Not for game code.
  void destroyLast();
};

// Marks the thread-shared flavour for the handle templates.
struct QelAtomicInstanceTag {};

template <class T>
class QelTSharedInstance : public QelSharedInstanceCore {};

template <class T>
class QelTSharedInstanceAtomic : public QelSharedInstanceCore, public QelAtomicInstanceTag {
 public:
  QelTSharedInstanceAtomic() = default;
  QelTSharedInstanceAtomic(const QelTSharedInstanceAtomic&) : QelSharedInstanceCore() {}
  QelTSharedInstanceAtomic& operator=(const QelTSharedInstanceAtomic&) { return *this; }
  ~QelTSharedInstanceAtomic() override {
    QelSharedLockScope lock;
    clearWeakHandles();
  }
};

template <class T>
inline constexpr bool kQelIsAtomicInstance = std::is_base_of_v<QelAtomicInstanceTag, T>;

namespace qeldetail {
template <class T>
inline QelSharedInstanceCore* core(T* p) { return static_cast<QelSharedInstanceCore*>(p); }
// The plain count part, reached by a conversion to a base, which the checked
// build does not check against the object's dynamic type.
template <class T>
inline QelSharedCount* count(T* p) { return core(p); }

template <class T>
inline void addRef(T* p) {
  if (!p) return;
  if constexpr (kQelIsAtomicInstance<T>) {
    QelSharedLockScope lock;
    count(p)->addRefRaw();
  } else {
    count(p)->addRefRaw();
  }
}

template <class T>
inline void release(T* p) {
  if (!p) return;
  if constexpr (kQelIsAtomicInstance<T>) {
    QelSharedLockScope lock;
    if (count(p)->dropRaw()) core(p)->destroyLast();
  } else {
    if (count(p)->dropRaw()) core(p)->destroyLast();
  }
}
}  // namespace qeldetail

// The shared handle: one pointer; holds one count of its object.
template <class T>
class QelTSharedPointer {
 public:
  QelTSharedPointer() = default;
  QelTSharedPointer(std::nullptr_t) {}
  QelTSharedPointer(T* p) : mPtr(p) { qeldetail::addRef(mPtr); }
  QelTSharedPointer(const QelTSharedPointer& o) : mPtr(o.mPtr) { qeldetail::addRef(mPtr); }
  QelTSharedPointer(QelTSharedPointer&& o) noexcept : mPtr(o.mPtr) { o.mPtr = nullptr; }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  QelTSharedPointer(const QelTSharedPointer<U>& o) : mPtr(o.get()) { qeldetail::addRef(mPtr); }
  ~QelTSharedPointer() { reset(); }

  QelTSharedPointer& operator=(const QelTSharedPointer& o) { assign(o.mPtr); return *this; }
  QelTSharedPointer& operator=(QelTSharedPointer&& o) noexcept {
    if (this != &o) {
      T* old = mPtr;
      mPtr = o.mPtr;
      o.mPtr = nullptr;
      qeldetail::release(old);
    }
    return *this;
  }
  QelTSharedPointer& operator=(T* p) { assign(p); return *this; }
  QelTSharedPointer& operator=(std::nullptr_t) { reset(); return *this; }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  QelTSharedPointer& operator=(const QelTSharedPointer<U>& o) { assign(o.get()); return *this; }

  // The new object is counted before the old one is released, so assigning
  // the object a handle already holds never frees it.
  void assign(T* p) {
    qeldetail::addRef(p);
    T* old = mPtr;
    mPtr = p;
    qeldetail::release(old);
  }
  // The handle is emptied before the release, so a destructor that looks
  // back at this handle sees it empty.
  void reset() {
    T* old = mPtr;
    mPtr = nullptr;
    qeldetail::release(old);
  }

  T* get() const { return mPtr; }
  T* operator->() const { return mPtr; }
  T& operator*() const { return *mPtr; }
  explicit operator bool() const { return mPtr != nullptr; }
  bool operator==(const QelTSharedPointer& o) const { return mPtr == o.mPtr; }
  bool operator==(const T* p) const { return mPtr == p; }
  bool operator==(std::nullptr_t) const { return mPtr == nullptr; }

 private:
  T* mPtr = nullptr;
};

// The weak handle: a link in its target's weak ring, no count.
template <class T>
class QelTWeakPointer {
 public:
  QelTWeakPointer() { mLink.selfLink(); }
  QelTWeakPointer(T* p) { mLink.selfLink(); assign(p); }
  QelTWeakPointer(const QelTSharedPointer<T>& p) { mLink.selfLink(); assign(p.get()); }
  QelTWeakPointer(const QelTWeakPointer& o) { mLink.selfLink(); assignFrom(o); }
  ~QelTWeakPointer() { reset(); }

  QelTWeakPointer& operator=(const QelTWeakPointer& o) {
    if (this != &o) assignFrom(o);
    return *this;
  }
  QelTWeakPointer& operator=(T* p) { assign(p); return *this; }
  QelTWeakPointer& operator=(const QelTSharedPointer<T>& p) { assign(p.get()); return *this; }

  void assign(T* p) {
    if constexpr (kQelIsAtomicInstance<T>) assignLocked(p);
    else assignImpl(p);
  }
  void reset() {
    if constexpr (kQelIsAtomicInstance<T>) resetLocked();
    else resetImpl();
  }
  void assignLocked(T* p) { QelSharedLockScope lock; assignImpl(p); }
  void resetLocked() { QelSharedLockScope lock; resetImpl(); }

  QelTSharedPointer<T> lock() const {
    if constexpr (kQelIsAtomicInstance<T>) {
      QelSharedLockScope guard;
      return QelTSharedPointer<T>(get());
    } else {
      return QelTSharedPointer<T>(get());
    }
  }

  T* get() const { return static_cast<T*>(mLink.target); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return mLink.target != nullptr; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  void assignFrom(const QelTWeakPointer& o) {
    if constexpr (kQelIsAtomicInstance<T>) {
      QelSharedLockScope lock;
      assignImpl(o.get());
    } else {
      assignImpl(o.get());
    }
  }
  void assignImpl(T* p) {
    mLink.unlink();
    mLink.target = nullptr;
    if (p) {
      mLink.target = p;
      mLink.linkBefore(qeldetail::count(p)->weakHead());
    }
  }
  void resetImpl() {
    mLink.unlink();
    mLink.target = nullptr;
  }

  QelWeakLink mLink;
};
