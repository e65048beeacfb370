#pragma once
// Gimmick 50: the slow field, a disc round its position in which players,
// enemies and both groups of shots run slowed: 0.2 inside the inner radius,
// rising linearly to 1.0 at the outer. The slow entry is renewed every
// frame, so a work that leaves returns to full speed a few frames later.
// Two translucent squares the size of the disc turn in opposite directions.
//
// Creation values: the second holds the outer radius in cells in bits 0-3
// and the inner in bits 4-7 (0 counts as 1); the others are not read.
#include <cstdint>
#include <vector>

#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

// The acting members of one of the game manager's work groups, taken before
// a walk that may end some of them: each is held weakly, and one that has
// ended by its turn is skipped.
void snapshotActWorks(int32_t group, std::vector<QelTWeakPointer<cActWork>>& out);
// The snapshot's member while it lives and has not ended; null otherwise.
cActWork::SPtr liveActWork(const QelTWeakPointer<cActWork>& member);

class cGmkWork50 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork50)
 public:
  using SPtr = QelTSharedPointer<cGmkWork50>;
  static constexpr float kCell = 16.0f;
  static constexpr float kInnerRate = 0.2f;
  static constexpr float kSlowHold = 4.0f, kSlowRecovery = 0.4f;
  static constexpr int32_t kDispLayer = 15;
  static constexpr uint32_t kDispPriority = 512;
  static constexpr float kDispAlpha = 0.3f;

  struct QelCoArgscoActionWait : QelTask::QelCoArgs {};
  struct QelCoArgscoTestDisp : QelTask::QelCoArgs {};

  cGmkWork50() : cGmkWork50(0, 0, 0, 0, 0) {}
  cGmkWork50(int32_t a, int32_t radii, int32_t c, int32_t d, int32_t extra);

  static cGmkWork50* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // The time scale of a work whose centre lies that far away; 1.0 at the
  // outer radius and beyond.
  float rateAt(float distance) const;
  void applySlowField();

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionWait(QEL_CO_PARAMS);
  bool coTestDisp(QEL_CO_PARAMS);

  float mOuterRadius = 0.0f;
  float mInnerRadius = 0.0f;
};
