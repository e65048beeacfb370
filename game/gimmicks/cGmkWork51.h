#pragma once
// Gimmick 51: the push area, a rectangle centred on its position that moves
// every player and enemy whose position lies inside it (edges included) by a
// constant step each frame, through one terrain step, so walls and solid
// bodies stop the push. A translucent rectangle shows the area, and a
// translucent marker drifts in the push direction, wrapping at its edges.
//
// Creation values: the first 1 for a strongest push of 8.0 pixels a frame
// (any other value 4.0); the second packs the width in cells (bits 0-7),
// the height (8-15), the x strength out of 15 (16-19), the x direction
// (20-23: 0 positive, anything else negative), the y strength (24-27) and
// the y direction (28-31).
#include <cstdint>

#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkWork51 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork51)
 public:
  using SPtr = QelTSharedPointer<cGmkWork51>;
  static constexpr float kCell = 16.0f;
  static constexpr float kStrongPush = 8.0f, kNormalPush = 4.0f;
  static constexpr float kStrengthSteps = 15.0f;
  static constexpr int32_t kDispLayer = 15;
  static constexpr uint32_t kDispPriority = 512;
  static constexpr float kDispAlpha = 0.3f;

  struct QelCoArgscoActionWait : QelTask::QelCoArgs {};
  struct QelCoArgscoTestDisp : QelTask::QelCoArgs {};

  cGmkWork51() : cGmkWork51(0, 0, 0, 0, 0) {}
  cGmkWork51(int32_t strength, int32_t area, int32_t c, int32_t d, int32_t extra);

  static cGmkWork51* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool contains(const QelVec3& point) const;
  void pushWorks();
  // One frame of the marker's drift on one axis: moves the offset by the
  // step and wraps it at the half extent in the push's direction only.
  static float driftMarker(float offset, float step, float push, float extent);

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionWait(QEL_CO_PARAMS);
  bool coTestDisp(QEL_CO_PARAMS);

  float mWidth = 0.0f;
  float mHeight = 0.0f;
  float mHalfWidth = 0.0f;
  float mHalfHeight = 0.0f;
  float mPushX = 0.0f;
  float mPushY = 0.0f;
};
