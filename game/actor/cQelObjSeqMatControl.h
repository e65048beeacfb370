#pragma once
// A link of a chain of angle, offset and scale values that together make a
// sequence's local matrix: effects and shots turn their sprites with their
// motion through it, and an enemy's shakes and jumps link their own values
// behind the enemy's head control.
//
// The chain does not own its links: each is held by whoever made it, and a
// link that is destroyed takes itself out and joins its neighbours, so the
// chain stays whole whatever order its links and their owners go in.
#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"

class QelObjSeq;

class cQelObjSeqMatControl : public QelObject {
  QEL_DECLARE_DTI(cQelObjSeqMatControl)
 public:
  using SPtr = QelTSharedPointer<cQelObjSeqMatControl>;

  cQelObjSeqMatControl() = default;
  ~cQelObjSeqMatControl() override { unlink(); }
  cQelObjSeqMatControl(const cQelObjSeqMatControl&) = delete;
  cQelObjSeqMatControl& operator=(const cQelObjSeqMatControl&) = delete;

  // Appends the control, with the links that follow it, after the last link
  // of this one's chain. The control leaves the chain it was in first; a
  // control that this one follows is refused, as linking it would close a loop.
  void linkLast(cQelObjSeqMatControl* control);
  // Takes this link out of its chain, joining its neighbours.
  void unlink();

  // Sums from this link to the end of the chain; the scales multiply.
  float getChainAngle() const;
  QelVec3 getChainOffset() const;
  QelVec3 getChainScale() const;
  // The sequence's local matrix := rotation by the chain angle (brought into
  // [0, 360)), then the chain offset with x and y floored to whole pixels,
  // then the chain scale.
  void updateMatrix(QelObjSeq* seq) const;

  cQelObjSeqMatControl* previous() const { return mPrevious; }
  cQelObjSeqMatControl* next() const { return mNext; }

  float mAngle = 0.0f;  // degrees
  QelVec3 mOffset;
  QelVec3 mScale{1.0f, 1.0f, 1.0f};

 private:
  cQelObjSeqMatControl* mPrevious = nullptr;
  cQelObjSeqMatControl* mNext = nullptr;
};
