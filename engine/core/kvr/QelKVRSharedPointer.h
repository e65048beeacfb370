#pragma once
// Script types for shared handles ("Class::SPtr"): the value is one
// QelTSharedPointer; assignment moves the reference, "getKVRInstance" yields
// the raw object pointer.
#include "engine/core/kvr/QelKVRTypeInfo.h"
#include "engine/core/object/QelSharedInstance.h"

template <class T>
bool kvrAssignSharedPointer(QelKVRValueStack& stack, void*) {
  const size_t n = stack.size();
  if (n < 2) return true;
  auto* left = static_cast<QelTSharedPointer<T>*>(kvrValueAddress(stack[n - 2]));
  auto* right = static_cast<QelTSharedPointer<T>*>(kvrValueAddress(stack[n - 1]));
  // The new target is counted before the former one is released.
  if (left && right) *left = *right;
  kvrReleaseTop(stack);
  return true;
}

template <class T>
void kvrSharedPointerGetInstance(void* object, void* result, QelKVRValue*) {
  if (result && object) *static_cast<void**>(result) = static_cast<QelTSharedPointer<T>*>(object)->get();
}

template <class T>
void kvrSharedPointerMembers(QelKVRTypeInfo& type) {
  type.declareMethod("void*", "getKVRInstance", "", false, kvrSharedPointerGetInstance<T>);
}

template <class T>
class QelTKVRSharedPointerType : public QelTKVRTypeInfoImpl<QelKVRClassOps<QelTSharedPointer<T>>> {
 public:
  explicit QelTKVRSharedPointerType(const char* name)
      : QelTKVRTypeInfoImpl<QelKVRClassOps<QelTSharedPointer<T>>>(nullptr, name, kvrSharedPointerMembers<T>,
                                                                    kvrAssignSharedPointer<T>) {}
};
