/*
 * Gives scripts access to record tables and declares a few sample types with fields, methods and
 * operators. A script's table value is a shared handle, and the table methods look through it into
 * the QelRecordTable view to fetch records, counts and text. The static type objects name a member
 * function such as tableMembers, which declares the members when registerMembers runs it. Method
 * adapters write into the caller's result storage, while operators work on the value stack.
 */
#include "engine/core/kvr/QelKVRScriptTable.h"

#include <new>

#include "engine/core/kvr/QelKVRSharedPointer.h"

namespace {

// Neither the argument count nor the type is checked: T and i have to agree with the parameter
// text the method was declared with.
template <class T>
T& arg(QelKVRValue* args, int i) {
  return *static_cast<T*>(kvrValueAddress(args[i]));
}

// Table methods: the object is the table handle value. Indices and offsets
// outside the table give a null record or text.
void tableGet(void* object, void* result, QelKVRValue* args) {
  auto* table = static_cast<QelKVRTable::SPtr*>(object);
  if (result == nullptr || table == nullptr) return;
  // An empty handle gives a null record. The reference stores the address of the handle value and
  // adds no count, so it is usable only while that handle stays where it is.
  const uint8_t* rec = *table ? (*table)->mView.record(arg<uint32_t>(args, 0)) : nullptr;
  *static_cast<QelKVRRecordRef*>(result) = {table, rec};
}
void tableGetByLabelHash(void* object, void* result, QelKVRValue* args) {
  auto* table = static_cast<QelKVRTable::SPtr*>(object);
  if (result == nullptr || table == nullptr) return;
  const uint8_t* rec = *table ? (*table)->mView.recordByLabelHash(arg<uint32_t>(args, 0)) : nullptr;
  *static_cast<QelKVRRecordRef*>(result) = {table, rec};
}
void tableSize(void* object, void* result, QelKVRValue*) {
  auto* table = static_cast<QelKVRTable::SPtr*>(object);
  // An empty handle counts as a table of 0 records.
  if (result != nullptr && table != nullptr) *static_cast<uint32_t*>(result) = *table ? (*table)->mView.recordCount() : 0;
}
void tableGetString(void* object, void* result, QelKVRValue* args) {
  auto* table = static_cast<QelKVRTable::SPtr*>(object);
  if (result == nullptr || table == nullptr) return;
  *static_cast<const char**>(result) = *table ? (*table)->mView.string(arg<uint32_t>(args, 0)) : nullptr;
}

bool varAssignInt(QelKVRValueStack& s, void*) {
  const size_t n = s.size();
  // Only mValue is overwritten, so the reference count of the left object is untouched. The left
  // entry stays on the stack as the value of the assignment.
  static_cast<QelVar*>(kvrValueAddress(s[n - 2]))->mValue = *static_cast<int32_t*>(kvrValueAddress(s[n - 1]));
  kvrReleaseTop(s);
  return true;
}
// Declared ahead because varMembers registers it, while its body needs gVar, which is defined
// further down.
bool varMultiply(QelKVRValueStack& s, void* result);
void varTest(void*, void* result, QelKVRValue*) {
  if (result) *static_cast<int32_t*>(result) = 10;
}
void varStaticTest(void*, void* result, QelKVRValue*) {
  if (result) *static_cast<int32_t*>(result) = 20;
}
// Declared static, so the object pointer is ignored and the three arguments fill the result
// storage directly.
void structConstruct(void*, void* result, QelKVRValue* args) {
  if (result) *static_cast<QelStruct*>(result) = {arg<int32_t>(args, 0), arg<int32_t>(args, 1), arg<int32_t>(args, 2)};
}
void structDump(void*, void*, QelKVRValue*) {}

void tableMembers(QelKVRTypeInfo& t) {
  t.declareMethod("QelResTaskScript::QelTable::QelRecordBase", "get", "uint32 index", false, tableGet);
  t.declareMethod("QelResTaskScript::QelTable::QelRecordBase", "getByLabelHash", "uint32 labelHash", false,
                  tableGetByLabelHash);
  t.declareMethod("uint32", "size", "", false, tableSize);
  t.declareMethod("const str*", "getString", "uint32 offset", false, tableGetString);
}
void varMembers(QelKVRTypeInfo& t) {
  // QelVar has a virtual base part, so its field offset is measured.
  const QelVar probe;
  const auto at = reinterpret_cast<const char*>(&probe.mValue) - reinterpret_cast<const char*>(&probe);
  t.declareField("sint32", "mValue", 1, static_cast<uint32_t>(at));
  // The same left type can take several right operand types: this entry is found for a signed
  // integer on the right, and the one below for another QelVar.
  t.setOperator(kKVROpAssign, kvr::gSInt32.getNameHash(), varAssignInt);
  t.setOperator(13, t.getNameHash(), varMultiply);
  t.declareMethod("sint32", "test", "sint8& pStr, sint32 b, sint32 c", false, varTest);
  t.declareMethod("sint32", "staticTest", "sint8& pStr, sint32 b, sint32 c", true, varStaticTest);
}
// Three signed 32-bit fields at offsets 0, 4 and 8.
void declareThreeInts(QelKVRTypeInfo& t, const char* first, const char* second, const char* third) {
  // The offsets rely on the fields being packed 32-bit integers from the start of the struct; 3 *
  // 4 bytes also gives the 12 used for both struct types.
  uint32_t offset = 0;
  for (const char* name : {first, second, third}) {
    t.declareField("sint32", name, 1, offset);
    offset += 4;
  }
}
void structMembers(QelKVRTypeInfo& t) {
  declareThreeInts(t, "mValue1", "mValue2", "mValue3");
  t.declareMethod("QelStruct", "construct", "sint32 a, sint32 b, sint32 c", true, structConstruct);
  t.declareMethod("void", "dump", "", false, structDump);
}
void struct2Members(QelKVRTypeInfo& t) { declareThreeInts(t, "mValue4", "mValue5", "mValue6"); }

// Shared objects are assigned by value; their counts stay their own.
template <class T>
struct SharedOps : QelKVRClassOps<T> {
  static void assign(void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); }
};

