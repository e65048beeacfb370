#include "engine/core/object/QelObject.h"

#include <cstring>
#include <mutex>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/object/QelSingleton.h"
#include "engine/core/text/QelHashName.h"

// ---- shared-instance lock ----
namespace {
// Built during static initialisation (constant initialisation of the pointer
// to a function-local object would race with other initialisers); torn down
// by the exit handlers, after which Atomic forms run unlocked.
struct SharedLock {
  std::recursive_mutex mutex;
  std::recursive_mutex* ptr = &mutex;
  ~SharedLock() { ptr = nullptr; }
};
SharedLock& sharedLock() {
  static SharedLock lock;
  return lock;
}
[[maybe_unused]] const bool kSharedLockBuilt = (sharedLock(), true);
}  // namespace

std::recursive_mutex* qelSharedInstanceLock() { return sharedLock().ptr; }

// ---- shared-instance core ----
QelSharedInstanceCore::QelSharedInstanceCore() { mWeakHead.selfLink(); }

QelSharedInstanceCore::QelSharedInstanceCore(const QelSharedInstanceCore&) : QelSharedInstanceCore() {}

QelSharedInstanceCore::~QelSharedInstanceCore() {
  clearWeakHandles();
  mWeakHead.unlink();
  mWeakHead.target = nullptr;
}

void QelSharedInstanceCore::clearWeakHandles() {
  while (mWeakHead.prev != &mWeakHead) {
    QelWeakLink* w = mWeakHead.prev;
    w->target = nullptr;
    w->unlink();
  }
}

void QelSharedInstanceCore::destroyLast() {
  clearWeakHandles();
  delete this;
}

// ---- type registry ----
namespace {
struct RootDTI : QelDTI {
  RootDTI() : QelDTI(RootTag{}) {}
};
// Function-local so that any record constructed during static initialisation
// finds the root already built.
RootDTI& rootRecord() {
  static RootDTI root;
  return root;
}

// Bumped whenever the tree changes shape (a record joins, child lists are
// sorted), which drops the answers the name lookup has kept. Constant
// initialised: records register during static initialisation.
uint32_t sTreeShape = 0;

// The name lookup's answers for one shape of the tree, unknown names too.
// Never destroyed: a lookup may come from an exit handler.
// Looked up by the caller's characters, so a known name costs no copy.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct NameAnswers {
  std::mutex lock;
  uint32_t shape = 0;
  std::unordered_map<std::string, QelDTIRecord*, NameHash, std::equal_to<>> byName;
};
NameAnswers& nameAnswers() {
  static NameAnswers* answers = new NameAnswers;
  return *answers;
}

QelDTIRecord* findIn(QelDTIRecord* parent, const char* name) {
  for (QelDTIRecord* c = parent->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->name != nullptr && std::strcmp(c->name, name) == 0) return c;
    if (QelDTIRecord* hit = findIn(c, name)) return hit;
  }
  return nullptr;
}
}  // namespace

QelDTI::QelDTI(RootTag) {
  name = nullptr;
  parent = nullptr;
  objectSize = 0;
  abstractFlag = 0;
  nameHash = 0;
}

QelDTI::QelDTI(const char* name_, QelDTI* parent_, uint32_t objectSize_, uint32_t /*unused*/,
               uint32_t abstractFlag_) {
  objectSize = objectSize_;
  name = name_;
  abstractFlag = abstractFlag_;
  nameHash = hashName(name_);
  ++sTreeShape;
  QelDTIRecord* p = parent_ ? static_cast<QelDTIRecord*>(parent_)
                            : static_cast<QelDTIRecord*>(&rootRecord());
  parent = p;
  if (p->firstChild == nullptr) {
    p->firstChild = this;
  } else {
    QelDTIRecord* last = p->firstChild;
    while (last->nextSibling != nullptr) last = last->nextSibling;
    last->nextSibling = this;
    nextSibling = nullptr;
  }
}

QelDTI* QelDTI::root() { return &rootRecord(); }

QelDTI* QelDTI::findByName(const char* name_) {
  if (name_ == nullptr) return nullptr;
  QelDTIRecord* r = &rootRecord();
  if (r->name != nullptr && std::strcmp(r->name, name_) == 0) return static_cast<QelDTI*>(r);
  // Games look classes up by name every frame: the walk runs once per name
  // for each shape of the tree.
  NameAnswers& answers = nameAnswers();
  std::lock_guard<std::mutex> guard(answers.lock);
  if (answers.shape != sTreeShape) {
    answers.byName.clear();
    answers.shape = sTreeShape;
  }
  const std::string_view key(name_);
  if (auto it = answers.byName.find(key); it != answers.byName.end()) return static_cast<QelDTI*>(it->second);
  QelDTIRecord* found = findIn(r, name_);
  answers.byName.emplace(key, found);
  return static_cast<QelDTI*>(found);
}

void QelDTI::sortChildren(QelDTI* record) {
  if (record == nullptr) return;
  ++sTreeShape;
  QelDTIRecord* rec = record;
  QelDTIRecord* remaining = rec->firstChild;
  QelDTIRecord* head = nullptr;
  QelDTIRecord* tail = nullptr;
  while (remaining != nullptr) {
    // Selection of the strictly smallest name keeps equal names in order.
    QelDTIRecord* best = remaining;
    QelDTIRecord* bestPrev = nullptr;
    QelDTIRecord* prev = remaining;
    for (QelDTIRecord* c = remaining->nextSibling; c != nullptr; prev = c, c = c->nextSibling) {
      const char* a = c->name ? c->name : "";
      const char* b = best->name ? best->name : "";
      if (std::strcmp(a, b) < 0) {
        best = c;
        bestPrev = prev;
      }
    }
    if (bestPrev) bestPrev->nextSibling = best->nextSibling;
    else remaining = best->nextSibling;
    best->nextSibling = nullptr;
    if (tail) tail->nextSibling = best;
    else head = best;
    tail = best;
  }
  rec->firstChild = head;
  for (QelDTIRecord* c = head; c != nullptr; c = c->nextSibling) sortChildren(static_cast<QelDTI*>(c));
}

bool QelDTI::isBaseOf(const QelDTI* record) const {
  for (const QelDTIRecord* r = record; r != nullptr; r = r->parent)
    if (r->nameHash == nameHash) return true;
  return false;
}

bool qelKindOf(const QelObjectBase* object, const QelDTI* target) {
  if (object == nullptr) return false;
  return target->isBaseOf(object->getDTI());
}

// ---- object bases ----
QelObjectBase::MyDTI QelObjectBase::sDTI;
QelObjectBase::MyDTI::MyDTI() : QelDTI("QelObjectBase", nullptr, 4, 0, 1) {}

void QelObjectBase::collectProperties(std::vector<QelPropertyInfo>&) {}

QEL_DEFINE_DTI(QelObject, QelObjectBase)
QEL_DEFINE_DTI(QelObjectAtomic, QelObjectBase)

// ---- singletons ----
namespace {
std::list<QelSingletonBase*>& singletonList() {
  static std::list<QelSingletonBase*> list;
  return list;
}
}  // namespace

QelSingletonBase::QelSingletonBase() {
  auto& list = singletonList();
  mPosition = list.insert(list.end(), this);
}

QelSingletonBase::~QelSingletonBase() { singletonList().erase(mPosition); }

const std::list<QelSingletonBase*>& QelSingletonBase::liveList() { return singletonList(); }

void QelSingletonBase::destroyAll() {
  auto& list = singletonList();
  while (!list.empty()) delete list.back();
}
