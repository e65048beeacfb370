/*
 * Resolves world values up a chain of parent links: a node asks its parent as far as the inherit
 * bits allow, combines the answer with its own local value and stamps the result with the current
 * frame. The matrix, colour and time-scale getters do this by recursion, visibility by a loop.
 * Each kind of value has its own stamp, so asking for a colour leaves the matrix untouched. The
 * links must not form a cycle, or these walks may never end.
 */
#include "engine/core/math/QelObjParams.h"

#include <cstring>

#include "engine/core/kvr/QelKVREngineTypes.h"
#include "engine/core/task/QelFrameState.h"

QelObjParams::QelObjParams() = default;

QelObjParams::QelObjParams(const QelObjParams& other) { copyFrom(other); }

const QelKVRTypeInfo* QelObjParams::getKVRTypeInfo() const { return &kvr::objParamsType(); }

QelObjParams& QelObjParams::operator=(const QelObjParams& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

void QelObjParams::copyFrom(const QelObjParams& o) {
  mParent = o.mParent;
  mLocalMatrix.assign(o.mLocalMatrix);
  mWorldMatrix.assign(o.mWorldMatrix);
  std::memcpy(mLocalColor, o.mLocalColor, sizeof(mLocalColor));
  std::memcpy(mWorldColor, o.mWorldColor, sizeof(mWorldColor));
  std::memcpy(mLocalAddColor, o.mLocalAddColor, sizeof(mLocalAddColor));
  std::memcpy(mWorldAddColor, o.mWorldAddColor, sizeof(mWorldAddColor));
  mVisible = o.mVisible;
  mWorldVisible = o.mWorldVisible;
  mLocalTimeScale = o.mLocalTimeScale;
  mWorldTimeScale = o.mWorldTimeScale;
  mInheritBits = o.mInheritBits;
  mValueMarks = o.mValueMarks;
  // With the stamps copied, a copy of a node whose colours and time scale were resolved this frame
  // keeps answering with those values until the counter moves on.
  mWorldMatrixStamp = o.mWorldMatrixStamp;
  mWorldColorStamp = o.mWorldColorStamp;
  mWorldAddColorStamp = o.mWorldAddColorStamp;
  mWorldVisibleStamp = o.mWorldVisibleStamp;
  mWorldTimeScaleStamp = o.mWorldTimeScaleStamp;
}

namespace {
QelVec3 row(const float* m, int i) { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2]}; }
}  // namespace

const QelMatrix& QelObjParams::getWorldMatrix() {
  const uint32_t frame = qelFrameCounter();
  // The update phase bypasses the cache, for the parents too, so a local matrix changed between
  // two calls shows in the second. Outside it the first result of a frame stands.
  if (!qelUpdatePhase() && mWorldMatrixStamp == frame) return mWorldMatrix;

  const uint16_t bits = mInheritBits;
  if (mParent == nullptr || (bits & 0x7) == 0) {
    mWorldMatrix.assign(mLocalMatrix);
  } else {
    const QelMatrix& parent = mParent->getWorldMatrix();
    const QelMatrix w = mLocalMatrix.multiply(parent);
    const float* L = mLocalMatrix.values();
    const float* W = w.values();
    float out[16];
    std::memcpy(out, W, sizeof(out));
    const bool scale = (bits & kInheritScale) != 0;
    const bool rotation = (bits & kInheritRotation) != 0;
    if (!scale && !rotation) {
      // Translation only: the node's own axes at the product's position.
      std::memcpy(out, L, sizeof(out));
      out[12] = W[12];
      out[13] = W[13];
      out[14] = W[14];
    } else if (scale != rotation) {
      // With an own row (2,0,0) and a product row (0,6,0), scale only gives (1,0,0) * 6 = (6,0,0)
      // and rotation only gives (0,1,0) * 2 = (0,2,0).
      for (int i = 0; i < 3; ++i) {
        // Scale only: own directions, the product's lengths; rotation only:
        // the product's directions, own lengths.
        QelVec3 dir = scale ? row(L, i).normalized() : row(W, i).normalized();
        float len = scale ? row(W, i).length() : row(L, i).length();
        QelVec3 r = dir * len;
        out[i * 4] = r.x;
        out[i * 4 + 1] = r.y;
        out[i * 4 + 2] = r.z;
      }
      if ((bits & kInheritTranslation) == 0) {
        out[12] = L[12];
        out[13] = L[13];
        out[14] = L[14];
      }
    }
    mWorldMatrix.assign(out);
  }
  mWorldMatrixStamp = frame;
  return mWorldMatrix;
}

