/*
 * Registers the engine's task, node and argument classes as script types, through static type
 * objects that enter the type table as they are built. ObjectOps wraps creation, destruction and
 * assignment of one C++ class in untyped functions, and small adapters turn script calls into
 * member calls. Derived types point at their parent type, so a method lookup that misses on
 * QelWorkBase goes on through QelTask and QelTaskNode to QelTNodeBase. The kvr accessors and the
 * getKVRTypeInfo members hand out these same objects, so a type can be recognised by its address.
 */
#include "engine/core/kvr/QelKVREngineTypes.h"

#include <type_traits>

#include "engine/core/kvr/QelKVRSharedPointer.h"
#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelTask.h"
#include "engine/core/task/QelTaskNodeAtomic.h"
#include "engine/core/task/QelWorkBase.h"

namespace {

// Value operations of engine classes. Nodes own tree links and cannot be
// copied: their assignment copies nothing.
template <class T>
struct ObjectOps {
  // The object comes from plain new, so whoever receives the pointer has to delete it as a T.
  static void* create() { return new T(); }
  static void construct(void* a, uint32_t n) {
    // Placement new into raw memory: a must be aligned for T and hold n * sizeof(T) bytes.
    for (uint32_t i = 0; i < n; ++i) new (static_cast<T*>(a) + i) T();
  }
  static void destruct(void* a, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) (static_cast<T*>(a) + i)->~T();
  }
  static void assign(void* d, const void* s) {
    // The test is made at compile time, because an ordinary if would still have to compile an
    // assignment that T has deleted.
    if constexpr (std::is_copy_assignable_v<T>) *static_cast<T*>(d) = *static_cast<const T*>(s);
  }
  static constexpr uint32_t kSize = sizeof(T);
  static constexpr uint32_t kStorage = sizeof(T);
};

// setType and getType of both node bases: the atomic one is not a
// QelTNodeBase, so each gets its own pair over the same declarations.
template <class Node>
void setTypeMethod(void* object, void*, QelKVRValue* args) {
  // The cast from void* shifts no address, so object must already point at the Node part of the
  // instance. A null object or argument list makes the call do nothing.
  if (object && args) static_cast<Node*>(object)->setType(*static_cast<uint32_t*>(kvrValueAddress(*args)));
}
template <class Node>
void getTypeMethod(void* object, void* result, QelKVRValue*) {
  if (object && result) *static_cast<uint32_t*>(result) = static_cast<Node*>(object)->getType();
}
template <class Node>
void nodeBaseMembers(QelKVRTypeInfo& t) {
  t.declareMethod("void", "setType", "uint32 type", false, setTypeMethod<Node>);
  t.declareMethod("uint32", "getType", "", false, getTypeMethod<Node>);
}

void isEndMethod(void* object, void* result, QelKVRValue*) {
  if (object && result) *static_cast<bool*>(result) = static_cast<QelTask::QelCoArgs*>(object)->isEnd();
}
void coArgsMembers(QelKVRTypeInfo& t) { t.declareMethod("bool", "isEnd", "", false, isEndMethod); }

// Parents are named by address and may be built later; nothing reads a
// parent before every static type object exists.
extern QelTKVRTypeInfoImpl<ObjectOps<QelTNodeBase>> gTNodeBase;
extern QelTKVRTypeInfoImpl<ObjectOps<QelTaskNode>> gTaskNode;

QelTKVRTypeInfoImpl<ObjectOps<QelTNodeBase>> gTNodeBase(nullptr, "QelTNodeBase", nodeBaseMembers<QelTNodeBase>);
QelTKVRTypeInfoImpl<ObjectOps<QelTNodeAtomicBase>> gTNodeAtomicBase(nullptr, "QelTNodeAtomicBase",
                                                                    nodeBaseMembers<QelTNodeAtomicBase>);
// Objects of one source file are built top to bottom, so the parents named here are in place
// before their children.
QelTKVRTypeInfoImpl<ObjectOps<QelTaskNode>> gTaskNode(&gTNodeBase, "QelTaskNode");
QelTKVRTypeInfoImpl<ObjectOps<QelTaskNodeAtomic>> gTaskNodeAtomic(&gTNodeBase, "QelTaskNodeAtomic");
QelTKVRTypeInfoImpl<ObjectOps<QelTask>> gTask(&gTaskNode, "QelTask");
QelTKVRTypeInfoImpl<ObjectOps<QelResTaskScript::QelTaskScript>> gTaskScript(&gTask, "QelResTaskScript::QelTaskScript");
QelTKVRTypeInfoImpl<ObjectOps<QelWorkBase>> gWorkBase(&gTask, "QelWorkBase");
QelTKVRTypeInfoImpl<ObjectOps<QelTask::QelCoArgs>> gCoArgs(nullptr, "QelTask::QelCoArgs", coArgsMembers);
QelTKVRTypeInfoImpl<ObjectOps<QelObjParams>> gObjParams(nullptr, "QelObjParams");

QelTKVRSharedPointerType<QelTaskNode> gTaskNodeSPtr("QelTaskNode::SPtr");
QelTKVRSharedPointerType<QelTaskNodeAtomic> gTaskNodeAtomicSPtr("QelTaskNodeAtomic::SPtr");
QelTKVRSharedPointerType<QelTask> gTaskSPtr("QelTask::SPtr");
QelTKVRSharedPointerType<QelResTaskScript::QelTaskScript> gTaskScriptSPtr("QelResTaskScript::QelTaskScript::SPtr");
QelTKVRSharedPointerType<QelWorkBase> gWorkBaseSPtr("QelWorkBase::SPtr");
QelTKVRSharedPointerType<QelTask::QelCoArgs> gCoArgsSPtr("QelTask::QelCoArgs::SPtr");

}  // namespace

namespace kvr {
// A static initialiser in another source file may run before these objects are built; until then
// it can keep such a reference but not use it.
const QelKVRTypeInfo& tNodeBaseType() { return gTNodeBase; }
const QelKVRTypeInfo& tNodeAtomicBaseType() { return gTNodeAtomicBase; }
const QelKVRTypeInfo& taskNodeType() { return gTaskNode; }
const QelKVRTypeInfo& taskNodeAtomicType() { return gTaskNodeAtomic; }
const QelKVRTypeInfo& taskType() { return gTask; }
const QelKVRTypeInfo& coArgsType() { return gCoArgs; }
const QelKVRTypeInfo& objParamsType() { return gObjParams; }
const QelKVRTypeInfo& taskScriptType() { return gTaskScript; }
const QelKVRTypeInfo& workBaseType() { return gWorkBase; }
}  // namespace kvr

const QelKVRTypeInfo* QelTaskNode::getKVRTypeInfo() const { return &gTaskNode; }
const QelKVRTypeInfo* QelTaskNodeAtomic::getKVRTypeInfo() const { return &gTaskNodeAtomic; }
const QelKVRTypeInfo* QelResTaskScript::QelTaskScript::getKVRTypeInfo() const { return &gTaskScript; }
// Both bases ask through this one override, so the work answers alike.
const QelKVRTypeInfo* QelWorkBase::getKVRTypeInfo() const { return &gWorkBase; }
