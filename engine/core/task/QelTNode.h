#pragma once
// Task-tree nodes. A node holds its children by shared handles in insertion
// order; besides, every tree is threaded in pre-order by a ring of prev/next
// links so that the tree runner walks it without recursion, skips a whole
// subtree in one step (the node after a node's `last` is the first node after
// its subtree) and detaches finished subtrees while walking.
//
// The ring code is one template over the node class and its base, so the
// thread-shared twin (QelTNodeAtomic) reuses it: with an atomic base, every
// handle change below happens under the shared-instance lock by itself.
#include <atomic>
#include <cstdint>
#include <iterator>
#include <list>

#include "engine/core/object/QelObject.h"

class QelKVRTypeInfo;

class QelTNodeBase : public QelObject {
  QEL_DECLARE_DTI(QelTNodeBase)
 public:
  QelTNodeBase() = default;
  // A value scripts may store and read; the engine gives it no meaning.
  void setType(uint32_t type) { mType = type; }
  uint32_t getType() const { return mType; }

 private:
  uint32_t mType = 0;
};

template <class T, class Base = QelTNodeBase>
class QelTNode : public Base {
 public:
  using NodePtr = QelTSharedPointer<T>;
  using ChildList = std::list<NodePtr>;

  // The links point at the node class template itself, not at T: a node is
  // not yet (or no longer) a T while its constructor or destructor runs.
  QelTNode() : mPrev(this), mNext(this), mLast(this) {}
  // Node classes detach their children in their own destructor (see
  // QelTaskNode); this one catches any that are left.
  ~QelTNode() override { removeAllChildren(); }
  QelTNode(const QelTNode&) = delete;
  QelTNode& operator=(const QelTNode&) = delete;

  // Called on a node just before it is unlinked from its parent.
  virtual void onDetach() {}
  // Called on a node right after it was linked under a new parent.
  virtual void onAttach() {}

  // Attaches `child` with its subtree as the last child, last in update order.
  // A child that has a parent is moved without onDetach being called.
  void addChild(T* child);
  // Attaches `child` last in the child list but threads its subtree directly
  // after this node, so it runs before this node's older children.
  void addChildFront(T* child);
  // Unlinks this node and its subtree from its parent. Dropping the parent's
  // handle may delete this node: touch nothing of it afterwards.
  void detach(bool notify = true);
  // Detaches every child, first child first, each with onDetach.
  void removeAllChildren();

  T* getParent() const { return static_cast<T*>(mParent); }
  T* getPrev() const { return static_cast<T*>(mPrev); }
  T* getNext() const { return static_cast<T*>(mNext); }
  // The last node of this node's subtree in pre-order (itself when it has none).
  T* getLast() const { return static_cast<T*>(mLast); }
  const ChildList& getChildren() const { return mChildren; }
  // Counts the cuts made in any tree of this node class (a detach, or an
  // attach that first takes the child out of where it was). While it stands
  // still, no node has left a tree: nodes were at most added to one.
  static uint32_t cutCount() { return sCutCount.load(std::memory_order_relaxed); }
  // Copied by object sequences from the node they are made for; unused here.
  uint32_t getContextWord() const { return mContextWord; }
  void setContextWord(uint32_t word) { mContextWord = word; }

 private:
  using Node = QelTNode<T, Base>;
  static void cutRun(Node* c);
  // Steps 1 to 3 shared by both attach forms: cut `c` out and append it to
  // this node's child list. Returns the last node of c's run.
  Node* takeAsChild(T* child);

  Node* mParent = nullptr;
  Node* mPrev;
  Node* mNext;
  Node* mLast;
  ChildList mChildren;
  typename ChildList::iterator mPosition{};
  uint32_t mContextWord = 0;
  static inline std::atomic<uint32_t> sCutCount{0};
};

