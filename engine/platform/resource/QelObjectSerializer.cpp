/*
 * Builds the objects a document describes, then fills them property by property. Creation comes
 * first, so that a reference can point at an object whose own properties are read later. The walk
 * over the table then grows it, because reading an embedded member files that member for a later
 * turn. Throughout the run the serializer holds one count on each counted object it created, and
 * gives it back at the end unless a raw pointer now refers to the object.
 */
#include "engine/platform/resource/QelObjectSerializer.h"

#include <string>

#include "engine/core/object/QelObject.h"
#include "engine/core/text/QelHashName.h"

namespace {

// Lookups that find nothing are recognised by the address of this one node. It is a node and not
// null, which lets the calls below chain getChild without a test at each level.
QelJSONValue* missing() { return QelJSONValue::missingChild(); }

// Array elements are children named by their decimal index, so element 12 is looked up under the
// hash of "12".
QelJSONValue* childAt(QelJSONValue* node, uint64_t index) {
  return node->getChild(hashName(std::to_string(index).c_str()));
}

// Counts on objects of either counted flavour, locking for the thread-shared one.
QelSharedInstanceCore* counted(QelObjectBase* object) {
  // Null for a null object and for a class without a counter. addCount then does nothing, while
  // dropCount deletes the object.
  return object ? dynamic_cast<QelSharedInstanceCore*>(object) : nullptr;
}
bool isAtomic(QelObjectBase* object) { return dynamic_cast<QelAtomicInstanceTag*>(object) != nullptr; }
void addCount(QelObjectBase* object) {
  QelSharedInstanceCore* c = counted(object);
  if (c == nullptr) return;
  if (isAtomic(object)) {
    QelSharedLockScope lock;
    c->addRefRaw();
  } else {
    c->addRefRaw();
  }
}
void dropCount(QelObjectBase* object) {
  QelSharedInstanceCore* c = counted(object);
  if (c == nullptr) {
    // Without a counter there is no last release to wait for, so the object is deleted at once.
    // releaseCreated keeps raw-referenced objects from getting here.
    delete object;
    return;
  }
  if (isAtomic(object)) {
    QelSharedLockScope lock;
    c->releaseRaw();
  } else {
    c->releaseRaw();
  }
}

}  // namespace

QelObjectSerializer::~QelObjectSerializer() { releaseCreated(); }

bool QelObjectSerializer::isReadable(const QelPropertyInfo& d) const {
  if ((d.flags & kQelPropNeverRead) != 0) return false;
  if (mMode == 1 && (d.flags & kQelPropSkipMode1) != 0) return false;
  if (d.typeCode == kQelPropUnread18 || d.typeCode > kQelPropWeak) return false;
  return true;
}

void QelObjectSerializer::file(uint64_t id, QelObjectBase* object, EntryKind kind) {
  // Filing id 5 in an empty table makes six entries, with 0 to 4 null until something claims them.
  // Growth can move the entries, so no reference into the table may be kept across this call.
  if (mTable.size() < id + 1) mTable.resize(id + 1);
  mTable[id].object = object;
  mTable[id].unused = 0;
  mTable[id].kind = kind;
}

void QelObjectSerializer::readObjects(QelObjectBase* root, QelJSONValue* document) {
  if (document == nullptr) return;
  QelJSONValue* objects = document->getChild("Objects");
  if (objects == missing()) return;
  for (const QelJSONValue::SPtr& entry : objects->children()) createObject(entry.get());
  // Filed after the created objects, so an entry that claims id 0 cannot take the root's place.
  // Such an object is still in mCreated and gets released.
  file(0, root, EntryKind::Root);
  // Reading properties can file further objects, so the length is read again
  // at every step.
  for (uint64_t i = 0; i < mTable.size(); ++i) {
    // The pointer is copied out because readProperties may grow the table and move its entries.
    QelObjectBase* object = mTable[i].object;
    if (object == nullptr) continue;
    QelJSONValue* properties = childAt(objects, i)->getChild("Propertys");
    if (properties != missing()) readProperties(object, properties);
  }
  releaseCreated();
}

