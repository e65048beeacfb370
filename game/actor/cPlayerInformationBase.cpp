/*
 * Keeps the guest character's charges, weapons, gauges and shortcut slots as live fields, copies
 * them from and to bytes of the game record, and answers the scenes' music questions. Loading
 * resets first and then overwrites what the record holds, while storing writes those fields to
 * both the record and the resume copy. Music questions go through the hooks of the linked player;
 * without usable hooks the scene gets the permissive default. The links to player and hooks are
 * weak, so they are tested at each use.
 */
#include "game/actor/cPlayerInformationBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/task/QelWorkBase.h"
#include "game/actor/cActWork.h"
#include "game/actor/cHitWork.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cPlayerInformationBase, QelObject)
QEL_DEFINE_DTI(cPlSkarleInformation, cPlayerInformationBase)
QEL_DEFINE_DTI(cPlSkarleInformation::cPlayerHooks, QelObject)

static_assert(cPlSkarleInformation::kRecSp == cGameManager::kRecGauge);
static_assert(cPlSkarleInformation::kRecTopGauge == cGameManager::kRecCounterGauge);
static_assert(cPlSkarleInformation::kRecTopWeapon == cGameManager::kRecPilotSubWeapon);
static_assert(cPlSkarleInformation::kRecSideWeapon == cGameManager::kRecVehicleMainWeapon2Ammo);
static_assert(cPlSkarleInformation::kRecDashCharges == cGameManager::kRecVehicle2Ammo);
static_assert(cPlSkarleInformation::kRecTopSlot2 == cGameManager::kRecShortcuts);
// Slot byte 61 is the highest record offset used here, so this one bound covers the others too.
static_assert(cPlSkarleInformation::kRecSideSlot1 < cGameManager::kRecordSize);

void cPlayerInformationBase::loadSaveData(cGameManager& game) { resetGameInfo(game); }

void cPlayerInformationBase::storeSaveData(cGameManager&) {}

void cPlayerInformationBase::resetGameInfo(cGameManager&) {}

bool cPlayerInformationBase::allowBGMPlay(cGameManager*, int32_t, int32_t) { return true; }

bool cPlayerInformationBase::allowBGMStop(cGameManager*) { return true; }

cPlayerInformationBase::BgmPair cPlayerInformationBase::getBGMOverride(cGameManager*) { return {}; }

cPlSkarleInformation* cPlSkarleInformation::getInstance() {
  cGameManager* game = getGameManager();
  return game ? game->getGuestInfo() : nullptr;
}

namespace {

// Without a game manager a flag reads as unset, which gives full weapon costs and the base charge
// maximum.
bool gameFlag(int32_t flag) {
  cGameManager* game = getGameManager();
  return game != nullptr && game->isGameFlag(flag);
}

// The record bytes of the shortcut slots, in slot order.
constexpr uint32_t kSlotBytes[cPlSkarleInformation::kShortcutSlots] = {
    cPlSkarleInformation::kRecSideSlot0, cPlSkarleInformation::kRecSideSlot1, cPlSkarleInformation::kRecTopSlot2,
    cPlSkarleInformation::kRecTopSlot3};

// A byte from a save indexes a table; outside it the field loads as 0.
int32_t checkedIndex(const char* what, uint8_t value, int32_t limit) {
  // The limit is exclusive: with 6 side weapons, 5 passes and 6 loads as 0.
  if (value < limit) return value;
  std::fprintf(stderr, "Guest save data: %s %u is out of range (0 to %d); it loads as 0\n", what, value, limit - 1);
  return 0;
}

}  // namespace

// Needs mKind set beforehand, since the SP maximum depends on it. Selected weapons and shortcut
// slots stay as they are.
void cPlSkarleInformation::resetGameInfo(cGameManager& game) {
  game.mGameRecord[kRecSp] = static_cast<uint8_t>(getPlayerMaxGauge(mKind));
  mDashCharges = getSkarleDashChargeMax();
  mDashTimer = 0.0f;
  mTopGauge = kGaugeMax;
  std::fill(std::begin(mWeaponGauge), std::end(mWeaponGauge), kGaugeMax);
}

