#include "game/flow/cGameFunctions.h"

#include "game/gimmicks/cItem00Info.h"

namespace {
// Item kinds (of item type 0) that raise the maxima.
constexpr int32_t kHpItem = 8, kOmelleHpItem = 31, kGaugeItem = 32;

bool isMainCharacterOrGuest(int32_t kind) { return (kind >= 0 && kind <= 2) || (kind >= 6 && kind <= 8); }
}  // namespace

int32_t getPlayerMaxHp(int32_t kind) {
  if (isMainCharacterOrGuest(kind)) return 8 + cItem00Info::getCount(0, kHpItem);
  if (kind == 3) return 8 + 2 * cItem00Info::getCount(0, kOmelleHpItem);
  return 8;
}

int32_t getPlayerMaxGauge(int32_t kind) {
  if (kind >= 3 && kind <= 5) return 8;
  if (isMainCharacterOrGuest(kind)) return 100 + 20 * cItem00Info::getCount(0, kGaugeItem);
  return 100;
}
