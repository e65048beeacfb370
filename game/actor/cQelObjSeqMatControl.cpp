/*
 * Folds a doubly linked chain of angle, offset and scale values into one local matrix for a sprite
 * sequence. The chain is read from the link that is asked onward, so values in links before it
 * play no part. Nothing is cached: updateMatrix walks the chain anew and rebuilds the matrix from
 * identity each time.
 */
#include "game/actor/cQelObjSeqMatControl.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/graphics/objseq/QelObjSeq.h"

QEL_DEFINE_DTI(cQelObjSeqMatControl, QelObject)

void cQelObjSeqMatControl::linkLast(cQelObjSeqMatControl* control) {
  if (!control || control == this) return;
  for (const cQelObjSeqMatControl* c = control; c; c = c->mNext)
    if (c == this) return;
  // The cut comes before the search for the last link because the control may already follow this
  // one: with A, B, C and A.linkLast(B), the search must end at A, or C would be linked back to B.
  if (control->mPrevious) control->mPrevious->mNext = nullptr;
  control->mPrevious = nullptr;
  cQelObjSeqMatControl* last = this;
  while (last->mNext) last = last->mNext;
  last->mNext = control;
  control->mPrevious = last;
}

void cQelObjSeqMatControl::unlink() {
  if (mPrevious) mPrevious->mNext = mNext;
  if (mNext) mNext->mPrevious = mPrevious;
  mPrevious = mNext = nullptr;
}

float cQelObjSeqMatControl::getChainAngle() const {
  float sum = 0.0f;
  for (const cQelObjSeqMatControl* c = this; c; c = c->mNext) sum += c->mAngle;
  return sum;
}

QelVec3 cQelObjSeqMatControl::getChainOffset() const {
  QelVec3 sum;
  for (const cQelObjSeqMatControl* c = this; c; c = c->mNext) sum = sum + c->mOffset;
  return sum;
}

QelVec3 cQelObjSeqMatControl::getChainScale() const {
  QelVec3 product{1.0f, 1.0f, 1.0f};
  for (const cQelObjSeqMatControl* c = this; c; c = c->mNext)
    product = QelVec3(product.x * c->mScale.x, product.y * c->mScale.y, product.z * c->mScale.z);
  return product;
}

void cQelObjSeqMatControl::updateMatrix(QelObjSeq* seq) const {
  if (!seq) return;
  QelMatrix& m = seq->mParams.mLocalMatrix;
  m.setIdentity();
  float angle = fmodf(getChainAngle(), 360.0f);
  // fmodf keeps the sign of its argument: a chain angle of -450 leaves -90, which becomes 270.
  if (angle < 0.0f) angle += 360.0f;
  m.rotateZ(angle * kQelPi / 180.0f);
  QelVec3 offset = getChainOffset();
  offset.x = floorf(offset.x);
  offset.y = floorf(offset.y);
  m.translate(offset);
  m.scale(getChainScale());
}
