/*
 * Runs one frame of a job subtree in ring order, passing over suspended subtrees and detaching
 * finished ones, until this node's last descendant is reached.
 */
#include "engine/core/task/QelTaskNodeAtomic.h"

template class QelTNode<QelTaskNodeAtomic, QelTNodeAtomicBase>;

bool QelTaskNodeAtomic::runSubtree() {
  // Detaching this node may drop its parent's handle, the last one perhaps.
  SPtr self(this);
  SPtr cur(this);
  for (;;) {
    if (cur->mSuspended) {
      if (cur->getLast() == getLast()) break;
      cur = cur->getLast()->getNext();
      continue;
    }
    if (cur->update()) {
      if (cur->getLast() == getLast()) {
        cur->mEnded = true;
        cur->detach(true);
        break;
      }
      // Taken before the detach, because the ring of a loose subtree no longer leads to the node
      // that followed it.
      SPtr after(cur->getLast()->getNext());
      cur->mEnded = true;
      cur->detach(true);
      cur = std::move(after);
    } else {
      if (cur.get() == getLast()) break;
      cur = cur->getNext();
    }
  }
  return mEnded;
}
