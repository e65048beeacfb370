/*
 * Checks how script types are registered, found by name hash and searched for operators, fields
 * and methods, and how the text of a declaration becomes a lookup key. A lookup starts at the
 * given type and climbs its parents, reporting which type supplied the match. The operator tests
 * then put typed storage pointers on a value stack and call the functions found. Type objects live
 * for the whole process and are shared between tests, so a test that changes one has to leave it
 * usable for the next run.
 */
#include <gtest/gtest.h>

#include "engine/core/kvr/QelKVRSharedPointer.h"
#include "engine/core/kvr/QelKVRTypeInfo.h"
#include "engine/core/object/QelObject.h"

namespace {

struct Base {
  int32_t a = 1;
};
struct Derived : Base {
  int32_t b = 2;
};

// Stand-alone functions whose only use is their address: a test compares pointers to see which
// registration won.
bool opA(QelKVRValueStack&, void*) { return true; }
bool opB(QelKVRValueStack&, void*) { return true; }
void methodA(void*, void*, QelKVRValue*) {}
void methodB(void*, void*, QelKVRValue*) {}

// Run through registerMembers, not by the constructor's caller, so tests that need field a or
// operator 13 call that first.
void baseMembers(QelKVRTypeInfo& t) {
  t.declareField("sint32", "a", 1, 0);
  t.setOperator(13, hashName("KVRSInt32"), opA);
}
QelTKVRTypeInfoImpl<QelKVRClassOps<Base>> gBaseType(nullptr, "TestKVRBase", baseMembers);
// Offset 4 places b right after the one int32_t of Base.
void derivedMembers(QelKVRTypeInfo& t) { t.declareField("const sint32", "b", 1, 4); }
QelTKVRTypeInfoImpl<QelKVRClassOps<Derived>> gDerivedType(&gBaseType, "TestKVRDerived", derivedMembers);

TEST(KVRTypeInfo, EveryTypeHasItsAssignmentAndConditional) {
  for (const QelKVRTypeInfo* t : std::initializer_list<const QelKVRTypeInfo*>{
           &kvr::gVoid, &kvr::gBool, &kvr::gUInt32, &kvr::gSInt64, &kvr::gFloat32, &gBaseType}) {
    EXPECT_NE(t->findOperator(kKVROpAssign, t->getNameHash()), nullptr) << t->getName();
    // Assignment is keyed by the right operand's type, so an unknown hash must find nothing. The
    // conditional sits under 0 because its operands don't select an overload.
    EXPECT_EQ(t->findOperator(kKVROpAssign, hashName("nothing")), nullptr) << t->getName();
    EXPECT_EQ(t->findOperator(kKVROpConditional, 0), kvrOpConditional) << t->getName();
    EXPECT_EQ(QelKVRTypeInfo::find(t->getNameHash()), t) << t->getName();
  }
  EXPECT_EQ(kvr::gVoid.getSize(), 1u);
  // Size and storage size differ: void counts as 1 byte but takes up 4.
  EXPECT_EQ(kvr::gVoid.getStorageSize(), 4u);
  EXPECT_EQ(kvr::gUInt64.getStorageSize(), 8u);
  // The spelling used in declarations is not a registered type name; the method keys below depend
  // on that.
  EXPECT_EQ(QelKVRTypeInfo::find(hashName("uint32")), nullptr);
}

TEST(KVRTypeInfo, LookupsWalkTheParentChain) {
  gBaseType.registerMembers();
  gDerivedType.registerMembers();
  const uint32_t s32 = hashName("KVRSInt32");
  // Has to come before the override, while the derived type still inherits opA.
  EXPECT_EQ(gDerivedType.findOperator(13, s32), opA);
  gDerivedType.setOperator(13, s32, opB);
  EXPECT_EQ(gDerivedType.findOperator(13, s32), opB);
  // Overriding in the derived type must not write into the parent's table.
  EXPECT_EQ(gBaseType.findOperator(13, s32), opA);
  EXPECT_EQ(gDerivedType.findOperator(13, 0), nullptr);  // no fallback to other hashes

  // Starts as a non-null type that differs from the first expected answer, so each change made
  // through the out parameter is visible, including the reset to null after a miss.
  const QelKVRTypeInfo* owner = &gDerivedType;
  const QelKVRFieldDesc* a = gDerivedType.findField(hashName("a"), &owner);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(owner, &gBaseType);
  EXPECT_EQ(a->typeHash, hashName("sint32"));
  const QelKVRFieldDesc* b = gDerivedType.findField(hashName("b"), &owner);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(owner, &gDerivedType);
  EXPECT_TRUE(b->isConst);
  // The const word becomes a flag and is left out of the hash, so const and plain declarations
  // refer to the same type.
  EXPECT_EQ(b->typeHash, hashName("sint32"));
  EXPECT_EQ(gDerivedType.findField(hashName("zz"), &owner), nullptr);
  EXPECT_EQ(owner, nullptr);
  // The type objects are process-wide: a second run must find what the first did.
  gDerivedType.setOperator(13, s32, opA);
}

TEST(KVRTypeInfo, ParseTypeNames) {
  struct Case { const char* text; const char* name; bool c, r, p; };
  // Qualifiers may stand with or without spaces around them, a trailing parameter name is dropped,
  // and a scoped name stays whole. A lone const sets its flag and leaves the name empty.
  const Case cases[] = {
      {"  const  sint8 &", "sint8", true, true, false},
      {"sint8& pStr", "sint8", false, true, false},
      {"void*", "void", false, false, true},
      {"uint32 labelHash", "uint32", false, false, false},
      {"const str*", "str", true, false, true},
      {"QelResTaskScript::QelTable::QelRecordBase", "QelResTaskScript::QelTable::QelRecordBase", false, false, false},
      {"const", "", true, false, false},
  };
  for (const Case& c : cases) {
    QelKVRParamDesc d;
    QelString name;
    parseKVRTypeName(d, name, c.text);
    EXPECT_STREQ(name.c_str(), c.name) << c.text;
    EXPECT_EQ(d.typeHash, hashName(c.name)) << c.text;
    EXPECT_EQ(d.isConst, c.c) << c.text;
    EXPECT_EQ(d.isReference, c.r) << c.text;
    EXPECT_EQ(d.isPointer, c.p) << c.text;
  }
}

TEST(KVRTypeInfo, MethodKeysAndReplacement) {
  std::vector<QelKVRParamDesc> sig;
  uint32_t k1 = parseKVRMethodSignature(sig, "setType", "uint32 type");
  EXPECT_TRUE(sig.empty());  // lower-case words are not registered names
  uint32_t k2 = parseKVRMethodSignature(sig, "setType", "");
  // Parameters of unregistered types add nothing to the key, so these two declarations cannot be
  // told apart and the later one replaces the earlier.
  EXPECT_EQ(k1, k2);
  EXPECT_EQ(k1, hashName("setType"));
  uint32_t k3 = parseKVRMethodSignature(sig, "take", "KVRUInt32 a, sint8& b, TestKVRBase c");
  // Only KVRUInt32 and TestKVRBase are registered, so sint8& is skipped and the key is hashed from
  // the name and those two, joined by spaces.
  EXPECT_EQ(k3, hashName("take KVRUInt32 TestKVRBase"));
  EXPECT_EQ(sig.size(), 2u);

  gBaseType.declareMethod("void", "run", "uint32 x", false, methodA);
  // Both declarations reduce to the key "run", so methodB takes the place of methodA.
  gBaseType.declareMethod("void", "run", "", false, methodB);
  const QelKVRTypeInfo* owner = nullptr;
  const QelKVRMethodDesc* m = gDerivedType.findMethod(hashName("run"), &owner);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->func, methodB);
  EXPECT_EQ(owner, &gBaseType);
  // With no parameters, the one entry left is the return type, which therefore comes first in the
  // signature.
  ASSERT_EQ(m->signature.size(), 1u);
  EXPECT_EQ(m->signature[0].typeHash, hashName("void"));
}

