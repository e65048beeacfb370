#pragma once
// Area F's top-view script (both top-view maps): it makes the ice-floor
// cell gimmick, drops an item at a fixed place on each of events 156 and
// 157 (one at a time: not while the last one still lies there), and plays
// boss 5's start and end demos.
#include "engine/core/object/QelSharedInstance.h"
#include "game/events/cTaskEvent.h"

class cItmWork00;

class cEvF_Top : public cTaskEvent {
  QEL_DECLARE_DTI(cEvF_Top)
 public:
  static constexpr const char* kTable = "demo_area_f.tb2";
  static constexpr int32_t kBossId = 33, kBossFlag = 18;
  struct cDrop {
    float x, y;
    int32_t type, kind, doneFlag;
  };
  static constexpr cDrop kDrops[2] = {{1040.0f, 2520.0f, 8, 7, 334}, {3120.0f, 4920.0f, 17, 0, 323}};

  cEvF_Top() = default;
  explicit cEvF_Top(EvCmdSeq::cDemo* demo);
  ~cEvF_Top() override;

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area F Top"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;
  int32_t startEvent(int32_t word, int32_t number) override;

  // The item of event 156 (0) or 157 (1) while it lies on the map.
  cItmWork00* droppedItemOf(int32_t which) const;

  bool coDemoGnrtDungeon3(QEL_CO_PARAMS);
  bool coDemoGnrtAbsComet(QEL_CO_PARAMS);
  bool coBossStartDemo_F_BS_F05(QEL_CO_PARAMS);
  bool coBossEndDemo_F_BS_F05(QEL_CO_PARAMS);

  QelTWeakPointer<QelObject> mItems[2];
  QelTWeakPointer<QelObject> mIceFloor;

 private:
  bool canDrop(int32_t which) const;
  void dropOne(int32_t which);
};
