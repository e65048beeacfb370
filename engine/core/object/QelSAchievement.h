#pragma once
// The achievement service: a singleton with no state of its own that lives
// for the whole run, and the unlock call every unlock site makes. Without an
// active store client no store call is made at all.
#include <cstdint>

#include "engine/core/object/QelSingleton.h"

class QelSAchievement : public QelTSingleton<QelSAchievement> {
 public:
  QelSAchievement() = default;
  ~QelSAchievement() override = default;
};

constexpr int32_t kQelAchievementCount = 18;

// The 18 achievement API names followed by a null entry.
const char* const* qelAchievementApiNames();

// Sets the achievement and stores the statistics at once, each through the
// accessor anew. Answers false when no interface is available or the index is
// outside the table.
bool qelUnlockAchievement(int32_t index);
