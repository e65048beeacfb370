#pragma once
// The six engine states of the terrain adjust control, by index: 0 Free,
// 1 Fly, 2 Ground, 3 Rise, 4 Fall, 5 2ndFloorFall. Every control registers
// them at construction; game modes derive from them and replace entries.
//
// All steps work on the box centre: they add the mirrored hit-box offset to
// the position first and remove it at the end. The protected step bodies take
// a variant record so that the game modes reuse them with their extra rules
// instead of copying them.
#include <cstdint>

#include "engine/maps/adjust/QelAdjustControlState.h"

class QelAdjustControlFree : public QelAdjustControlState {
  QEL_DECLARE_DTI(QelAdjustControlFree)
 public:
  int32_t chooseState(QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement, bool collideBodies,
                      bool solidPlatforms) override;
  void step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement,
            bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms) override;
  int32_t endStep(QelAdjustControl& ctl, const QelAdjustControlResult& result) override;
};

class QelAdjustControlFly : public QelAdjustControlState {
  QEL_DECLARE_DTI(QelAdjustControlFly)
 public:
  int32_t chooseState(QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement, bool collideBodies,
                      bool solidPlatforms) override;
  void step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement,
            bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms) override;
  int32_t endStep(QelAdjustControl& ctl, const QelAdjustControlResult& result) override;

 protected:
  // `tileProbes` false: the box passes walls, ceilings and floors (the body
  // pass still runs).
  void flyStep(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
               const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms,
               bool tileProbes);
};

// Soft ground of the side-view modes: tiles of the soft kind never block or
// lift the box. With a sink timer, Ground also sinks the box through them.
struct QelAdjustSoftGround {
  uint32_t mBits = 0;          // the soft kind's bits, added to the probes' masks
  float* mSinkTime = nullptr;  // Ground only: time on soft ground since the last sink
};

class QelAdjustControlGround : public QelAdjustControlState {
  QEL_DECLARE_DTI(QelAdjustControlGround)
 public:
  int32_t chooseState(QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement, bool collideBodies,
                      bool solidPlatforms) override;
  void step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement,
            bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms) override;
  int32_t endStep(QelAdjustControl& ctl, const QelAdjustControlResult& result) override;

 protected:
  void groundStep(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
                  const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms,
                  const QelAdjustSoftGround& soft);
};

class QelAdjustControlRise : public QelAdjustControlState {
  QEL_DECLARE_DTI(QelAdjustControlRise)
 public:
  void onEnter(QelAdjustControl& ctl) override;
  int32_t chooseState(QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement, bool collideBodies,
                      bool solidPlatforms) override;
  void step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement,
            bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms) override;
  int32_t endStep(QelAdjustControl& ctl, const QelAdjustControlResult& result) override;

 protected:
  void riseStep(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
                const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms,
                const QelAdjustSoftGround& soft);
};

class QelAdjustControlFall : public QelAdjustControlState {
  QEL_DECLARE_DTI(QelAdjustControlFall)
 public:
  void onEnter(QelAdjustControl& ctl) override;
  int32_t chooseState(QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement, bool collideBodies,
                      bool solidPlatforms) override;
  void step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement,
            bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms) override;
  int32_t endStep(QelAdjustControl& ctl, const QelAdjustControlResult& result) override;

 protected:
  void fallStep(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position,
                const QelVec3& movement, bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms,
                const QelAdjustSoftGround& soft);
};

class QelAdjustControl2ndFloorFall : public QelAdjustControlState {
  QEL_DECLARE_DTI(QelAdjustControl2ndFloorFall)
 public:
  void onEnter(QelAdjustControl& ctl) override;
  void onLeave(QelAdjustControl& ctl) override;
  int32_t chooseState(QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement, bool collideBodies,
                      bool solidPlatforms) override;
  void step(QelAdjustControlResult& result, QelAdjustControl& ctl, const QelVec3& position, const QelVec3& movement,
            bool mirrorX, bool mirrorY, bool collideBodies, bool solidPlatforms) override;
  int32_t endStep(QelAdjustControl& ctl, const QelAdjustControlResult& result) override;

  // 1 while the drop passes one-way platforms; 0 once no platform is under
  // the box, so the next one catches it.
  int32_t mDropping = 0;
};
