#pragma once
// The guest's one-shot effects: hits, shot fire, dash and landing puffs of
// both views, each a track of "Pl_Skarle_Effect.osb" (two of
// "Pl_Skarle_02.osb") played once in scene task group 8. Four kinds pick
// their track by the direction the nearest player faces.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/effects/cEffWork00.h"

class cEffSkarleSimple : public cEffWork00 {
  QEL_DECLARE_DTI(cEffSkarleSimple)
 public:
  using SPtr = QelTSharedPointer<cEffSkarleSimple>;
  static constexpr int32_t kKindCount = 24;
  static constexpr const char* kFile = "Pl_Skarle_Effect.osb";

  cEffSkarleSimple() : cEffSkarleSimple(0, 0, 0, 0) {}
  // Creation value 0: the kind.
  cEffSkarleSimple(int32_t a, int32_t b, int32_t c, int32_t d);
  static cEffSkarleSimple* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Kinds above 23 play kind 0's track without its sound. Kinds 0 and 16
  // play a sound on the owner; without one they play silently.
  static cEffSkarleSimple* create(cWork* owner, int32_t kind, const QelVec3& position);

  // The track hash and file of a kind for a forward key (0 to 7; others
  // read 0).
  struct Track {
    const char* file;
    uint32_t track;
  };
  static Track trackOf(int32_t kind, int32_t forwardKey);
  // The forward key of the owner's nearest player, else of the current
  // player; 0 without either.
  static int32_t forwardKeyFor(cWork* owner);
};
