#pragma once
// Movement without gravity. The top-view ground replaces state 2 of every
// top-view actor: always standing, walls on four sides, conveyors pushing in
// four directions. The ship's fly replaces state 1 of the planet-map ship:
// the same conveyors, and no tile collision while a demo has control.
#include "engine/maps/adjust/QelAdjustStates.h"

// What the ship mode asks the work that owns its control. A work without
// this interface never has a demo in control.
class QelAdjustDemoOwner {
 public:
  virtual bool isDemoInControl() const = 0;

 protected:
  ~QelAdjustDemoOwner() = default;
};

class cTRV2TopAdjustControlGround : public QelAdjustControlGround {
  QEL_DECLARE_DTI(cTRV2TopAdjustControlGround)
 public:
  int32_t chooseState(QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement, bool collideBodies,
                      bool solidPlatforms) override;
  void step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement,
            bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms) override;
  void getFloorFlow(QelVec3& out, QelAdjustControl& ctl) override;
  void moveThroughBodiesY(float& out, QelAdjustControl& ctl, const QelVec3& position, float moveY,
                          bool solidPlatforms, bool grounding, QelAdjustControlResult& result,
                          const QelObjAdjust* ignored) override;
};

class cTRV2ShipAdjustControlFly : public QelAdjustControlFly {
  QEL_DECLARE_DTI(cTRV2ShipAdjustControlFly)
 public:
  void step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement,
            bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms) override;
  void getFloorFlow(QelVec3& out, QelAdjustControl& ctl) override;
};
