#pragma once
// The base of the top-view enemies that draw themselves through a sequence
// controller of their own (T09, T10, T11): their body sequence stays hidden
// and only carries the damage palette, their actions write a move vector
// that the terrain step adds to the object controller's motion, and their
// bookkeeping runs in a pre-process (49) that opens each frame and a
// post-process (561) that closes it, so actions see what the pre-process
// prepared and the post-process sees the terrain step's result.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmSeqCtrl.h"
#include "game/actor/cEmWork.h"

class cEmSeqWork : public cEmWork {
  QEL_DECLARE_DTI(cEmSeqWork)
 public:
  static constexpr uint32_t kPreProcPriority = 49;
  static constexpr uint32_t kPostProcPriority = 561;
  static constexpr int32_t kHiddenLayer = 7;

  cEmSeqWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cEmWork(a, b, c, d, userWord) {}

  int32_t getViewType() override { return kViewTop; }
  // The object controller's motion plus the move vector, through the
  // terrain adjust control; no move control is consulted.
  bool coAdjust(QEL_CO_PARAMS) override;
  // The stop reaction: the controller's sequence shakes by one pixel every
  // six frames while a stun lasts (or in a freeze's last 60 frames).
  bool coStop(QEL_CO_PARAMS) override;
  void freezeSeq() override;
  void unfreezeSeq() override;

  virtual cEmSeqCtrlCore& seqCtrl() = 0;
  // The move vector the terrain step adds; null for none.
  virtual QelVec3* moveVector() { return nullptr; }
  // Whether the stop reaction pauses the terrain step too.
  virtual bool stopPausesAdjust() { return true; }

  void playSe(uint32_t label);
  // Whether the point lies on a tile whose shape is not empty or inside
  // another work's solid body.
  bool isBlockedAt(const QelVec3& point);
  // Whether any corner of the rectangle of the half sizes around the point
  // is blocked.
  bool isRectBlocked(const QelVec3& centre, float halfW, float halfH);

 protected:
  // The body sequence hidden, its palette taken from the controller's
  // sequence so the damage colours show on what is drawn.
  void useCtrlSeqForBody();
  // The controller's sequence in the display sort, sorted by y.
  void sortCtrlSeq(const int32_t rect[4], float key);
  void setCtrlLayer(int32_t layer);
};

// Wraps an angle in degrees into [0, 360).
float wrapDeg(float degrees);
// The signed shortest turn from `from` to `to` in degrees, in (-180, 180].
float shortestTurnDeg(float from, float to);
