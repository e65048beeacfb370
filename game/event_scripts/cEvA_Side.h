#pragma once
// Area A's side-view script: the arrival and exploration talks (events 2,
// 3 and 4), the talk after the area's boss (event 9, which also gives the
// tank its bit-2 ability), and, while the area's side-view map is current,
// a slow bob of the map's first two scroll layers kept in the shared
// parameters.
#include "game/events/cTaskEvent.h"

class cEvA_Side : public cTaskEvent {
  QEL_DECLARE_DTI(cEvA_Side)
 public:
  static constexpr uint32_t kAreaCode = 0x1000002;
  static constexpr const char* kTable = "demo_area_a.tb2";
  static constexpr uint32_t kTalkSound = 0xf2b63d1c, kTalkSoundGroup = 0x8001;
  // The camera-limit area (left, top, right, bottom in map pixels): inside
  // the area rectangle the camera shows nothing above y 960.
  static constexpr float kCamLimit[4] = {0.0f, 960.0f, 0.0f, 0.0f};
  static constexpr float kCamLimitArea[4] = {2040.0f, 750.0f, 2496.0f, 1664.0f};
  // The saved ability word's bit that event 9 sets.
  static constexpr uint32_t kAbilityBit = 1u << 2;

  cEvA_Side() = default;
  explicit cEvA_Side(EvCmdSeq::cDemo* demo);

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Area A Side"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  int32_t startEvent(int32_t word, int32_t number) override;

  // One frame of the bob.
  void updateLayers();

  bool coDemoA01(QEL_CO_PARAMS);
  bool coDemoA02(QEL_CO_PARAMS);
  bool coDemoA03(QEL_CO_PARAMS);
  bool coDemoA08(QEL_CO_PARAMS);

 private:
  bool coDemoTalk(QEL_CO_PARAMS);
};
