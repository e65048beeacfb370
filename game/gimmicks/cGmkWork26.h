#pragma once
// Gimmick 26: the floating patrol hazard of the top view. It travels back
// and forth along one axis at a constant speed, bobbing its sprite, with a
// shadow beneath it; touching it hurts (one attack record of damage 1) and
// it never loses hit points. It turns at the ends of its leg and at once
// whenever its terrain step reports a contact.
//
// Creation values: the type (0 vertical centred, 1 vertical towards -y,
// 2 vertical towards +y, 3 horizontal centred, 4 towards +x, 5 towards -x;
// any other value stands still), the full travel in pixels (0 is 144), the
// speed (1 gives 5.0, any other 3.0) and, for the centred types, the start
// direction (2 or 3 negative, 4 by the random draw, others positive).
#include <cstdint>

#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class cEffWork02;

class cGmkWork26 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork26)
 public:
  using SPtr = QelTSharedPointer<cGmkWork26>;
  static constexpr uint32_t kWorkDef = 33;
  static constexpr int32_t kSeqLayer = 15;
  static constexpr int32_t kSortLayer = 18;
  static constexpr float kSortKey = -8.0f;
  static constexpr float kDefaultRange = 144.0f;
  static constexpr float kFastSpeed = 5.0f, kSlowSpeed = 3.0f;
  static constexpr int32_t kShadowIndex = 3;
  // One bob: 10 degrees a frame, 1.2 pixels either way.
  static constexpr float kBobStep = 10.0f, kBobHeight = 1.2f;
  enum Axis : int32_t { kVertical = 0, kHorizontal = 1 };

  struct QelCoArgscoActionMove : QelTask::QelCoArgs {};

  cGmkWork26() : cGmkWork26(0, 0, 0, 0, 0) {}
  cGmkWork26(int32_t type, int32_t range, int32_t speed, int32_t direction, int32_t extra);
  ~cGmkWork26() override;

  static cGmkWork26* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // True on a terrain contact of the last step, or when the position has
  // reached the end the leg of that direction moves towards.
  bool isAtTurnPoint(uint8_t reverse);
  cEffWork02* shadow() const;

  // A top-view actor: its terrain step stops it at walls on four sides.
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMove(QEL_CO_PARAMS);

  float mSpeed = 0.0f;
  float mRange = 0.0f;
  int32_t mAxis = kVertical;
  cObjSeq mSeq;
  QelTWeakPointer<cEffWork02> mShadow;

 private:
  void startLeg(uint8_t reverse);
};
