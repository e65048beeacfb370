/*
 * Stretches a sprite strip between two points and reports each frame whether the line goes on.
 * After setup, the host sets the end points and calls update; a derived update writes the strip's
 * points and then hands over to the base, which steps the sequence, applies the alpha and gives
 * the answer. An electrical line repeats this down a chain in which each segment owns the next and
 * gives it its start point.
 */
#include "game/effects/cLineEffectData.h"

#include <algorithm>

#include "engine/core/math/QelMatrix.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cLineEffectBaseData, QelObject)
QEL_DEFINE_DTI(cLineEffectData, cLineEffectBaseData)
QEL_DEFINE_DTI(cLineElectricalEffectData, cLineEffectBaseData)

namespace {
// Steps that do not add up to exactly 1 leave float dust: a fade of 0.2 a
// frame would take a sixth frame for 3e-8 of alpha.
constexpr float kGoneAlpha = 1.0e-4f;
}  // namespace

cLineEffectBaseData::~cLineEffectBaseData() {
  if (mSeq) mSeq->requestEnd();
}

void cLineEffectBaseData::setup(cWork* host, const cLineEffectSetup& setup) {
  mFile = setup.mFile != nullptr ? setup.mFile : "";
  mNodeHash = setup.mNode;
  if (host == nullptr) return;
  mParams.mParent = host->QelObjParams::mParent;
  if (mSeq) mSeq->requestEnd();
  mSeq = cWork::cTweenedObjSeq::create(host, mFile.c_str(), &mParams);
  playTrack(setup.mTrack);
  if (mSeq) mSeq->setLayer(setup.mDrawLayer);
}

// Both pointers are cleared first because they belong to the track played before; without a
// sequence they stay null and the geometry is skipped.
void cLineEffectBaseData::playTrack(uint32_t track) {
  mPlayer = nullptr;
  mStrip = nullptr;
  if (!mSeq) return;
  mPlayer = mSeq->playTrack(track, "main", true);
  mSeq->mParams.mVisible = 1;
  mSeq->resume();
  mStrip = mSeq->findNode(mNodeHash, true);
  // The line writes the points: the strip must not trail its node.
  if (mStrip != nullptr) mStrip->mFlags &= ~QelObjSeq::QelNode::kTrailActive;
}

void cLineEffectBaseData::changeTrack(uint32_t track) {
  mTrackChange = true;
  mPendingTrack = track;
}

// Layer 10 gives 1000 - 645.16 = 354.84, so a higher layer has a smaller depth.
float cLineEffectBaseData::pointDepth() const {
  return 1000.0f - kDepthPerLayer * static_cast<float>(mSeq ? mSeq->layer() : 0);
}

void cLineEffectBaseData::setPoint(size_t i, const QelVec3& p) {
  QelObjSeq::TrailPoint& v = mStrip->mTrail[i];
  v.pos[0] = p.x;
  v.pos[1] = p.y;
  v.pos[2] = pointDepth();
}

bool cLineEffectBaseData::update(cWork* host) {
  if (mFading) {
    mAlpha = std::max(0.0f, mAlpha - getFadeSpeed() * (host != nullptr ? host->getDeltaTime() : 1.0f));
    if (mAlpha < kGoneAlpha) mAlpha = 0.0f;
  } else if (mTrackChange && mSeq && mSeq->trackHash() != mPendingTrack) {
    // The hash test lets a pending track start once instead of every frame; a fading line no
    // longer switches.
    playTrack(mPendingTrack);
  }
  if (mSeq) {
    QelObjController& c = mSeq->mController;
    c.update();
    c.mPosition = c.mPosition + c.mMoveDelta;
    c.apply();
    const float hostAlpha = host != nullptr ? host->mObjController.mColor[3] : 1.0f;
    mParams.mLocalColor[3] = hostAlpha * mAlpha;
    if (mStrip != nullptr && mStrip->mSprite)
      mStrip->mSprite->mParams.mLocalColor[3] = c.mColor[3] * hostAlpha * mAlpha;
  }
  if (mFading) return mAlpha > 0.0f;
  if (!mTrackChange) return true;
  // After changeTrack the line lives only until that track has ended; without a sequence it ends
  // at once.
  return mSeq && mSeq->trackHash() == mPendingTrack && mPlayer != nullptr && mPlayer->mEnded == 0;
}

bool cLineEffectData::update(cWork* host) {
  if (hasGeometry()) {
    // Five points fall at 0, 0.25, 0.5, 0.75 and 1 of the way; hasGeometry keeps the divisor at 1
    // or more.
    const size_t n = mStrip->mTrail.size();
    const QelVec3 d = mEnd - mStart;
    for (size_t i = 0; i < n; ++i)
      setPoint(i, mStart + d * (static_cast<float>(i) / static_cast<float>(n - 1)));
  }
  return cLineEffectBaseData::update(host);
}

void cLineElectricalEffectData::changeTrack(uint32_t track) {
  cLineEffectBaseData::changeTrack(track);
  if (mNext) mNext->changeTrack(track);
}

bool cLineElectricalEffectData::update(cWork* host) {
  if (mFading || mTrackChange) {
    if (mNext) mNext->update(host);
    return cLineEffectBaseData::update(host);
  }
  const QelVec3 d = mEnd - mStart;
  const float length = d.length();
  QelVec3 u = d.normalized();
  float segment = kSegment;
  // A random value of 0.75 bends by 5 degrees. A way left of 64 or less stays straight, so the arc
  // still lands on the end point.
  if (length > kSegment) u = rotateVectorZDeg(u, randFloat() * 2.0f * kMaxBend - kMaxBend);
  // The first segment starts with k points on the start, so its strip ends
  // at its own length when the strip has eight spans.
  size_t collapsed = 0;
  if (mFirst) {
    // With k = 5 the segment is 24 long: of nine points, six lie on the start and the rest at 8,
    // 16 and 24, where the next segment begins.
    const uint32_t k = getRandom() % 6u;
    segment = static_cast<float>((8 - k) * 8);
    collapsed = k;
  }
  if (hasGeometry()) {
    const size_t n = mStrip->mTrail.size();
    for (size_t i = 0; i < n; ++i) {
      const size_t j = i < collapsed ? 0 : i - collapsed;
      const float along = std::min(length, static_cast<float>(j) / static_cast<float>(n - 1) * kSegment);
      setPoint(i, mStart + u * along);
    }
  }
  if (length > segment) {
    if (!mNext) {
      mNext = new cLineElectricalEffectData;
      cLineEffectSetup setup;
      setup.mFile = mFile.c_str();
      setup.mDrawLayer = mSeq ? mSeq->layer() : 0;
      setup.mTrack = mSeq ? mSeq->trackHash() : 0;
      setup.mNode = mNodeHash;
      mNext->setup(host, setup);
      mNext->mFirst = false;
      // A segment added later joins at this one's track time, so the chain animates in step.
      if (mNext->mPlayer != nullptr && mPlayer != nullptr) mNext->mPlayer->setTime(mPlayer->mTime);
    }
    mNext->mStart = mStart + u * segment;
    mNext->mEnd = mEnd;
    mNext->update(host);
  } else {
    // Once the end is within reach, the rest of the chain is released from here.
    mNext = nullptr;
  }
  return cLineEffectBaseData::update(host);
}
