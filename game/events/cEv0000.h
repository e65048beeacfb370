#pragma once
// The default event script, which the booter gives every area without a
// script of its own: it answers no event, idles so that it hears the boss
// notices, answers to the name "Test_Stage", and a boss end demo drops the
// beaten boss's item.
#include "game/events/cTaskEvent.h"

class cEv0000 : public cTaskEvent {
  QEL_DECLARE_DTI(cEv0000)
 public:
  cEv0000() = default;
  explicit cEv0000(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Test_Stage"; }
  uint32_t getEventNameHash() override;
  void startBossEndDemo(int32_t item) override;
};
