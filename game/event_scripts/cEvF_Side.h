#pragma once
// Area F's side-view script (both side-view maps): it makes the area's
// sand, snow and dimension cell gimmicks, marks with demo-flag bit 16 the
// player being near one place, plays a chain of six talks (event 48 opens
// the crack gimmick and has its own skip handling) and the mid-boss's start
// and end demos. The map's regions, which the receiver tests the player
// against, belong to it.
#include "engine/core/object/QelSharedInstance.h"
#include "game/events/cTaskEvent.h"

// Inside or on the border of one of the eleven regions of the side view.
bool isInAreaFRegion(float x, float y);

class cEvF_Side : public cTaskEvent {
  QEL_DECLARE_DTI(cEvF_Side)
 public:
  static constexpr const char* kTable = "demo_area_f.tb2";
  static constexpr const char* kCrack = "GmkWork94_1";
  static constexpr int32_t kCrackCommand = 7, kCrackStart = 1, kCrackFinal = 2;
  static constexpr int32_t kMidBossId = 15, kMidBossFlag = 15, kNearBit = 16, kCrackBit = 18;
  static constexpr float kNearX = 6032.0f, kNearY = 1320.0f;
  static constexpr int32_t kNoEvent = 159;

  cEvF_Side() = default;
  explicit cEvF_Side(EvCmdSeq::cDemo* demo);
  ~cEvF_Side() override;

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area F Side"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;
  int32_t startEvent(int32_t word, int32_t number) override;

  bool coDemoF01(QEL_CO_PARAMS);
  bool coDemoF02(QEL_CO_PARAMS);
  bool coDemoF02Skip(QEL_CO_PARAMS);
  bool coDemoF03(QEL_CO_PARAMS);
  bool coDemoF08(QEL_CO_PARAMS);
  bool coDemoF09(QEL_CO_PARAMS);
  bool coDemoF10(QEL_CO_PARAMS);
  bool coBossStartDemoMBSAreaF01(QEL_CO_PARAMS);
  bool coBossEndDemoMBSAreaF01(QEL_CO_PARAMS);

  QelTWeakPointer<QelObject> mSand, mSnow, mDimension;
  int32_t mCurrentEvent = kNoEvent;

 protected:
  // The opening of the mid-boss's end demo, after beginDemo(): the summon
  // pads are let go, the talk demo begins, the face-off plays and the tune
  // that comes back after the demo is set. The first time (game flag 146)
  // it goes on to the talk and answers true; afterwards it ends the talk
  // demo and answers false.
  struct QelCoArgsBossEndOpening : QelCoResultArgs<bool> {};
  bool coBossEndOpening(QEL_CO_PARAMS);
  // The end of the crack's demo: a talk stopped before the crack was
  // opened opens it fully now, in the batch of the key's message; then the
  // key's message, the talk demo's end and system flag 48.
  bool coCrackDemoEnd(QEL_CO_PARAMS);

 private:
  bool guardHolds(int32_t number) const;
  void sendCrack(int32_t value);
  struct QelCoArgsTalk : QelCoArgs {
    QelCoArgsTalk(int32_t number, const char* label, int32_t gameFlag, bool tune)
        : number(number), label(label), gameFlag(gameFlag), tune(tune) {}
    int32_t number;
    const char* label;
    int32_t gameFlag;
    bool tune;
  };
  // Events 47, 49, 54 and 55: a common talk, after the area's tune for
  // the last two.
  bool coTalk(QEL_CO_PARAMS);
};
