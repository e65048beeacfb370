#pragma once
// Taking a shared handle from a weak link under the global shared-instance
// lock, whatever the target's kind: a target that another thread is
// releasing is either kept alive by the new handle or already reported gone,
// never half-destroyed. The handle is empty when the target is gone.
#include "engine/core/object/QelSharedInstance.h"

template <class T>
QelTSharedPointer<T> lockShared(const QelTWeakPointer<T>& link) {
  QelSharedLockScope guard;
  return QelTSharedPointer<T>(link.get());
}
