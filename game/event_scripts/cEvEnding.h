#pragma once
// The ending-demo map's script: the bad ending (event 64), the true ending
// (event 73) and the epilogue after it (event 74). Each ending scene asks
// for its event and waits for the bit the demo's exit step sets (15, 16 or
// 17); the two endings unlock their achievements.
#include "game/events/cTaskEvent.h"

class cEvEnding : public cTaskEvent {
  QEL_DECLARE_DTI(cEvEnding)
 public:
  static constexpr const char* kBadTable = "demo_end_bad.tb2";
  static constexpr const char* kTrueTable = "demo_end_true.tb2";
  // Entries of the achievement-name table.
  static constexpr int32_t kTrueAchievement = 0, kBadAchievement = 1;
  static constexpr int32_t kBadEndBit = 15, kTrueEndBit = 16, kOmakeEndBit = 17;

  cEvEnding() = default;
  explicit cEvEnding(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Ending"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  int32_t startEvent(int32_t word, int32_t number) override;

  bool coDemoBadEnding(QEL_CO_PARAMS);
  bool coDemoTrueEnding(QEL_CO_PARAMS);
  bool coDemoOmake(QEL_CO_PARAMS);

 private:
  void unlockAchievement(int32_t index);
  // An ending's exit, however it ends: demo mode ends, its tune stops and
  // its end bit is raised; answers the coroutine's true.
  bool exitEnding(int32_t endBit);
  // Queues an ending's close after its last picture: the tune fades out
  // over two seconds, and three seconds pass.
  void queueEndingClose();
};