// The registered value is the handle and not the table, so assignment goes through
// kvrAssignSharedPointer and keeps the reference counts right.
QelTKVRTypeInfoImpl<QelKVRClassOps<QelKVRTable::SPtr>> gTable(nullptr, "QelResTaskScript::QelTable::QelTableBase",
                                                              tableMembers, kvrAssignSharedPointer<QelKVRTable>);
QelTKVRTypeInfoImpl<QelKVRBytesOps<sizeof(QelKVRRecordRef), sizeof(QelKVRRecordRef)>> gRecord(
    nullptr, "QelResTaskScript::QelTable::QelRecordBase");
QelTKVRTypeInfoImpl<SharedOps<QelSharedInstanceCore>> gSharedInstance(nullptr, "QelSharedInstance");
QelTKVRSharedPointerType<QelSharedInstanceCore> gSharedInstanceSPtr("QelSharedInstance::SPtr");
QelTKVRTypeInfoImpl<SharedOps<QelVar>> gVar(nullptr, "QelVar", varMembers);
QelTKVRSharedPointerType<QelVar> gVarSPtr("QelVar::SPtr");
// Declares nothing of its own: lookups of mValue, test or the operators miss here and are answered
// by the parent gVar.
QelTKVRTypeInfoImpl<SharedOps<QelVar2>> gVar2(&gVar, "QelVar2");
QelTKVRSharedPointerType<QelVar2> gVar2SPtr("QelVar2::SPtr");
QelTKVRTypeInfoImpl<QelKVRBytesOps<12, 12>> gStruct(nullptr, "QelStruct", structMembers);
QelTKVRTypeInfoImpl<QelKVRBytesOps<12, 12>> gStruct2(nullptr, "QelStruct2", struct2Members);

// A new QelVar in the result storage, owned by the pushed entry.
bool varMultiply(QelKVRValueStack& s, void* result) {
  // Both factors are copied out first, since releasing the entries may destroy the objects that
  // hold them.
  const int32_t b = static_cast<QelVar*>(kvrValueAddress(s.back()))->mValue;
  const int32_t a = static_cast<QelVar*>(kvrValueAddress(s[s.size() - 2]))->mValue;
  kvrReleaseTop(s);
  kvrReleaseTop(s);
  if (result != nullptr) {
    // The result storage must be aligned and large enough for a whole QelVar. The entry pushed
    // below is not borrowed, so kvrReleaseTop later runs the destructor on this object.
    QelVar* v = new (result) QelVar();
    // Multiplying as unsigned makes overflow wrap where signed overflow would be undefined: 65536
    // * 65536 gives 0.
    v->mValue = static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  }
  s.push_back({&gVar, 1, 0, result, false});
  return true;
}

}  // namespace

namespace kvr {
const QelKVRTypeInfo& tableType() { return gTable; }
const QelKVRTypeInfo& recordType() { return gRecord; }
const QelKVRTypeInfo& varType() { return gVar; }
const QelKVRTypeInfo& var2Type() { return gVar2; }
const QelKVRTypeInfo& structType() { return gStruct; }
const QelKVRTypeInfo& struct2Type() { return gStruct2; }
void registerScriptTableMembers() {
  // The casts give the list one common element type. The types listed are the ones built here with
  // a member function of their own, apart from the handle types.
  for (QelKVRTypeInfo* t : {static_cast<QelKVRTypeInfo*>(&gTable), static_cast<QelKVRTypeInfo*>(&gVar),
                            static_cast<QelKVRTypeInfo*>(&gStruct), static_cast<QelKVRTypeInfo*>(&gStruct2)})
    t->registerMembers();
}
}  // namespace kvr
