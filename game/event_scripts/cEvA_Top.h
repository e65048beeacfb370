#pragma once
// Area A's top-view script: the start and end demos of the area's boss
// (boss 0: its talk before the fight, the item and the talk after it) and
// the base demos of its mid-boss (boss 1), which drops its item.
#include "game/events/cTaskEvent.h"

class cEvA_Top : public cTaskEvent {
  QEL_DECLARE_DTI(cEvA_Top)
 public:
  static constexpr const char* kTable = "demo_area_a.tb2";
  static constexpr int32_t kBossFlag = 16, kMidBossFlag = 17;
  static constexpr int32_t kBossStartEvent = 7, kBossEndEvent = 8;
  static constexpr uint32_t kBossBGM = 0xc65c2206, kBossEndBGM = 0xf57a5528, kBGMSub = 0x8000;

  cEvA_Top() = default;
  explicit cEvA_Top(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area A Top"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;

  bool coBossStartDemo_A_BS01(QEL_CO_PARAMS);
  bool coBossEndDemo_A_BS01(QEL_CO_PARAMS);
};
