#pragma once
// The side-view modes of the player characters that walk on soft ground:
// tiles of the sinking-floor kind never block or lift the box, and a box
// standing in them sinks one pixel per 6 time units (3 on the fast kind).
// Installed at indices 2, 3 and 4 with registerState and replace set.
#include "engine/maps/adjust/QelAdjustStates.h"

class cTRV2SideAdjustControlGround : public QelAdjustControlGround {
  QEL_DECLARE_DTI(cTRV2SideAdjustControlGround)
 public:
  void step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement,
            bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms) override;

  // Time on soft ground since the last one-pixel sink; 0 off it.
  float mSinkTime = 0;
};

class cTRV2SideAdjustControlRise : public QelAdjustControlRise {
  QEL_DECLARE_DTI(cTRV2SideAdjustControlRise)
 public:
  void step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement,
            bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms) override;
};

class cTRV2SideAdjustControlFall : public QelAdjustControlFall {
  QEL_DECLARE_DTI(cTRV2SideAdjustControlFall)
 public:
  void step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement,
            bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms) override;
};
