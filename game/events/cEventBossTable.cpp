#include "game/events/cEventBossTable.h"

#include "game/flow/cGameManager.h"

namespace {

// Several codes share a flag: one fight split over codes 6 to 9 (and 22 to
// 25) and the re-entry codes 10 and 26 of fights spanning maps.
constexpr int32_t kBeatenFlags[kBossFightCount] = {
    1,  2,  5,  11, 3,  6,  4,  4,  4,  4,  4,  10, 8,  30, 31, 15, 14, 22, 28, 29,
    12, 13, 19, 19, 19, 19, 19, 23, 21, 17, 7,  24, 26, 16, 27, 20, 25, 9,  18,
};
constexpr int32_t kGatedCode = 14;
constexpr int32_t kGateFlagA = 30;
constexpr int32_t kGateFlagB = 305;

bool flagSet(int32_t flag) {
  cGameManager* game = getGameManager();
  return game != nullptr && game->isGameFlag(flag);
}

}  // namespace

int32_t getBossBeatenFlag(int32_t code) {
  return code >= 0 && code < kBossFightCount ? kBeatenFlags[code] : -1;
}

bool isBossAlive(int32_t code) {
  const int32_t flag = getBossBeatenFlag(code);
  if (flag < 0) return true;
  if (code == kGatedCode && (!flagSet(kGateFlagA) || !flagSet(kGateFlagB))) return false;
  return !flagSet(flag);
}
