/*
 * Builds a sequence effect from a spawn record and runs its life in coroutines. The master check
 * and the one-shot track do not kill the effect themselves: they set one end-request bit, which
 * coMain polls before it kills the work. Following the master is a separate coroutine that can
 * stop without ending the effect.
 */
#include "game/effects/cEffWork00.h"

#include "engine/core/task/QelCoroutine.h"

QEL_DEFINE_DTI(cEffWork00, cEffWork)

cEffWork00::cEffWork00(int32_t a, int32_t b, int32_t c, int32_t d, int32_t context)
    : cEffWork(a, b, c, d, context), mMatControl(new cQelObjSeqMatControl) {
  setWorkDef(0);
  setLinkFlipScale(true);
}

cEffWork00::~cEffWork00() {
  mMaster.reset();
  mMatControl = nullptr;
}

cEffWork00* cEffWork00::create(const cCreateInfo& info) {
  cEffWork00* effect = new cEffWork00(0, 0, 0, 0, info.mContext);
  effect->setup(info);
  return effect;
}

void cEffWork00::setup(const cCreateInfo& info) {
  mMaster = info.mMaster;
  setPosition(info.mPosition.x, info.mPosition.y, info.mPosition.z);
  // The check treats an empty master as a lost one, so a record without a master must clear
  // mMasterCheck or the effect ends almost at once.
  if (info.mMasterCheck) startCoroutine(&cEffWork00::coMasterCheck, nullptr, kMainPriority);
  if (info.mFollowMaster) startCoroutine(&cEffWork00::coMasterPos, nullptr, kMainPriority);
  mSeq.load(info.mFile, this, info.mDrawLayer);
  setSeqPlayEnd(info.mTrack, info.mLoop);
  // playSound itself refuses a label and group that AND to kNone.
  SoundSPtr sound;
  playSound(sound, info.mSoundLabel, info.mSoundGroup, info.mSoundDelay, kSoundPriority);
  sound = nullptr;
  // Without a master there is nothing to hang in: the record's group holds it.
  cWork* master = info.mAttachToMaster ? info.mMaster : nullptr;
  if (master != nullptr) {
    // The task link (addChild) and the transform link (mParent) are separate, and attaching needs
    // both.
    setContextWord(master->getContextWord());
    mLayerIndex = master->mLayerIndex;
    master->addChild(this);
    QelObjParams::mParent = master;
  } else {
    attachToLayer(info.mGroupIndex, nullptr);
  }
}

void cEffWork00::setSeqPlayEnd(uint32_t track, bool loop) {
  // Stopping the old one-shot first keeps its end from requesting the effect's end while the new
  // track plays. The looping branch starts no coroutine, so a looping track never ends the effect.
  stopCoroutines(kOneShotPriority);
  if (loop) {
    if (QelObjSeq* s = mSeq.get()) s->playTrack(track, mSeq.mTrackName.c_str(), true, 0.0f);
    return;
  }
  QelTSharedPointer<QelCoArgsTrack> args(new QelCoArgsTrack(track));
  startCoroutine(&cEffWork00::coSetSeqPlayEnd, args.get(), kOneShotPriority);
}

void cEffWork00::setScale(const QelVec3& scale) {
  mMatControl->mScale = scale;
  mMatControl->updateMatrix(mSeq.get());
}

void cEffWork00::endSeq() { mSeq.end(); }

bool cEffWork00::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isEndRequested()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEffWork00::coMasterCheck(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      // The strong pointer lives only inside this block, so the effect does not keep its master
      // alive between frames.
      cWork::SPtr master = mMaster.lock();
      if (!master || master->isKill()) break;
    }
    QEL_CO_YIELD();
  }
  requestEnd();
  QEL_CO_END();
}

bool cEffWork00::coMasterPos(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!mFollowStopped) {
    {
      cWork::SPtr master = mMaster.lock();
      if (!master) break;
      // This overwrites the spawn position from the record. Once the loop has ended, nothing here
      // starts it again.
      setControllerPosition(master->mObjController.mPosition);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEffWork00::coSetSeqPlayEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsTrack);
  QEL_CO_CALL_ARGS(coSeqOneShot, new QelCoArgsTrack(A.track));
  requestEnd();
  QEL_CO_END();
}

bool cEffWork00::coSeqOneShot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<QelObjSeq> seq; QelTSharedPointer<QelObjSeq::QelPlayer> player;);
  QEL_CO_BEGIN_ARGS(QelCoArgsTrack);
  L.seq = mSeq.get();
  // If the sequence failed to load, the player stays null, the wait is skipped and the caller
  // requests the end immediately.
  if (QelObjSeq* s = mSeq.get()) L.player = s->playTrack(A.track, mSeq.mTrackName.c_str(), true);
  // The wait also ends once the sequence is ended: its player would never
  // reach its end then.
  while (L.player && L.player->mLength > L.player->mTime && L.seq.get() != nullptr && !L.seq.get()->endRequested())
    QEL_CO_YIELD();
  QEL_CO_END();
}
