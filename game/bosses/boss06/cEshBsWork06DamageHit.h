#pragma once
// A one-frame enemy shot that carries one small attack rectangle able to
// hit only its owner. The sixth boss, which nothing else can hurt, makes one
// each time the player lands hard on the floor above it; the level (0 to 2)
// picks the damage, 5, 10 or 20. The hit takes part in exactly one frame of
// hit detection and then ends, also when its owner is gone.
#include <cstdint>

#include "game/actor/cEshWork.h"
#include "game/actor/cHitRectList.h"

class cEshBsWork06DamageHit : public cEshWork {
  QEL_DECLARE_DTI(cEshBsWork06DamageHit)
 public:
  using SPtr = QelTSharedPointer<cEshBsWork06DamageHit>;
  static constexpr int32_t kLevelCount = 3;
  static constexpr int32_t kRect[4] = {0, 64, 8, 8};
  static constexpr uint32_t kRegistPriority = 512;

  struct QelCoArgsRegist : QelTask::QelCoArgs {};

  cEshBsWork06DamageHit() : cEshBsWork06DamageHit(0, 0, 0, 0) {}
  cEshBsWork06DamageHit(int32_t a, int32_t level, int32_t c, int32_t d);
  ~cEshBsWork06DamageHit() override;
  static cEshBsWork06DamageHit* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A hit of the level owned by `owner` at (0, 0, 0); the caller hangs it
  // under itself. A level outside 0 to 2 takes level 0.
  static cEshBsWork06DamageHit* create(cWork* owner, int32_t level);

  // The attack-record row of this hit.
  int32_t level() const;

  bool canHitTarget(cHitWork* target, const QelHitContact& contact) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coRegistHitRect(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mOwner;
  int32_t mRect[4] = {kRect[0], kRect[1], kRect[2], kRect[3]};
  cHitRectList mHitRects;
};
