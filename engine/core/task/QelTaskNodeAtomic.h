#pragma once
// Thread-shared task nodes: the same tree as QelTaskNode, but on the atomic
// object base, so that the main thread and a worker may both hold a node
// (every count change runs under the shared-instance lock). The tree links
// themselves are not locked: a job tree is built by its owner before it is
// posted and walked only by the worker afterwards.
#include "engine/core/task/QelTNode.h"

class QelTNodeAtomicBase : public QelObjectAtomic {
 public:
  QelTNodeAtomicBase() = default;
  void setType(uint32_t type) { mType = type; }
  uint32_t getType() const { return mType; }

 private:
  uint32_t mType = 0;
};

template <class T>
class QelTNodeAtomic : public QelTNode<T, QelTNodeAtomicBase> {};

class QelTaskNodeAtomic : public QelTNodeAtomic<QelTaskNodeAtomic> {
 public:
  using SPtr = QelTSharedPointer<QelTaskNodeAtomic>;
  QelTaskNodeAtomic() = default;
  // See QelTaskNode: children see this parent as what it is in onDetach.
  ~QelTaskNodeAtomic() override { removeAllChildren(); }

  // Script type of the class ("QelTaskNodeAtomic").
  virtual const QelKVRTypeInfo* getKVRTypeInfo() const;
  // One step of the job; true when finished. The base finishes at once.
  virtual bool update() { return true; }

  void setSuspended(bool suspended) { mSuspended = suspended; }
  bool isSuspended() const { return mSuspended; }
  bool isEnded() const { return mEnded; }

  // The worker's tree runner: one frame of this node's own subtree (it stops
  // at the end of the subtree, so it also works on a node inside a larger
  // tree). Finished nodes are marked ended and detached. Returns this node's
  // ended flag.
  bool runSubtree();

 private:
  bool mSuspended = false;
  bool mEnded = false;
};

// Its ring code is compiled once, in QelTaskNodeAtomic.cpp.
extern template class QelTNode<QelTaskNodeAtomic, QelTNodeAtomicBase>;