TEST(KVRTypeInfo, ChainsHoldCollidingTypes) {
  // Types whose hashes share the low byte live in one chain and are both found.
  static QelTKVRTypeInfoImpl<QelKVRVoidOps> first(nullptr, "TestChainFirst");
  std::string second;
  // About one name in 256 shares a given low byte, so a match turns up long before the limit.
  // Searching for it keeps the test independent of exact hash values.
  for (int i = 0; i < 100000 && second.empty(); ++i) {
    std::string candidate = "TestChain" + std::to_string(i);
    if ((hashName(candidate.c_str()) & 0xFF) == (first.getNameHash() & 0xFF) && candidate != "TestChainFirst")
      second = candidate;
  }
  ASSERT_FALSE(second.empty());
  static QelTKVRTypeInfoImpl<QelKVRVoidOps> other(nullptr, second.c_str());
  EXPECT_EQ(QelKVRTypeInfo::find(first.getNameHash()), &first);
  EXPECT_EQ(QelKVRTypeInfo::find(other.getNameHash()), &other);
}

TEST(KVRValueStack, ConditionalAndAssignment) {
  uint8_t cond = 0;
  uint32_t x = 5, y = 9;
  QelKVRValueStack stack;
  auto push = [&](const QelKVRTypeInfo& t, void* p) { stack.push_back({&t, 1, 0, p, true}); };
  push(kvr::gBool, &cond);
  push(kvr::gUInt32, &x);
  push(kvr::gUInt32, &y);
  kvrOpConditional(stack, nullptr);
  ASSERT_EQ(stack.size(), 1u);
  // A false condition selects the entry pushed last.
  EXPECT_EQ(stack.back().storage, &y);
  cond = 1;
  stack.clear();
  push(kvr::gBool, &cond);
  push(kvr::gUInt32, &x);
  push(kvr::gUInt32, &y);
  kvrOpConditional(stack, nullptr);
  EXPECT_EQ(stack.back().storage, &x);

  stack.clear();
  push(kvr::gUInt32, &x);
  push(kvr::gUInt32, &y);
  kvr::gUInt32.findOperator(kKVROpAssign, kvr::gUInt32.getNameHash())(stack, nullptr);
  // The value 9 was copied into x, while the remaining entry still refers to x, so an assignment
  // can be used as the left side of another operator.
  EXPECT_EQ(x, 9u);
  ASSERT_EQ(stack.size(), 1u);
  EXPECT_EQ(stack.back().storage, &x);
}

