#pragma once
// The shell of the top-view turret T07, fired in pairs that fly apart along
// one axis. It flies straight at 3 pixels a frame with the small shell's
// pictures, and ends on a target, on terrain or when it leaves the
// neighbourhood of the screen; terrain that is the solid body of an intact
// deflecting gimmick turns it once toward the nearest player instead.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"

class cEshWorkT07 : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkT07)
 public:
  using SPtr = QelTSharedPointer<cEshWorkT07>;

  static constexpr int32_t kTaskGroup = 7;
  static constexpr int32_t kLayer = 21;
  static constexpr float kSpeed = 3.0f;
  static constexpr float kMoveLimit = 16.0f;
  // Bits of mStateFlags.
  static constexpr uint32_t kReversed = 1u << 1;
  static constexpr uint32_t kTouched = 1u << 2;

  cEshWorkT07() : cEshWorkT07(0, 0, 0, 0) {}
  cEshWorkT07(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshWorkT07() override;

  static cEshWorkT07* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A new shell at the point, flying along the angle (radians, direction
  // (sin a, cos a)) or, reversed, the other way, in scene task group 7.
  // Null when the current scene has no such group to take it: nothing is
  // made. The caller may use the shell but does not own it.
  static cEshWorkT07* create(const QelVec3& pos, float angle, bool reversed);

  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }

  bool coActionEnd(QEL_CO_PARAMS);

  float mFlightAngle = 0.0f;
  cObjSeq mSeq;
  uint32_t mStateFlags = 0;

 private:
  // Constant velocities of the x and y channels along the angle (degrees
  // from +y toward +x); a negative speed flies the other way.
  void flyAlong(float angle, float speed);
  bool touchedTerrain() const;
  void endFlight();
};
