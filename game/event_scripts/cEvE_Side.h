#pragma once
// Area E's side-view script: a chain of six talk demos ordered by their own
// game flags and by flags the rest of the game sets (302 to 304, 294), the
// mid-boss's start and end demos, and the mark (demo-flag bit 17) of the
// player being near one place of the map, which the receiver reads. Four of
// the talks need a fresh event 0 before each playing.
#include "game/events/cTaskEvent.h"

class cEvE_Side : public cTaskEvent {
  QEL_DECLARE_DTI(cEvE_Side)
 public:
  static constexpr const char* kTable = "demo_area_e.tb2";
  static constexpr int32_t kBossId = 16, kBossFlag = 16, kNearBit = 17, kSkipBit = 18;
  static constexpr float kNearX = 2704.0f, kNearY = 1800.0f;

  cEvE_Side() = default;
  explicit cEvE_Side(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area E Side"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;
  int32_t startEvent(int32_t word, int32_t number) override;

  bool coDemoE01(QEL_CO_PARAMS);
  bool coDemoE04(QEL_CO_PARAMS);
  bool coDemoE05(QEL_CO_PARAMS);
  bool coDemoE09(QEL_CO_PARAMS);
  bool coDemoE10(QEL_CO_PARAMS);
  bool coDemoE11(QEL_CO_PARAMS);
  bool coBossStartDemo_E_MBS_E01(QEL_CO_PARAMS);
  bool coBossEndDemo_E_MBS_E01(QEL_CO_PARAMS);

  // Set by event 0, cleared by every demo but event 36.
  uint8_t mEventZeroFlag = 0;

 protected:
  // The opening of the mid-boss's end demo, once its flag (133) was found
  // clear: the flag is set, the tune that comes back after the demo is
  // chosen, the talk demo begins and the player and the boss face off.
  bool coBossEndFaceOff(QEL_CO_PARAMS);

 private:
  bool guardHolds(int32_t number) const;
  // Events 39, 44 and 45: the area's tune, then one common talk.
  struct QelCoArgsTuneTalk : QelCoArgs {
    QelCoArgsTuneTalk(int32_t number, const char* label, int32_t gameFlag) : number(number), label(label), gameFlag(gameFlag) {}
    int32_t number;
    const char* label;
    int32_t gameFlag;
  };
  bool coTuneTalk(QEL_CO_PARAMS);
};
