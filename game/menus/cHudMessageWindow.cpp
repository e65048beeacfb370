/*
 * Runs a message popup from opening to removal. create allows one window, makes sure its text
 * table is loaded and attaches it to the scene; coMain then pauses, opens, waits for an answer,
 * closes, ends the pause and kills the window.
 */
#include "game/menus/cHudMessageWindow.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/cTextRes.h"
#include "game/events/cTextResUpdater.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cApplication.h"
#include "game/flow/cPauseBaseState.h"
#include "game/flow/cPauseStates.h"

QEL_DEFINE_DTI(cHudMessageWindow, cHudPopupWindow)

namespace {
// Weak, so it does not keep the window alive and reads as null again once the window is gone.
QelTWeakPointer<cHudMessageWindow> gCurrent;
}

bool cHudMessageWindow::isOpen() { return gCurrent.get() != nullptr; }
cHudMessageWindow* cHudMessageWindow::current() { return gCurrent.get(); }

cHudMessageWindow* cHudMessageWindow::create(const char* label) {
  if (isOpen()) return nullptr;
  SPtr window(new cHudMessageWindow(1, 0, 0, 0));
  gCurrent = window;
  if (!cTextRes::find(textTableHash(kTable))) {
    cTextResUpdater::SPtr loader(new cTextResUpdater(kTable, cTextResUpdater::kWaited));
    // The loader goes out of scope with this block; the window's own reference keeps the table.
    window->mTable = loader->resource();
  }
  window->setup(kTable, label, kDrawLayer);
  window->attachToLayer(nullptr, kSceneLayer);
  // Without a scene nothing holds the window, and it is gone on return.
  return window->getParent() ? window.get() : nullptr;
}

bool cHudMessageWindow::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cPauseControl<cPauseMenuState> pause; int32_t result = 0;);
  QEL_CO_BEGIN();
  L.pause.start();
  open(0);
  while (isAction("coOpen")) QEL_CO_YIELD();
  // Decide and cancel both dismiss it.
  while (!updateSelect(getCurrentApplication(), L.result)) QEL_CO_YIELD();
  close();
  while (isAction("coClose")) QEL_CO_YIELD();
  // The pause lasts until the closing has finished, so the scene does not resume behind a window
  // still on screen.
  L.pause.state()->mActive = false;
  setKill(true);
  QEL_CO_END();
}
