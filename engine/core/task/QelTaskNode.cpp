#include "engine/core/object/QelAssert.h"
#include "engine/core/task/QelTNode.h"

QEL_DEFINE_DTI(QelTNodeBase, QelObject)
QEL_DEFINE_DTI(QelTaskNode, QelTNodeBase)

template class QelTNode<QelTaskNode, QelTNodeBase>;

namespace {

// Whether `node` still hangs under `root`: a node's update may take itself, an
// ancestor or the node after its subtree out of the tree, and the ring of a
// loose subtree never leads back to the root.
bool isUnder(const QelTaskNode* node, const QelTaskNode* root) {
  while (node->getParent() != nullptr) node = node->getParent();
  return node == root;
}

}  // namespace

bool QelTaskNode::updateTree(QelTaskNode* root) {
  if (!QEL_ASSERT(root != nullptr, "updateTree needs a root node")) return true;
  if (!QEL_ASSERT(root->refCount() > 0,
                  "updateTree: hold the root in a shared handle first; the runner's own handle would delete it"))
    return false;
  if (!QEL_ASSERT(root->getParent() == nullptr, "updateTree: pass the root of a tree, not a node inside one"))
    return false;
  SPtr rootHold(root);
  SPtr cur(root);
  for (;;) {
    // The first node after cur's subtree, held so that nothing cur does frees it.
    SPtr skip(cur->getLast()->getNext());
    SPtr next;
    // Without a cut during the update, every node of the ring is still under
    // the root and the walks up to it can be left out.
    const uint32_t cuts = cutCount();
    if (cur->mSuspended) {
      next = skip;
    } else if (!cur->update()) {
      // Read after the call: children attached during it run this frame.
      // A node that left the tree during its update (itself or with an
      // ancestor) goes on with what followed its subtree before the call.
      next = cutCount() == cuts || isUnder(cur.get(), root) ? SPtr(cur->getNext()) : skip;
    } else {
      cur->mEnded = true;
      QelTaskNode* after = cur->getLast()->getNext();
      if (after != cur.get()) {
        next = after;
        cur->detach(true);
      } else {
        next = skip;  // cur is the root of its own ring: the walk is over
      }
    }
    if (next.get() == root) break;
    // What followed left the tree as well: the rest of it runs next frame.
    if (cutCount() != cuts && !isUnder(next.get(), root)) break;
    cur = std::move(next);
  }
  return root->mEnded;
}
