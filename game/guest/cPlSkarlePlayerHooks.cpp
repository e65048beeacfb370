/*
 * Answers the information's questions through two weak links, the player for its action state and
 * the support unit for music, so each call must cope with either being gone.
 */
#include "game/guest/cPlSkarlePlayerHooks.h"

#include "game/guest/cEffSkarle_WarUrn_Base_Control.h"
#include "game/players/cPlSideBase.h"

QEL_DEFINE_DTI(cPlSkarlePlayerHooks, cPlSkarleInformation::cPlayerHooks)

cPlSkarlePlayerHooks::cPlSkarlePlayerHooks(cWork* player, cEffSkarle_WarUrn_Base_Control* unit)
    : mPlayer(player), mUnit(unit) {}

bool cPlSkarlePlayerHooks::isSpecialAction() {
  const cPlSideBase* side = cPlSideBase::dtiCast(mPlayer.get());
  // A player that is not the side-view guest has no special action here.
  if (side == nullptr) return false;
  const uint8_t state = side->stateCode(0);
  return state == kStateGroundDash || state == kStateRiftSprint;
}

bool cPlSkarlePlayerHooks::onPlayBGM(int32_t cue, int32_t packedId) {
  cEffSkarle_WarUrn_Base_Control* unit = mUnit.get();
  // Without a unit the answer is true, the same as in onStopBGM(), while getHeldBGM() falls back
  // to an empty pair.
  return unit == nullptr || unit->onPlayBGM(cue, packedId);
}

bool cPlSkarlePlayerHooks::onStopBGM() {
  cEffSkarle_WarUrn_Base_Control* unit = mUnit.get();
  return unit == nullptr || unit->onStopBGM(mPlayer.get());
}

cPlayerInformationBase::BgmPair cPlSkarlePlayerHooks::getHeldBGM() {
  cEffSkarle_WarUrn_Base_Control* unit = mUnit.get();
  return unit != nullptr ? unit->mSavedBgm : cPlayerInformationBase::BgmPair{};
}

void cPlSkarlePlayerHooks::keepModeCantraSound() {
  if (cEffSkarle_WarUrn_Base_Control* unit = mUnit.get()) unit->mSongKept = 1;
}
