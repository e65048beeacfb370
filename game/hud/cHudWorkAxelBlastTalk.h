#pragma once
// The talk window of the special attack's charge: it slides in, and a bar
// inside it grows in 17 steps with the presses the cut-in demo counts.
// Event commands address it as "HUD_AXEL_BLAST_TALK".
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHudWork.h"
#include "game/actor/cObjSeq.h"

class cHudWorkAxelBlastTalk : public cHudWork {
  QEL_DECLARE_DTI(cHudWorkAxelBlastTalk)
 public:
  using SPtr = QelTSharedPointer<cHudWorkAxelBlastTalk>;
  static constexpr int32_t kDrawLayer = 31;
  static constexpr int32_t kOutLayer = 27;
  static constexpr int32_t kStepCount = 17;
  static constexpr int32_t kFullCount = 120;
  // The window hangs this far below the position it is made at.
  static constexpr float kDrop = 86.0f;

  cHudWorkAxelBlastTalk() : cHudWorkAxelBlastTalk(0, 0, 0, 0) {}
  cHudWorkAxelBlastTalk(int32_t a, int32_t b, int32_t c, int32_t d);

  // A window below the position; its owner puts it on a layer.
  static SPtr create(const QelVec3& position);
  // The presses counted so far, 0 to 120: the bar shows step
  // trunc(count / 120 x 17), hidden at step 0.
  void setCount(int32_t count);
  // Moves the window and the bar to draw layer 27 for the blast.
  void startOut();

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStart(QEL_CO_PARAMS);
  bool coActionWait(QEL_CO_PARAMS);
  bool coActionOut(QEL_CO_PARAMS);

  cObjSeq mWindow;
  cObjSeq mBar;
  int32_t mShownCount = 0;

 private:
  void loadWindow();
};
