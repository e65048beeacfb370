/*
 * Holds the process-wide table of script types, the lookup of their operators, fields and methods,
 * and the basic stack operations. Building a type object links it into the table, and find returns
 * it by name hash. Declarations given as text are parsed into descriptors and hashed keys, and
 * lookups start at one type and climb its parents until an entry matches. Types used in a
 * parameter list have to be in the table before the method is declared, because the parser looks
 * them up.
 */
#include "engine/core/kvr/QelKVRTypeInfo.h"
#include "engine/core/kvr/QelKVRIntOps.h"

namespace {

struct QelKVRTypeEntry {
  QelKVRTypeEntry* next;
  uint32_t nameHash;
  const QelKVRTypeInfo* type;
};

// 256 chains by the low byte of the name hash, newest first. Constant
// initialised (all null) before any type object is built; never unlinked.
QelKVRTypeEntry* gKVRTypeTable[256];

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The table stores this pointer and has no way to remove it, so a type object has to live as long
// as lookups can happen. mNameText points into mName, which must therefore not change afterwards.
QelKVRTypeInfo::QelKVRTypeInfo(const QelKVRTypeInfo* parent, const char* name)
    : mName(name), mNameText(nullptr), mNameHash(0), mParent(parent) {
  mNameText = mName.c_str();
  mNameHash = mName.getHash();
  auto* entry = new QelKVRTypeEntry{nullptr, hashName(mNameText), this};
  // The reference makes the assignment below update the table slot itself. A hash ending in 0xCD
  // goes to chain 205.
  QelKVRTypeEntry*& head = gKVRTypeTable[entry->nameHash & 0xFF];
  entry->next = head;
  head = entry;
}

// Only hashes are compared, not names. With two types of equal hash the one built last is found,
// as it stands nearer the head.
const QelKVRTypeInfo* QelKVRTypeInfo::find(uint32_t nameHash) {
  for (QelKVRTypeEntry* e = gKVRTypeTable[nameHash & 0xFF]; e != nullptr; e = e->next)
    if (e->nameHash == nameHash) return e->type;
  return nullptr;
}

void QelKVRTypeInfo::setOperator(int code, uint32_t operandHash, QelKVROperatorFunc func) {
  // Codes outside the table are ignored. Setting a code and operand hash again replaces the
  // earlier function.
  if (code < 0 || code >= kKVROperatorCount) return;
  mOperators[code][operandHash] = func;
}

// The parents of the left type are searched, but the operand hash has to match exactly. For a
// QelVar2 on the left and a QelVar on the right, code 13 misses in QelVar2 and finds varMultiply
// in its parent.
QelKVROperatorFunc QelKVRTypeInfo::findOperator(int code, uint32_t operandHash) const {
  if (code < 0 || code >= kKVROperatorCount) return nullptr;
  for (const QelKVRTypeInfo* t = this; t != nullptr; t = t->mParent) {
    auto it = t->mOperators[code].find(operandHash);
    if (it != t->mOperators[code].end()) return it->second;
  }
  return nullptr;
}

void QelKVRTypeInfo::addField(uint32_t nameHash, uint32_t typeHash, uint32_t count, uint32_t offset, bool isConst) {
  // The field's type is kept as a hash, so that type may be registered later than the field.
  mFields[nameHash] = QelKVRFieldDesc{typeHash, count, offset, isConst};
}

const QelKVRFieldDesc* QelKVRTypeInfo::findField(uint32_t nameHash, const QelKVRTypeInfo** owner) const {
  for (const QelKVRTypeInfo* t = this; t != nullptr; t = t->mParent) {
    auto it = t->mFields.find(nameHash);
    if (it != t->mFields.end()) {
      // Reports which type in the chain declared the field; it is set to null when the search
      // fails.
      if (owner) *owner = t;
      return &it->second;
    }
  }
  if (owner) *owner = nullptr;
  return nullptr;
}

// The key covers the parameter types as well as the name, so a child method hides a parent's only
// when both agree.
const QelKVRMethodDesc* QelKVRTypeInfo::findMethod(uint32_t key, const QelKVRTypeInfo** owner) const {
  for (const QelKVRTypeInfo* t = this; t != nullptr; t = t->mParent) {
    auto it = t->mMethods.find(key);
    if (it != t->mMethods.end()) {
      if (owner) *owner = t;
      return &it->second;
    }
  }
  if (owner) *owner = nullptr;
  return nullptr;
}

void QelKVRTypeInfo::addMethod(uint32_t key, const std::vector<QelKVRParamDesc>& signature, bool isStatic,
                               QelKVRMethodFunc func) {
  QelKVRMethodDesc& d = mMethods[key];
  d.signature = signature;
  d.func = func;
  d.isStatic = isStatic;
}

void QelKVRTypeInfo::declareMethod(const char* returnType, const char* name, const char* params, bool isStatic,
                                   QelKVRMethodFunc func) {
  std::vector<QelKVRParamDesc> signature;
  QelKVRParamDesc ret;
  QelString retName;
  parseKVRTypeName(ret, retName, returnType);
  // Element 0 of a signature is the return type, even for void; the parameters follow from element
  // 1. The return type is not part of the key, so methods differing only in it replace one
  // another.
  signature.push_back(ret);
  uint32_t key = parseKVRMethodSignature(signature, name, params);
  addMethod(key, signature, isStatic, func);
}

void QelKVRTypeInfo::declareField(const char* typeText, const char* name, uint32_t count, uint32_t offset) {
  const char* t = typeText ? typeText : "";
  bool isConst = std::strncmp(t, "const", 5) == 0;
  if (isConst) {
    // Skips the five letters and the blanks after them. What remains is hashed whole, so it has to
    // be the bare type name.
    t += 5;
    while (isBlank(*t)) ++t;
  }
  QelString typeName(t);
  addField(hashName(name), typeName.getHash(), count, offset, isConst);
}

void parseKVRTypeName(QelKVRParamDesc& desc, QelString& name, const char* text) {
  const char* p = text ? text : "";
  // A word ends at a blank, '&' or '*', so "str*" gives "str" and leaves p on the star for the
  // checks at the end. For "const str* text" the result is a const pointer to str, and the
  // parameter name is not read.
  auto readWord = [&]() {
    while (isBlank(*p)) ++p;
    const char* start = p;
    while (*p != '\0' && !isBlank(*p) && *p != '&' && *p != '*') ++p;
    return std::string(start, p);
  };
  std::string word = readWord();
  if (word == "const") {
    desc.isConst = true;
    word = readWord();
  } else {
    desc.isConst = false;
  }
  name = word.c_str();
  desc.typeHash = hashName(word.c_str());
  while (isBlank(*p)) ++p;
  desc.isReference = *p == '&';
  desc.isPointer = *p == '*';
}

// Builds the lookup key from the method name followed by a space and the type name for each
// parameter: method f with "QelVar a, QelVar b" gives the hash of "f QelVar QelVar". Parameter
// names, const, '&' and '*' do not enter the key.
uint32_t parseKVRMethodSignature(std::vector<QelKVRParamDesc>& signature, const char* methodName,
                                 const char* params) {
  std::string key = methodName ? methodName : "";
  const char* p = params ? params : "";
  while (*p != '\0') {
    while (isBlank(*p)) ++p;
    if (*p == '\0') break;
    const char* start = p;
    while (*p != '\0' && *p != ',') ++p;
    std::string param(start, p);
    if (*p == ',') ++p;
    QelKVRParamDesc desc;
    QelString name;
    parseKVRTypeName(desc, name, param.c_str());
    // A parameter whose type is not registered is left out of both the key and the signature.
    if (const QelKVRTypeInfo* type = QelKVRTypeInfo::find(desc.typeHash)) {
      key += ' ';
      key += type->getName();
      signature.push_back(desc);
    }
  }
  return hashName(key.c_str());
}

// An entry can stand for one element of an array: with elements of 4 bytes, index 3 lies 12 bytes
// past storage. Index 0 returns before the type is used.
void* kvrValueAddress(const QelKVRValue& v) {
  if (v.index == 0) return v.storage;
  return static_cast<char*>(v.storage) + static_cast<size_t>(v.index) * v.type->getSize();
}

void kvrReleaseTop(QelKVRValueStack& stack) {
  if (stack.empty()) return;
  QelKVRValue& top = stack.back();
  // A borrowed entry belongs to someone else and is only popped. Otherwise all count elements are
  // destroyed from the start of storage, whatever index the entry has.
  if (!top.borrowed && top.storage != nullptr) top.type->destructArray(top.storage, top.count);
  stack.pop_back();
}

bool kvrOpConditional(QelKVRValueStack& stack, void*) {
  // Condition third from the top; the second is chosen when it holds, else the top.
  const size_t n = stack.size();
  if (n < 3) return true;
  // Copies are taken because the resize below drops the three entries without releasing them. A
  // true condition over 7 and 9 ends with 7 alone on the stack.
  QelKVRValue cond = stack[n - 3];
  QelKVRValue ifTrue = stack[n - 2];
  QelKVRValue ifFalse = stack[n - 1];
  const auto* c = static_cast<const uint8_t*>(kvrValueAddress(cond));
  bool chooseTrue = c != nullptr && *c != 0;
  QelKVRValue chosen = chooseTrue ? ifTrue : ifFalse;
  QelKVRValue dropped = chooseTrue ? ifFalse : ifTrue;
  stack.resize(n - 3);
  // The condition and the unchosen value are pushed back one at a time so that kvrReleaseTop can
  // destroy what they own. The chosen one returns unreleased and keeps its ownership.
  stack.push_back(cond);
  kvrReleaseTop(stack);
  stack.push_back(dropped);
  kvrReleaseTop(stack);
  stack.push_back(chosen);
  return true;
}

bool kvrOpPop(QelKVRValueStack& stack, void*) {
  kvrReleaseTop(stack);
  return true;
}

bool kvrOpAssignValue(QelKVRValueStack& stack, void*) {
  const size_t n = stack.size();
  if (n < 2) return true;
  QelKVRValue& left = stack[n - 2];
  const QelKVRValue& right = stack[n - 1];
  void* d = kvrValueAddress(left);
  const void* s = kvrValueAddress(right);
  // The left type decides how the bytes are copied, so the right operand must hold a value of that
  // type. It is released only after the copy, since it may own the source.
  if (d && s) left.type->assign(d, s);
  kvrReleaseTop(stack);
  return true;
}

namespace kvr {
// Objects in other source files may be built before these; that works because the type table is
// already zeroed by then.
QelTKVRTypeInfoImpl<QelKVRVoidOps> gVoid(nullptr, "KVRVoid", nullptr, kvrOpPop);
QelTKVRTypeInfoImpl<QelKVRBytesOps<1, 4>> gBool(nullptr, "KVRBool");
QelTKVRTypeInfoImpl<QelKVRBytesOps<1, 4>> gUInt8(nullptr, "KVRUInt8");
QelTKVRTypeInfoImpl<QelKVRBytesOps<1, 4>> gSInt8(nullptr, "KVRSInt8");
QelTKVRTypeInfoImpl<QelKVRBytesOps<2, 4>> gUInt16(nullptr, "KVRUInt16");
QelTKVRTypeInfoImpl<QelKVRBytesOps<2, 4>> gSInt16(nullptr, "KVRSInt16");
QelTKVRTypeInfoImpl<QelKVRBytesOps<4, 4>> gUInt32(nullptr, "KVRUInt32", registerUInt32Operators);
QelTKVRTypeInfoImpl<QelKVRBytesOps<4, 4>> gSInt32(nullptr, "KVRSInt32", registerSInt32Operators);
QelTKVRTypeInfoImpl<QelKVRBytesOps<8, 8>> gUInt64(nullptr, "KVRUInt64");
QelTKVRTypeInfoImpl<QelKVRBytesOps<8, 8>> gSInt64(nullptr, "KVRSInt64");
QelTKVRTypeInfoImpl<QelKVRBytesOps<4, 4>> gFloat32(nullptr, "KVRFloat32");
}  // namespace kvr
