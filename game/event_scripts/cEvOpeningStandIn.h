#pragma once
// The opening map's area script until the game has its own: event 1 shows
// the placeholder opening picture with its caption for kShowFrames, or until
// a skip request, and then raises demo flag 15, which ends the opening.
#include "game/events/cTaskEvent.h"

class cEvOpeningStandIn : public cTaskEvent {
  QEL_DECLARE_DTI(cEvOpeningStandIn)
 public:
  static constexpr int32_t kOpeningEvent = 1;
  static constexpr int32_t kEndFlag = 15;
  static constexpr float kShowFrames = 600.0f;
  static constexpr const char* kTrack = "cSceneOPDemo";

  cEvOpeningStandIn() = default;
  explicit cEvOpeningStandIn(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  int32_t startEvent(int32_t word, int32_t number) override;
  void onSkipRequest() override { mSkipped = true; }
  bool coOpening(QEL_CO_PARAMS);

  bool mSkipped = false;
};
