/*
 * Gives the guest information's default answers: music may start and stop, the override is a
 * default-made pair, and the save hooks store and load nothing.
 */
#include "game/guest/cPlayerInformationBase.h"

#include "engine/core/task/QelWorkBase.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cPlayerInformationBase, QelObject)
QEL_DEFINE_DTI(cPlSkarleInformation, cPlayerInformationBase)

bool cPlayerInformationBase::allowBGMPlay(cGameManager*, int32_t, int32_t) { return true; }

bool cPlayerInformationBase::allowBGMStop(cGameManager*) { return true; }

cPlayerInformationBase::BgmPair cPlayerInformationBase::getBGMOverride(cGameManager*) { return {}; }

cPlSkarleInformation* cPlSkarleInformation::getInstance() {
  cGameManager* game = getGameManager();
  // Null without a game manager, so callers test the result, as cPshSkarleT03Control::launch does.
  return game ? game->getGuestInfo() : nullptr;
}

void cPlSkarleInformation::storeSaveData(cDataManager&, int32_t) {}

void cPlSkarleInformation::loadSaveData(cDataManager&, int32_t) {}

void cPlSkarleInformation::setPlayer(QelWorkBase* work) { mPlayer = work; }
