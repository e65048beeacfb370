#pragma once
// Hands out rectangles of a fixed-size atlas and takes them back when their
// last handle goes. The free space is a tree: each node may be cut into a
// corner piece (slot 0), a piece to its right (slot 1) and one below it
// (slot 2). Nodes with free space are kept in a multimap by free area, so a
// request walks the smallest free areas first and takes the first fit.
#include <cstdint>
#include <map>

#include "engine/core/object/QelSharedInstance.h"

class QelRectAllocator : public QelTSharedInstance<QelRectAllocator> {
 public:
  using SPtr = QelTSharedPointer<QelRectAllocator>;
  class QelRect;

  QelRectAllocator(uint32_t width, uint32_t height);
  ~QelRectAllocator() override;

  // A rectangle of exactly w x h, or null when nothing fits.
  QelTSharedPointer<QelRect> allocate(uint32_t width, uint32_t height);
  // Recomputes a node's free area and its listing; an emptied non-root node
  // collapses into its parent.
  void updateNode(QelRect* node);

  // Free area of every listed node, smallest first (for checks).
  std::multimap<uint32_t, QelTSharedPointer<QelRect>>& freeMap() { return mFree; }

 private:
  std::multimap<uint32_t, QelTSharedPointer<QelRect>> mFree;
  QelRect* mRoot = nullptr;
};

class QelRectAllocator::QelRect : public QelTSharedInstance<QelRectAllocator::QelRect> {
 public:
  using SPtr = QelTSharedPointer<QelRect>;

  QelRect(int32_t x, int32_t y, uint32_t w, uint32_t h, QelRect* parent, uint32_t slot);
  // A returned rectangle gives its area back to its parent here.
  ~QelRect() override;

  uint32_t freeArea() const;

  int32_t x, y;
  uint32_t width, height;
  SPtr parent;
  // Plain pointers: a parent holds no count of its children.
  QelRect* children[3] = {nullptr, nullptr, nullptr};
  // Set on rectangles returned to a caller; keeps the packer alive.
  QelRectAllocator::SPtr allocator;
  // Position in the packer's free map, or `listed` false.
  std::multimap<uint32_t, SPtr>::iterator freeEntry;
  bool listed = false;
  uint32_t slot;
};
