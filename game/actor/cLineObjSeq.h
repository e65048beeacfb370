#pragma once
// Sequences that carry their own motion controller, and the polyline one
// node of such a sequence draws through its point list (trails, beams).
#include <cstdint>

#include "engine/core/math/QelObjController.h"
#include "engine/core/math/QelObjParams.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWork.h"
#include "game/flow/cDispSortData.h"

// A sequence with a controller on its own node; its owner runs the
// controller (the sequence does not).
class cWork::cTweenedObjSeq : public QelObjSeq {
 public:
  using SPtr = QelTSharedPointer<cTweenedObjSeq>;
  cTweenedObjSeq() : mController(&mParams) {}

  // A new sequence of the file, last child of the owner and registered in
  // the scene's display sort under the owner with key 0.
  static cTweenedObjSeq* create(QelTaskNode* owner, const char* fileName, QelObjParams* parent);

  QelObjController mController;
};

class cLineObjSeq : public QelObject {
  QEL_DECLARE_DTI(cLineObjSeq)
 public:
  using SPtr = QelTSharedPointer<cLineObjSeq>;

  cLineObjSeq() = default;
  ~cLineObjSeq() override;

  void setup(QelTaskNode* owner, QelObjParams* parent, const char* fileName, uint32_t trackHash, uint32_t nodeHash,
             int32_t layer, QelSGraEng::QelTextureSet* palette);
  void setAllPoints(const QelVec3& pos);
  // Moves the head: the points shift back by one and the first `used`
  // points take the head. Without retract the count restarts at 1 (a
  // trail); with it the count grows and pulls the trail into the head.
  void pushPoint(const QelVec3& pos, bool retract);
  // n points evenly from `from`, the last one exactly on `to`.
  void setLine(const QelVec3& from, const QelVec3& to);
  // Points on the quadratic curve; the last point keeps its value.
  void setCurve(const QelVec3& start, const QelVec3& control, const QelVec3& end);
  // One frame of the controller, then the colours.
  void update();

  cWork::cTweenedObjSeq::SPtr mSeq;
  // The node whose point list draws the line; null without one.
  QelObjSeq::QelNode* mNode = nullptr;
  QelObjParams mParams;
  float mColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  uint32_t mUsedPoints = 0;
  cObjSeqSortData mSortEntry;

 private:
  // The depth the line's points sit at, from its sort entry.
  float pointDepth(float z);
};
