/*
 * Fills the hooks of the shared vehicle page for the tank: deciding in a list, the shortcut codes,
 * the achievement for the wormhole and the task of the receiver talk.
 */
#include "game/pause_screen/cHudWorkVantorSub.h"

#include "engine/core/object/QelSAchievement.h"
#include "game/pause_screen/cHudWorkVehicleSubBaseImpl.h"

template class cHudWorkVehicleSubBase<cHudWorkVantorSubWindows>;

QEL_DEFINE_DTI(cHudWorkVantorSub, cHudWorkPoseMenuBase)

namespace {
// One pointer serves all pages. While it is null createTalk answers null, and coActionTalk ends
// after a frame.
cHudWorkVantorSub::TalkCreator sTalkCreator = nullptr;
}  // namespace

void cHudWorkVantorSub::setTalkCreator(TalkCreator creator) { sTalkCreator = creator; }
cHudWorkVantorSub::TalkCreator cHudWorkVantorSub::talkCreator() { return sTalkCreator; }

cHudWorkVantorSub::cHudWorkVantorSub(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkVehicleSubBase(a, b, c, d, {1, kSubPartsPackage, hashName("Terrun-Vantor")}) {}

cHudWorkVantorSub::~cHudWorkVantorSub() = default;

cHudWorkVantorSub* cHudWorkVantorSub::create(cHudWork* pauseMenu) {
  return createSubPanel<cHudWorkVantorSub>(pauseMenu);
}

// The decision is passed on before the weapon number is read. Maneuvers answer 0, so their rows
// are never offered to a shortcut button.
int32_t cHudWorkVantorSub::listKeys(cHudWorkSubWinBase* list) {
  if (decideKey()) list->decide();
  return mFocusPanel == kMain ? mMainWin->getCursorWeaponNumber() : 0;
}

int32_t cHudWorkVantorSub::subShortcutCode() { return mSubWin->getShortcutCode(); }

void cHudWorkVantorSub::onWormhole() {
  // Without the store's interface the unlock makes no call.
  if (getGameManager()) qelUnlockAchievement(kWormholeAchievement);
}

QelTask* cHudWorkVantorSub::createTalk(cGameManager& game) { return sTalkCreator ? sTalkCreator(game) : nullptr; }
