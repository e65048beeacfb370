/*
 * Drives the charge's message window through a chain of actions: coMain hands over to
 * coActionStart, which plays the slide-in and the idle track and then parks in coActionWait. The
 * bar stands outside that chain, as setCount picks its track straight from the press count.
 * startOut switches to coActionOut, which changes draw layers and leaves the playing tracks alone.
 */
#include "game/hud/cHudWorkAxelBlastTalk.h"

#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudSeqTools.h"

QEL_DEFINE_DTI(cHudWorkAxelBlastTalk, cHudWork)

namespace {

// Ordered by step: step n is found at index n - 1, because step 0 hides the bar and has no track.
constexpr uint32_t kStepTracks[cHudWorkAxelBlastTalk::kStepCount] = {
    hashName("01"), hashName("02"), hashName("03"), hashName("04"), hashName("05"), hashName("06"),
    hashName("07"), hashName("08"), hashName("09"), hashName("10"), hashName("11"), hashName("12"),
    hashName("13"), hashName("14"), hashName("15"), hashName("16"), hashName("17"),
};

}  // namespace

cHudWorkAxelBlastTalk::cHudWorkAxelBlastTalk(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {
  loadWindow();
  if (cGameManager* game = getGameManager()) game->getDemo()->registWork(hashName("HUD_AXEL_BLAST_TALK"), this);
}

void cHudWorkAxelBlastTalk::loadWindow() {
  // Only the second language has a window of its own.
  cApplication* app = getApplication();
  // Without an application the default package is used.
  const char* package = app && app->getLanguage() == 1 ? "Demo_Window_En.osb" : "Demo_Window.osb";
  mWindow.load(package, this, kDrawLayer);
  mBar.load(package, this, kDrawLayer);
}

cHudWorkAxelBlastTalk::SPtr cHudWorkAxelBlastTalk::create(const QelVec3& position) {
  SPtr talk(new cHudWorkAxelBlastTalk(0, 0, 0, 0));
  talk->setControllerPosition(QelVec3(position.x, position.y - kDrop, position.z));
  return talk;
}

// Truncation keeps the bar hidden for the first seven presses: 7 / 120 x 17 is 0.99, step 0, while
// 8 presses give 1.13, step 1. 60 presses give step 8, and step 17 needs the full 120.
void cHudWorkAxelBlastTalk::setCount(int32_t count) {
  if (count == mShownCount) return;
  mShownCount = count;
  // The count comes from the demo's presses; a step outside 0 to 17 would
  // name no track.
  int32_t step = static_cast<int32_t>(static_cast<float>(count) / kFullCount * kStepCount);
  // A count above 120 stays on the last track: 130 would give step 18, one past the table.
  if (step > kStepCount) step = kStepCount;
  if (step <= 0) {
    setHudSeqVisible(mBar.get(), false);
    return;
  }
  setHudSeqVisible(mBar.get(), true);
  mBar.play(kStepTracks[step - 1]);
}

void cHudWorkAxelBlastTalk::startOut() { changeAction(&cHudWorkAxelBlastTalk::coActionOut, hashName("coActionOut")); }

bool cHudWorkAxelBlastTalk::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cHudWorkAxelBlastTalk::coActionStart, hashName("coActionStart"));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudWorkAxelBlastTalk::coActionStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mWindow.play(hashName("MessageWindow_In"));
  while (!isHudSeqEnded(mWindow.get())) QEL_CO_YIELD();
  // Follows only once the slide-in has ended, as playing it earlier would cut the slide short.
  mWindow.play(hashName("MessageWindow_Wait"));
  changeAction(&cHudWorkAxelBlastTalk::coActionWait, hashName("coActionWait"));
  QEL_CO_END();
}

bool cHudWorkAxelBlastTalk::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudWorkAxelBlastTalk::coActionOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelObjSeq* s = mWindow.get()) s->setLayer(kOutLayer);
  if (QelObjSeq* s = mBar.get()) s->setLayer(kOutLayer);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}
