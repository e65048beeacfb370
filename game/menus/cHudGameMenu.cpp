/*
 * Runs a pause menu as a child and passes on its result. The constructor makes the menu, coMain
 * plays the sound and starts coActionMain, and that action waits for mFinished before it publishes
 * the page and the done flag.
 */
#include "game/menus/cHudGameMenu.h"

#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/pause_screen/cHudWorkPauseMenuBase.h"

QEL_DEFINE_DTI(cHudGameMenu, cHudWork)

cHudGameMenu::cHudGameMenu() : cHudGameMenu(0, 0, 0, 0) {}

cHudGameMenu::cHudGameMenu(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {
  // Three codes share a set: 0 to 2 give 0, 5 gives 1 and 6 gives 2.
  const uint8_t pilotSet = static_cast<uint8_t>(a / 3);
  mPauseMenu = createPauseMenu(pilotSet, this, a, b, c, d);
  if (mPauseMenu) {
    addChild(mPauseMenu.get());
    mPauseMenu->QelObjParams::mParent = this;
    return;
  }
  // Nothing would ever finish: the game would stay in its menu. The host is
  // done at once with the page it was asked to open on.
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "game menu: pilot code %d has no pause menu; the menu closes at once\n", a);
  }
  mPage = static_cast<uint8_t>(c);
  mDone = 1;
}

cHudGameMenu::~cHudGameMenu() = default;

cHudWorkPauseMenuBase* cHudGameMenu::pauseMenu() const { return mPauseMenu.get(); }

bool cHudGameMenu::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    SoundSPtr sound;
    playSound(sound, kOpenSound, kMenuSoundGroup, 0.0f, kSoundPriority);
  }
  // The waiting runs as an action beside this coroutine, which then merely yields.
  changeAction(&cHudGameMenu::coActionMain, hashName("coActionMain"));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudGameMenu::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mPauseMenu && !mPauseMenu->mFinished) QEL_CO_YIELD();
  // Copied before mDone is set, so a caller that sees isDone() also reads the final page.
  if (mPauseMenu) mPage = mPauseMenu->mPage;
  mDone = 1;
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cHudGameMenu::addResources(std::vector<QelString>& list, int32_t pilotSet, int32_t language) {
  if (pilotSet != 2) return;
  // Adds one entry that joins three package names with bars. Any language but 0 takes the "_En"
  // names; the parts package is common.
  list.emplace_back(language == 0 ? "Addon:1:Sub_Pl03_Skalre.osb|Addon:1:Sub_Pl03_GiantPibbo.osb|"
                                    "Addon:1:Sub_Pl03_Parts.osb"
                                  : "Addon:1:Sub_Pl03_Skalre_En.osb|Addon:1:Sub_Pl03_GiantPibbo_En.osb|"
                                    "Addon:1:Sub_Pl03_Parts.osb");
}
