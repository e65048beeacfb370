/*
 * Raises one of the guest character's weapon gauges when a hit lands on an enemy or a boss. The
 * player, the gauge array and the view test are reached through a replaceable table of functions.
 * A table given to setSources serves all later calls until it is replaced or resetSources puts the
 * game's own back.
 */
#include "game/actor/cExtraPlayerUtility.h"

#include <algorithm>

#include "game/actor/cHitWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cGameManager.h"

namespace {
cHitWork* currentPlayer() {
  cGameManager* game = getGameManager();
  cWork* player = game != nullptr ? game->getPlayer() : nullptr;
  return player != nullptr ? cHitWork::dtiCast(player) : nullptr;
}
float* guestGauges() {
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  return guest != nullptr ? guest->mWeaponGauge : nullptr;
}
// Bits 16 to 23 of the area code are the view: 1 is a top-view area.
bool topViewArea() {
  cGameManager* game = getGameManager();
  return game != nullptr && ((game->getAreaCode() >> 16) & 0xff) == 1;
}
const cExtraPlayerUtility::Sources kGameSources = {currentPlayer, guestGauges, topViewArea};
cExtraPlayerUtility::Sources sSources = kGameSources;
constexpr uint32_t kEnemyType = 1;
constexpr uint32_t kBossType = 2;
constexpr float kAmounts[] = {0.05f, 0.2f, 1.5f, 2.5f, 5.0f};
}  // namespace

void cExtraPlayerUtility::setSources(const Sources& sources) { sSources = sources; }
void cExtraPlayerUtility::resetSources() { sSources = kGameSources; }

void cExtraPlayerUtility::addWeaponGaugeOnHit(const QelHitContact& contact, int32_t kind) {
  cHitWork* player = sSources.player != nullptr ? sSources.player() : nullptr;
  if (player == nullptr) return;
  cHitWork* receiver = getContactOwnWork(contact);
  if (receiver == nullptr || (receiver->getType() != kEnemyType && receiver->getType() != kBossType)) return;
  // The kind must index kAmounts. Anything outside 0 to 4 adds nothing, even when the hit emptied
  // the receiver.
  if (kind < 0 || kind >= static_cast<int32_t>(std::size(kAmounts))) return;
  float amount = kAmounts[kind];
  if (receiver->isHpEmpty()) {
    const bool topView = sSources.topViewArea != nullptr && sSources.topViewArea();
    // A receiver with no hit points left replaces the table amount: kind 0 then gives 2.5 instead
    // of 0.05, or 5.0 if the player is airborne outside a top-view area.
    amount = topView || player->isGrounded() ? 2.5f : 5.0f;
  }
  float* gauges = sSources.gauges != nullptr ? sSources.gauges() : nullptr;
  if (gauges == nullptr) return;
  // The sum is held within the range, so 98 plus 5 ends at 100.
  gauges[kGaugeIndex] = std::clamp(gauges[kGaugeIndex] + amount, 0.0f, kGaugeMax);
}