const float* QelObjParams::getWorldColor() {
  const uint32_t frame = qelFrameCounter();
  if (mWorldColorStamp == frame) return mWorldColor;
  std::memcpy(mWorldColor, mLocalColor, sizeof(mWorldColor));
  if (mParent != nullptr && (mInheritBits & kInheritColor) != 0) {
    const float* p = mParent->getWorldColor();
    // The parent's mark is current only after its getWorldColor call above, so the order matters.
    // A white parent would multiply by one and is skipped.
    if ((mParent->mValueMarks & kMarkWhite) == 0) {
      for (int i = 0; i < 4; ++i) mWorldColor[i] *= p[i];
    }
  }
  // Tests the product, not the local colour: 0.5 under a parent's 2.0 in all four channels is
  // exactly 1.0 and counts as white.
  bool white = mWorldColor[0] == 1.0f && mWorldColor[1] == 1.0f && mWorldColor[2] == 1.0f &&
               mWorldColor[3] == 1.0f;
  mValueMarks = static_cast<uint16_t>(white ? (mValueMarks | kMarkWhite) : (mValueMarks & ~kMarkWhite));
  mWorldColorStamp = frame;
  return mWorldColor;
}

const float* QelObjParams::getWorldAddColor() {
  const uint32_t frame = qelFrameCounter();
  if (mWorldAddColorStamp == frame) return mWorldAddColor;
  std::memcpy(mWorldAddColor, mLocalAddColor, sizeof(mWorldAddColor));
  if (mParent != nullptr && (mInheritBits & kInheritAddColor) != 0) {
    const float* p = mParent->getWorldAddColor();
    if ((mParent->mValueMarks & kMarkNoAdd) == 0) {
      // Sums are not clamped: 0.75 under 0.5 gives 1.25.
      for (int i = 0; i < 4; ++i) mWorldAddColor[i] += p[i];
    }
  }
  bool zero = mWorldAddColor[0] == 0.0f && mWorldAddColor[1] == 0.0f && mWorldAddColor[2] == 0.0f &&
              mWorldAddColor[3] == 0.0f;
  mValueMarks = static_cast<uint16_t>(zero ? (mValueMarks | kMarkNoAdd) : (mValueMarks & ~kMarkNoAdd));
  mWorldAddColorStamp = frame;
  return mWorldAddColor;
}

bool QelObjParams::isWorldVisible() {
  const uint32_t frame = qelFrameCounter();
  // The walk always starts at this node; only the parents' stamps shorten it.
  QelObjParams* stop = this;
  bool answer;
  for (;;) {
    if (stop->mVisible == 0) {
      answer = false;
      break;
    }
    if (stop->mParent == nullptr || (stop->mInheritBits & kInheritVisible) == 0) {
      answer = true;
      break;
    }
    if (stop->mParent->mWorldVisibleStamp == frame) {
      answer = stop->mParent->mWorldVisible != 0;
      break;
    }
    stop = stop->mParent;
  }
  // Every node passed on the way is visible and inherits, so all of them share the answer found at
  // the stopping node. Under a hidden top, a child and its middle node are both stamped invisible
  // along with it.
  for (QelObjParams* n = this;; n = n->mParent) {
    n->mWorldVisible = answer ? 1 : 0;
    n->mWorldVisibleStamp = frame;
    if (n == stop) break;
  }
  return answer;
}

float QelObjParams::getWorldTimeScale() {
  const uint32_t frame = qelFrameCounter();
  if (mWorldTimeScaleStamp == frame) return mWorldTimeScale;
  float scale = mLocalTimeScale;
  if (mParent != nullptr && (mInheritBits & kInheritTimeScale) != 0) {
    // Factors multiply along the chain: 0.5 under 0.5 gives 0.25.
    scale *= mParent->getWorldTimeScale();
  }
  mWorldTimeScale = scale;
  mWorldTimeScaleStamp = frame;
  return mWorldTimeScale;
}

void QelObjParams::concatMatrixUpTo(const QelObjParams* stop, QelMatrix& m) const {
  // The inherit bits play no part here. Each local matrix goes on the right of m, this node's
  // first and then its parents'; passing this node as the stop leaves m unchanged.
  for (const QelObjParams* n = this; n != nullptr && n != stop; n = n->mParent) {
    if (n->mLocalMatrix.isIdentity()) continue;
    if (m.isIdentity()) {
      m.assign(n->mLocalMatrix);
    } else {
      m.assign(m.multiply(n->mLocalMatrix));
    }
  }
}
