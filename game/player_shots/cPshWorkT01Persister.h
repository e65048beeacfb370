#pragma once
// The main gun's Persister: a slow piercing shot that weaves 6 pixels to
// either side of its path until it meets an enemy or a boss. Then it locks
// on, bounces off halfway between the way away from the target and its old
// heading, and chases it, turning faster frame by frame, until it has hit
// five times (eight when fired boosted) or chased for 300 frames.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/player_shots/cPshWorkT01.h"

class cPshWorkT01Persister : public cPshWorkT01Base {
  QEL_DECLARE_DTI(cPshWorkT01Persister)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT01Persister>;
  static constexpr uint32_t kBounceSound = 0x7fcd559bu;
  static constexpr float kWeaveAmplitude = 6.0f;
  static constexpr float kWeaveRate = 24.0f;
  static constexpr float kChaseTime = 300.0f;
  static constexpr float kMaxTurnRate = 7.0f;
  static constexpr float kChaseMargin = 256.0f;
  static constexpr float kSpeedReturn = 0.1f;

  explicit cPshWorkT01Persister(const cBootParam& block);
  static cPshWorkT01Persister* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The heading after a bounce off a target centred at `centre`: halfway
  // between the way from the target to the shot and the old heading. A
  // shot exactly at the centre keeps its heading.
  static float bounceAngle(float angle, const QelVec3& position, const QelVec3& centre);
  // One chase step toward `aim`: the heading turned by at most the turn
  // rate, and the speed, 6.5 straight at or away from the aim and 2.0 at
  // right angles. An aim exactly at the shot keeps the heading.
  struct cChase {
    float angle;
    float speed;
  };
  static cChase chase(float angle, float turnRate, const QelVec3& position, const QelVec3& aim);

  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
  bool coActionTargetTracking(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mTarget;
  int32_t mHitCount = 0;
  int32_t mMaxHits = 5;
  uint32_t mEndTrack = 0;
  float mTurnRate = 0.0f;
};
