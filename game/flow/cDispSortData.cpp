#include "game/flow/cDispSortData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/math/QelSaturate.h"
#include "engine/core/task/QelFrameState.h"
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

// The world depth of the sorted nodes' parents, kept through one pass of the
// sort while the frame updates. A world matrix of the update phase follows
// from its chain's local values alone, and within a pass only the sort's own
// depth writes change a local value; so a parent asked for again, with no
// write on its chain since, would come out (and be stored along its chain) as
// before. A write on a node of any kept chain forgets everything kept.
class SortPassDepths {
 public:
  void begin() {
    mActive = qelUpdatePhase();
    forget();
  }
  void end() {
    mActive = false;
    forget();
  }

  float parentWorldZ(QelObjParams& params) {
    QelObjParams* parent = params.mParent;
    if (!parent) return 0.0f;
    if (!mActive) return parent->getWorldMatrix()[14];
    if (const float* z = mDepths.find(parent)) return *z;
    const float z = parent->getWorldMatrix()[14];
    // A chain so long the tables would fill is simply not kept.
    uint32_t length = 0;
    for (const QelObjParams* n = parent; n; n = n->mParent) ++length;
    if (mChains.size() + length > kMostKept || mDepths.size() >= kMostKept) return z;
    mDepths.insert(parent, z);
    for (const QelObjParams* n = parent; n; n = n->mParent) mChains.insert(n, 0.0f);
    return z;
  }

  void setLocalZ(QelObjParams& params, float z) {
    if (mActive && mChains.find(&params)) forget();
    params.mLocalMatrix.setElement(14, z);
  }

 private:
  static constexpr uint32_t kMostKept = 2048;

  // Open addressing over a fixed table: no allocation in the frame.
  class Table {
   public:
    const float* find(const QelObjParams* key) const {
      for (uint32_t i = slot(key);; i = (i + 1) & kMask) {
        if (mKeys[i] == key) return &mValues[i];
        if (mKeys[i] == nullptr) return nullptr;
      }
    }
    void insert(const QelObjParams* key, float value) {
      for (uint32_t i = slot(key);; i = (i + 1) & kMask) {
        if (mKeys[i] == key) return;
        if (mKeys[i] == nullptr) {
          mKeys[i] = key;
          mValues[i] = value;
          mUsed[mCount++] = i;
          return;
        }
      }
    }
    uint32_t size() const { return mCount; }
    void clear() {
      for (uint32_t k = 0; k < mCount; ++k) mKeys[mUsed[k]] = nullptr;
      mCount = 0;
    }

   private:
    // Twice the most kept: a probe always meets an empty slot.
    static constexpr uint32_t kSlots = kMostKept * 2;
    static constexpr uint32_t kMask = kSlots - 1;
    static uint32_t slot(const QelObjParams* key) {
      const auto bits = reinterpret_cast<uintptr_t>(key);
      return static_cast<uint32_t>((bits >> 4) * 2654435761u) & kMask;
    }
    const QelObjParams* mKeys[kSlots] = {};
    float mValues[kSlots] = {};
    uint32_t mUsed[kSlots] = {};
    uint32_t mCount = 0;
  };

  void forget() {
    mDepths.clear();
    mChains.clear();
  }

  Table mDepths;
  Table mChains;
  bool mActive = false;
};

SortPassDepths& sortPass() {
  static SortPassDepths pass;
  return pass;
}

void setLocalZ(QelObjParams& params, float z) { sortPass().setLocalZ(params, z); }

float parentWorldZ(QelObjParams& params) { return sortPass().parentWorldZ(params); }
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
  struct Pass {
    Pass() { sortPass().begin(); }
    ~Pass() { sortPass().end(); }
  } pass;
  for (auto it = mSeqEntries.begin(); it != mSeqEntries.end();) {
    if ((*it)->update()) ++it;
    else it = mSeqEntries.erase(it);
  }
  for (auto it = mTextEntries.begin(); it != mTextEntries.end();) {
    if ((*it)->update()) ++it;
    else it = mTextEntries.erase(it);
  }
}
