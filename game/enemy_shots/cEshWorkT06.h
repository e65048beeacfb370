#pragma once
// The spinner shell of top-view enemy T06: three leave together from a
// point above T06's origin, 120 degrees apart, each on a widening spiral
// around that point, turning 8 degrees and moving 1 pixel outward a frame
// through terrain. It ends on touching a target (stopping where it is) or
// once 72 pixels out (circling on while its end track plays). The spiral
// stands still while the scene's pause stack is not empty.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"

class cEshWorkT06 : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkT06)
 public:
  using SPtr = QelTSharedPointer<cEshWorkT06>;

  static constexpr int32_t kTaskGroup = 7;
  static constexpr int32_t kLayer = 21;
  static constexpr float kRadiusStep = 1.0f;
  static constexpr float kPhaseStep = 8.0f;
  static constexpr float kEndRadius = 72.0f;
  // Bits of mStateFlags.
  static constexpr uint32_t kTouched = 1u << 1;
  static constexpr uint32_t kEndRequested = 1u << 2;

  cEshWorkT06() : cEshWorkT06(0, 0, 0, 0) {}
  cEshWorkT06(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshWorkT06() override;

  static cEshWorkT06* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // A shell whose spiral centres on the point, starting at the phase
  // (degrees, 0 straight up, growing toward +x), in scene task group 7.
  // Null when the current scene has no such group. The caller keeps only a
  // weak link; no owner is recorded.
  static cEshWorkT06* create(const QelVec3& pos, float phaseDeg);

  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }

  bool coActionMove(QEL_CO_PARAMS);
  bool coActionEnd(QEL_CO_PARAMS);

  float mPhase = 0.0f;
  QelVec3 mCentre;
  cObjSeq mSeq;
  uint32_t mStateFlags = 0;

 private:
  void startEnd();
};
