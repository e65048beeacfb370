/*
 * Turns an achievement index into its store name and passes it to the store in two steps, set and
 * then store.
 */
#include "engine/core/object/QelSAchievement.h"

#include "port/store/QelPortStore.h"

namespace {
const char* const kNames[kQelAchievementCount + 1] = {
    "NEW_ACHIEVEMENT_1_0",  "NEW_ACHIEVEMENT_1_1",  "NEW_ACHIEVEMENT_1_2",  "NEW_ACHIEVEMENT_1_3",
    "NEW_ACHIEVEMENT_1_4",  "NEW_ACHIEVEMENT_1_5",  "NEW_ACHIEVEMENT_1_6",  "NEW_ACHIEVEMENT_1_7",
    "NEW_ACHIEVEMENT_1_8",  "NEW_ACHIEVEMENT_1_9",  "NEW_ACHIEVEMENT_1_10", "NEW_ACHIEVEMENT_1_11",
    "NEW_ACHIEVEMENT_1_12", "NEW_ACHIEVEMENT_1_13", "NEW_ACHIEVEMENT_1_14", "NEW_ACHIEVEMENT_1_15",
    "NEW_ACHIEVEMENT_1_16", "ACHIEVEMENT_COMPLETE", nullptr,
};
}  // namespace

const char* const* qelAchievementApiNames() { return kNames; }

bool qelUnlockAchievement(int32_t index) {
  // Indices 0 to 17 pass; 18 would reach the null end entry.
  if (index < 0 || index >= kQelAchievementCount) return false;
  QelStoreUserStats* stats = qelStoreUserStats();
  if (stats == nullptr) return false;
  stats->setAchievement(kNames[index]);
  // If the interface is gone by now, the answer is false although the achievement was already set.
  stats = qelStoreUserStats();
  if (stats == nullptr) return false;
  stats->storeStats();
  return true;
}
