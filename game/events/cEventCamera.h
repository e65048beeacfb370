#pragma once
// The event camera: turns the camera commands of event scripts into changes
// of the scene camera's event settings or into the camera's own operations.
// The event command sequence owns one and points it at the scene's camera.
#include <cstdint>

#include "engine/core/object/QelSharedInstance.h"

class cTaskCamera;

namespace EvCmdSeq {
class cEvCmdParam;
}

class cEventCamera {
 public:
  enum SubCommand : int32_t {
    kSetPosition = 3,
    kSnap = 4,
    kFixedVelocity = 5,
    kZoom = 6,
    kZoomRate = 7,
    kRotation = 8,
    kExtraTarget = 9,
    kOffset = 10,
    kOffsetVelocity = 11,
    kShakeX = 12,
    kShakeY = 13,
    kShake = 14,
    kFixedTarget = 15,
    kLimits = 16,
    kLimitLeft = 17,
    kLimitRight = 18,
    kLimitBottom = 19,
    kLimitTop = 20,
    kClearLimits = 21,
  };

  cEventCamera();
  virtual ~cEventCamera();

  void setCamera(cTaskCamera* camera);
  cTaskCamera* camera() const;
  // One sub-command with its values 1 to 4 (values[0] to values[3]): floats,
  // but for the byte of 3 and 15, and the work and slot of 9. Nothing while
  // the camera is gone or for a sub-command without a meaning.
  void command(int32_t subCommand, const EvCmdSeq::cEvCmdParam* values);

 private:
  QelTWeakPointer<cTaskCamera> mCamera;
};
