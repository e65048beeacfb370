#pragma once
// Area A's top-view script: the start and end demos of the area's boss
// (boss 0: its talk before the fight, the item and the talk after it) and
// the base demos of its mid-boss (boss 1), which drops its item. Event 10,
// started by a demo trigger in the dungeon, makes the crawlers' room's two
// T10 chains by class name once the chain package is loaded, once per
// stage.
#include "engine/graphics/objseq/QelResObjSeq.h"
#include "game/events/cTaskEvent.h"

class cEvA_Top : public cTaskEvent {
  QEL_DECLARE_DTI(cEvA_Top)
 public:
  static constexpr const char* kTable = "demo_area_a.tb2";
  static constexpr int32_t kBossFlag = 16, kMidBossFlag = 17;
  static constexpr int32_t kBossStartEvent = 7, kBossEndEvent = 8;
  static constexpr int32_t kChainEvent = 10;
  // The chains' heads (map pixels, y up) and creation values: 7 segments,
  // then 29.
  struct cChainHead {
    float x, y;
    int32_t a, b;
  };
  static constexpr cChainHead kChainHeads[2] = {{720.0f, 2220.0f, 0, 0}, {780.0f, 2350.0f, 3, 30}};
  static constexpr uint32_t kBossBGM = 0xc65c2206, kBossEndBGM = 0xf57a5528, kBGMSub = 0x8000;

  cEvA_Top() = default;
  explicit cEvA_Top(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area A Top"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;
  int32_t startEvent(int32_t word, int32_t number) override;

  bool coBossStartDemo_A_BS01(QEL_CO_PARAMS);
  bool coBossEndDemo_A_BS01(QEL_CO_PARAMS);
  bool coMakeChains(QEL_CO_PARAMS);

 private:
  // Held while the chains live, so their package stays loaded.
  QelResObjSeq::SPtr mChainPackage;
  bool mChainsMade = false;
};
