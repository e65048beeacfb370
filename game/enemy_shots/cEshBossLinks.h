#pragma once
// What the boss shots read of the works that fire them, beyond a work's own
// fields. A boss class takes the matching side as a second base; a shot
// reaches it through the cast beside each, so a master of any other class
// reads as one without these answers (a missing boss, a head in no action).
#include <cstdint>

#include "engine/core/math/QelVec3.h"

class cWork;

// Boss 02 as its shots, gimmick 06's shells and its platforms see it.
class cEshBs02Boss {
 public:
  // Body parts whose foothold nodes the shots follow.
  enum Part : int32_t { kHead = 0, kBody1 = 1, kArmR2 = 2, kArmL2 = 3, kLegR2 = 4, kLegL2 = 5 };
  virtual ~cEshBs02Boss() = default;
  // The world position of the part's foothold node.
  virtual QelVec3 getFootholdPos(int32_t part) = 0;
  // The work when it is boss 02, else null (also for null).
  static cEshBs02Boss* cast(cWork* work);
};

// The head of boss 04: what decides how long its shots charge and hold.
class cEshBs04Head {
 public:
  // The head's actions its shots watch.
  enum Action : int32_t { kActionCharge = 4, kActionGravity = 6, kActionSpecial = 7 };
  virtual ~cEshBs04Head() = default;
  virtual int32_t getHeadAction() = 0;
  // Degrees about z.
  virtual float getHeadAngle() = 0;
  virtual float getDispSortValue() = 0;
  static cEshBs04Head* cast(cWork* work);
};

// Gimmick 06, the support unit that lobs shells at boss 02.
class cEshGmk06Master {
 public:
  virtual ~cEshGmk06Master() = default;
  // The boss it supports against while that lives, else null.
  virtual cWork* getBossWork() = 0;
  static cEshGmk06Master* cast(cWork* work);
};