void cPlSkarleInformation::loadSaveData(cGameManager& game) {
  // Fills in what the record bytes below don't cover: the weapon gauges and the dash timer. It
  // also sets the SP byte to its maximum.
  resetGameInfo(game);
  const uint8_t* record = game.mGameRecord;
  // The maximum counts game flags, so those must be in place before this runs.
  const int32_t max = getSkarleDashChargeMax();
  mDashCharges = record[kRecDashCharges];
  if (mDashCharges > max) {
    std::fprintf(stderr, "Guest save data: %d dash charges are above the maximum %d; they load as %d\n", mDashCharges,
                 max, max);
    mDashCharges = max;
  }
  mSideWeapon = checkedIndex("side weapon", record[kRecSideWeapon], kSideWeapons);
  mTopWeapon = checkedIndex("top weapon", record[kRecTopWeapon], kTopWeapons);
  mTopGauge = record[kRecTopGauge];
  for (int32_t slot = 0; slot < kShortcutSlots; ++slot) {
    const int32_t weapons = slot < kFirstTopSlot ? kSideWeapons : kTopWeapons;
    const uint8_t value = record[kSlotBytes[slot]];
    // Slot values are one-based, so the count itself is valid: in a side slot 6 selects weapon 5,
    // and 7 loads as empty.
    if (value > weapons) {
      std::fprintf(stderr, "Guest save data: shortcut slot %d holds %u, above the view's %d weapons; it loads empty\n",
                   slot, value, weapons);
    }
    mShortcut[slot] = value > weapons ? 0 : value;
  }
}

// Weapon gauges and the dash timer are not stored; a later load starts them afresh.
void cPlSkarleInformation::storeSaveData(cGameManager& game) {
  // A gauge that is not a number or left its range would wrap in the byte.
  const float top = std::isfinite(mTopGauge) ? std::clamp(mTopGauge, 0.0f, kGaugeMax) : 0.0f;
  for (uint8_t* record : {game.mGameRecord, game.mResume}) {
    record[kRecDashCharges] = static_cast<uint8_t>(std::clamp(mDashCharges, 0, 255));
    record[kRecSideWeapon] = static_cast<uint8_t>(std::clamp(mSideWeapon, 0, 255));
    record[kRecTopWeapon] = static_cast<uint8_t>(std::clamp(mTopWeapon, 0, 255));
    // The cast drops the fraction: a gauge of 57.9 is stored as 57.
    record[kRecTopGauge] = static_cast<uint8_t>(top);
    for (int32_t slot = 0; slot < kShortcutSlots; ++slot) record[kSlotBytes[slot]] = mShortcut[slot];
  }
}

void cPlSkarleInformation::setPlayer(QelWorkBase* work) { mPlayer = work; }

// The hooks are held weakly, so the caller must keep them alive. They take effect once setPlayer
// has linked the same work, in either order of the two calls.
void cPlSkarleInformation::setPlayerHooks(QelWorkBase* work, cPlayerHooks* hooks) {
  mHooksPlayer = work;
  mHooks = hooks;
}

cPlSkarleInformation::cPlayerHooks* cPlSkarleInformation::liveHooks() const {
  QelWorkBase* player = mPlayer.get();
  // The null test comes first because two expired links would both be null and compare equal.
  if (player == nullptr || player != mHooksPlayer.get()) return nullptr;
  cHitWork* hit = cHitWork::dtiCast(player);
  if (hit == nullptr || hit->isHpEmpty()) return nullptr;
  if (hit->mWorkDef != kDefSide && hit->mWorkDef != kDefTop) return nullptr;
  return mHooks.get();
}

bool cPlSkarleInformation::allowBGMPlay(cGameManager*, int32_t cue, int32_t packedId) {
  cPlayerHooks* hooks = liveHooks();
  return hooks == nullptr || hooks->onPlayBGM(cue, packedId);
}

