#pragma once
// The targeting questions the guest character asks of other actors, and the
// routine that fills its weapon gauge when its attacks land.
#include <cstdint>

struct QelHitContact;
class cHitWork;

class cExtraPlayerUtility {
 public:
  virtual ~cExtraPlayerUtility() = default;
  virtual bool isTargetable() { return true; }
  virtual bool isTargetableEx() { return true; }
  virtual bool isLockOnTarget() { return isTargetable(); }

  // Hit kinds 0 to 4, from the lightest to the heaviest.
  static void addWeaponGaugeOnHit(const QelHitContact& contact, int32_t kind);

  // Where the routine finds the current player, the guest character's
  // weapon gauges (the array, or null) and whether the current area is a
  // top-view one. By default the game manager's player, the guest's
  // information and the current area code; a null member finds nothing.
  struct Sources {
    cHitWork* (*player)() = nullptr;
    float* (*gauges)() = nullptr;
    bool (*topViewArea)() = nullptr;
  };
  static void setSources(const Sources& sources);
  // Back to the game manager's answers.
  static void resetSources();
  // The gauge the routine fills, and its range.
  static constexpr int kGaugeIndex = 1;
  static constexpr float kGaugeMax = 100.0f;
};
