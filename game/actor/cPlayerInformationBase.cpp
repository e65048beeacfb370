#include "game/actor/cPlayerInformationBase.h"

#include "engine/core/task/QelWorkBase.h"
#include "game/actor/cActWork.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cPlayerInformationBase, QelObject)
QEL_DEFINE_DTI(cPlSkarleInformation, cPlayerInformationBase)

bool cPlayerInformationBase::allowBGMPlay(cGameManager*, int32_t, int32_t) { return true; }

bool cPlayerInformationBase::allowBGMStop(cGameManager*) { return true; }

cPlayerInformationBase::BgmPair cPlayerInformationBase::getBGMOverride(cGameManager*) { return {}; }

cPlSkarleInformation* cPlSkarleInformation::getInstance() {
  cGameManager* game = getGameManager();
  return game ? game->getGuestInfo() : nullptr;
}

void cPlSkarleInformation::storeSaveData(cDataManager&, int32_t) {}

void cPlSkarleInformation::loadSaveData(cDataManager&, int32_t) {}

void cPlSkarleInformation::setPlayer(QelWorkBase* work) { mPlayer = work; }

namespace {

bool gameFlag(int32_t flag) {
  cGameManager* game = getGameManager();
  return game != nullptr && game->isGameFlag(flag);
}

}  // namespace

float cPlSkarleInformation::getWeaponCost(int32_t gauge) const {
  constexpr int32_t kCantraGauge = 1, kHalfCostFlag = 362;
  cActWork* player = cActWork::dtiCast(mPlayer.get());
  if (player == nullptr) return 20.0f;
  float cost = 20.0f;
  if (gauge == kCantraGauge) {
    cost = 0.08f;
  } else if (player->getViewType() == cActWork::kViewTop) {
    if (gauge == 6) cost = 15.0f;
    if (gauge == 7) cost = 25.0f;
  } else {
    if (gauge == 3) cost = 30.0f;
    if (gauge == 4) cost = 25.0f;
  }
  return gameFlag(kHalfCostFlag) ? cost * 0.5f : cost;
}

uint8_t getSkarleDashChargeMax() {
  uint8_t max = 3;
  for (int32_t flag : {355, 357, 432})
    if (gameFlag(flag)) ++max;
  return max;
}
