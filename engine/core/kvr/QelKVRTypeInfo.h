#pragma once
// The reflection and script-type layer: one static type object per
// script-visible type, found by name hash in one process-wide table, with
// operator, field and method tables declared from signature texts such as
// "bool bHitEnable" or "sint8& pStr, sint32 b".
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "engine/core/text/QelString.h"

class QelKVRTypeInfo;

// One entry of the value stack that operator and method callbacks work on.
struct QelKVRValue {
  const QelKVRTypeInfo* type;
  uint32_t count;
  uint32_t index;
  void* storage;
  bool borrowed;  // true when the stack only refers to the value
};
using QelKVRValueStack = std::vector<QelKVRValue>;

using QelKVROperatorFunc = bool (*)(QelKVRValueStack& stack, void* result);
using QelKVRMethodFunc = void (*)(void* object, void* result, QelKVRValue* args);

struct QelKVRFieldDesc {
  uint32_t typeHash;
  uint32_t count;
  uint32_t offset;
  bool isConst;
};

struct QelKVRParamDesc {
  uint32_t typeHash = 0;
  bool isConst = false;
  bool isReference = false;
  bool isPointer = false;
};

struct QelKVRMethodDesc {
  std::vector<QelKVRParamDesc> signature;  // return type first
  QelKVRMethodFunc func = nullptr;
  bool isStatic = false;
};

constexpr int kKVROperatorCount = 49;
constexpr int kKVROpConditional = 35;
constexpr int kKVROpAssign = 36;

class QelKVRTypeInfo {
 public:
  QelKVRTypeInfo(const QelKVRTypeInfo* parent, const char* name);
  virtual ~QelKVRTypeInfo() = default;
  QelKVRTypeInfo(const QelKVRTypeInfo&) = delete;
  QelKVRTypeInfo& operator=(const QelKVRTypeInfo&) = delete;

  virtual void registerMembers() = 0;
  virtual void* newInstance() const = 0;
  virtual void constructArray(void* address, uint32_t count) const = 0;
  virtual void destructArray(void* address, uint32_t count) const = 0;
  virtual void assign(void* destination, const void* source) const = 0;
  virtual uint32_t getSize() const = 0;
  virtual uint32_t getStorageSize() const = 0;

  void setOperator(int code, uint32_t operandHash, QelKVROperatorFunc func);
  QelKVROperatorFunc findOperator(int code, uint32_t operandHash) const;
  void addField(uint32_t nameHash, uint32_t typeHash, uint32_t count, uint32_t offset, bool isConst);
  const QelKVRFieldDesc* findField(uint32_t nameHash, const QelKVRTypeInfo** owner) const;
  const QelKVRMethodDesc* findMethod(uint32_t key, const QelKVRTypeInfo** owner) const;
  void addMethod(uint32_t key, const std::vector<QelKVRParamDesc>& signature, bool isStatic, QelKVRMethodFunc func);

  // The declaration patterns of registerMembers.
  void declareMethod(const char* returnType, const char* name, const char* params, bool isStatic,
                     QelKVRMethodFunc func);
  void declareField(const char* typeText, const char* name, uint32_t count, uint32_t offset);

  const char* getName() const { return mNameText; }
  uint32_t getNameHash() const { return mNameHash; }
  const QelKVRTypeInfo* getParent() const { return mParent; }

  // Finds a registered type by name hash: the first entry of its chain.
  static const QelKVRTypeInfo* find(uint32_t nameHash);

 private:
  QelString mName;
  const char* mNameText;
  uint32_t mNameHash;
  const QelKVRTypeInfo* mParent;
  std::map<uint32_t, QelKVRFieldDesc> mFields;
  std::map<uint32_t, QelKVRMethodDesc> mMethods;
  std::map<uint32_t, QelKVROperatorFunc> mOperators[kKVROperatorCount];
};

