/*
 * Plays the boss alarm as parallel timelines on one HUD element. coMain runs the screen flashes
 * and decides the lifetime, since it kills the element after the last one. Beside it, one action
 * times the frame by fixed waits, or by the track's own length for a rush, and starts the text and
 * name coroutines. The "Lair" text and the name hold until the action sets mClosing. Apart from
 * that flag the timelines are matched only by their wait lengths, so these must be changed
 * together.
 */
#include "game/hud/cHudBossWarning.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/task/QelFrameState.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScreenMask.h"
#include "game/hud/cHudSeqTools.h"

QEL_DEFINE_DTI(cHudBossWarning, cHudBossBase)

namespace {

// The row of a warning index. An index outside the table (from the
// boss-fight state's table or a script) plays the short form without a
// name; reported once.
const cHudBossBase::WarningRow* rowOf(int32_t index) {
  const cHudBossBase::WarningRow* row = cHudBossBase::warningRow(index);
  static bool reported = false;
  if (!row && !reported) {
    reported = true;
    std::fprintf(stderr, "Boss warning with index %d (valid 0 to 26): it plays the short form without a name\n",
                 index);
  }
  return row;
}

}  // namespace

cHudBossWarning::cHudBossWarning(int32_t a, int32_t b, int32_t c, int32_t d) : cHudBossBase(a, b, c, d) {
  if (const WarningRow* row = rowOf(warningIndex())) {
    mLongForm = row->longForm ? 1 : 0;
    mMaVariant = row->maVariant ? 1 : 0;
  }
  mRush = warningIndex() == kRushWarning ? 1 : 0;
  mSeqs[kFrame] = createObjSeq("Warning_Frame.osb", nullptr, false);
  mSeqs[kText] = createObjSeq("Warning_Text.osb", nullptr, false);
  cApplication* app = getApplication();
  const std::string name = warningPackage(warningIndex(), app ? app->getLanguage() : 0);
  if (!name.empty()) mSeqs[kName] = createObjSeq(name.c_str(), nullptr, false);
  for (QelObjSeq::SPtr& s : mSeqs)
    if (s) s->setLayer(kDrawLayer);
}

cHudBossWarning::SPtr cHudBossWarning::create(int32_t index) {
  SPtr warning(new cHudBossWarning(index, 0, 0, 0));
  warning->attachToLayer(nullptr, kSceneLayer);
  return warning;
}

int32_t cHudBossWarning::flashCount() const {
  if (mLongForm) return 5;
  return mRush ? 1 : 3;
}

uint32_t cHudBossWarning::track(const char* normal, const char* ma) const { return hashName(mMaVariant ? ma : normal); }

void cHudBossWarning::startSeqFade(bool in, int32_t which) {
  // Starts the fade and returns at once. Callers wait out kSeqFadeFrames themselves, since two
  // fades running on one sequence would both write its alpha.
  startCoroutine(in ? &cHudBossWarning::coSeqIn : &cHudBossWarning::coSeqOut, new SeqFadeArgs(which, kSeqFadeFrames),
                 kActionPriority);
}

