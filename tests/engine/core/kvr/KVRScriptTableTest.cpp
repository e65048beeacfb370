/*
 * Calls script-declared methods, fields and operators of the table and sample types through their
 * type descriptions, without an evaluator. The helper turns a name and parameter text into a key,
 * finds the method under it and calls it with untyped pointers, so the caller must choose a result
 * type that matches what the method writes. Members have to be registered before the lookups, so
 * each test starts with that call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/kvr/QelKVRScriptTable.h"

extern const uint8_t kSampleTable[];
extern const size_t kSampleTableSize;

namespace {

// Calls a declared method the way an evaluator does.
template <class R>
R call(const QelKVRTypeInfo& type, const char* ret, const char* name, const char* params, void* object,
       std::vector<QelKVRValue> args = {}) {
  std::vector<QelKVRParamDesc> sig;
  (void)ret;
  const uint32_t key = parseKVRMethodSignature(sig, name, params);
  const QelKVRMethodDesc* m = type.findMethod(key, nullptr);
  EXPECT_NE(m, nullptr) << name;
  // Value-initialised, so a method that isn't found yields zero or null rather than stray bytes.
  R out{};
  if (m) m->func(object, &out, args.empty() ? nullptr : args.data());
  return out;
}

TEST(KVRScriptTable, TablesAnswerByIndexLabelAndOffset) {
  kvr::registerScriptTableMembers();
  // The methods receive the address of this shared pointer, not of the table. A returned record
  // reference keeps that same address, so the pointer variable must outlive it.
  QelKVRTable::SPtr table(new QelKVRTable(QelRecordTable(kSampleTable, kSampleTableSize)));
  const QelKVRTypeInfo& t = kvr::tableType();
  EXPECT_EQ(call<uint32_t>(t, "uint32", "size", "", &table), 6u);
  // With 6 records the last index is 5, so 6 is the first one out of range.
  uint32_t h = hashName("EMH01_02"), missing = hashName("DUMMY"), index = 2, past = 6, offset = 0;
  auto value = [](uint32_t* v) { return QelKVRValue{&kvr::gUInt32, 1, 0, v, true}; };
  auto byLabel = call<QelKVRRecordRef>(t, "", "getByLabelHash", "uint32 labelHash", &table, {value(&h)});
  auto byIndex = call<QelKVRRecordRef>(t, "", "get", "uint32 index", &table, {value(&index)});
  EXPECT_EQ(byLabel.table, &table);
  EXPECT_EQ(byLabel.record, byIndex.record);
  EXPECT_NE(byLabel.record, nullptr);
  auto none = call<QelKVRRecordRef>(t, "", "getByLabelHash", "uint32 labelHash", &table, {value(&missing)});
  // A failed lookup still names its table; only the record is null.
  EXPECT_EQ(none.table, &table);
  EXPECT_EQ(none.record, nullptr);
  EXPECT_EQ(call<QelKVRRecordRef>(t, "", "get", "uint32 index", &table, {value(&past)}).record, nullptr);
  EXPECT_STREQ(call<const char*>(t, "", "getString", "uint32 offset", &table, {value(&offset)}), "");

  QelKVRTable::SPtr empty(new QelKVRTable());
  EXPECT_EQ(call<uint32_t>(t, "uint32", "size", "", &empty), 0u);
}

TEST(KVRScriptTable, SampleTypesDeclareFieldsMethodsAndOperators) {
  kvr::registerScriptTableMembers();
  int32_t a = 1, b = 2, c = 3;
  auto s32 = [](int32_t* v) { return QelKVRValue{&kvr::gSInt32, 1, 0, v, true}; };
  // There is no object yet, so null goes in and the new value comes back through the result
  // storage.
  QelStruct made = call<QelStruct>(kvr::structType(), "", "construct", "sint32 a, sint32 b, sint32 c", nullptr,
                                   {s32(&a), s32(&b), s32(&c)});
  EXPECT_EQ(made.mValue1, 1);
  EXPECT_EQ(made.mValue2, 2);
  EXPECT_EQ(made.mValue3, 3);
  EXPECT_NE(kvr::structType().findField(hashName("mValue3"), nullptr), nullptr);
  EXPECT_EQ(kvr::structType().findField(hashName("mValue3"), nullptr)->offset, 8u);

  QelVar six, seven;
  six.mValue = 6;
  seven.mValue = 7;
  // Raw aligned storage, since the operator builds its result in place. A real QelVar here would
  // be constructed twice.
  alignas(QelVar) unsigned char product[sizeof(QelVar)];
  QelKVRValueStack st{{&kvr::varType(), 1, 0, &six, true}, {&kvr::varType(), 1, 0, &seven, true}};
  kvr::varType().findOperator(13, kvr::varType().getNameHash())(st, product);
  ASSERT_EQ(st.size(), 1u);
  EXPECT_EQ(reinterpret_cast<QelVar*>(product)->mValue, 42);
  EXPECT_EQ(six.mValue, 6);
  EXPECT_EQ(seven.mValue, 7);
  kvrReleaseTop(st);  // the stack owns the product and destroys it

  int32_t five = 5;
  QelKVRValueStack as{{&kvr::varType(), 1, 0, &six, true}, s32(&five)};
  // The key is the hash of the right operand's type, so this picks the assignment from an integer,
  // not the one from another QelVar.
  kvr::varType().findOperator(kKVROpAssign, kvr::gSInt32.getNameHash())(as, nullptr);
  EXPECT_EQ(six.mValue, 5);
  // No arguments are given, so the helper hands the method a null argument array.
  EXPECT_EQ(call<int32_t>(kvr::varType(), "", "test", "sint8& pStr, sint32 b, sint32 c", &six), 10);
  EXPECT_EQ(call<int32_t>(kvr::varType(), "", "staticTest", "sint8& pStr, sint32 b, sint32 c", nullptr), 20);
  EXPECT_EQ(kvr::var2Type().getParent(), &kvr::varType());
}

}  // namespace
