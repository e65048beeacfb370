#include "game/guest/cPlSkarlePlayerHooks.h"

#include "game/players/cPlSideBase.h"

QEL_DEFINE_DTI(cPlSkarlePlayerHooks, cPlSkarleInformation::cPlayerHooks)

cPlSkarlePlayerHooks::cPlSkarlePlayerHooks(cWork* player) : mPlayer(player) {}

bool cPlSkarlePlayerHooks::isSpecialAction() {
  const cPlSideBase* side = cPlSideBase::dtiCast(mPlayer.get());
  if (side == nullptr) return false;
  const uint8_t state = side->stateCode(0);
  return state == kStateGroundDash || state == kStateRiftSprint;
}
