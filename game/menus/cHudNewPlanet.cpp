/*
 * Drives one HUD element through coroutines that hand over to one another by changeAction.
 * coInitialize loads the sequence paused and hidden, coMain picks the first action and then
 * watches for kFinish, and the warp demo's two actions alternate, each stepping on when the
 * owner's bit appears in mFlags.
 */
#include "game/menus/cHudNewPlanet.h"

#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/hud/cHudSeqTools.h"

QEL_DEFINE_DTI(cHudNewPlanet, cHudWork)

cHudNewPlanet::SPtr cHudNewPlanet::create(uint8_t mode) {
  SPtr element(new cHudNewPlanet(mode, 0, 0, 0));
  element->attachToLayer(::getCurrentScene(), kSceneLayer);
  return element;
}

void cHudNewPlanet::playTrack(const char* track) {
  // One flag serves all tracks, so a second missing track goes unreported; play is still tried on
  // each call.
  if (mSeq.play(hashName(track)) || mReportedTrack) return;
  std::fprintf(stderr, "new planet: \"%s\" has no track \"%s\"; the element waits for its finish bit\n", kPackage,
               track);
  mReportedTrack = true;
}

void cHudNewPlanet::setShown(bool shown) { setHudSeqVisible(mSeq.get(), shown); }

bool cHudNewPlanet::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.load(kPackage, this, kDrawLayer);
  playTrack("Warp_Demo");
  if (QelObjSeq* seq = mSeq.get()) seq->pause();
  setShown(false);
  // Bits set before this point are lost, kFinish included, so the owner's requests belong after
  // initialisation.
  mFlags = 0;
  QEL_CO_END();
}

bool cHudNewPlanet::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mCreateArgs[0] == kNotice) changeAction(&cHudNewPlanet::coActionMain, hashName("coActionMain"));
  else changeAction(&cHudNewPlanet::coActionStayWarpDemo, hashName("coActionStayWarpDemo"));
  while (!(mFlags & kFinish)) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cHudNewPlanet::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setShown(true);
  playTrack("New_Frame");
  if (QelObjSeq* seq = mSeq.get()) seq->resume();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(4.0f));
  playHudSound(kNoticeSounds[0]);
  // The waits add up: the second sound comes at 4 + 53 = 57, while kDone waits for the sequence
  // itself to end.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(53.0f));
  playHudSound(kNoticeSounds[1]);
  while (!isHudSeqEnded(mSeq.get())) QEL_CO_YIELD();
  mFlags |= kDone;
  QEL_CO_END();
}

bool cHudNewPlanet::coActionStayWarpDemo(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // kFinish is left out of the mask, so a request to end survives. A kShow set together with
  // kReturn is cleared here.
  mFlags &= ~(kShow | kPlay | kDone | kReturn);
  playTrack("Warp_Demo");
  while (!mSeq.get() || !mSeq.get()->player() || mSeq.get()->player()->mEnded) QEL_CO_YIELD();
  mSeq.get()->pause();
  setShown(false);
  while (!(mFlags & kShow)) QEL_CO_YIELD();
  changeAction(&cHudNewPlanet::coActionPlayWarpDemo, hashName("coActionPlayWarpDemo"));
  QEL_CO_END();
}

bool cHudNewPlanet::coActionPlayWarpDemo(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setShown(true);
  playTrack("Warp_Demo");
  if (QelObjSeq* seq = mSeq.get()) seq->pause();
  while (!(mFlags & kPlay)) QEL_CO_YIELD();
  if (QelObjSeq* seq = mSeq.get()) seq->resume();
  playHudSound(kWarpSounds[0]);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(71.0f));
  playHudSound(kWarpSounds[1]);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(36.0f));
  // Reached 71 + 36 = 107 after the resume, by count and not by the sequence's end.
  mFlags |= kDone;
  while (!(mFlags & kReturn)) QEL_CO_YIELD();
  changeAction(&cHudNewPlanet::coActionStayWarpDemo, hashName("coActionStayWarpDemo"));
  QEL_CO_END();
}
