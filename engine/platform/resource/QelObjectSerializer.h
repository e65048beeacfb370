#pragma once
// Fills live objects from a decoded object file. The serializer knows no
// class: it asks each object for its property descriptors and sets members
// through them. Object ids index a table of the objects the file describes:
// entry 0 is the root, others are created by class name or filed by embedded
// members.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/data/QelJSONValue.h"
#include "engine/core/data/QelPropertyInfo.h"
#include "engine/core/object/QelSharedInstance.h"

class QelObjectBase;

class QelObjectSerializer : public QelTSharedInstance<QelObjectSerializer> {
 public:
  using SPtr = QelTSharedPointer<QelObjectSerializer>;

  // What filed an entry. Shared handles are never given an embedded object:
  // dropping the handle would delete a member of its owner.
  enum class EntryKind : uint8_t { Root, Created, Embedded };
  struct Entry {
    QelObjectBase* object = nullptr;  // not counted
    uint8_t unused = 0;
    EntryKind kind = EntryKind::Created;
  };

  // Mode 1 skips descriptors flagged "not read in mode 1".
  explicit QelObjectSerializer(int32_t mode = 0) : mMode(mode) {}
  ~QelObjectSerializer() override;

  void readObjects(QelObjectBase* root, QelJSONValue* document);
  void createObject(QelJSONValue* entry);
  void readProperties(QelObjectBase* object, QelJSONValue* properties);
  bool isReadable(const QelPropertyInfo& descriptor) const;


 private:
  void file(uint64_t id, QelObjectBase* object, EntryKind kind);
  QelObjectBase* referenced(int64_t id, uint32_t typeCode);
  void releaseCreated();

  std::vector<Entry> mTable;
  int32_t mMode;
  // Every object this serializer created, counted while it runs so that no
  // step can delete one that a later entry still reads; those referenced by a
  // raw pointer are left alive for their new owner.
  std::vector<QelObjectBase*> mCreated;
  std::unordered_set<QelObjectBase*> mRawReferenced;
  std::unordered_set<QelObjectBase*> mPinned;  // embedded objects a shared handle took
};
