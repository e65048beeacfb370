#include "engine/core/data/QelJSONValue.h"

#include <vector>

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

QelJSONValue::SPtr QelJSONValue::clone(QelJSONValue* root) {
  if (root == nullptr) return nullptr;
  SPtr copy(new QelJSONValue(root->name(), root->value()));
  // Walks the source in pre-order without recursion (data decides the depth),
  // keeping the chain of open parents as (source, copy) pairs.
  std::vector<std::pair<QelJSONValue*, QelJSONValue*>> open{{root, copy.get()}};
  QelJSONValue* last = root->lastOfSubtree();
  for (QelJSONValue* n = root; n != last;) {
    n = n->threadNext();
    while (open.size() > 1 && open.back().first != n->getParent()) open.pop_back();
    SPtr c(new QelJSONValue(n->name(), n->value()));
    open.back().second->appendChild(c.get());
    if (n->childCount() > 0) open.emplace_back(n, c.get());
  }
  return copy;
}
