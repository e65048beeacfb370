#pragma once
// The opening-demo map's script: event 1 plays the opening, nine pictures
// with their narration over the opening tune and a closing fade, queued as
// one batch, and raises demo flag 15 when it has ended or been skipped; the
// opening can always be skipped.
#include "game/events/cTaskEvent.h"

class cEvTitle : public cTaskEvent {
  QEL_DECLARE_DTI(cEvTitle)
 public:
  static constexpr int32_t kOpeningEvent = 1;
  static constexpr int32_t kEndFlag = 15;
  static constexpr int32_t kSystemFlag = 0;
  static constexpr uint32_t kBGM = 0x18776da7, kBGMSub = 0x8000;
  static constexpr int32_t kPictureLayer = 28;
  static constexpr const char* kTable = "demo_op.tb2";

  cEvTitle() = default;
  explicit cEvTitle(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Title"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  int32_t startEvent(int32_t word, int32_t number) override;
  bool coDemoOP(QEL_CO_PARAMS);
  // The opening's commands in the order they are queued.
  void pushOpening();
};