struct Node : QelObject {};
QelTKVRSharedPointerType<Node> gNodeSPtr("TestNode::SPtr");

TEST(KVRValueStack, SharedPointerAssignmentMovesTheReference) {
  QelTSharedPointer<Node> left(new Node), right(new Node);
  // Watches the first node without keeping it alive, which lets the test see its destruction.
  QelTWeakPointer<Node> oldLeft(left);
  Node* target = right.get();
  QelKVRValueStack stack;
  stack.push_back({&gNodeSPtr, 1, 0, &left, true});
  stack.push_back({&gNodeSPtr, 1, 0, &right, true});
  gNodeSPtr.findOperator(kKVROpAssign, gNodeSPtr.getNameHash())(stack, nullptr);
  EXPECT_EQ(left.get(), target);
  // One reference each from left and right: the assignment added one and did not empty the right
  // side.
  EXPECT_EQ(target->refCount(), 2);
  EXPECT_FALSE(oldLeft);  // the former target was released and destroyed
  gNodeSPtr.registerMembers();
  const QelKVRMethodDesc* m = gNodeSPtr.findMethod(hashName("getKVRInstance"), nullptr);
  ASSERT_NE(m, nullptr);
  void* raw = nullptr;
  // The object passed is the shared pointer, not the node; the method writes the plain node
  // address into raw.
  m->func(&left, &raw, nullptr);
  EXPECT_EQ(raw, target);
}

}  // namespace

#include "engine/core/kvr/QelKVREngineTypes.h"
#include "engine/core/task/QelTask.h"
#include "engine/core/task/QelTaskNodeAtomic.h"

namespace {

TEST(KVREngineTypes, TaskTypesAndParents) {
  QelTask::SPtr task(new QelTask());
  // A plain task reports taskNodeType, the parent of taskType, as its own type.
  EXPECT_EQ(task->getKVRTypeInfo(), &kvr::taskNodeType());
  EXPECT_EQ(kvr::taskType().getParent(), &kvr::taskNodeType());
  EXPECT_EQ(kvr::taskNodeType().getParent(), &kvr::tNodeBaseType());
  // The size is that of the pointer wrapper, not of the task it points to.
  EXPECT_EQ(QelKVRTypeInfo::find(hashName("QelTask::SPtr"))->getSize(), sizeof(QelTask::SPtr));

  // The accessor returns a const reference, but registering members changes the type object.
  const_cast<QelKVRTypeInfo&>(kvr::tNodeBaseType()).registerMembers();
  const QelKVRTypeInfo* owner = nullptr;
  const QelKVRMethodDesc* set = kvr::taskType().findMethod(hashName("setType"), &owner);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(owner, &kvr::tNodeBaseType());
  uint32_t value = 77;
  QelKVRValue arg{&kvr::gUInt32, 1, 0, &value, true};
  // The function takes a void pointer, so the conversion to the owner's class must happen here.
  // Passing the task's address unconverted would be wrong wherever the base part lies at another
  // address.
  set->func(static_cast<QelTNodeBase*>(task.get()), nullptr, &arg);
  EXPECT_EQ(task->getType(), 77u);
  uint32_t out = 0;
  kvr::taskType().findMethod(hashName("getType"), nullptr)->func(static_cast<QelTNodeBase*>(task.get()), &out, nullptr);
  EXPECT_EQ(out, 77u);

  // The atomic node base and the argument record have their script methods too.
  const_cast<QelKVRTypeInfo&>(kvr::tNodeAtomicBaseType()).registerMembers();
  QelTaskNodeAtomic::SPtr atomic(new QelTaskNodeAtomic());
  // arg points at value, so storing 9 here changes the argument without building a new entry.
  value = 9;
  kvr::tNodeAtomicBaseType().findMethod(hashName("setType"), nullptr)->func(
      static_cast<QelTNodeAtomicBase*>(atomic.get()), nullptr, &arg);
  out = 0;
  kvr::tNodeAtomicBaseType().findMethod(hashName("getType"), nullptr)->func(
      static_cast<QelTNodeAtomicBase*>(atomic.get()), &out, nullptr);
  EXPECT_EQ(out, 9u);
  const_cast<QelKVRTypeInfo&>(kvr::coArgsType()).registerMembers();
  QelTask::QelCoArgs::SPtr args(new QelTask::QelCoArgs());
  const QelKVRMethodDesc* isEnd = kvr::coArgsType().findMethod(hashName("isEnd"), nullptr);
  ASSERT_NE(isEnd, nullptr);
  // Starts as true, so the first check passes only if the method really writes false.
  bool ended = true;
  isEnd->func(args.get(), &ended, nullptr);
  EXPECT_FALSE(ended);
  args->markEnded();
  isEnd->func(args.get(), &ended, nullptr);
  EXPECT_TRUE(ended);
}

}  // namespace
