#pragma once
// The middle areas of areas A, C and D: camera-limit areas registered when
// a script is made, the fixed camera frame while area C's first rush runs,
// the reward items of cleared rushes, and the mid-bosses' demos, among them
// the two-part meeting with the rival who pilots mid-boss D02.
#include "engine/core/object/QelSharedInstance.h"
#include "game/event_scripts/cEvMidParts.h"
#include "game/events/cTaskEvent.h"

class cItmWork00;

class cEvMidA_1 : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMidA_1)
 public:
  static constexpr int32_t kBossId = 4, kBossFlag = 15;
  static constexpr cEvCamArea kCamAreas[] = {
      {{0, 0, 2080, 1072}, {1664, 2160, 2080, 1680}, kTriggerTopBottomFromHeight}};

  cEvMidA_1() = default;
  explicit cEvMidA_1(EvCmdSeq::cDemo* demo);

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Mid A1"; }
  uint32_t getEventNameHash() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;

  bool coBossEndDemoMBsA02(QEL_CO_PARAMS);
};

class cEvMidC_1 : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMidC_1)
 public:
  // Left, top, right, bottom of the frame held while the rush runs.
  static constexpr float kRushFrame[4] = {2080.0f, 960.0f, 2496.0f, 1200.0f};

  cEvMidC_1() = default;
  explicit cEvMidC_1(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Mid C1"; }
  uint32_t getEventNameHash() override;
  int32_t startEvent(int32_t word, int32_t number) override;
};

class cEvMidC_3 : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMidC_3)
 public:
  static constexpr int32_t kBossId = 37, kBossFlag = 16;
  static constexpr cEvCamArea kCamAreas[] = {{{2000, 944, 2576, 1440}, {2000, 944, 2576, 1440}, 0}};

  cEvMidC_3() = default;
  explicit cEvMidC_3(EvCmdSeq::cDemo* demo);

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Mid C3"; }
  uint32_t getEventNameHash() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;
};

class cEvMidC_4 : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMidC_4)
 public:
  static constexpr cEvRushItem kItem = {4784.0f, 1560.0f, 15, 0, 321};  // "SUB_STRIKER"

  cEvMidC_4() = default;
  explicit cEvMidC_4(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}
  ~cEvMidC_4() override;

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Mid C4"; }
  uint32_t getEventNameHash() override;
  int32_t startEvent(int32_t word, int32_t number) override;

  bool coDemoGnrtMidC4(QEL_CO_PARAMS);

  QelTWeakPointer<QelObject> mItem;
};

class cEvMidD_1 : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMidD_1)
 public:
  static constexpr int32_t kBossId = 20, kBossFlag = 18;
  static constexpr cEvCamArea kCamAreas[] = {
      {{0, 0, 10400, 1312}, {9984, 2160, 10400, 1680}, kTriggerTopBottomFromHeight}};
  static constexpr cEvRushItem kTankItem = {10196.0f, 768.0f, 32, 1, 336};  // "SPUP_00"
  static constexpr cEvRushItem kMapItem = {8944.0f, 800.0f, 36, 1, 274};    // "MAP_D-02"

  cEvMidD_1() = default;
  explicit cEvMidD_1(EvCmdSeq::cDemo* demo);
  ~cEvMidD_1() override;

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Mid D1"; }
  uint32_t getEventNameHash() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;
  int32_t startEvent(int32_t word, int32_t number) override;

  bool coDemoGnrtMidD1Tank(QEL_CO_PARAMS);
  bool coDemoGnrtMidD1D2Map(QEL_CO_PARAMS);
  bool coBossEndDemo_MBsA02(QEL_CO_PARAMS);

  QelTWeakPointer<QelObject> mItems[2];
};

class cEvMidD_2 : public cTaskEvent {
  QEL_DECLARE_DTI(cEvMidD_2)
 public:
  static constexpr int32_t kBossId = 3, kBossFlag = 15;
  static constexpr cEvCamArea kCamAreas[] = {
      {{0, 0, 0, 1344}, {2496, 1200, 2912, 720}, kTriggerTopBottomFromHeight}};

  cEvMidD_2() = default;
  explicit cEvMidD_2(EvCmdSeq::cDemo* demo);

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area Mid D2"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  void startBossStartDemo(int32_t boss) override;
  void startBossEndDemo(int32_t boss) override;

  bool coBossStartDemo_D_MBS_D02(QEL_CO_PARAMS);
  bool coBossEndDemo_D_MBS_D02(QEL_CO_PARAMS);
};

// The first batch of both meetings with the rival before mid-boss D02: a
// fade out, the player turned to 6/8 of a turn, the rival's demo
// animation. Queued, not run.
void queueRivalMeetingTurn(cTaskEvent& task);
// The mid-boss A02 end demos' shape: the map's default tune with a fade of
// 6 frames (no boss-end tune), then the item-get demo.
void playDefaultBGMForBossEnd(cTaskEvent& task);
