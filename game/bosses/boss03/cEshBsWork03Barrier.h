#pragma once
// The energy barrier around the third boss. Only a counter-type hit touches
// it, and the first one breaks it; any other attack is held off. While the
// room is dark its owner pauses it, and it dims away in three steps and
// comes back the same way. The third boss's gimmick parts raise the same
// barrier with its guard switched off and without the start animation.
//
// The barrier stands at the zero position: its creator hangs it under the
// owner (child task, object params parented to the owner's), so it follows
// the owner's place.
#include <cstdint>

#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/bosses/boss03/cBsWork03Common.h"

class cEshBsWork03Barrier : public cEshWork, public cBsWork03Common {
  QEL_DECLARE_DTI(cEshBsWork03Barrier)
 public:
  using SPtr = QelTSharedPointer<cEshBsWork03Barrier>;
  static constexpr uint32_t kWorkDef = 9;
  // The guard switch (first creation integer) that guards nothing.
  static constexpr int32_t kGuardOff = 1;
  static constexpr uint32_t kCounterAttackType = 10;
  static constexpr uint32_t kStartSound = 0x2D42808Du, kBreakSound = 0x64345A91u;
  static constexpr float kFadeFrames = 12.0f;
  static constexpr float kBreakShake = 6.0f, kBreakShakeFrames = 30.0f;
  // The colour factor of fade steps 0 to 4 (step 4 is hidden).
  static float fadeFactor(uint8_t step);

  cEshBsWork03Barrier() : cEshBsWork03Barrier(0, 0, 0, 0) {}
  // (guard switch, 0, 0, variant)
  cEshBsWork03Barrier(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshBsWork03Barrier() override;

  static cEshBsWork03Barrier* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Builds the barrier; the caller gives it its group word and layer index
  // and hangs it under the owner.
  static cEshBsWork03Barrier* create(int32_t layer, cWork* owner, bool playStart, int32_t guardSwitch,
                                     int32_t variant);

  // Hangs the barrier under the owner: the owner's context word and layer
  // index, the owner's last child task, its object params parented to the
  // owner's. Nothing for a null owner.
  void hangUnder(cWork* owner);

  bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact) override;
  bool isGuardEffective(const QelHitContact& guard) override;
  bool coMain(QEL_CO_PARAMS) override;

  int32_t guardSwitch() const { return mCreateArgs[0]; }
  int32_t variant() const { return clampVariant(mCreateArgs[3]); }
  bool isBroken() const { return mBreakCount >= 1; }

  int32_t mBreakCount = 0;
  int32_t mLayer = 0;
  bool mPlayStart = false;
  bool mPaused = false;
  QelTWeakPointer<cWork> mOwner;

  // The front sequence (with the hit rectangles) and the back one drawn a
  // layer below, and the fade step: 0 full, 1 to 3 dimmed, 4 hidden.
  cObjSeq mFront;
  cObjSeq mBack;
  uint8_t mFadeStep = 0;

 private:
  void ownerSound(uint32_t label);
  void setFactors(float factor);
};
