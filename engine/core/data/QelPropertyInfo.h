#pragma once
// Property descriptors: what an object tells the object-file reader about one
// serialisable member (name, type code, element size and count, where it
// lives or which functions set and get it, and which container holds it).
// Objects append them in QelObjectBase::collectProperties; the builders in
// QelPropertyBuild.h fill them. The element operations are defined with the
// object-file reader.
#include <cstdint>
#include <string>

#include "engine/core/math/QelVec3.h"

class QelObjectBase;
class QelString;

enum QelPropertyType : uint32_t {
  kQelPropS8 = 0,
  kQelPropS16 = 1,
  kQelPropS32 = 2,
  kQelPropS64 = 3,
  kQelPropU8 = 4,
  kQelPropU16 = 5,
  kQelPropU32 = 6,
  kQelPropU64 = 7,
  kQelPropFloat = 8,
  kQelPropDouble = 9,
  kQelPropBool = 10,
  kQelPropVec3 = 11,
  kQelPropString = 12,
  kQelPropStringSlot = 13,
  kQelPropFloat4A = 14,
  kQelPropFloat4B = 15,
  kQelPropFloat4C = 16,
  kQelPropStdString = 17,
  kQelPropUnread18 = 18,
  kQelPropEmbedded = 19,
  kQelPropRawPointer = 20,
  kQelPropShared = 21,
  kQelPropWeak = 22,
  kQelPropLastCode = 28,
};

enum QelPropertyFlags : uint32_t {
  kQelPropIndexed = 0x1,
  kQelPropVector = 0x4,
  kQelPropList = 0x8,
  kQelPropIntMap = 0x10,
  kQelPropTextMap = 0x20,
  kQelPropAccessor = 0x40,
  kQelPropNeverRead = 0x80,
  kQelPropSlotName = 0x100,
  kQelPropSkipMode1 = 0x200,
  kQelPropMemberAccessor = 0x1000,
};

// Element indices and object ids beyond this are refused: no object file
// needs more, and a hostile one must not make the reader allocate without end.
constexpr int32_t kQelPropMaxElements = 1 << 20;

// Four floats, the element of type codes 14 to 16.
struct QelFloat4 {
  float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Accessor calls in one uniform shape. `self` is owner + adjust for member
// accessors and unused for free functions; `value` points at the element kind
// of the type code (for object types, at a QelObjectBase*); the index is -1
// unless the property is indexed.
using QelPropSetFn = void (*)(void* self, const void* value, int32_t index);
using QelPropGetFn = QelObjectBase* (*)(void* self, int32_t index);

// Operations on an object member's container (types 19 to 22). Objects of
// the wrong class never reach a handle: they are stored as null.
struct QelPropertyOps {
  int32_t (*size)(void* member);                               // vector, list, map
  void (*resize)(void* member, int32_t n);                     // vector
  QelObjectBase* (*get)(void* member, int32_t i);              // 0 <= i < size
  void (*set)(void* member, int32_t i, QelObjectBase* object); // 0 <= i < size
  void (*append)(void* member, QelObjectBase* object);         // list
  void (*insertInt)(void* member, int32_t key, QelObjectBase* object);
  void (*insertText)(void* member, const char* key, QelObjectBase* object);
};

struct QelPropertyInfo {
  QelObjectBase* owner = nullptr;
  void* address = nullptr;
  QelPropGetFn getter = nullptr;
  int32_t getterAdjust = 0;
  QelPropSetFn setter = nullptr;
  int32_t setterAdjust = 0;
  uint32_t typeCode = 0;
  int32_t elementSize = 0;
  uint32_t flags = 0;
  // 1 for one value, n for a fixed array, -1 when the file gives the length.
  int32_t count = 1;
  uint32_t nameHash = 0;
  const char* name = nullptr;
  const QelPropertyOps* ops = nullptr;

  // Element access (set from an object file's text, typed setters, object
  // elements). Indices outside a plain member's count are ignored.
  void setFromText(const char* text, int32_t index) const;
  void setOneByte(uint8_t value, int32_t index) const;
  void setTwoBytes(uint16_t value, int32_t index) const;
  void setFourBytes(uint32_t value, int32_t index) const;
  void setEightBytes(uint64_t value, int32_t index) const;
  void setFloat(float value, int32_t index) const;
  void setDouble(double value, int32_t index) const;
  void setVec3(const QelVec3& value, int32_t index) const;
  void setString(const QelString& value, int32_t index) const;
  void setStringSlot(const char* text, int32_t index) const;
  void setSixteenBytes(const QelFloat4& value, int32_t index) const;
  void setStdString(const std::string& value, int32_t index) const;

  QelObjectBase* getObjectElement(int32_t index) const;
  void setObjectElement(QelObjectBase* object, int32_t index) const;
  void insertKeyed(int32_t key, QelObjectBase* object) const;
  void insertKeyed(const char* key, QelObjectBase* object) const;
};
