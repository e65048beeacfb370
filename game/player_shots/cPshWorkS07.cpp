#include "game/player_shots/cPshWorkS07.h"

#include "game/player_shots/cPshSideShotMaker.h"

QEL_DEFINE_DTI(cPshWorkS07Control, cPshWorkSideControlBase)

namespace {
cPshSideShotMaker* gMaker = nullptr;
}  // namespace

void setSideShotMaker(cPshSideShotMaker* maker) { gMaker = maker; }

QelWorkBase::SPtr makeSideShot(int32_t kind, cWork* shooter) {
  return gMaker != nullptr ? gMaker->makeShot(kind, shooter) : QelWorkBase::SPtr();
}

cPshWorkS07Control::cPshWorkS07Control() : mCount(new cPshSideCountControl) { mWeaponType = 0; }

bool cPshWorkS07Control::fire(cWork* shooter) {
  mCount->removeEndedShots();
  if (mCount->count() >= kMaxCrushers) return false;
  if (QelWorkBase::SPtr shot = makeSideShot(cPshSideShotMaker::kCrusher, shooter))
    registerShotInCountControl(mCount.get(), shot.get());
  return true;
}