bool cHudBossWarning::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cScreenMask::SPtr mask; int32_t flash = 0;);
  QEL_CO_BEGIN();
  L.mask = createScreenMask(this);
  if (L.mask) L.mask->setDrawPriority(kMaskPriority);
  if (mRush) changeAction(&cHudBossWarning::coActionZakorush, hashName("coActionZakorush"));
  else changeAction(&cHudBossWarning::coActionMain, hashName("coActionMain"));
  // Without a mask the loop is skipped and the element is killed in its first pass. Each flash
  // takes 32 frames out and 32 back, so the short form lasts about 192 frames and the long one
  // about 320.
  for (L.flash = 0; L.mask && L.flash < flashCount(); ++L.flash) {
    playHudSound(mMaVariant ? kSirenSoundMA : kSirenSound);
    L.mask->startFadeOut(kFlashFrames, 1.0f, 0.0f, 0.0f, kFlashAlpha);
    while (L.mask->isFading()) QEL_CO_YIELD();
    L.mask->startFadeIn(kFlashFrames);
    while (L.mask->isFading()) QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

bool cHudBossWarning::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setHudSeqVisible(seq(kFrame), true);
  playHudTrack(seq(kFrame), track("Open_S", "Open_S_MA"));
  startCoroutine(&cHudBossWarning::coText_Warning, nullptr, kActionPriority);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(48.0f));
  playHudSound(kStingerSound);
  playHudTrack(seq(kFrame), track("Line_S", "Line_S_MA"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(10.0f));
  playHudTrack(seq(kFrame), track("Open_L", "Open_L_MA"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(8.0f));
  // "Lair" reuses the sequence of "Warning". The waits so far add up to 66 frames, just the 48 +
  // 18 that coText_Warning needs to fade its text out; with a shorter lead that fade would hide
  // the new text.
  startCoroutine(&cHudBossWarning::coText_Lair, nullptr, kActionPriority);
  startCoroutine(&cHudBossWarning::coName_Boss, nullptr, kActionPriority);
  // In the long form the nickname takes 18 + 96 + 18 = 132 of these 210 frames and the name's
  // fade-in 18 more, so a shorter wait cuts into the time the name stands.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(mLongForm ? kLongShow : kShortShow));
  playHudSound(kStingerSound);
  playHudTrack(seq(kFrame), track("Line_L", "Line_L_MA"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(36.0f));
  playHudTrack(seq(kFrame), track("Close_L", "Close_L_MA"));
  // Releases coText_Lair and coName_Boss, whose fade-out takes 18 frames, 8 more than the frame
  // stays visible.
  mClosing = 1;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(10.0f));
  setHudSeqVisible(seq(kFrame), false);
  QEL_CO_END();
}

bool cHudBossWarning::coActionZakorush(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player;);
  QEL_CO_BEGIN();
  setHudSeqVisible(seq(kFrame), true);
  L.player = playHudTrack(seq(kFrame), hashName("Zako"));
  startCoroutine(&cHudBossWarning::coText_Warning, nullptr, kActionPriority);
  while (L.player && !QelObjSeq::QelPlayer::isTimeUp(L.player.get())) QEL_CO_YIELD();
  mClosing = 1;
  setHudSeqVisible(seq(kFrame), false);
  QEL_CO_END();
}

bool cHudBossWarning::coText_Warning(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playHudTrack(seq(kText), track("Warning", "Warning_LA"));
  startSeqFade(true, kText);
  // Counted from the start of the fade-in, so the text stands at full alpha for 30 frames.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(48.0f));
  startSeqFade(false, kText);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSeqFadeFrames));
  QEL_CO_END();
}

bool cHudBossWarning::coText_Lair(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playHudTrack(seq(kText), track("Lair", "Lair_MA"));
  startSeqFade(true, kText);
  // Waiting out the fade-in first keeps it from overlapping the fade-out, even if mClosing is
  // already set.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSeqFadeFrames));
  while (!mClosing) QEL_CO_YIELD();
  startSeqFade(false, kText);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSeqFadeFrames));
  QEL_CO_END();
}

bool cHudBossWarning::coName_Boss(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mLongForm) {
    playHudSound(mMaVariant ? kNameSoundMA : kNameSound);
    playHudTrack(seq(kName), hashName("Nickname"));
    startSeqFade(true, kName);
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSeqFadeFrames));
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(96.0f));
    startSeqFade(false, kName);
    // Both tracks share the kName sequence and coSeqOut ends by hiding it, so the name may start
    // only after this wait.
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSeqFadeFrames));
  }
  playHudSound(mMaVariant ? kNameSoundMA : kNameSound);
  playHudTrack(seq(kName), hashName("Name"));
  startSeqFade(true, kName);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSeqFadeFrames));
  while (!mClosing) QEL_CO_YIELD();
  startSeqFade(false, kName);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSeqFadeFrames));
  QEL_CO_END();
}

// Both fades count the application's frame steps; the alpha reaches its
// end in the frame the time reaches the duration, and that frame ends the
// fade (the fade-out hides the sequence then).
bool cHudBossWarning::coSeqIn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f;);
  QEL_CO_BEGIN_ARGS(SeqFadeArgs);
  setHudSeqVisible(seq(A.seq), true);
  for (;;) {
    L.t += qelFrameStep();
    // Time is added before the alpha is written: with steps of 1 over 18 frames the first pass
    // gives 1/18, the ninth 0.5 and the last 1. The cap covers a step that overshoots.
    if (QelObjSeq* s = seq(A.seq)) s->mParams.mLocalColor[3] = std::min(L.t / A.frames, 1.0f);
    if (L.t >= A.frames) break;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudBossWarning::coSeqOut(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f;);
  QEL_CO_BEGIN_ARGS(SeqFadeArgs);
  for (;;) {
    L.t += qelFrameStep();
    // Starts from full alpha whatever the sequence has, so a fade-out begun during a fade-in would
    // first jump to nearly opaque.
    if (QelObjSeq* s = seq(A.seq)) s->mParams.mLocalColor[3] = 1.0f - std::min(L.t / A.frames, 1.0f);
    if (L.t >= A.frames) break;
    QEL_CO_YIELD();
  }
  setHudSeqVisible(seq(A.seq), false);
  QEL_CO_END();
}
