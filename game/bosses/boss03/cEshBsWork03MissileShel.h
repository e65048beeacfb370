#pragma once
// A missile of the third boss's barrage. It leaves the muzzle harmless,
// turning upward out of the view, waits hidden, then falls from high above
// its landing point on a steep straight line and explodes there, shaking
// the view and scattering fragments. A player's hit destroys it in the air
// and drops an item; the boss's death releases it (a hidden one ends, a
// visible one explodes without hurting).
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/bosses/boss03/cBsWork03Common.h"

class cEshBsWork03MissileShel : public cEshWork, public cBsWork03Common {
  QEL_DECLARE_DTI(cEshBsWork03MissileShel)
 public:
  using SPtr = QelTSharedPointer<cEshBsWork03MissileShel>;
  static constexpr int32_t kLayer = 6, kFallLayer = 21;
  static constexpr float kRiseSpeed = 4.0f, kRiseFrames = 128.0f, kHiddenFrames = 60.0f;
  static constexpr float kTurnPerFrame = 0.05235979f, kTurnLimit = 7.53982f;
  static constexpr float kFallAngle = 5.0265484f, kFallSpeed = 3.0f;
  static constexpr float kMuzzleTip = 20.0f;
  static constexpr uint32_t kExplodeSound = 0xB677E8DFu;

  cEshBsWork03MissileShel() : cEshBsWork03MissileShel(0, 0, 0, 0) {}
  // (0, 0, 0, variant)
  cEshBsWork03MissileShel(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshBsWork03MissileShel() override;

  static cEshBsWork03MissileShel* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cEshBsWork03MissileShel* create(const QelVec3& start, const QelVec3& target, float apexY, float floorY,
                                         int32_t facing, uint8_t slot, int32_t sweepSide, int32_t variant);

  // The start angle of a slot's volley: 360 degrees for the first, then 18
  // fewer for each, 288 for the fifth; in radians.
  static float startAngle(uint8_t slot);

  const char* getHitParamLabel() override { return "BS03_SHELL_01"; }
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionShot(QEL_CO_PARAMS);
  bool coActionShotAfWait(QEL_CO_PARAMS);
  bool coActionFall(QEL_CO_PARAMS);
  bool coPostActionFall(QEL_CO_PARAMS);
  bool coActionExplosion(QEL_CO_PARAMS);

  int32_t variant() const { return clampVariant(mCreateArgs[3]); }
  // The facing sign: +1 facing right, -1 facing left.
  float facingSign() const { return isFacingLeft() ? -1.0f : 1.0f; }

  cObjSeq mSeq;
  QelVec3 mTarget;
  float mApexY = 0.0f;
  float mFloorY = 0.0f;
  int32_t mSweepSide = 0;
  uint8_t mSlot = 0;
  bool mReleased = false;

  // The angle of the rise and of the fall; the explosion's two switches.
  float mAngle = 0.0f;
  bool mExplodeHit = false;
  bool mExplodeDrop = false;

 private:
  // Changes action to the explosion with its two switches.
  void explode(bool hit, bool dropItem);
  // The fall's angle, mirrored to pi - a for a sweep from side 1.
  float fallLineAngle() const;
};

// A vulcan shell of an arm's sweep: straight across the room until it is
// 272 pixels past the boss's home on its side.
class cEshBsWork03VulcanShel : public cEshWork, public cBsWork03Common {
  QEL_DECLARE_DTI(cEshBsWork03VulcanShel)
 public:
  using SPtr = QelTSharedPointer<cEshBsWork03VulcanShel>;
  static constexpr int32_t kLayer = 21;
  static constexpr float kSpeed = 5.0f, kReach = 272.0f;
  static constexpr uint32_t kShotSound = 0x4E413AFBu;

  cEshBsWork03VulcanShel() : cEshBsWork03VulcanShel(0, 0, 0, 0) {}
  cEshBsWork03VulcanShel(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshBsWork03VulcanShel() override;

  static cEshBsWork03VulcanShel* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cEshBsWork03VulcanShel* create(const QelVec3& start, int32_t facing, float homeX, int32_t variant);

  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }
  bool coMain(QEL_CO_PARAMS) override;

  cObjSeq mSeq;
  float mHomeX = 0.0f;
};
