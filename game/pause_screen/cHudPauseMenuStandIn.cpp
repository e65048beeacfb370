/*
 * Shows the map page as a pause menu and reports itself finished once that page has closed. The
 * creator function hands the owner's context and layer to the menu, and the main coroutine passes
 * both on to the page before waiting for a key.
 */
#include "game/pause_screen/cHudPauseMenuStandIn.h"

#include "engine/core/task/QelCoroutine.h"
#include "game/menus/cHudMiniMap.h"

QEL_DEFINE_DTI(cHudPauseMenuStandIn, cHudWorkPauseMenuBase)

cHudPauseMenuStandIn::cHudPauseMenuStandIn() : cHudPauseMenuStandIn(0, 0, 0, 0) {}
cHudPauseMenuStandIn::cHudPauseMenuStandIn(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkPauseMenuBase(a, b, c, d) {}
cHudPauseMenuStandIn::~cHudPauseMenuStandIn() = default;

cHudWorkPauseMenuBase* cHudPauseMenuStandIn::create(cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d) {
  auto* menu = new cHudPauseMenuStandIn(a, b, c, d);
  if (owner) {
    menu->setContextWord(owner->getContextWord());
    menu->mLayerIndex = owner->mLayerIndex;
  }
  return menu;
}

void cHudPauseMenuStandIn::install() {
  for (int32_t set = 0; set < kPauseMenuSetCount; ++set) setPauseMenuCreator(set, &cHudPauseMenuStandIn::create);
}

cHudMiniMap* cHudPauseMenuStandIn::map() const { return mMap.get(); }

bool cHudPauseMenuStandIn::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mMap = cHudMiniMap::createForPause();
  // If no page could be made, the menu goes straight to finished instead of waiting for a key.
  if (mMap) {
    mMap->setContextWord(getContextWord());
    mMap->mLayerIndex = mLayerIndex;
    addChild(mMap.get());
    mMap->QelObjParams::mParent = this;
    // The key that opened the menu is still down this frame.
    QEL_CO_YIELD();
    while (!isKeyInput(kKeyPause) && !isKeyInput(kKeyCancel)) QEL_CO_YIELD();
    // The page is asked to close and is killed only after it reports closed, so its own closing
    // can run to the end.
    mMap->mCloseRequest = 1;
    while (!mMap->mClosed) QEL_CO_YIELD();
    mMap->setKill(true);
    mMap.reset();
  }
  mFinished = 1;
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}