// Releases the top entry of a value stack: a value the stack owns is destroyed
// in place (its storage belongs to whoever supplied it).
void kvrReleaseTop(QelKVRValueStack& stack);
// The address of an entry's value.
void* kvrValueAddress(const QelKVRValue& value);
// The common conditional operator (code 35).
bool kvrOpConditional(QelKVRValueStack& stack, void* result);
// Assignment that copies nothing: releases the right operand only.
bool kvrOpPop(QelKVRValueStack& stack, void* result);
// Assignment through the left operand's type: copy, release the right operand.
bool kvrOpAssignValue(QelKVRValueStack& stack, void* result);

// Parses one type text ("const sint8&", "void*", "uint32 labelHash").
void parseKVRTypeName(QelKVRParamDesc& desc, QelString& name, const char* text);
// Appends the resolved parameter types and returns the method key.
uint32_t parseKVRMethodSignature(std::vector<QelKVRParamDesc>& signature, const char* methodName,
                                 const char* params);

// Value operations of a class type: its constructor, destructor, copy and size.
template <class T>
struct QelKVRClassOps {
  static void* create() { return new T(); }
  static void construct(void* a, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) new (static_cast<T*>(a) + i) T();
  }
  static void destruct(void* a, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) (static_cast<T*>(a) + i)->~T();
  }
  static void assign(void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); }
  static constexpr uint32_t kSize = sizeof(T);
  static constexpr uint32_t kStorage = sizeof(T);
};

// Value operations of plain bytes (basic types, record handles): allocation
// without construction, byte copies.
template <uint32_t Size, uint32_t Storage>
struct QelKVRBytesOps {
  static void* create() { return ::operator new(Size); }
  static void construct(void*, uint32_t) {}
  static void destruct(void*, uint32_t) {}
  static void assign(void* d, const void* s) { std::memcpy(d, s, Size); }
  static constexpr uint32_t kSize = Size;
  static constexpr uint32_t kStorage = Storage;
};

// Value operations of types whose values carry no data.
struct QelKVRVoidOps {
  static void* create() { return ::operator new(1); }
  static void construct(void*, uint32_t) {}
  static void destruct(void*, uint32_t) {}
  static void assign(void*, const void*) {}
  static constexpr uint32_t kSize = 1;
  static constexpr uint32_t kStorage = 4;
};

// One static instance per registered type. The constructor enters the type in
// the table and declares its assignment (code 36 under its own name hash) and
// the common conditional (code 35 under hash 0). `Members` supplies
// registerMembers; nothing in the engine calls it during a normal run.
template <class Ops>
class QelTKVRTypeInfoImpl : public QelKVRTypeInfo {
 public:
  using MembersFunc = void (*)(QelKVRTypeInfo& type);
  QelTKVRTypeInfoImpl(const QelKVRTypeInfo* parent, const char* name, MembersFunc members = nullptr,
                      QelKVROperatorFunc assignOp = kvrOpAssignValue)
      : QelKVRTypeInfo(parent, name), mMembers(members) {
    setOperator(kKVROpAssign, getNameHash(), assignOp);
    setOperator(kKVROpConditional, 0, kvrOpConditional);
  }
  void registerMembers() override {
    if (mMembers) mMembers(*this);
  }
  void* newInstance() const override { return Ops::create(); }
  void constructArray(void* a, uint32_t n) const override { Ops::construct(a, n); }
  void destructArray(void* a, uint32_t n) const override { Ops::destruct(a, n); }
  void assign(void* d, const void* s) const override { Ops::assign(d, s); }
  uint32_t getSize() const override { return Ops::kSize; }
  uint32_t getStorageSize() const override { return Ops::kStorage; }

 private:
  MembersFunc mMembers;
};

// The eleven basic value types.
namespace kvr {
extern QelTKVRTypeInfoImpl<QelKVRVoidOps> gVoid;
extern QelTKVRTypeInfoImpl<QelKVRBytesOps<1, 4>> gBool, gUInt8, gSInt8;
extern QelTKVRTypeInfoImpl<QelKVRBytesOps<2, 4>> gUInt16, gSInt16;
extern QelTKVRTypeInfoImpl<QelKVRBytesOps<4, 4>> gUInt32, gSInt32, gFloat32;
extern QelTKVRTypeInfoImpl<QelKVRBytesOps<8, 8>> gUInt64, gSInt64;
}  // namespace kvr
