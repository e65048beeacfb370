#pragma once
// The game camera of a scene: a task on layer 29 whose transform node is the
// view transform of the scene's layers. It holds the view centre, the
// room-move flag the scene's hit pass and area-move pause follow, and the
// scene's random generator for shakes.
#include "engine/core/math/QelObjParams.h"
#include "engine/core/math/QelRand.h"
#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelTask.h"

class cApplication;

class cTaskCamera : public QelTask {
 public:
  using SPtr = QelTSharedPointer<cTaskCamera>;
  static constexpr int32_t kLayer = 29;

  explicit cTaskCamera(cApplication* owner);

  QelObjParams mParams;
  QelTWeakPointer<QelObject> mOwner;
  // The view centre (x and y used).
  QelVec3 mPosition;
  // Set while the view moves from one camera area to another.
  bool mRoomMove = false;
  QelRand mRand;
};
