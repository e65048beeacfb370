/*
 * Gives every NPC class its frame loop and its link to event scripts. The loop builds the sprite
 * through setupResource, waits for a current scene, then asks for idle motion once a frame.
 * Scripts act on the same sprite and the same setAction as the derived classes do, and commands
 * not handled here go on to the acting work.
 */
#include "game/gimmicks/cNpcWork.h"

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cNpcWork, cActWork)

cNpcWork::cNpcWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cActWork(a, b, c, d) {
  setContextWord(static_cast<uint32_t>(userWord));
  setType(kWorkKindNpc);
  // The horizontal scale takes the sign of the facing from now on.
  setLinkFlipScale(true);
  mAdjustControl->mNextState = QelAdjustControl::kGround;
}

void cNpcWork::playTrack(uint32_t trackHash, float restart) {
  if (mObjSeq != nullptr) mObjSeq->playTrack(trackHash, mTrackName.c_str(), true, restart);
}

void cNpcWork::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  switch (command) {
    case kCmdSetVisible:
      if (mObjSeq != nullptr) mObjSeq->mParams.mVisible = static_cast<uint8_t>(a & 0xff);
      break;
    case kCmdPlayTrack:
      // The word is read as signed first: 0xFFFFFFFF gives a restart value of -1, not about 4.29
      // billion.
      playTrack(a, static_cast<float>(static_cast<int32_t>(b)));
      break;
    case kCmdSetAction:
      setAction(static_cast<int32_t>(a));
      break;
    default:
      cActWork::onEventCommand(command, a, b);
      break;
  }
}

bool cNpcWork::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Runs before the wait for a scene, so an override can't count on getCurrentScene being
  // non-null.
  setupResource();
  while (::getCurrentScene() == nullptr) QEL_CO_YIELD();
  for (;;) {
    updateIdleMotion();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

QelObjSeq* cNpcWork::createMainSeq(const char* package, int32_t layer) {
  QelObjSeq* seq = createObjSeq(package, nullptr, false);
  seq->setLayer(layer);
  mObjSeq = seq;
  return seq;
}

void cNpcWork::registerDemoNameDeferred(const char* name) {
  mDeferredDemoName = name;
  startCoroutine(&cNpcWork::coSetRecvDemoMsgEnable, nullptr, kDeferredRegisterPriority);
}

bool cNpcWork::coSetRecvDemoMsgEnable(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (cGameManager* game = getGameManager(); game != nullptr && game->peekDemo() != nullptr) break;
    QEL_CO_YIELD();
  }
  // One registration, then the coroutine ends; a later demo controller isn't looked for.
  registerDemoName(mDeferredDemoName);
  QEL_CO_END();
}

cNpcWork* cNpcWork::placeFromSet(cNpcWork* npc, const QelVec3& pos) {
  npc->setControllerPosition(pos);
  npc->mPlacedPos = pos;
  return npc;
}
