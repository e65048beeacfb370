/*
 * Builds an object sequence whose one node draws a line, and rewrites that node's point list as a
 * trail, a straight line or a curve. setup has to come first: it creates the sequence, looks up
 * the node and fills the sort entry from which pushPoint, setLine and setCurve take their depth.
 * Until a sequence and a node exist, the point writers leave every point alone. update runs the
 * controller for one frame and then hands the colours on to the sequence.
 */
#include "game/actor/cLineObjSeq.h"

#include <algorithm>

#include "engine/core/math/QelMatrix.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSeqSetup.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cScene.h"

QEL_DEFINE_DTI(cLineObjSeq, QelObject)

cWork::cTweenedObjSeq* cWork::cTweenedObjSeq::create(QelTaskNode* owner, const char* fileName, QelObjParams* parent) {
  if (!owner) return nullptr;
  // This local reference is gone after the return, so the raw result stays valid through the
  // owner's child list and not through this function.
  cTweenedObjSeq::SPtr seq(new cTweenedObjSeq);
  qelSetUpWorkSeq(*owner, *seq, fileName, parent, false);
  if (cScene* scene = ::getCurrentScene()) scene->getDispSortManager()->registObjSeq(owner, seq.get(), 0.0f);
  return seq.get();
}

cLineObjSeq::~cLineObjSeq() {
  // The owner's tree holds the sequence too, so dropping mSeq alone would leave the line running.
  if (mSeq) mSeq->requestEnd();
}

void cLineObjSeq::setup(QelTaskNode* owner, QelObjParams* parent, const char* fileName, uint32_t trackHash,
                        uint32_t nodeHash, int32_t layer, QelSGraEng::QelTextureSet* palette) {
  // A repeated setup ends the old line first. mNode points into that sequence, so it is cleared as
  // well; if creation then fails, both stay null and later calls do nothing.
  if (mSeq) mSeq->requestEnd();
  mSeq.reset();
  mNode = nullptr;
  // The sequence hangs under this object's own mParams, which hangs under `parent`; that lets
  // update tint the whole sequence through mParams.
  mParams.mParent = parent;
  mSeq = cWork::cTweenedObjSeq::create(owner, fileName, &mParams);
  if (!mSeq) return;
  if (palette) mSeq->setPaletteResource(palette);
  mSeq->mController.mColor[3] = 1.0f;
  if (auto* work = dynamic_cast<cWork*>(owner)) mSeq->mController.mPosition = work->mObjController.mPosition;
  mSeq->playTrack(trackHash, "", true);
  mSeq->setLayer(layer);
  mSeq->mParams.mVisible = 1;
  mSeq->resume();
  mNode = mSeq->findNode(nodeHash);
  if (mNode) mNode->mFlags &= ~QelObjSeq::QelNode::kTrailActive;
  mSortEntry.mSeq = mSeq.get();
  mSortEntry.set(cObjSeqSortData::kFixed, owner, 0.0f);
}

float cLineObjSeq::pointDepth(float z) {
  // A layer depth of 900, a y-sort depth of 80 and a z of 50 add up to 1030 and are held at 1000.
  return std::clamp(mSortEntry.getLayerDepth() + mSortEntry.getYSortDepth() + z, -1000.0f, 1000.0f);
}

void cLineObjSeq::setAllPoints(const QelVec3& pos) {
  if (mSeq) mSeq->mController.mPosition = pos;
  if (!mNode) return;
  for (QelObjSeq::TrailPoint& p : mNode->mTrail) {
    p.pos[0] = pos.x;
    p.pos[1] = pos.y;
    p.pos[2] = pos.z;
  }
}

void cLineObjSeq::pushPoint(const QelVec3& pos, bool retract) {
  if (!mSeq || !mNode || mNode->mTrail.empty()) return;
  auto& points = mNode->mTrail;
  const uint32_t n = static_cast<uint32_t>(points.size());
  if (!retract) mUsedPoints = 0;
  // After one plain push the count is 1; three retracting pushes then raise it to 2, 3 and 4, but
  // not past the number of points.
  mUsedPoints = std::min(mUsedPoints + 1, n);
  mSeq->mController.mPosition = pos;
  // Copies from the tail forward so that each point is read before it is overwritten. A list of
  // one point skips the loop.
  for (uint32_t k = n - 1; k >= 1; --k) points[k] = points[k - 1];
  const float z = pointDepth(pos.z);
  for (uint32_t i = 0; i < mUsedPoints; ++i) {
    points[i].pos[0] = pos.x;
    points[i].pos[1] = pos.y;
    points[i].pos[2] = z;
  }
}

void cLineObjSeq::setLine(const QelVec3& from, const QelVec3& to) {
  if (!mSeq || !mNode || mNode->mTrail.empty()) return;
  mUsedPoints = 0;
  mSeq->mController.mPosition = from;
  auto& points = mNode->mTrail;
  const size_t n = points.size();
  const QelVec3 d = to - from;
  for (size_t i = 0; i + 1 < n; ++i) {
    // With four points the fractions are 0, 0.25 and 0.5; the fourth point is set to `to` itself
    // after the loop, free of rounding.
    const QelVec3 p = from + d * (static_cast<float>(i) / static_cast<float>(n));
    points[i].pos[0] = p.x;
    points[i].pos[1] = p.y;
    points[i].pos[2] = pointDepth(p.z);
  }
  points[n - 1].pos[0] = to.x;
  points[n - 1].pos[1] = to.y;
  points[n - 1].pos[2] = pointDepth(to.z);
}

void cLineObjSeq::setCurve(const QelVec3& start, const QelVec3& control, const QelVec3& end) {
  if (!mSeq || !mNode || mNode->mTrail.empty()) return;
  // Forgets any retraction under way, so that a later retracting push starts again from one point.
  mUsedPoints = 0;
  mSeq->mController.mPosition = start;
  auto& points = mNode->mTrail;
  const size_t n = points.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const QelVec3 p = getBezier2(start, control, end, t);
    points[i].pos[0] = p.x;
    points[i].pos[1] = p.y;
    points[i].pos[2] = mSortEntry.getLayerDepth() + mSortEntry.getYSortDepth() + p.z;
  }
}

void cLineObjSeq::update() {
  if (!mSeq) return;
  QelObjController& c = mSeq->mController;
  c.update();
  // The move delta that the controller's update leaves is added before apply, so that apply works
  // from this frame's position.
  c.mPosition = c.mPosition + c.mMoveDelta;
  c.apply();
  std::copy(mColor, mColor + 4, mParams.mLocalColor);
  // The sprite gets the product of both colours: a controller alpha of 0.5 and an mColor alpha of
  // 0.5 give 0.25.
  if (mNode && mNode->mSprite)
    for (int i = 0; i < 4; ++i) mNode->mSprite->mParams.mLocalColor[i] = c.mColor[i] * mColor[i];
}
