#pragma once
// The bubble of the side-view enemy S03: a small shot that crawls along the
// terrain's surface (floors, walls, ceilings) until it touches a target, its
// crawler gives up, it has crawled 300 frames or it leaves the screen; then
// it bursts where it is and goes. It keeps no link to the enemy that blew
// it.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cSideTerrainMoveControl.h"

// The bubble's crawler: the shared falling hold of the shot crawlers.
class cEshS03MoveControl : public cSideTerrainMoveControl {
  QEL_DECLARE_DTI(cEshS03MoveControl)
 public:
  using SPtr = QelTSharedPointer<cEshS03MoveControl>;

  cEshS03MoveControl() { mFlags = kFlagCanTurn; }

  static cEshS03MoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool checkType0(cActWork* work) override;
  bool checkType1(cActWork* work) override;
};

class cEshWorkS03 : public cEshWork {
 public:
  // The block the blowing enemy fills.
  struct cCreateInfo {
    QelVec3 mPos;
    int32_t mDirection = 0;  // 0 right, 1 left
    // The fifth value and the first creation value of the shot.
    int32_t mBaseValue = 0;
    int32_t mCreateArg = 0;
    const char* mFileName = nullptr;
    int32_t mLayer = 21;
    float mSpeed = 3.0f;
  };

  static constexpr int32_t kTaskGroup = 7;
  static constexpr uint32_t kWorkDef = 1;
  static constexpr float kLongestCrawl = 300.0f;
  static constexpr float kMoveLimit = 16.0f;
  static constexpr uint32_t kBoxAttribute = 0x00010000u;

  explicit cEshWorkS03(const cCreateInfo& info);
  ~cEshWorkS03() override;

  // The shot in scene task group 7, or null when there is no scene with
  // that group to hold it (nothing is made then).
  static cEshWorkS03* create(const cCreateInfo& info);

  // A fresh crawler as the move control; null when what got installed is
  // not one.
  cEshS03MoveControl* createMoveControl();
  // True without a crawler of the bubble's class, or once it gave up.
  bool isMoveEnded() const;

  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }

  bool coActionMove(QEL_CO_PARAMS);
  bool coActionEnd(QEL_CO_PARAMS);
  bool coSubOutScreenEnd(QEL_CO_PARAMS);

  cObjSeq mSeq;
  uint8_t mHitFlag = 0;
};