void QelObjectSerializer::createObject(QelJSONValue* entry) {
  if (!entry->getChild("IsCreated")->compare("true")) return;
  QelDTI* dti = QelDTI::findByName(entry->getChild("Class")->c_str());
  if (dti == nullptr) return;
  // A negative id becomes a large positive one (-1 turns into 4294967295), leaving one upper bound
  // to check. That bound also limits how far file() can grow the table.
  const uint64_t id = static_cast<uint32_t>(entry->getChild("ObjectId")->toInt64());
  if (id >= static_cast<uint64_t>(kQelPropMaxElements)) return;
  QelObjectBase* object = dti->create();
  if (object == nullptr) return;
  addCount(object);
  // If two entries use the same id, the table shows only the later object, but both are listed
  // here and both are released.
  mCreated.push_back(object);
  file(id, object, EntryKind::Created);
}

QelObjectBase* QelObjectSerializer::referenced(int64_t id, uint32_t typeCode) {
  // Only ids filed so far resolve. An embedded object becomes visible once its owner's properties
  // have been read; before that its id gives null.
  if (id < 0 || static_cast<uint64_t>(id) >= mTable.size()) return nullptr;
  const Entry& e = mTable[static_cast<size_t>(id)];
  if (e.kind == EntryKind::Embedded && typeCode == kQelPropShared && e.object != nullptr &&
      mPinned.insert(e.object).second) {
    // An embedded object lives inside its owner and must never be deleted
    // through a handle: it keeps one count that no handle owns, so the last
    // handle's release leaves it to its owner. A handle must not outlive the
    // owner, as with any member.
    addCount(e.object);
  }
  if (e.kind == EntryKind::Created && typeCode == kQelPropRawPointer && e.object != nullptr) {
    mRawReferenced.insert(e.object);
  }
  return e.object;
}

void QelObjectSerializer::readProperties(QelObjectBase* object, QelJSONValue* properties) {
  std::vector<QelPropertyInfo> list;
  object->collectProperties(list);
  for (const QelPropertyInfo& p : list) {
    if (!isReadable(p)) continue;
    QelJSONValue* member = properties->getChild(hashName(p.name));
    // A member the file does not mention keeps its present value.
    if (member == missing()) continue;
    const int64_t n = member->getChild("ArrayNum")->toInt64();
    if (n > kQelPropMaxElements) continue;
    QelJSONValue* values = member->getChild("Value");
    const int32_t count = n > 0 ? static_cast<int32_t>(n) : 0;

    // Relies on the order of the type codes: text values come up to kQelPropStdString, and what
    // isReadable lets through above that is embedded or refers to objects.
    if (p.typeCode <= kQelPropStdString) {
      for (int32_t i = 0; i < count; ++i) {
        QelJSONValue* text = childAt(values, static_cast<uint64_t>(i))->getChild("");
        p.setFromText(text->c_str(), i);
      }
    } else if (p.typeCode == kQelPropEmbedded) {
      for (int32_t i = 0; i < count; ++i) {
        const int64_t id = childAt(values, static_cast<uint64_t>(i))->getChild("ObjectId")->toInt64();
        if (id < 0 || id >= kQelPropMaxElements) continue;
        // Only the member's place is recorded here. Its properties are read when readObjects
        // reaches that index.
        file(static_cast<uint64_t>(id), p.getObjectElement(i), EntryKind::Embedded);
      }
    } else {
      if ((p.flags & kQelPropVector) != 0 && (p.flags & kQelPropAccessor) == 0 && p.ops != nullptr &&
          p.ops->resize != nullptr && p.address != nullptr) {
        // Sized before the elements are set, so that a shorter array drops the surplus and an
        // ArrayNum of 0 empties the vector.
        p.ops->resize(p.address, count);
      }
      for (int32_t i = 0; i < count; ++i) {
        QelJSONValue* element = childAt(values, static_cast<uint64_t>(i));
        const int64_t id = element->getChild("ObjectId")->toInt64();
        if (id < 0) continue;
        QelObjectBase* target = referenced(id, p.typeCode);
        if ((p.flags & kQelPropIntMap) != 0) {
          p.insertKeyed(static_cast<int32_t>(element->getChild("Key")->toInt64()), target);
        } else if ((p.flags & kQelPropTextMap) != 0) {
          p.insertKeyed(element->getChild("Key")->c_str(), target);
        } else {
          p.setObjectElement(target, i);
        }
      }
    }
  }
}

void QelObjectSerializer::releaseCreated() {
  // The table must not keep pointers to objects that may now be gone.
  mTable.clear();
  // Taken out of the member first, so the destructor's call after readObjects finds an empty list
  // and releases nothing twice.
  std::vector<QelObjectBase*> created;
  created.swap(mCreated);
  for (QelObjectBase* object : created) {
    if (mRawReferenced.count(object) == 0) dropCount(object);
  }
  mRawReferenced.clear();
}
