#pragma once
// The space map's script: the first talk once the player's ship is on the
// map (event 10, started by main on every visit and kept to one playing by
// its flag), the talk when a closed planet is chosen (event 11) and one
// arrival talk after each area, most over a full-screen picture that
// covers the map with no fade.
#include "game/events/cTaskEvent.h"

class cEvStageSelect : public cTaskEvent {
  QEL_DECLARE_DTI(cEvStageSelect)
 public:
  static constexpr int32_t kFirstTalkEvent = 10;
  static constexpr uint32_t kArrivalBGM = 0x53b6bb6c, kBGMSub = 0x8000;

  cEvStageSelect() = default;
  explicit cEvStageSelect(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Stage select"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  int32_t startEvent(int32_t word, int32_t number) override;

  bool coDemoA09(QEL_CO_PARAMS);
  bool coDemoA10(QEL_CO_PARAMS);
  bool coDemoA11(QEL_CO_PARAMS);
  bool coDemoB08(QEL_CO_PARAMS);
  bool coDemoC06(QEL_CO_PARAMS);
  bool coDemoD01(QEL_CO_PARAMS);
  bool coDemoD06(QEL_CO_PARAMS);
  bool coDemoE08(QEL_CO_PARAMS);
  bool coDemoF11(QEL_CO_PARAMS);

  // One arrival talk: its event, game and system flags, picture stem
  // (null: event 30's faded talk), table and labels.
  struct cArrival {
    int32_t event, gameFlag, systemFlag;
    const char* picture;
    const char* file;
    const char* labels[2];
  };
  static const cArrival* findArrival(int32_t event);

 private:
  struct QelCoArgsArrival : QelCoArgs {
    explicit QelCoArgsArrival(const cArrival* arrival) : arrival(arrival) {}
    const cArrival* arrival;
  };
  bool coArrival(QEL_CO_PARAMS);
};
