#pragma once
// Solid bodies: moving floors, blocks and actors that offer a rectangle to
// the terrain queries. The bodies of a scene form a ring whose root lives in
// the scene's scroll context; the queries walk it in ring order. The ring
// holds no references: a body leaves it when it is destroyed.
#include <cstdint>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/object/QelObject.h"

struct QelObjAdjustLink {
  QelObjAdjustLink* mNext;
  QelObjAdjustLink* mPrev;
  QelObjAdjustLink() : mNext(this), mPrev(this) {}
  QelObjAdjustLink(const QelObjAdjustLink&) = delete;
  QelObjAdjustLink& operator=(const QelObjAdjustLink&) = delete;
  ~QelObjAdjustLink() { unlinkRing(); }
  void unlinkRing() {
    mNext->mPrev = mPrev;
    mPrev->mNext = mNext;
    mNext = mPrev = this;
  }
  // Inserts this just before `at` (at the ring's end when `at` is the root).
  void linkBefore(QelObjAdjustLink* at) {
    unlinkRing();
    mNext = at;
    mPrev = at->mPrev;
    at->mPrev->mNext = this;
    at->mPrev = this;
  }
};

class QelObjAdjustRoot : public QelObject, public QelObjAdjustLink {
 public:
  using SPtr = QelTSharedPointer<QelObjAdjustRoot>;
};

class QelObjAdjust : public QelObject, public QelObjAdjustLink {
 public:
  using SPtr = QelTSharedPointer<QelObjAdjust>;
  struct Box {
    float x = 0, y = 0, width = 0, height = 0;  // offset and size, relative to the node
  };

  // Out of every ring until its owner links it in.
  QelObjAdjust(const void* owner, const Box& box, uint32_t attributes, const QelVec3& initialPosition)
      : mOwner(owner), mBox(box), mInitialPosition(initialPosition), mAttributes(attributes) {}

  void linkTo(QelObjAdjustRoot* root) { linkBefore(root); }
  void unlink() { unlinkRing(); }
  bool isLinked() const { return mNext != this; }

  // Half-open on the maximum edges: a box touching the minimum edge overlaps.
  bool overlaps(const QelVec3& centre, const QelVec3& size) const {
    return centre.x + size.x / 2 >= mMinX && centre.x - size.x / 2 < mMaxX && centre.y + size.y / 2 >= mMinY &&
           centre.y - size.y / 2 < mMaxY;
  }

  QelObjParams mParams;
  const void* mOwner;
  Box mBox;
  QelVec3 mLastMove;
  QelVec3 mInitialPosition;
  float mMinX = 0, mMinY = 0, mMaxX = 0, mMaxY = 0;  // world rectangle, kept by the owner
  uint32_t mAttributes;
};
