/*
 * Supplies the terrain step, the stop reaction and small drawing, sound and blocking helpers for
 * enemies whose visible sequence comes from seqCtrl. coAdjust joins the controller's motion and
 * the move vector before terrain is applied. coStop freezes the sequence, pauses the action keys
 * and shakes through a matrix control linked into mSeqMatControl, then undoes this whether it
 * finishes or is ended early. Subclasses steer the two through seqCtrl, moveVector and
 * stopPausesAdjust.
 */
#include "game/enemies_top/cEmSeqWork.h"

#include <cmath>

#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cEmStopShake.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI_ABSTRACT(cEmSeqWork, cEmWork)

float wrapDeg(float degrees) {
  // fmod keeps the sign, so -30 becomes 330 after the addition. A tiny negative remainder can
  // round up to exactly 360 there, and the last line turns that into 0 to keep the range half
  // open.
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a >= 360.0f ? 0.0f : a;
}

float shortestTurnDeg(float from, float to) {
  // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20. An exact half turn stays
  // +180.
  float d = wrapDeg(to - from);
  return d > 180.0f ? d - 360.0f : d;
}

bool cEmSeqWork::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mObjController.update();
    // The vector goes in after the controller's update and before the terrain control, so terrain
    // acts on the sum of both motions.
    if (QelVec3* move = moveVector()) mObjController.mMoveDelta = mObjController.mMoveDelta + *move;
    if (mAdjustControl) {
      QelAdjustControlResult result;
      mAdjustControl->update(result, isFacingLeft(), false, 1.0f, 1.0f);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmSeqWork::coStop(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cQelObjSeqMatControl::SPtr shake; float timer = 0.0f; bool shaking = false; bool adjust = true;
                bool holding = false;);
  // A resume of -1 means the stop was ended from outside. The thaw depends on holding, because a
  // stop ended during its first yield has frozen nothing yet.
  if (coFrame->resume == -1) {
    auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    if (l != nullptr && l->holding) {
      l->shake = nullptr;
      if (mSeqMatControl) mSeqMatControl->updateMatrix(seqCtrl().seq());
      // Every key is thawed, whichever the stop froze.
      pauseActionKeys(false);
      unfreezeSeq();
    }
    mStopActive = 0;
  }
  QEL_CO_BEGIN();
  QEL_CO_YIELD();
  L.shake = new cQelObjSeqMatControl;
  mSeqMatControl->linkLast(L.shake.get());
  L.shaking = false;
  L.timer = 0.0f;
  freezeSeq();
  L.adjust = stopPausesAdjust();
  for (uint32_t key : {kActionPriority, 144u, kSecondActionPriority}) setPriorityPaused(key, true);
  if (L.adjust) setPriorityPaused(kAdjustPriority, true);
  L.holding = true;
  // Empty hit points end the stop as well, so a dying enemy is not held frozen.
  while (!isHpEmpty() && isStunnedOrFrozen()) {
    setStopTarget(L.shake.get(), stepEmStopShake(*charaHitControl(), getDeltaTime(), L.timer, L.shaking));
    mSeqMatControl->updateMatrix(seqCtrl().seq());
    QEL_CO_YIELD();
  }
  mStopActive = 0;
  // The shake is dropped before the matrix is rebuilt, so the sequence returns to its unshaken
  // place. Clearing holding then keeps a later outside end from thawing a second time.
  L.shake = nullptr;
  mSeqMatControl->updateMatrix(seqCtrl().seq());
  L.holding = false;
  pauseActionKeys(false);
  unfreezeSeq();
  QEL_CO_END();
}

void cEmSeqWork::freezeSeq() { freezeSeqCtrl(mSeq.get(), seqCtrl(), true); }
void cEmSeqWork::unfreezeSeq() { freezeSeqCtrl(mSeq.get(), seqCtrl(), false); }

void cEmSeqWork::playSe(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

bool cEmSeqWork::isBlockedAt(const QelVec3& point) {
  return (getMapTileCodeAt(point) & kMapShapeMask) != 0 || getObjAdjustCodeAt(point, mAdjustControl.get()) != 0;
}

bool cEmSeqWork::isRectBlocked(const QelVec3& c, float halfW, float halfH) {
  // Only the corners are probed: half sizes of 8 test four points 16 pixels apart, not the area
  // between them.
  const QelVec3 corners[4] = {{c.x + halfW, c.y + halfH, c.z},
                              {c.x - halfW, c.y + halfH, c.z},
                              {c.x + halfW, c.y - halfH, c.z},
                              {c.x - halfW, c.y - halfH, c.z}};
  for (const QelVec3& p : corners)
    if (isBlockedAt(p)) return true;
  return false;
}

void cEmSeqWork::useCtrlSeqForBody() {
  if (QelObjSeq* body = mSeq.get()) body->mParams.mVisible = 0;
  if (QelObjSeq* sub = mSubSeq.get())
    if (QelObjSeq* seq = seqCtrl().seq()) sub->setPaletteResource(seq->textureSet());
}

void cEmSeqWork::sortCtrlSeq(const int32_t rect[4], float key) {
  QelObjSeq* seq = seqCtrl().seq();
  if (seq == nullptr) return;
  setDispSortRect(this, seq, rect);
  addDispSortObjSeqLayer(this, seq, key, kSeqLayer);
}

void cEmSeqWork::setCtrlLayer(int32_t layer) {
  if (QelObjSeq* seq = seqCtrl().seq()) seq->setLayer(layer);
}
