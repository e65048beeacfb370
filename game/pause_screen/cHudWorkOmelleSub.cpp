/*
 * Fills the vehicle base's hooks for this page: which code the focused list reports, what the
 * decide key does there, and where the receiver talk comes from.
 */
#include "game/pause_screen/cHudWorkOmelleSub.h"

#include "game/pause_screen/cHudWorkVantorSub.h"
#include "game/pause_screen/cHudWorkVehicleSubBaseImpl.h"

template class cHudWorkVehicleSubBase<cHudWorkOmelleSubWindows>;

QEL_DEFINE_DTI(cHudWorkOmelleSub, cHudWorkPoseMenuBase)

cHudWorkOmelleSub::cHudWorkOmelleSub(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkVehicleSubBase(a, b, c, d, {2, "Sub_Pl02_Parts.osb", hashName("Omelle")}) {}

cHudWorkOmelleSub::~cHudWorkOmelleSub() = default;

cHudWorkOmelleSub* cHudWorkOmelleSub::create(cHudWork* pauseMenu) {
  return createSubPanel<cHudWorkOmelleSub>(pauseMenu);
}

int32_t cHudWorkOmelleSub::listKeys(cHudWorkSubWinBase* list) {
  // The maneuvers have nothing to decide.
  if (mFocusPanel != kMain) return 0;
  // An empty list gives 0, which is not the locked code, so decide still reaches the list. Code 2
  // only plays the refusal, yet is returned like the others.
  const int32_t code = mMainWin->mRowCount > 0 ? mMainWin->getCursorWeaponNumber() : 0;
  if (isKeyInput(kSubKeyDecide)) {
    if (code == kLockedCode) {
      playSubSound(*this, kSubSoundRefuse);
    } else {
      playSubSound(*this, kSubSoundDecide);
      list->decide();
    }
  }
  return code;
}

// Sub-weapon id 1 gives 4; 0 means no rows.
int32_t cHudWorkOmelleSub::subShortcutCode() { return mSubWin->mRowCount > 0 ? mSubWin->cursorId() + 3 : 0; }

QelTask* cHudWorkOmelleSub::createTalk(cGameManager& game) {
  auto make = cHudWorkVantorSub::talkCreator();
  return make ? make(game) : nullptr;
}
