#include "game/flow/cDispSortData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/math/QelSaturate.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"

QEL_DEFINE_DTI(cDispRectData, QelObject)
QEL_DEFINE_DTI(cObjSeqSortData, QelObject)
QEL_DEFINE_DTI(cTextSpriteSortData, QelObject)
QEL_DEFINE_DTI(cDispSortData, QelObject)

namespace {
constexpr float kDepthLimit = 1000.0f;

float clampDepth(float d) { return std::clamp(d, -kDepthLimit, kDepthLimit); }

// A sort key carried into the rectangle record's integer field, saturated
// so that no key value makes the conversion undefined.
int32_t keyWord(float key) { return qelTruncSat(key); }

void setLocalZ(QelObjParams& params, float z) { params.mLocalMatrix.setElement(14, z); }

float parentWorldZ(QelObjParams& params) { return params.mParent ? params.mParent->getWorldMatrix()[14] : 0.0f; }
}  // namespace

QelVec3 cDispRectData::getRandomPosInRect() const {
  cScene* scene = getCurrentScene();
  cApplication* app = scene != nullptr ? scene->getApplication() : nullptr;
  if (app == nullptr) return QelVec3();
  const int32_t w = mRect[2], h = mRect[3];
  const uint32_t ry = app->getRandom();
  const uint32_t rx = app->getRandom();
  // An axis under 1 wide has no point to draw: the modulo would be by zero.
  const int32_t y = h >= 1 ? mRect[1] - h / 2 + static_cast<int32_t>(ry % static_cast<uint32_t>(h)) : mRect[1];
  const int32_t x = w >= 1 ? mRect[0] - w / 2 + static_cast<int32_t>(rx % static_cast<uint32_t>(w)) : mRect[0];
  return QelVec3(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

QelVec3 cDispRectData::getAnchorPosition() const {
  const QelObjSeq* seq = mSeq.get();
  if (!seq) return QelVec3();
  const QelMatrix& m = seq->mParams.mLocalMatrix;
  return QelVec3(m[12], m[13], m[14]);
}

bool cObjSeqSortData::update() {
  QelObjSeq* seq = mSeq.get();
  if (!seq) return false;
  const float depth = computeDepth();
  setLocalZ(seq->mParams, depth);
  for (auto it = mFollowers.begin(); it != mFollowers.end();) {
    QelObjSeq* f = it->get();
    if (!f) {
      it = mFollowers.erase(it);
      continue;
    }
    setLocalZ(f->mParams, clampDepth(depth - f->mParams.getWorldMatrix()[14]));
    ++it;
  }
  return true;
}

float cObjSeqSortData::computeDepth() { return clampDepth(getLayerDepth() + getYSortDepth()); }

float cObjSeqSortData::getLayerDepth() {
  QelObjSeq* seq = mSeq.get();
  if (!seq) return 0.0f;
  int32_t layer = seq->layer();
  // Y-sorted sprites of layer 19 mix with those of layer 18 by height.
  if (mKind == kYSort && layer == 19) layer = 18;
  return kDepthLimit - static_cast<float>(layer) * kLayerStep - parentWorldZ(seq->mParams);
}

float cObjSeqSortData::getYSortDepth() {
  if (mKind != kYSort) return mSortKey / kYWindow * kLayerStep;
  QelObjSeq* seq = mSeq.get();
  if (!seq) return 0.0f;
  const QelMatrix& m = seq->mParams.getWorldMatrix();
  float y = m[13];
  // The height without the node's scale.
  const float axis = std::sqrt(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]);
  if (axis > FLT_MIN) y /= axis;
  return (y - kYCentre + mSortKey) / kYWindow * kLayerStep;
}

void cObjSeqSortData::set(int32_t kind, QelObject* owner, float key) {
  mKind = kind;
  mOwner = owner;
  mSortKey = key;
  if (mRect) mRect->mSortKey = keyWord(key);
}

void cObjSeqSortData::setRect(const int32_t rect[4]) {
  if (!mRect) {
    cWork* work = cWork::castFrom(mOwner);
    if (!work) return;
    mRect = new cDispRectData;
    mRect->mOwner = work;
    mRect->mSeq = mSeq.get();
  }
  std::copy(rect, rect + 4, mRect->mRect);
}

void cObjSeqSortData::addFollower(QelObjSeq* seq) {
  for (const auto& f : mFollowers)
    if (f.get() == seq) return;
  mFollowers.emplace_back(seq);
}

cObjSeqSortData* cDispSortData::findObjSeqData(QelObjSeq* seq) const {
  for (const auto& e : mSeqEntries)
    if (e->mSeq.get() == seq) return e.get();
  return nullptr;
}

cObjSeqSortData* cDispSortData::getObjSeqData(QelObjSeq* seq) {
  if (cObjSeqSortData* e = findObjSeqData(seq)) return e;
  cObjSeqSortData::SPtr e(new cObjSeqSortData);
  e->mSeq = seq;
  mSeqEntries.push_back(e);
  return e.get();
}

void cDispSortData::removeObjSeq(QelObjSeq* seq) {
  mSeqEntries.remove_if([seq](const cObjSeqSortData::SPtr& e) { return e->mSeq.get() == seq; });
}

void cDispSortData::linkObjSeq(QelObjSeq* main, QelObjSeq* follower) {
  removeObjSeq(follower);
  getObjSeqData(main)->addFollower(follower);
}

cTextSpriteSortData::cTextSpriteSortData() = default;
cTextSpriteSortData::~cTextSpriteSortData() = default;

bool cTextSpriteSortData::update() {
  cTextSprite* sprite = mSprite.get();
  if (!sprite) return false;
  const float depth = kDepthLimit - static_cast<float>(sprite->mPassIndex) * cObjSeqSortData::kLayerStep -
                      parentWorldZ(*sprite);
  setLocalZ(*sprite, clampDepth(depth));
  return true;
}

cTextSpriteSortData* cDispSortData::getTextSpriteData(cTextSprite* sprite) {
  for (const auto& e : mTextEntries)
    if (e->mSprite.get() == sprite) return e.get();
  cTextSpriteSortData::SPtr e(new cTextSpriteSortData);
  e->mSprite = sprite;
  mTextEntries.push_back(e);
  return e.get();
}

void cDispSortData::update() {
  for (auto it = mSeqEntries.begin(); it != mSeqEntries.end();) {
    if ((*it)->update()) ++it;
    else it = mSeqEntries.erase(it);
  }
  for (auto it = mTextEntries.begin(); it != mTextEntries.end();) {
    if ((*it)->update()) ++it;
    else it = mTextEntries.erase(it);
  }
}
