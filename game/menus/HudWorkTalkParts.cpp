/*
 * Runs the open and close actions of a talk window's frame and of its portrait. startOpen and
 * startClose hand a coroutine to startAction, which stops the running action first, so that one
 * action at a time writes visibility and mState. After its last step an action idles until the
 * next one replaces it. The frame waits for its track to end before it changes mState; the
 * portrait has no such animation and changes it in the first step.
 */
#include "game/menus/HudWorkTalkParts.h"

#include <string>

#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/menus/cMenuSeq.h"
#include "game/menus/cTalkText.h"

namespace HudWorkTalk {

QEL_DEFINE_DTI(cHudWorkTalkBase, cHudWork)
QEL_DEFINE_DTI(cTalkFace, cHudWorkTalkBase)
QEL_DEFINE_DTI(cTalkWindow, cHudWorkTalkBase)

void cHudWorkTalkBase::startAction(Coroutine action, const char* name) {
  // Both stops come before the start: an action left running could still write mState or the
  // visibility after the new one has.
  stopCoroutines(kActionPriority);
  stopCoroutines(kSidePriority);
  mActionHash = hashName(name);
  startCoroutine(action, nullptr, kActionPriority);
}

void cTalkFace::startOpen() { startAction(static_cast<Coroutine>(&cTalkFace::coActionOpen), "coActionOpen"); }
void cTalkFace::startClose() { startAction(static_cast<Coroutine>(&cTalkFace::coActionClose), "coActionClose"); }

void cTalkFace::endPortrait() {
  if (mSeq) mSeq->requestEnd();
  mSeq.reset();
}

void cTalkFace::setFaceType(int32_t type) {
  if (type == mType) return;
  endPortrait();
  // Stored before the range check, so 0 or a type outside the table ends the old portrait, is
  // remembered, and puts nothing in its place.
  mType = type;
  if (type <= 0 || type >= kFaceCount) return;
  const std::string package = kTalkFaces[type].package;
  mSeq = createObjSeq(package.c_str(), nullptr, false);
  mSeq->setLayer(kDrawLayer);
  const std::string track = package.substr(0, package.size() - 4);  // without ".osb"
  mSeq->playTrack(hashName(track.c_str()), mTrackName.c_str(), true, 0.0f);
}

bool cTalkFace::coActionOpen(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QelObjParams::mVisible = 1;
  mState = kOpen;
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cTalkFace::coActionClose(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mSeq) mSeq->mParams.mVisible = 0;
  endPortrait();
  QelObjParams::mVisible = 0;
  mState = kClosed;
  // Without this reset a later setFaceType with the same type would return early and show no
  // portrait.
  mType = 0;
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

cTalkWindow::cTalkWindow(int32_t userWord) : cHudWorkTalkBase(0, 0, 0, 0, userWord) {
  mSeq = createObjSeq("Window.osb", nullptr, false);
  mSeq->setLayer(kDrawLayer);
  QelObjParams::mVisible = 0;
}

void cTalkWindow::startOpen() { startAction(static_cast<Coroutine>(&cTalkWindow::coActionOpen), "coActionOpen"); }
void cTalkWindow::startClose() {
  startAction(static_cast<Coroutine>(&cTalkWindow::coActionClose), "coActionClose");
}

QelVec3 cTalkWindow::getFacePos() {
  QelVec3 pos;
  getNodeLocalPos(mSeq.get(), hashName("Face"), pos);
  return pos;
}

bool cTalkWindow::coActionOpen(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player;);
  QEL_CO_BEGIN();
  QelObjParams::mVisible = 1;
  {
    SoundSPtr sound;
    playSound(sound, kOpenSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  L.player = mSeq->playTrack(hashName("MessageWindow_In"), mTrackName.c_str(), true, 0.0f);
  while (!isTrackDone(L.player.get())) QEL_CO_YIELD();
  mSeq->playTrack(hashName("MessageWindow_Wait"), mTrackName.c_str(), true, 0.0f);
  // Written only once the In track has ended; if startClose replaces this action earlier, kOpen is
  // not set at all.
  mState = kOpen;
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cTalkWindow::coActionClose(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player;);
  QEL_CO_BEGIN();
  {
    SoundSPtr sound;
    playSound(sound, kCloseSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  L.player = mSeq->playTrack(hashName("MessageWindow_Out"), mTrackName.c_str(), true, 0.0f);
  while (!isTrackDone(L.player.get())) QEL_CO_YIELD();
  // Hiding the frame any earlier would cut off the Out track.
  QelObjParams::mVisible = 0;
  mState = kClosed;
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

}  // namespace HudWorkTalk
