#pragma once
// The final area's top-view script: the talk on entering the area's top
// view (event 66) and the end demo of boss 05's rematch (event 67), whose
// talk plays once.
#include "game/events/cTaskEvent.h"

class cEvOmega_Top : public cTaskEvent {
  QEL_DECLARE_DTI(cEvOmega_Top)
 public:
  static constexpr const char* kTable = "demo_area_omega.tb2";
  static constexpr int32_t kBossId = 34;

  cEvOmega_Top() = default;
  explicit cEvOmega_Top(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area Omega Top"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossEndDemo(int32_t boss) override;
  int32_t startEvent(int32_t word, int32_t number) override;

  bool coDemoOmega02(QEL_CO_PARAMS);
  bool coBossEndDemo_Omega_BS_05_2ND(QEL_CO_PARAMS);
};
