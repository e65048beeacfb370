#pragma once
// The common script, booted beside every area script: two talks of area A
// that more than one map triggers (events 5 and 6) and the receiver talks
// (75 to 149 but 139), each a picture of who calls, chosen by whether the
// player sits in the vehicle, and the talk. It skips by two tables: area
// demos on the running event, receiver talks on the second running event
// while a receiver talk runs.
#include <string>
#include <vector>

#include "game/events/cTaskEvent.h"

class cEvCommon : public cTaskEvent {
  QEL_DECLARE_DTI(cEvCommon)
 public:
  static constexpr int32_t kFirstRecvTalk = 75, kLastRecvTalk = 149, kNoRecvTalk = 139;
  static constexpr int32_t kPictureLayer = 33;
  // The receiver's fade out and in: side wipe with bit 6.
  static constexpr int32_t kFadeOut = 68, kFadeIn = 69;
  static constexpr uint32_t kSoundGroup = 0x8002;

  // A receiver talk's record; the heard flag is the event + 98, the system
  // flag the event. A null track or palette text puts 0 in its word.
  struct QelCoArgsRecvTalk : QelCoArgs {
    std::string mFile, mLabel;
    int32_t mHeardFlag = 0, mSystemFlag = 0;
    std::string mVehicleOsb, mVehicleTrack, mVehicleOsp;
    std::string mPilotOsb, mPilotTrack, mPilotOsp;
  };
  // One step between the picture's wait and its close of a dedicated talk:
  // a sound (label null) or a talk and the wait for its end.
  struct cRecvStep {
    uint32_t mSound;
    const char* mFile;
    const char* mLabel;
    int32_t mClose;
  };
  struct QelCoArgsRecvTalkSteps : QelCoArgsRecvTalk {
    std::vector<cRecvStep> mSteps;
  };

  cEvCommon() = default;
  explicit cEvCommon(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {}

  bool main(QEL_CO_PARAMS) override;
  const char* getEventName() override { return "Common"; }
  uint32_t getEventNameHash() override;
  void onSkipRequest() override;
  int32_t startEvent(int32_t word, int32_t number) override;

  // The record of a receiver talk of the table; false for numbers without
  // one (139, the dedicated talks, others).
  static bool findRecvTalk(int32_t number, QelCoArgsRecvTalk& out);

  bool coDemoA04(QEL_CO_PARAMS);
  bool coDemoA05(QEL_CO_PARAMS);
  bool coRecvTalkDefault(QEL_CO_PARAMS);
  bool coRecvTalkB01(QEL_CO_PARAMS);
  bool coRecvTalkC01(QEL_CO_PARAMS);
  bool coRecvTalkD01(QEL_CO_PARAMS);
  bool coRecvTalkF03(QEL_CO_PARAMS);
  bool coRecvTalkOmega04(QEL_CO_PARAMS);
  bool coRecvTalkBs15(QEL_CO_PARAMS);
  bool coRecvTalkBs22(QEL_CO_PARAMS);

 private:
  struct QelCoArgsAreaTalk : QelCoArgs {
    QelCoArgsAreaTalk(const char* label, int32_t gameFlag, int32_t systemFlag)
        : label(label), gameFlag(gameFlag), systemFlag(systemFlag) {}
    const char* label;
    int32_t gameFlag, systemFlag;
  };
  bool coAreaTalk(QEL_CO_PARAMS);
  // The receiver talk with its steps; the default has one talk.
  bool coRecvTalk(QEL_CO_PARAMS);
  void startRecvTalk(Coroutine coroutine, int32_t number);
};
