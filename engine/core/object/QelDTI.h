#pragma once
// The runtime type registry: one static record per class, linked into one
// class tree, found by name and used for creation by name and kind-of casts.
#include <cstdint>

class QelObjectBase;

// Names the class a record is built for, so that a family's record type can
// take what it needs of the class (a creator with arguments) at registration.
template <class Class>
struct QelDTIClass {};

// The link fields sit in a plain base so that a child whose static initialiser
// runs before its parent's can link itself under the parent's (still
// zero-filled) record without touching anything polymorphic.
struct QelDTIRecord {
  const char* name;
  QelDTIRecord* nextSibling;
  QelDTIRecord* firstChild;
  QelDTIRecord* parent;
  uint32_t objectSize;
  uint32_t abstractFlag;
  uint32_t nameHash;
};

class QelDTI : public QelDTIRecord {
 public:
  // Registers the record under `parent` (the root when null). `unused` is a
  // fourth argument that callers pass without meaning. The record's own
  // firstChild is never cleared here: children may already hang under it.
  QelDTI(const char* name, QelDTI* parent, uint32_t objectSize, uint32_t unused, uint32_t abstractFlag);
  // The form the class macros call; the plain record needs nothing of the class.
  template <class Class>
  QelDTI(const char* name, QelDTI* parent, uint32_t objectSize, uint32_t unused, uint32_t abstractFlag,
         QelDTIClass<Class>)
      : QelDTI(name, parent, objectSize, unused, abstractFlag) {}
  virtual ~QelDTI() = default;
  QelDTI(const QelDTI&) = delete;
  QelDTI& operator=(const QelDTI&) = delete;

  // A new instance with count 0, or null (abstract classes, the base record).
  virtual QelObjectBase* create() const { return nullptr; }

  const char* getName() const { return name; }
  uint32_t getNameHash() const { return nameHash; }
  uint32_t getObjectSize() const { return objectSize; }
  bool isAbstract() const { return abstractFlag != 0; }
  QelDTI* getParent() const { return static_cast<QelDTI*>(parent); }
  QelDTI* getFirstChild() const { return static_cast<QelDTI*>(firstChild); }
  QelDTI* getNextSibling() const { return static_cast<QelDTI*>(nextSibling); }

  // Depth-first from the root, children in list order; the first exact
  // (byte-wise, case-sensitive) match wins. Null or unknown names give null.
  static QelDTI* findByName(const char* name);
  // Sorts every child list of the subtree by name; equal names keep their order.
  static void sortChildren(QelDTI* record);
  static QelDTI* root();

  // True when `record` is this class or derives from it (compared by name hash).
  bool isBaseOf(const QelDTI* record) const;

 protected:
  // The root record only.
  struct RootTag {};
  explicit QelDTI(RootTag);
};

// Each class declares its record with QEL_DECLARE_DTI and defines it in its .cpp
// with QEL_DEFINE_DTI (creatable), QEL_DEFINE_DTI_ABSTRACT or
// QEL_DEFINE_DTI_ROOT_CHILD. getDTI reports the most derived registered class.
// The record derives from `DTIBase`, a type the class inherits: QelDTI for
// plain objects; a family whose classes are also created with arguments
// (works) names its own record type there once, in its base class.
#define QEL_DECLARE_DTI(Class)                                              \
 public:                                                                    \
  struct MyDTI : DTIBase {                                                  \
    MyDTI();                                                                \
    QelObjectBase* create() const override;                                 \
  };                                                                        \
  static MyDTI sDTI;                                                        \
  const QelDTI* getDTI() const override { return &sDTI; }                   \
  static const QelDTI* staticDTI() { return &sDTI; }                        \
  static Class* castFrom(QelObjectBase* object) {                           \
    return qelKindOf(object, &sDTI) ? static_cast<Class*>(object) : nullptr; \
  }                                                                         \
  static const Class* castFrom(const QelObjectBase* object) {               \
    return qelKindOf(object, &sDTI) ? static_cast<const Class*>(object) : nullptr; \
  }                                                                         \
                                                                            \
 private:

#define QEL_DEFINE_DTI_IMPL(Class, ParentRecord, Abstract, CreateExpr)      \
  Class::MyDTI Class::sDTI;                                                 \
  Class::MyDTI::MyDTI()                                                     \
      : DTIBase(#Class, ParentRecord, static_cast<uint32_t>(sizeof(Class)), 0, Abstract, \
                QelDTIClass<Class>{}) {}                                    \
  QelObjectBase* Class::MyDTI::create() const { return CreateExpr; }

#define QEL_DEFINE_DTI(Class, Parent) \
  QEL_DEFINE_DTI_IMPL(Class, &Parent::sDTI, 0, new Class())
#define QEL_DEFINE_DTI_ABSTRACT(Class, Parent) \
  QEL_DEFINE_DTI_IMPL(Class, &Parent::sDTI, 1, nullptr)
#define QEL_DEFINE_DTI_ROOT_CHILD(Class, Abstract, CreateExpr) \
  QEL_DEFINE_DTI_IMPL(Class, nullptr, Abstract, CreateExpr)

bool qelKindOf(const QelObjectBase* object, const QelDTI* target);