bool cPlSkarleInformation::allowBGMStop(cGameManager*) {
  cPlayerHooks* hooks = liveHooks();
  return hooks == nullptr || hooks->onStopBGM();
}

cPlayerInformationBase::BgmPair cPlSkarleInformation::getBGMOverride(cGameManager*) {
  cPlayerHooks* hooks = liveHooks();
  return hooks != nullptr ? hooks->getHeldBGM() : BgmPair{};
}

// Unlike liveHooks this ignores hit points, and it accepts the side-view guest alone.
bool cPlSkarleInformation::isSpecialActionState() const {
  cPlayerHooks* hooks = mPlayer.get() == mHooksPlayer.get() ? mHooks.get() : nullptr;
  cHitWork* player = cHitWork::dtiCast(mPlayer.get());
  return hooks != nullptr && player != nullptr && player->mWorkDef == kDefSide && hooks->isSpecialAction();
}

void cPlSkarleInformation::keepModeCantraSound() {
  cHitWork* player = cHitWork::dtiCast(mPlayer.get());
  if (player == nullptr || player != mHooksPlayer.get()) return;
  if (cPlayerHooks* hooks = mHooks.get()) hooks->keepModeCantraSound();
}

// A cost above the gauge's content empties it without a report, so ask canPayWeaponCost first. An
// index outside the table draws on gauge 0.
void cPlSkarleInformation::payFromGauge(int32_t index, float cost) {
  gauge(index) = std::clamp(gauge(index) - cost, 0.0f, kGaugeMax);
}

float cPlSkarleInformation::getWeaponCost(int32_t gauge) const {
  constexpr int32_t kHalfCostFlag = 362;
  cActWork* player = cActWork::dtiCast(mPlayer.get());
  // This return comes before the flag test, so the cost without a player is not halved.
  if (player == nullptr) return 20.0f;
  float cost = 20.0f;
  if (gauge == kCantraGauge) {
    // At 0.08 a frame a full gauge of 100 lasts about 1250 frames, or twice that at half cost.
    cost = 0.08f;
  } else if (player->getViewType() == cActWork::kViewTop) {
    if (gauge == 6) cost = 15.0f;
    if (gauge == 7) cost = 25.0f;
  } else {
    // The same gauge can cost differently by view: gauge 3 takes 30 here but the default 20 in the
    // top view.
    if (gauge == 3) cost = 30.0f;
    if (gauge == 4) cost = 25.0f;
  }
  return gameFlag(kHalfCostFlag) ? cost * 0.5f : cost;
}

// A negative n spends charges. With a maximum of 4, adding 3 to 2 gives 4.
int32_t cPlSkarleInformation::addDashCharges(int32_t n) {
  mDashCharges = std::clamp(mDashCharges + n, 0, static_cast<int32_t>(getSkarleDashChargeMax()));
  return mDashCharges;
}

void cPlSkarleInformation::setDashCharges(int32_t n) {
  mDashCharges = std::min(std::max(n, 0), static_cast<int32_t>(getSkarleDashChargeMax()));
}

void cPlSkarleInformation::addAllWeaponGauges(float v) {
  for (float& g : mWeaponGauge) g = std::clamp(g + v, 0.0f, kGaugeMax);
}

int32_t cPlSkarleInformation::sideGaugeOf(int32_t weapon) { return weapon >= 0 && weapon < kSideWeapons ? weapon : 0; }

int32_t cPlSkarleInformation::topGaugeOf(int32_t weapon) {
  // Top weapons 0 and 1 share gauges 0 and 1 with the side view, so firing them in one view drains
  // them for the other; weapons 2 to 4 have gauges 6 to 8 to themselves.
  constexpr int32_t kTopGauges[kTopWeapons] = {0, 1, 6, 7, 8};
  return weapon >= 0 && weapon < kTopWeapons ? kTopGauges[weapon] : 0;
}

uint8_t getSkarleDashChargeMax() {
  // The result runs from 3 to 6; with two of the flags set it is 5.
  uint8_t max = 3;
  for (int32_t flag : {355, 357, 432})
    if (gameFlag(flag)) ++max;
  return max;
}
