/*
 * Picks the track for a work's sequence through four replaceable function pointers, then applies
 * the answers to the sequence handle, the work's x scale and the visibility flag. The default
 * functions share one registered table, gEnemyAnswers, and give fixed answers for works it does
 * not cover. setupSeq plays the first track; updateSeq then compares the playing track's hash with
 * the wanted one, so an unchanged track is not restarted.
 */
#include "game/actor/cBaseWorkObjSeqControl.h"

#include "game/actor/cObjSeq.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkKind.h"

QEL_DEFINE_DTI(cBaseWorkObjSeqControl, QelObject)
QEL_DEFINE_DTI(cTopBaseObjSeqControl, cBaseWorkObjSeqControl)
QEL_DEFINE_DTI(cTop8DirObjSeqControl, cTopBaseObjSeqControl)
QEL_DEFINE_DTI(cTop4DirObjSeqControl, cTopBaseObjSeqControl)

namespace {

// Constant-initialised, so registering from a static initialiser is safe.
const cTopBaseObjSeqControl::EnemyAnswers* gEnemyAnswers = nullptr;

// Both the kind number and the class record must fit; a work of the enemy kind with an unrelated
// class gets null and so the fixed answers.
const cTopBaseObjSeqControl::EnemyAnswers* enemyAnswersFor(cWork* work) {
  const cTopBaseObjSeqControl::EnemyAnswers* a = gEnemyAnswers;
  if (!a || !work || work->getType() != kWorkKindEnemy) return nullptr;
  return a->enemyClass && a->enemyClass->isBaseOf(work->getDTI()) ? a : nullptr;
}

}  // namespace

void cBaseWorkObjSeqControl::setupSeq(cWork*, cObjSeq&) {}
void cBaseWorkObjSeqControl::updateSeq(cWork*, cObjSeq&) {}

// Only the pointer is kept, so the table has to outlive its registration.
void cTopBaseObjSeqControl::setEnemyAnswers(const EnemyAnswers* answers) { gEnemyAnswers = answers; }

uint32_t cTopBaseObjSeqControl::defaultGetSeqHash(cWork* work, cTopBaseObjSeqControl*) {
  const EnemyAnswers* a = enemyAnswersFor(work);
  // Single entries of the table may be null; the caller then gets the same answer as without a
  // table.
  return a && a->getDirSeqHash ? a->getDirSeqHash(work) : kNoSeq;
}

bool cTopBaseObjSeqControl::defaultCheckSwitch(cWork* work, cTopBaseObjSeqControl*, uint32_t current,
                                               uint32_t next) {
  const EnemyAnswers* a = enemyAnswersFor(work);
  return a && a->checkTopSeqSwitch ? a->checkTopSeqSwitch(work, current, next) : false;
}

bool cTopBaseObjSeqControl::defaultCheckFlip(cWork* work, cTopBaseObjSeqControl*, uint32_t hash) {
  const EnemyAnswers* a = enemyAnswersFor(work);
  return a && a->checkTopSeqKeep ? a->checkTopSeqKeep(work, hash) : false;
}

bool cTopBaseObjSeqControl::defaultGetVisible(cWork* work, cTopBaseObjSeqControl*) {
  const EnemyAnswers* a = enemyAnswersFor(work);
  return a && a->isDamageEnabled ? a->isDamageEnabled(work) : true;
}

void cTopBaseObjSeqControl::setFacing(cWork* work, uint32_t hash) {
  // Writes exactly 1 or -1, so any other x scale the work had is lost.
  if (work) work->mObjController.mScale.x = mCheckFlip(work, this, hash) ? -1.0f : 1.0f;
}

void cTopBaseObjSeqControl::setupSeq(cWork* work, cObjSeq& handle) {
  const uint32_t hash = mGetSeqHash(work, this);
  // Playing "no track" would find nothing; the engine's player would still
  // take the missing track's hash and drop its nodes, so it is not asked.
  if (hash != kNoSeq) handle.play(hash);
  // Runs for kNoSeq as well, so a custom mCheckFlip has to accept that hash.
  setFacing(work, hash);
}

void cTopBaseObjSeqControl::updateSeq(cWork* work, cObjSeq& handle) {
  QelObjSeq* seq = handle.get();
  if (!seq) return;
  const uint32_t current = seq->trackHash();
  const uint32_t hash = mGetSeqHash(work, this);
  // With kNoSeq the facing stays as it is, along with the track; the visibility below is still
  // updated.
  if (hash != kNoSeq && hash != current) {
    if (mCheckSwitch(work, this, current, hash)) handle.playKeepTime(0.0f, hash, 1.0f);
    else handle.play(hash);
    setFacing(work, hash);
  }
  const bool visible = mGetVisible(work, this);
  // Compared as a truth value, so a nonzero flag other than 1 is left alone while the work stays
  // visible.
  if ((seq->mParams.mVisible != 0) != visible) seq->mParams.mVisible = visible ? 1 : 0;
}
