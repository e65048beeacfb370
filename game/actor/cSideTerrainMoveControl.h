#pragma once
// The surface crawler: moves a side-view work at a constant speed around
// the outline of solid terrain, along floors, down and up walls and under
// ceilings, wrapping around outer corners within the frame in which the
// surface ends and falling (or flying on) when a wrap finds nothing.
#include <cstdint>

#include "game/actor/cBaseAngleMoveControl.h"

class cActWork;

class cSideTerrainMoveControl : public cBaseAngleMoveControl {
  QEL_DECLARE_DTI(cSideTerrainMoveControl)
 public:
  using SPtr = QelTSharedPointer<cSideTerrainMoveControl>;

  static cSideTerrainMoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The surface the work is attached to and the way it crawls.
  enum Type : uint8_t {
    kDetached = 0,       // flies on along its angle
    kFalling = 1,
    kFloorRight = 2,
    kFloorLeft = 3,
    kRightWallUp = 4,    // the wall lies at the work's right side
    kRightWallDown = 5,
    kLeftWallUp = 6,     // the wall lies at the work's left side
    kLeftWallDown = 7,
    kCeilingRight = 8,
    kCeilingLeft = 9,
    kTypeCount = 10,     // a type at or above this acts as kDetached
  };
  enum Flag : uint32_t {
    kFlagCanTurn = 0x1,       // with kFlagTurnAtEdges: floor crawlers turn back
    kFlagFallOnLoss = 0x2,    // a failed wrap falls; otherwise it detaches
    kFlagPlatformKind = 0x8,  // the attached surface is of map-code kind 0
    kFlagTurnAtEdges = 0x10,
    kFlagNoGroundAhead = 0x20,
    kFlagAttached = 0x40,     // solid along the attached side this frame
    kFlagContactRight = 0x80,
    kFlagContactLeft = 0x100,
    kFlagContactFloor = 0x200,
    kFlagContactCeiling = 0x400,
    kFrameFlags = 0x7f8,  // cleared at each update
  };

  bool update(cWork* work) override;
  bool isActive(cWork* work) override;

  // Puts the work on the ground below it (when there is ground within
  // reach) and starts crawling along it.
  void startOnFloor(cActWork* work, float speed, bool leftward);

  // The OR of the map samples along the attached side, 2 units outside the
  // box; 0 for the detached and falling types.
  uint32_t probeSurface(cActWork* work);
  // The sample at the leading corner of the attached side.
  uint32_t probeAhead(cActWork* work);

  // The angle each type crawls at.
  virtual void setTypeAngle0() {}
  virtual void setTypeAngle1() { mAngle = 270.0f; }
  virtual void setTypeAngle2() { mAngle = 0.0f; }
  virtual void setTypeAngle3() { mAngle = 180.0f; }
  virtual void setTypeAngle4() { mAngle = 90.0f; }
  virtual void setTypeAngle5() { mAngle = 270.0f; }
  virtual void setTypeAngle6() { mAngle = 90.0f; }
  virtual void setTypeAngle7() { mAngle = 270.0f; }
  virtual void setTypeAngle8() { mAngle = 0.0f; }
  virtual void setTypeAngle9() { mAngle = 180.0f; }
  // After the terrain adjustment: the type's reaction to its surroundings.
  // Each answers the active flag.
  virtual bool checkType0(cActWork* work);
  virtual bool checkType1(cActWork* work);
  virtual bool checkType2(cActWork* work);
  virtual bool checkType3(cActWork* work);
  virtual bool checkType4(cActWork* work);
  virtual bool checkType5(cActWork* work);
  virtual bool checkType6(cActWork* work);
  virtual bool checkType7(cActWork* work);
  virtual bool checkType8(cActWork* work);
  virtual bool checkType9(cActWork* work);

  void setType(uint8_t type);

  uint8_t mType = kDetached;
  uint8_t mPrevType = kDetached;
  uint32_t mFlags = kFlagCanTurn;

 private:
  // The shared body of the check operations of types 2 to 9.
  bool checkSurface(cActWork* work, uint8_t type);
  // One extra step within the frame: the velocity on one axis (0 x, 1 y),
  // an integration of the work's controller and a terrain adjustment.
  static void stepWithin(cActWork* work, int32_t axis, float velocity);
};
