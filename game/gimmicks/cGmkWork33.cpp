/*
 * Shows a wormhole that opens, stays for a given time, closes and removes itself. create places
 * the object, starts it and passes it the open time, and start hands over to coActShowIdle. That
 * action waits out the time and changes to coActClose, which ends the object once its track has
 * finished.
 */
#include "game/gimmicks/cGmkWork33.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cGmkWork33, cGmkWork)
QEL_DEFINE_DTI(cGmkWork33_Wormhole, cGmkWork33)

namespace {

constexpr const char* kPackage = "Set28_01.osb";

void playLoose(cWork& w, uint32_t label) {
  // The sound handle is local, so callers get nothing back with which to stop or follow the sound.
  cWork::SoundSPtr sound;
  w.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

void playReset(cObjSeq& seq, const char* track) {
  if (QelObjSeq* s = seq.get()) s->playTrack(hashName(track), "", true);
}

}  // namespace

cGmkWork33::cGmkWork33(int32_t a, int32_t b, int32_t c, int32_t d, int32_t extra) : cGmkWork(a, b, c, d, extra) {
  setWorkDef(kWorkDef);
}

void cGmkWork33::start() {
  setLinkFlipScale(true);
  const float s = std::fabs(mObjController.mScale.x);
  mObjController.mScale.x = isFacingLeft() ? -s : s;
}

bool cGmkWork33::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

cGmkWork33_Wormhole* cGmkWork33_Wormhole::create(const QelVec3& position, float openTime) {
  cGmkWork33_Wormhole* hole = new cGmkWork33_Wormhole;
  // The position must be set before start, which raises the hole from wherever it stands at that
  // moment.
  placeAt(hole, position, 0);
  hole->start();
  hole->attachToLayer(kTaskGroup, nullptr);
  // coActShowIdle reads this when its wait begins, so it has to be in place before that action
  // first runs.
  hole->mOpenTime = openTime;
  if (cGameManager* game = getGameManager(); game != nullptr && game->mWarp) game->mWarp->mWormhole = 0;
  return hole;
}

void cGmkWork33_Wormhole::start() {
  cGmkWork33::start();
  mSeq.load(kPackage, this, kDrawLayer);
  QelVec3 p = mObjController.mPosition;
  // The rise is added to the current position, so a second call to start would lift the hole
  // again.
  p.y += kRise;
  setControllerPosition(p);
  changeAction(&cGmkWork33_Wormhole::coActShowIdle, "coActShowIdle", new QelCoArgscoActShowIdle);
}

bool cGmkWork33_Wormhole::coActHideIdle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActHideIdle);
  QEL_CO_END();
}

bool cGmkWork33_Wormhole::coActOpen(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActOpen);
  QEL_CO_END();
}

bool cGmkWork33_Wormhole::coActShowIdle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActShowIdle);
  playLoose(*this, kOpenSound);
  playReset(mSeq, "Wait_S");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(mOpenTime));
  changeAction(&cGmkWork33_Wormhole::coActClose, "coActClose", new QelCoArgscoActClose);
  QEL_CO_END();
}

bool cGmkWork33_Wormhole::coActClose(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActClose);
  playReset(mSeq, "Close_S");
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // Removal comes only after the closing track has played out; asking for it earlier would cut the
  // animation short.
  requestRemove();
  QEL_CO_END();
}