// Cuts c's subtree out of its ring and closes the run on itself. Ancestors
// whose subtree ended with c's now end with the node before c.
template <class T, class Base>
void QelTNode<T, Base>::cutRun(Node* c) {
  sCutCount.fetch_add(1, std::memory_order_relaxed);
  for (Node* a = c->mParent; a != nullptr && a->mLast == c->mLast; a = a->mParent) a->mLast = c->mPrev;
  Node* after = c->mLast->mNext;
  c->mPrev->mNext = after;
  after->mPrev = c->mPrev;
  c->mLast->mNext = c;
  c->mPrev = c->mLast;
}

template <class T, class Base>
typename QelTNode<T, Base>::Node* QelTNode<T, Base>::takeAsChild(T* child) {
  Node* c = child;
  cutRun(c);
  if (Node* old = c->mParent) {
    c->mParent = nullptr;
    old->mChildren.erase(c->mPosition);
  }
  mChildren.push_back(NodePtr(child));
  c->mPosition = std::prev(mChildren.end());
  return c->mLast;
}

template <class T, class Base>
void QelTNode<T, Base>::addChild(T* child) {
  NodePtr hold(child);  // nothing below may free the child
  Node* c = child;
  Node* cl = takeAsChild(child);
  Node* oldLast = mLast;
  Node* after = oldLast->mNext;
  oldLast->mNext = c;
  c->mPrev = oldLast;
  cl->mNext = after;
  after->mPrev = cl;
  c->mParent = this;
  for (Node* a = this; a != nullptr && a->mLast == oldLast; a = a->mParent) a->mLast = cl;
  c->onAttach();
}

template <class T, class Base>
void QelTNode<T, Base>::addChildFront(T* child) {
  NodePtr hold(child);
  Node* c = child;
  Node* cl = takeAsChild(child);
  Node* after = mNext;
  mNext = c;
  c->mPrev = this;
  cl->mNext = after;
  after->mPrev = cl;
  c->mParent = this;
  if (mLast == this)
    for (Node* a = this; a != nullptr && a->mLast == static_cast<Node*>(this); a = a->mParent) a->mLast = cl;
  c->onAttach();
}

template <class T, class Base>
void QelTNode<T, Base>::detach(bool notify) {
  if (notify) onDetach();
  cutRun(this);
  if (Node* p = mParent) {
    mParent = nullptr;
    p->mChildren.erase(mPosition);  // may delete this
  }
}

template <class T, class Base>
void QelTNode<T, Base>::removeAllChildren() {
  while (!mChildren.empty()) static_cast<Node*>(mChildren.front().get())->detach(true);
}

class QelTaskNode : public QelTNode<QelTaskNode> {
  QEL_DECLARE_DTI(QelTaskNode)
 public:
  using SPtr = QelTSharedPointer<QelTaskNode>;
  QelTaskNode() = default;
  // Children are detached here rather than only in the template's destructor,
  // so that their onDetach still sees this parent as a QelTaskNode.
  ~QelTaskNode() override { removeAllChildren(); }

  // Script type of the class ("QelTaskNode"; plain tasks report it too).
  virtual const QelKVRTypeInfo* getKVRTypeInfo() const;
  // One frame of the node; true when it has finished. A bare node finishes
  // on its first run.
  virtual bool update() { return true; }

  // Skips the node and its whole subtree in the tree runner while set.
  void setSuspended(bool suspended) { mSuspended = suspended; }
  bool isSuspended() const { return mSuspended; }
  // Set by the runner when update reported the node finished.
  bool isEnded() const { return mEnded; }

  // The tree runner: one frame of the tree whose root is given, in pre-order.
  // Suspended subtrees are skipped; a node whose update returns true is marked
  // ended and detached at once (its children do not run). The root must have
  // no parent and be held by a shared handle (the runner takes and drops its
  // own). Returns the root's ended flag.
  static bool updateTree(QelTaskNode* root);

 private:
  bool mSuspended = false;
  bool mEnded = false;
};

// The task tree's ring code is compiled once, in QelTaskNode.cpp.
extern template class QelTNode<QelTaskNode, QelTNodeBase>;
