#pragma once
// Area B's top-view script, the field of rewritable cells: it makes the
// field's cell gimmick once and clears the field's completion flag (786),
// plays the field's story chain (events 16, 17, 21, 22 and 23: a picture
// over a faded screen between talks, two with an item message), and the
// demos of the area's two mid-bosses.
#include "engine/core/object/QelSharedInstance.h"
#include "game/events/cTaskEvent.h"

class cGmkHitCellAreaBField;

class cEvB_Top : public cTaskEvent {
  QEL_DECLARE_DTI(cEvB_Top)
 public:
  static constexpr const char* kTable = "demo_area_b.tb2";
  static constexpr const char* kItemTable = "txt_item_get.tb2";
  static constexpr int32_t kSkipBit = 19;
  static constexpr int32_t kFieldDoneFlag = 786;
  // The saved ability word's bit that event 16 sets.
  static constexpr uint32_t kAbilityBit = 1u << 1;

  cEvB_Top() = default;
  explicit cEvB_Top(EvCmdSeq::cDemo* demo);
  ~cEvB_Top() override;

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area B Top"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;
  int32_t startEvent(int32_t word, int32_t number) override;

  cGmkHitCellAreaBField* field() const;

  bool coDemoB04(QEL_CO_PARAMS);
  bool coDemoB05(QEL_CO_PARAMS);
  bool coDemoB09(QEL_CO_PARAMS);
  bool coDemoB10(QEL_CO_PARAMS);
  bool coDemoB11(QEL_CO_PARAMS);
  bool coBossStartDemo_B_MBS_B01(QEL_CO_PARAMS);
  bool coBossEndDemo_B_MBS_B01(QEL_CO_PARAMS);
  bool coBossEndDemo_B_MBS02(QEL_CO_PARAMS);

 private:
  // Events 17, 21 and 22: a tune, then one talk over the picture; a game
  // flag (or -1) set once talk-demo mode is entered.
  struct QelCoArgsPictureTalk : QelCoArgs {
    QelCoArgsPictureTalk(uint32_t bgm, const char* label, int32_t systemFlag, int32_t flagInDemo = -1)
        : bgm(bgm), label(label), systemFlag(systemFlag), flagInDemo(flagInDemo) {}
    uint32_t bgm;
    const char* label;
    int32_t systemFlag, flagInDemo;
  };
  bool coPictureTalk(QEL_CO_PARAMS);
  bool guardHolds(int32_t number) const;

  QelTWeakPointer<QelObject> mField;
};
