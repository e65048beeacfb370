#include "game/pause_screen/cHudWorkPauseMenuLisme.h"

#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cHudWorkPauseMenuLisme, cHudWorkPauseMenuBase)

cHudWorkPauseMenuLisme::cHudWorkPauseMenuLisme(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkPauseMenuPages(a, b, c, d) {
  // A page the table has no rest for opens as the middle page.
  if (mPage > 2) mPage = 1;
  cGameManager* game = getGameManager();
  const bool locked = !(game && game->isGameFlag(kVehicleFlag));
  mFirstPage = locked ? 1 : 0;
  // The locked page is never shown: a menu asked to open there opens on
  // the pilot's page.
  if (mPage < mFirstPage) mPage = mFirstPage;
  mBaseX = baseXFor(mPage);
  mPilotSub = cHudWorkLismeSub::create(this);
  mVehicleSub = cHudWorkOmelleSub::create(this);
  makePageParts(1, "Sub_Pl02_Parts.osb");
  // While locked the vehicle's page is there but not drawn.
  if (locked && mVehicleSub) mVehicleSub->mVisible = 0;
  openPages(b == 0 && !locked);
}

cHudWorkPauseMenuLisme::~cHudWorkPauseMenuLisme() = default;

cHudWorkPauseMenuBase* cHudWorkPauseMenuLisme::create(cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d) {
  auto* menu = new cHudWorkPauseMenuLisme(a, b, c, d);
  if (owner) {
    menu->setContextWord(owner->getContextWord());
    menu->mLayerIndex = owner->mLayerIndex;
  }
  return menu;
}

void cHudWorkPauseMenuLisme::install() { setPauseMenuCreator(1, &cHudWorkPauseMenuLisme::create); }

bool cHudWorkPauseMenuLisme::pilotGone() const { return mPilotSub && mPilotSub->isKill(); }

bool cHudWorkPauseMenuLisme::coAwaitClosed(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The pilot's host clears its end request once its closing has ended
  // and leaves the task tree; the others close alongside and are not
  // waited for.
  for (;;) {
    if (!mPilotSub || mPilotSub->mEndRequest == 0) mFinished = 1;
    if (pilotGone()) {
      for (auto& page : mPages)
        if (page.get() == mPilotSub.get()) page.reset();
      mPilotSub.reset();
      mFinished = 1;
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
