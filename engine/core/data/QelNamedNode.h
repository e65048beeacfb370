#pragma once
// A counted tree of named nodes. Children are owned through shared handles in
// append order; a child index finds them by name hash; and every node of the
// tree is threaded into one ring in pre-order (a lone node links to itself),
// with each node knowing the last node of its subtree.
#include <cstdint>
#include <list>

#include "engine/core/data/QelHashIndex.h"
#include "engine/core/object/QelSharedInstance.h"
#include "engine/core/text/QelString.h"

template <class T>
class QelTNamedNode : public QelTSharedInstance<T> {
 public:
  using SPtr = QelTSharedPointer<T>;
  using ChildList = std::list<SPtr>;

  QelTNamedNode() : mThreadPrev(this), mThreadNext(this), mLastOfSubtree(this) {}
  explicit QelTNamedNode(const QelString& name) : QelTNamedNode() { mName = name; }
  QelTNamedNode(const QelTNamedNode&) = delete;
  QelTNamedNode& operator=(const QelTNamedNode&) = delete;

  // Children leave first, first child first; one still held elsewhere
  // survives as a root of its own.
  ~QelTNamedNode() override {
    // Nothing can look a child up in a node being destroyed.
    mChildIndex.clear();
    while (!mChildren.empty()) detachChild(mChildren.front().get());
  }

  virtual void onDetach() {}
  virtual void onAttach() {}

  // Moves `child` (and its subtree) to the end of this node's children.
  void appendChild(T* child) {
    if (child == nullptr) return;
    // A node cannot become a child of its own subtree.
    for (QelTNamedNode* a = this; a != nullptr; a = a->mParent) {
      if (a == static_cast<QelTNamedNode*>(child)) return;
    }
    SPtr keep(child);
    QelTNamedNode* c = child;
    c->onDetach();
    if (c->mParent != nullptr) c->mParent->detachChild(child);
    mChildren.push_back(keep);
    c->mOwnPosition = std::prev(mChildren.end());
    // Splice the child's ring in after this node's current last descendant.
    QelTNamedNode* after = mLastOfSubtree;
    QelTNamedNode* afterNext = after->mThreadNext;
    QelTNamedNode* childLast = c->mLastOfSubtree;
    after->mThreadNext = c;
    c->mThreadPrev = after;
    childLast->mThreadNext = afterNext;
    afterNext->mThreadPrev = childLast;
    for (QelTNamedNode* a = this; a != nullptr && a->mLastOfSubtree == after; a = a->mParent) {
      a->mLastOfSubtree = childLast;
    }
    c->mParent = this;
    mChildIndex.set(c->mName.getHash(), child);
    c->onAttach();
  }
  void appendChild(const SPtr& child) { appendChild(child.get()); }

  void setName(const QelString& name) {
    if (mParent != nullptr) {
      mParent->mChildIndex.erase(mName.getHash());
      mName = name;
      mParent->mChildIndex.set(mName.getHash(), self());
    } else {
      mName = name;
    }
  }

  // The child registered under the name, or T's missing-child node.
  T* getChild(uint32_t hash) const {
    T* child = mChildIndex.find(hash);
    return child == nullptr ? T::missingChild() : child;
  }
  T* getChild(const char* text) const { return getChild(hashName(text)); }
  T* getChild(QelString& name) const { return getChild(name.getHash()); }
  // Without a missing-child node of its own, a class gets null.
  static T* missingChild() { return nullptr; }

  T* getParent() const { return cast(mParent); }
  uint32_t childCount() const { return static_cast<uint32_t>(mChildren.size()); }
  const ChildList& children() const { return mChildren; }
  QelString& name() { return mName; }
  T* threadNext() const { return cast(mThreadNext); }
  T* threadPrev() const { return cast(mThreadPrev); }
  T* lastOfSubtree() const { return cast(mLastOfSubtree); }

 private:
  T* self() { return static_cast<T*>(this); }

  // Links are kept as base pointers so that a node under construction or
  // destruction is never cast to the concrete class.
  static T* cast(QelTNamedNode* n) { return static_cast<T*>(n); }

  void detachChild(T* child) {
    QelTNamedNode* c = child;
    mChildIndex.erase(c->mName.getHash());
    QelTNamedNode* before = c->mThreadPrev;
    QelTNamedNode* childLast = c->mLastOfSubtree;
    QelTNamedNode* after = childLast->mThreadNext;
    before->mThreadNext = after;
    after->mThreadPrev = before;
    c->mThreadPrev = childLast;
    childLast->mThreadNext = c;
    for (QelTNamedNode* a = this; a != nullptr && a->mLastOfSubtree == childLast; a = a->mParent) {
      a->mLastOfSubtree = before;
    }
    c->mParent = nullptr;
    auto pos = c->mOwnPosition;
    // Erasing drops the list's count last, when the node is already unlinked.
    mChildren.erase(pos);
  }

  QelTNamedNode* mParent = nullptr;
  QelTNamedNode* mThreadPrev;
  QelTNamedNode* mThreadNext;
  QelTNamedNode* mLastOfSubtree;
  ChildList mChildren;
  typename ChildList::iterator mOwnPosition{};
  QelHashIndex<T> mChildIndex;
  QelString mName;
};
