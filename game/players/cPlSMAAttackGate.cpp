// The attack gate every vehicle shares: which main and sub attacks may fire
// now, by the attack keys or by the two shortcut buttons, under the live-shot
// limits of the ten counters and the SP-exhausted restriction.
#include "game/actor/cPlShortcut.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/players/cPlSMABase.h"

namespace {

// Shortcut codes: 1 to 3 name main types 0 to 2, 4 to 10 sub weapons 0 to 6.
constexpr uint8_t kFirstMainCode = 1, kLastMainCode = 3, kFirstSubCode = 4, kLastSubCode = 10;
constexpr int32_t kShortcutCount = 2;

// Gives 0 when there is no game manager, so the main and sub selections both fall back to type 0.
uint8_t recordByte(uint32_t offset) {
  cGameManager* game = getGameManager();
  return game != nullptr ? game->recordByte(offset) : 0;
}

}  // namespace

// Door entry, escape, burn spark and spiral each shut the main attack off. Otherwise it waits for
// mMainAttackCooldown, which updateTimers counts down every frame.
bool cPlSMABase::canMainAttack() {
  if (hasState(kStateDoorEntry | kStateEscape | kStateBurnSpark | kStateSpiral)) return false;
  return mMainAttackCooldown <= 0.0f;
}

// A type is refused once its live shots reach the limit: type 0 may have 3 alive, type 1 may have
// 18. Other types are not held back by a count.
bool cPlSMABase::canFireMainType(int32_t type) {
  if (type == 0) return mShotCounters[0] < getShotLimit(0);
  if (type == 1) return mShotCounters[1] < getShotLimit(1);
  return true;
}

// Exhaustion forces type 0 without touching the record, so the selected weapon is back as soon as
// the restriction ends.
int32_t cPlSMABase::getMainType() {
  if (isExhausted()) return 0;
  return recordByte(cGameManager::kRecVehicleMainWeapon);
}

bool cPlSMABase::checkMainAttackKey() {
  if (!canMainAttack()) return false;
  const int32_t type = getMainType();
  if (!canFireMainType(type)) return false;
  // A triggered type needs a fresh press; the others keep firing while the key is held.
  return isMainTypeTriggered(type) ? isKeyInput(kKeyAttack1) : isKeyHold(kKeyAttack1);
}

bool cPlSMABase::canSubAttack() { return !hasState(kStateDoorEntry | kStateEscape); }

bool cPlSMABase::canFireSubType(int32_t type) {
  // While exhausted only type 6 is open, and only with kStateFullAbCharge set. This return comes
  // before the state tests and the counters, so neither applies to an exhausted vehicle.
  if (isExhausted()) return type == 6 && hasState(kStateFullAbCharge);
  if (type == 2 && hasState(kStateSpiral)) return false;
  if (hasState(kStateBurnSpark | kStateSpiral)) return false;
  switch (type) {
    case 0:
      return mShotCounters[4] < getShotLimit(4);
    case 1:
      return mShotCounters[5] < getShotLimit(5);
    case 2:
      return true;
    case 3:
      // Types 3, 4 and 5 use counters 8, 6 and 7, so the counter does not follow from the type by
      // a fixed offset. A shot has to be counted under the same index or its limit has no effect
      // here.
      return mShotCounters[8] < getShotLimit(8);
    case 4:
      return mShotCounters[6] < getShotLimit(6);
    case 5:
      return mShotCounters[7] < getShotLimit(7);
    default:
      return true;
  }
}

bool cPlSMABase::checkSubAttackKey() {
  if (!canSubAttack()) return false;
  const int32_t type = recordByte(cGameManager::kRecVehicleSubWeapon);
  if (!canFireSubType(type)) return false;
  return isSubTypeTriggered(type) ? isKeyInput(kKeyAttack2) : isKeyHold(kKeyAttack2);
}

namespace {

// The main type a shortcut code names, or -1 for a code of no main type.
int32_t mainTypeOfCode(uint8_t code, bool exhausted) {
  if (code < kFirstMainCode || code > kLastMainCode) return -1;
  // Code 2 gives type 1, or type 0 while exhausted, which keeps shortcuts in step with
  // getMainType.
  return exhausted ? 0 : code - kFirstMainCode;
}
int32_t subTypeOfCode(uint8_t code) {
  // Code 4 gives type 0 and code 10 gives type 6; main codes give -1. Exhaustion is left to
  // canFireSubType.
  if (code < kFirstSubCode || code > kLastSubCode) return -1;
  return code - kFirstSubCode;
}

}  // namespace

bool cPlSMABase::checkMainAttackInput() {
  if (!canMainAttack()) return false;
  if (checkMainAttackKey()) return true;
  for (int32_t which = 0; which < kShortcutCount; ++which) {
    const int32_t type = mainTypeOfCode(shortcutCode(which), isExhausted());
    // A shortcut that is at its shot limit is passed over, so the second one still gets its turn.
    if (type < 0 || !canFireMainType(type)) continue;
    const bool fires = isMainTypeTriggered(type) ? cPlShortcut::isShortcutKeyTrigger(this, which)
                                                 : cPlShortcut::isShortcutKeyHold(this, which);
    if (fires) return true;
  }
  return false;
}

bool cPlSMABase::checkSubAttackInput() {
  if (!canSubAttack()) return false;
  if (checkSubAttackKey()) return true;
  for (int32_t which = 0; which < kShortcutCount; ++which) {
    const int32_t type = subTypeOfCode(shortcutCode(which));
    if (type < 0 || !canFireSubType(type)) continue;
    const bool fires = isSubTypeTriggered(type) ? cPlShortcut::isShortcutKeyTrigger(this, which)
                                                : cPlShortcut::isShortcutKeyHold(this, which);
    if (fires) return true;
  }
  return false;
}

// Asks the attack key first, then shortcuts 0 and 1, so the key wins when several are down. With
// no input it still returns the selected type, never -1.
int32_t cPlSMABase::getActiveMainType() {
  if (checkMainAttackKey()) return getMainType();
  for (int32_t which = 0; which < kShortcutCount; ++which) {
    const int32_t type = mainTypeOfCode(shortcutCode(which), isExhausted());
    if (type < 0) continue;
    const bool fires = isMainTypeTriggered(type) ? cPlShortcut::isShortcutKeyTrigger(this, which)
                                                 : cPlShortcut::isShortcutKeyHold(this, which);
    if (fires) return type;
  }
  return getMainType();
}

int32_t cPlSMABase::getActiveSubType() {
  const int32_t selected = recordByte(cGameManager::kRecVehicleSubWeapon);
  if (checkSubAttackKey()) return selected;
  for (int32_t which = 0; which < kShortcutCount; ++which) {
    const int32_t type = subTypeOfCode(shortcutCode(which));
    if (type < 0) continue;
    const bool fires = isSubTypeTriggered(type) ? cPlShortcut::isShortcutKeyTrigger(this, which)
                                                : cPlShortcut::isShortcutKeyHold(this, which);
    if (fires) return type;
  }
  // With no input the selected weapon is the answer, so callers need no check for a missing type.
  return selected;
}
