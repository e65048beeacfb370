#include "game/actor/cEmSeqCtrl.h"

#include "game/actor/cActWork.h"

namespace {
constexpr int32_t kSeqLayer = 18;
constexpr float kTwoPi = 6.2831855f;
}  // namespace

cEmSeqCtrlCore::cEmSeqCtrlCore(int32_t stateCount, Lookup lookup)
    : mRequestState(stateCount), mState(stateCount), mStateCount(stateCount), mLookup(lookup) {}

cEmSeqCtrlCore::~cEmSeqCtrlCore() = default;

void cEmSeqCtrlCore::setupSeq(const char* fileName, cWork* owner, int32_t firstState, bool hitRects) {
  if (mIsSetup != 0) return;
  mSeq.loadWithHitParams(fileName, owner, kSeqLayer, hitRects);
  mOwner = cActWork::dtiCast(owner);
  mRequestState = firstState;
  mIsSetup = 1;
}

void cEmSeqCtrlCore::requestState(int32_t state) {
  mRequestState = state;
  mForceReplay = 0;
  mStartTime = 0.0f;
}

void cEmSeqCtrlCore::requestReplay(int32_t state, float startTime) {
  mRequestState = state;
  mForceReplay = 1;
  mStartTime = startTime;
}

uint32_t cEmSeqCtrlCore::getTrackHash(int32_t state, int32_t type) const { return mLookup(state, type); }

void cEmSeqCtrlCore::update(int32_t type) {
  int32_t s = mRequestState;
  if (s == mStateCount) s = mState;
  if (s != mStateCount) {
    const uint32_t h = getTrackHash(s, type);
    if (h != 0 && (h != mTrackHash || mForceReplay != 0)) {
      float t = mStartTime;
      // The same state's track changed (another type, or a forced replay):
      // the new track goes on at the frame the old one had reached.
      if (mPlayer && mRequestState == mStateCount) t = mPlayer->mTime;
      mPlayer = mSeq.play(h);
      mTrackHash = h;
      // The request, a forced replay with it, is used up: the track that
      // now plays is not restarted by the next update.
      if (mRequestState != mStateCount) {
        mState = mRequestState;
        mRequestState = mStateCount;
        mForceReplay = 0;
      }
      if (t > 0.0f && mPlayer) mPlayer->setTime(t);
    }
  }
  place();
}

void cEmSeqCtrlCore::place() {
  QelObjSeq* seq = mSeq.get();
  if (!seq) return;
  QelVec3 at(mPosX, mPosY, 0.0f);
  if (mAbsolutePos != 0 && mOwner) {
    const QelVec3& o = mOwner->mObjController.mPosition;
    at = QelVec3(mPosX - o.x, mPosY - o.y, 0.0f);
  }
  QelMatrix& m = seq->mParams.mLocalMatrix;
  // The same placement again leaves the matrix and its change counter
  // alone, so the sequence's nodes keep their world matrices; anything
  // else that wrote the matrix since makes it placed afresh.
  if (mPlaced.valid && m.changeCounter() == mPlaced.stamp && mPlaced.at == at && mPlaced.scale == mScale &&
      mPlaced.angle == mAngle)
    return;
  m.setIdentity();
  m.scale(mScale);
  m.rotateZ(kTwoPi - mAngle);
  m.translate(at);
  mPlaced = {true, m.changeCounter(), at, mScale, mAngle};
}

bool cEmSeqCtrlCore::isPlaying() const {
  if (mRequestState != mStateCount && (mRequestState != mState || mForceReplay != 0)) return true;
  return !QelObjSeq::QelPlayer::isEnded(mPlayer.get());
}

float cEmSeqCtrlCore::getProgress() const {
  const QelObjSeq::QelPlayer* p = mPlayer.get();
  if (!p || !(p->mLength > 0.0f)) return 0.0f;
  const float r = p->mTime / p->mLength;
  return r < 1.0f ? r : 1.0f;
}

void freezeSeqCtrl(QelObjSeq* body, cEmSeqCtrlCore& ctrl, bool frozen) {
  if (body) body->mParams.mLocalTimeScale = 0.0f;
  if (QelObjSeq* seq = ctrl.seq()) seq->mParams.mLocalTimeScale = frozen ? 0.0f : 1.0f;
}
