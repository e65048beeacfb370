#pragma once
// The game camera of a scene: a task on layer 29 whose transform node is the
// view transform of the scene's layers. Each frame it finds the point to look
// at (up to two followed works, or a scripted point), keeps the view inside
// the current camera area of the stage and the scene's limit box, eases
// toward that point (or moves straight, axis by axis, when the area
// changes), adds the shake, clamps to the scripted limits and writes the
// view matrix. It also owns the scene's random generator for shakes.
//
// Camera areas are the low 4 bits of the stage scroll's screen-cell codes;
// 15 is no area.
#include <cstdint>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/math/QelRand.h"
#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelTask.h"

class QelScroll;
class cApplication;
class cWork;

// Shakes the camera of the current scene; nothing when there is no scene or
// the scene has no camera.
void shakeCamera(float amplitude, float duration);
// The same, shaking the vertical axis only.
void shakeCameraY(float amplitude, float duration);

class cTaskCamera : public QelTask {
 public:
  using SPtr = QelTSharedPointer<cTaskCamera>;
  static constexpr int32_t kLayer = 29;
  static constexpr float kViewWidth = 416.0f;
  static constexpr float kViewHeight = 240.0f;
  static constexpr uint8_t kNoArea = 15;

  // Directions of the area-edge search, one bit each.
  enum Direction : uint8_t { kLeft = 1, kRight = 2, kDown = 4, kUp = 8 };
  // A rectangle in world units.
  struct Rect {
    float left, right, bottom, top;
  };

  explicit cTaskCamera(cApplication* owner);

  bool main(QEL_CO_PARAMS) override;
  // One frame of the camera.
  void updateFrame();
  void shake(float amplitude, float duration);
  void shakeY(float amplitude, float duration);
  // The point to look at (into mGoal) and the zoom; the camera area there.
  uint32_t updateTarget(float zoom);
  void updateViewMatrix(const QelVec3& shake);
  // Stores the point as the scripted point while in scripted mode, else as
  // the position; unless skipUpdate is set the camera then jumps to the goal
  // it computes from there (snapToTarget with its zoom).
  void setPosition(const QelVec3& position, bool skipUpdate);
  // Recomputes the goal at that zoom, takes it as the position at once and
  // rebuilds the view.
  void snapToTarget(float zoom);
  void moveFollow(const QelVec3& goal);
  void moveRoomTransition(const QelVec3& goal);

  QelObjParams mParams;
  QelTWeakPointer<QelObject> mOwner;
  QelVec3 mShakeAmplitude, mShakeDuration, mShakeElapsed;
  // The view centre (x and y used).
  QelVec3 mPosition;
  QelVec3 mFollowOffset, mFollowOffsetVelocity;
  QelVec3 mScriptPoint, mScriptPointVelocity;
  // Radians about X, Y and Z.
  QelVec3 mRotation;
  float mZoom = 1.0f;
  // Multiplicative, per frame.
  float mZoomRate = 0.0f;
  // While set, event scripts leave the zoom alone.
  uint8_t mZoomLock = 0;
  // The first is the player; the second is set by its users.
  QelTWeakPointer<cWork> mFollow[2];
  bool mInRange[2] = {false, false};
  QelRand mRand;
  uint8_t mCurArea = 0;
  uint8_t mLastArea = 0;
  // Set while the view moves from one camera area to another.
  bool mRoomMove = false;
  bool mMovingX = false;
  bool mMovingY = false;
  bool mScriptMode = false;
  // The camera mode; in mode 15 a side-view framework player that drops
  // out below the view dies.
  uint8_t mMode = 0;
  // Scripted limits; each applies only while above 0.
  float mLimitLeft = -1.0f, mLimitBottom = -1.0f, mLimitRight = -1.0f, mLimitTop = -1.0f;
  // The last move step still had distance left.
  bool mMoving = false;
  // The point updateTarget found last.
  QelVec3 mGoal;
  // The shake offset of the last frame.
  QelVec3 mShakeOffset;

 private:
  struct Search;
  Rect viewRect(const QelVec3& goal, float hw, float hh) const;
  void searchAreaEdge(Search& s, Rect& rect, const QelVec3& point, Direction direction, Direction cameFrom,
                      int32_t i, int32_t j);
  // Searches from the goal in one direction, each window room entered at
  // most once per direction and never back the way the search came.
  void searchFrom(Search& s, Rect& rect, const QelVec3& goal, Direction direction);
};
