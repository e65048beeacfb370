#pragma once
// The move control of the newer side-view players: target speeds, gravity
// and jump impulses become whole-pixel moves handed to the work's object
// controller, the fractions kept in a sub-pixel store. Speeds are pixels
// per frame step; y grows upward.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cBaseWorkMoveControl.h"

class cPlSideMoveControl : public cBaseWorkMoveControl {
  QEL_DECLARE_DTI(cPlSideMoveControl)
 public:
  using SPtr = QelTSharedPointer<cPlSideMoveControl>;

  class cMoveParam : public QelObject {
    QEL_DECLARE_DTI(cMoveParam)
   public:
    float mAccel = 0.3f;
    float mDecel = 0.1f;
    // Per frame step; also the decay of the launch speed.
    float mGravity = 0.125f;
    QelVec3 mGravityDir{0.0f, -1.0f, 0.0f};
    // Above this current speed the change rate is mFastAccel; also the
    // clamp of input-driven target speeds.
    float mFastThreshold = 8.0f;
    float mFastAccel = 0.2f;
    float mMaxFallSpeed = 8.0f;
  };

  enum MoveFlag : uint32_t { kGravity = 0x1, kMovedX = 0x2, kMovedY = 0x4, kAirborne = 0x8 };
  // Terrain result bits the control reacts to.
  static constexpr uint32_t kResultCeiling = 0x88;
  static constexpr uint32_t kResultWallRight = 0x11;
  static constexpr uint32_t kResultWallLeft = 0x22;

  static cPlSideMoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Before the terrain adjustment: this frame's move into the object
  // controller's channels 0 and 1; true when the work moves.
  bool update(cWork* work) override;
  // After it: the contacts of the frame stop the launch, the fall and the
  // speed into a wall; the target speeds are cleared.
  bool isActive(cWork* work) override;

  bool isGravityEnabled() const { return (mMoveFlags & kGravity) != 0; }
  void setGravityEnabled(bool on) { mMoveFlags = on ? mMoveFlags | kGravity : mMoveFlags & ~kGravity; }
  bool isAirborne() const { return (mMoveFlags & kAirborne) != 0; }
  // sqrt(2 g h): the speed that rises h pixels against this gravity; 0 for
  // a height of 0 or below.
  float riseSpeed(float height) const;

  cMoveParam mParam;
  QelVec3 mTargetSpeed;
  QelVec3 mSpeed;
  // The gravity-driven velocity; a jump writes its y.
  QelVec3 mFallVelocity;
  QelVec3 mFrameMove;
  // Displacement not yet applied.
  QelVec3 mSubPixel;
  float mLaunchSpeed = 0.0f;
  uint32_t mMoveFlags = kGravity;
};

// Limits the value's size to the limit.
float clampSize(float value, float limit);
