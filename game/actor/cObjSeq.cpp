/*
 * Keeps hold of one sequence and passes track, time and node requests on to its player and nodes.
 * Each load function ends the held sequence before it makes the next one. With nothing loaded, the
 * calls stay harmless: players come back null, the time is 0 and setPos does nothing.
 */
#include "game/actor/cObjSeq.h"

#include "engine/core/math/QelVec3.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkSeqSetup.h"

void cObjSeq::load(const char* fileName, cWork* owner, int32_t layer) {
  // Runs ahead of the owner test, so loading with a null owner still ends the old sequence and
  // leaves the handle empty.
  end();
  if (!owner) return;
  mSeq = owner->createObjSeq(fileName, nullptr, false);
  mSeq->setLayer(layer);
}

void cObjSeq::loadWithHitParams(const char* fileName, cWork* owner, int32_t layer, bool withHitParams) {
  load(fileName, owner, layer);
  // mSeq is empty here when load was given no owner.
  if (!withHitParams || !mSeq) return;
  if (cHitWork* hitWork = cHitWork::dtiCast(owner)) mSeq->setHitParams(hitWork->mHitParams.get());
}

void cObjSeq::loadUnderTask(const char* fileName, QelTaskNode* owner, QelObjParams* parent) {
  end();
  if (!owner) return;
  mSeq = new QelObjSeq;
  qelSetUpWorkSeq(*owner, *mSeq, fileName, parent, false);
  mSeq->setLayer(kTaskLayer);
}

void cObjSeq::end() {
  if (!mSeq) return;
  // The request has to go out before the reset, which gives up the pointer it is sent through.
  mSeq->requestEnd();
  mSeq.reset();
}

QelObjSeq::QelPlayer* cObjSeq::play(uint32_t trackHash) {
  return mSeq ? mSeq->playTrack(trackHash, mTrackName.c_str(), true) : nullptr;
}

QelObjSeq::QelPlayer* cObjSeq::playKeepTime(float offset, uint32_t trackHash, float force) {
  if (!mSeq) return nullptr;
  // The same track returns early, so neither the offset nor `force` has an effect on it.
  if (trackHash == mSeq->trackHash()) return mSeq->player();
  // The time is read before playTrack changes the track. At time 12 with an offset of 2, the new
  // track starts at 10.
  const float t = mSeq->player() ? mSeq->player()->mTime : 0.0f;
  QelObjSeq::QelPlayer* player = mSeq->playTrack(trackHash, mTrackName.c_str(), true, force);
  if (player) player->setTime(t - offset);
  return player;
}

bool cObjSeq::isEnd() const {
  QelObjSeq::QelPlayer* player = mSeq ? mSeq->player() : nullptr;
  return player && player->mEnded != 0;
}

bool cObjSeq::hasPlayedOut() const {
  const QelObjSeq::QelPlayer* player = mSeq ? mSeq->player() : nullptr;
  // Reaching the length exactly counts: length 30 at time 30 is played out. A missing player
  // counts too, so a work waiting on this cannot hang on an empty handle.
  return player == nullptr || !(player->mLength > player->mTime);
}

bool cObjSeq::isTrackEnded() const { return QelObjSeq::QelPlayer::isEnded(mSeq ? mSeq->player() : nullptr); }

float cObjSeq::getTime() const {
  QelObjSeq::QelPlayer* player = mSeq ? mSeq->player() : nullptr;
  return player ? player->mTime : 0.0f;
}

void cObjSeq::setPos(const QelVec3& pos) {
  if (mSeq) mSeq->mParams.mLocalMatrix.setTranslation(pos);
}

QelVec3 cObjSeq::getNodeOffset(uint32_t nodeHash) {
  QelObjSeq::QelNode* node = mSeq ? mSeq->findNode(nodeHash, true) : nullptr;
  if (!node) return QelVec3();
  const QelMatrix& m = node->mParams.mLocalMatrix;
  // Elements 12 to 14 are the translation of the node's local matrix; unlike getNodePos, no parent
  // matrix is joined in.
  return QelVec3(m[12], m[13], m[14]);
}

bool cObjSeq::getNodePos(uint32_t nodeHash, QelVec3* out) {
  QelObjSeq::QelNode* node = mSeq ? mSeq->findNode(nodeHash, true) : nullptr;
  if (!node) return false;
  // A null `out` makes this a plain test for the node, without the matrix work.
  if (out) {
    QelSSceneContext* scenes = QelSSceneContext::getInstance();
    QelSceneContext* context = scenes ? scenes->current() : nullptr;
    QelMatrix m;
    node->mParams.concatMatrixUpTo(context ? context->mViewParams : nullptr, m);
    *out = QelVec3(m[12], m[13], m[14]);
  }
  return true;
}
