#include "game/gimmicks/cItmWork00.h"

#include "game/actor/cWorkKind.h"

QEL_DEFINE_DTI(cItmWork00, cActWork)

cItmWork00::cItmWork00(uint32_t itemType) : mItemType(itemType) { setType(kWorkKindItem); }

std::optional<uint32_t> cItmWork00::collect() {
  if (mCollected) return std::nullopt;
  mCollected = true;
  return mItemType;
}
