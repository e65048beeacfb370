#pragma once
// The base of the gimmicks that belong to one boss fight (shutters, the
// camera frame of the room, the mark the player walks to). The first
// creation value is the boss number. Such a gimmick is gone for good when
// its boss is beaten; otherwise it joins the scene's group of event-boss
// gimmicks and starts its own behaviour once the boss fight state reports
// its boss.
#include <cstdint>

#include "game/gimmicks/cGmkWork.h"

class cGmkBaseEventBoss : public cGmkWork {
  QEL_DECLARE_DTI(cGmkBaseEventBoss)
 public:
  using SPtr = QelTSharedPointer<cGmkBaseEventBoss>;

  cGmkBaseEventBoss() : cGmkBaseEventBoss(0, 0, 0, 0, 0) {}
  cGmkBaseEventBoss(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
      : cGmkWork(a, b, c, d, userWord) {}

  static cGmkBaseEventBoss* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Replaces the gimmick's initialisation: no hit parameters are applied.
  bool coInitialize(QEL_CO_PARAMS) override;

  int32_t bossNumber() const { return mCreateArgs[0]; }

 protected:
  struct QelCoArgscoShutter : QelTask::QelCoArgs {
    explicit QelCoArgscoShutter(uint32_t mapCode = 0) : mapCode(mapCode) {}
    uint32_t mapCode;
  };
  // The shutters' behaviour: from the frame the battle starts a solid body
  // of creation values 1 by 2 pixels and the map code (QelCoArgscoShutter)
  // stands at the work until the boss event code leaves this boss; then the
  // body goes and the shutter is gone for good.
  bool coShutter(QEL_CO_PARAMS);
};
