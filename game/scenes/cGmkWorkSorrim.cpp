/*
 * Runs the ship as a chain of coroutines: main initialises it, coMain starts coActionWait, and
 * that hands over to coActionNormal, which moves the ship and tests for contact once a frame. The
 * constructor loads the sequences and gives the ship a first place, but coActionNormal places it
 * again, so the flight starts level with where the player is at that moment. coAdjust advances the
 * object controller and the terrain adjustment in its own loop. A contact is passed on as a flag
 * set on the tackle state.
 */
#include "game/scenes/cGmkWorkSorrim.h"

#include <cfloat>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventSorrimTackle.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cGmkWorkWarpHole.h"

QEL_DEFINE_DTI(cGmkWorkSorrim, cGmkWork)

cGmkWorkSorrim::cGmkWorkSorrim(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  setWorkDef(2);
  mMainSeq.loadWithHitParams(kPackage, this, kBodyLayer, true);
  if (QelObjSeq* seq = mMainSeq.get()) {
    mMainSeq.play(hashName("Sorrim"));
    seq->clonePalette();
  }
  for (int i = 0; i < 3; ++i) {
    mLineSeqs[i].load(kPackage, this, kLineLayer);
    if (QelObjSeq* seq = mLineSeqs[i].get()) {
      mLineSeqs[i].play(hashName("Sorrim_Line"));
      seq->clonePalette();
    }
    mLineSeqs[i].setPos(QelVec3(0.0f, kLineOffsets[i], 0.0f));
  }
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  mObjController.mRotation.z = 3.1415927f;
  // Has to come before createObjAdjust, which is handed the position set here.
  placeAtStart();
  if (mAdjustControl)
    mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{0.0f, 0.0f, 8.0f, 8.0f}, 16, mObjController.mPosition);
}

cGmkWorkSorrim::~cGmkWorkSorrim() { mSoundControl.stop(0.0f); }

QelWorkBase* cGmkWorkSorrim::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                           int32_t c, uint32_t) {
  cGmkWorkSorrim* work = new cGmkWorkSorrim(param, a, b, c);
  // This position lasts only until coActionNormal calls placeAtStart, which replaces it.
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

void cGmkWorkSorrim::placeAtStart() {
  QelVec3 target;
  getTargetPlayerPos(target, false);
  setPosition(kStartX, target.y, target.z);
  mObjController.mBasePosition = mObjController.mPosition;
}

bool cGmkWorkSorrim::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coInitialize);
  QEL_CO_CALL(coMain);
  QEL_CO_END();
}

bool cGmkWorkSorrim::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  applyHitParam();
  QEL_CO_END();
}

bool cGmkWorkSorrim::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cGmkWorkSorrim::coActionWait, "coActionWait");
  // The actions do the work; this loop only keeps main from running to its end.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWorkSorrim::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mObjController.update();
    if (mAdjustControl) {
      QelAdjustControlResult result;
      mAdjustControl->update(result, false, false, 1.0f, 1.0f);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWorkSorrim::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (getGameManager() && getGameManager()->isGameFlag(kGoneFlag)) {
    setKill(true);
    QEL_CO_YIELD();
  }
  changeAction(&cGmkWorkSorrim::coActionNormal, "coActionNormal");
  QEL_CO_END();
}

bool cGmkWorkSorrim::coActionNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  placeAtStart();
  mSoundControl.setup(this, kEngineSound, kSoundWord);
  mSoundControl.play();
  for (;;) {
    moveStep();
    {
      QelVec3 player, me;
      getTargetPlayerPos(player, false);
      getPosition(me);
      // Only x is compared, so a player who has moved up or down still makes contact. The test is
      // strict: with the player at 985, the ship makes contact at 1000 but not yet at 1001.
      if (std::fabs(player.x - me.x) < kContactDistance) {
        // The engine sound doubles as the marker for the first contact: the contact sound plays
        // only if the engine was still playing.
        if (mSoundControl.isPlaying()) {
          mSoundControl.stop(30.0f);
          SoundSPtr sound;
          playSound(sound, kContactSound, kSoundWord, 0.0f, 128);
        }
        cGameManager* g = getGameManager();
        EvCmdSeq::cDemo* demo = g ? g->getDemo() : nullptr;
        // Without a manager, demo, event states or tackle state the report is dropped; the
        // movement goes on.
        if (cEventStateControl* states = demo ? demo->getEventStates() : nullptr)
          if (cEventSorrimTackle* tackle = states->sorrimTackleState()) tackle->mFlags |= cEventSorrimTackle::kContact;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWorkSorrim::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cGmkWorkSorrim::moveInDirection(float speed, const QelVec3& direction) {
  mDashing = true;
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  QelVec3 v;
  // The length test keeps a zero direction from dividing by zero. For moveStep's speed of 1.8 and
  // direction (-1, 0, 0) the doubled speed gives v.x = -3.6.
  if (length > 0.0f) v = QelVec3(direction.x / length, direction.y / length, direction.z / length) * (speed * (mDashing ? 2.0f : 1.0f));
  setTweenVelocity(QelObjController::kPosX, v.x, FLT_MAX);
  setTweenVelocity(QelObjController::kPosY, v.y, FLT_MAX);
}

void cGmkWorkSorrim::onTriggerTouched(const QelHitContact& contact, uint8_t) {
  const cHitWork* other = getContactOpponentWork(contact);
  // For a warp hole, creation value 1 is its row in the warp table.
  if (other && other->mCreateArgs[0] == 6 && other->mWorkDef == cGmkWorkWarpHoleBase::kWorkDef)
    mTouchedValue = other->mCreateArgs[1];
}
