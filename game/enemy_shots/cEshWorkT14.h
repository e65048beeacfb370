#pragma once
// The burst shot of the top-view enemy T14: twelve of them start on a
// circle about a T14 killed at size level 5 or more and fly straight
// outward at 2.5 pixels a frame, turned to their flight. A shot ends on any
// terrain contact or once its attack has touched a target: it stops, plays
// its end track and is removed. It hurts through its animation's rectangles.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"

class cEshWorkT14 : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkT14)
 public:
  using SPtr = QelTSharedPointer<cEshWorkT14>;
  static constexpr uint32_t kWorkDef = 5;
  static constexpr int32_t kLayer = 21;
  static constexpr float kSpeed = 2.5f;

  cEshWorkT14() : cEshWorkT14(0, 0, 0, 0) {}
  cEshWorkT14(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshWorkT14() override;
  static cEshWorkT14* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A shot at centre + r (cos a, sin a) flying along a (radians, 0 along
  // +x, pi/2 along +y). The caller adds it to a task group.
  static cEshWorkT14* create(const QelVec3& centre, float r, float a);

  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }
  bool coActionMove(QEL_CO_PARAMS);

  cObjSeq mSeq;
  float mMoveAngle = 0.0f;
  bool mHit = false;
};
