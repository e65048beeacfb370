#include "engine/core/data/QelJSONValue.h"

QelJSONValue::QelJSONValue(const QelString& name, const QelString& value) : QelVariant(value) {
  setName(name);
}

namespace {
// Held by a handle that is never dropped, so no reader can release them.
template <class T>
T* keptForever() {
  static QelTSharedPointer<T>* holder = new QelTSharedPointer<T>(new T());
  return holder->get();
}
// Made during static initialisation so that the first lookups on any thread
// find them built.
[[maybe_unused]] const bool kBuiltAtStartup =
    (keptForever<QelJSONValue>(), keptForever<QelXMLValue>(), true);
}  // namespace

QelJSONValue* QelJSONValue::missingChild() { return keptForever<QelJSONValue>(); }
QelXMLValue* QelXMLValue::startupValue() { return keptForever<QelXMLValue>(); }
