#pragma once
// The side-view walking and jumping control. A walk runs at the walk speed
// in the facing direction until it has covered the walk distance, reaches a
// ledge or meets a wall; a jump rises to the jump height under gravity and
// covers the walk distance in its air time. An idle control whose work
// loses the ground starts a fall by itself.
#include "game/actor/cBaseWorkMoveControl.h"

class cActWork;

class cSideMoveControl : public cBaseWorkMoveControl {
  QEL_DECLARE_DTI(cSideMoveControl)
 public:
  using SPtr = QelTSharedPointer<cSideMoveControl>;

  static cSideMoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool update(cWork* work) override;
  bool isActive(cWork* work) override;

  // The owner sets the walk speed, distance, jump height, gravity and the
  // ceiling rule before a start.
  void startWalk(cWork* work);
  // `followFacing`: the jump goes left when the work faces left.
  void startJump(cWork* work, bool followFacing);
  // Whether the walk must end now; records a ledge or wall stop.
  bool checkWalkStop(cWork* work);

  float mWalkSpeed = 0.0f;
  float mStartX = 0.0f;
  float mWalkDistance = 0.0f;
  float mJumpHeight = 0.0f;
  float mGravity = 0.375f;
  bool mWalking = false;
  bool mJumping = false;  // also while falling
  bool mStopRisingAtCeiling = false;
  bool mStopAtDistance = false;
  bool mStopAtLedge = false;
  bool mStopAtWall = false;
  bool mStoppedAtLedge = false;
  bool mStoppedAtWall = false;

 private:
  // Channel 1 falls from rest under gravity.
  void startFall(cWork* work);
};
