#pragma once
// The event task: the base of every event script. The booter makes one area
// task and one common task per map; the demo controller registers them and
// drives them with notices (boot, scene exit, skip, the boss demos, start
// an event by number). A script answers a notice by starting one of its
// coroutines at priority 32, using the services and common coroutines of
// this base: talk-demo mode, waits, the boss appearance handshake, the
// default boss demos, the item-get demo and one talk played through the
// event command sequence. A bare task waits for ever, starts no event and
// plays the default boss demos.
#include <cstdint>
#include <string>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelTask.h"
#include "game/actor/cDebugPrint.h"
#include "game/events/EvCmdSeqCommand.h"

class cItmWork00;
class cScene;
namespace EvCmdSeq {
class cDemo;
class cEventSequence;
}  // namespace EvCmdSeq

// The argument of a notice: two words, and for notice 7 (start an event)
// whether the task started it.
struct cEventNoticeArgs {
  int32_t value = 0;
  int32_t number = 0;
  bool started = false;
};

class cTaskEvent : public QelTask, public QelObjParams, public cDebugPrint {
  QEL_DECLARE_DTI(cTaskEvent)
 public:
  using SPtr = QelTSharedPointer<cTaskEvent>;
  // Coroutines started by a notice run at this key.
  static constexpr uint32_t kEventPriority = 32;
  // The keys scripts run their demos at.
  static constexpr uint32_t kLastEventPriority = 36;
  // startEvent's answers.
  static constexpr int32_t kStarted = 0, kNoSuchEvent = 1;
  static constexpr uint32_t kBossEndBGM = 0xf57a5528, kBossEndBGMSub = 0x8000;
  static constexpr const char* kDemoSwitch = "Task Event";

  cTaskEvent();
  // Linked to the controller that boots it, its scene the debug-print owner.
  explicit cTaskEvent(EvCmdSeq::cDemo* demo);
  ~cTaskEvent() override;

  const QelKVRTypeInfo* getKVRTypeInfo() const override { return QelTask::getKVRTypeInfo(); }

  virtual const char* getEventName() { return nullptr; }
  virtual uint32_t getEventNameHash() { return 0; }
  virtual void onEventBoot() {}
  virtual void onEventNotice1() {}
  virtual void onEventNotice2() {}
  virtual void onSceneExit() {}
  virtual void onSkipRequest() {}
  virtual void startBossStartDemo(int32_t value);
  virtual void startBossEndDemo(int32_t value);
  // 0 when the event was started, 1 when the task has no such event.
  virtual int32_t startEvent(int32_t word, int32_t number);

  // Notices 0 to 7; any other code does nothing.
  void dispatchNotice(int32_t code, cEventNoticeArgs* args);
  // An ended task stops its event coroutines while it still lives, so each
  // demo's exit step runs (an ended demo, a boss state not left waiting).
  void onFinished() override;

  // Services, through the controller; each does nothing without the object
  // it reaches, and the queries answer false, 0 or null.
  EvCmdSeq::cDemo* getDemo() const;
  cScene* getScene() const;
  EvCmdSeq::cEventSequence* getEventSequence() const;
  void setEventNo(int32_t number);
  void setDemoFlag(int32_t bit);
  void clearDemoFlag(int32_t bit);
  bool checkDemoFlag(int32_t bit) const;
  void setLastBossEndFlag() { setDemoFlag(2); }
  void setStopEvSeqAtOnce() { setDemoFlag(14); }
  void beginDemo();
  void endDemo() { clearDemoFlag(6); }
  void endBossStartDemo() { setDemoFlag(9); }
  void endBossEndDemo() { setDemoFlag(11); }
  void beginRecvTalk() { setDemoFlag(7); }
  void endRecvTalk() { clearDemoFlag(7); }
  void setGameFlag(int32_t flag);
  void clearGameFlag(int32_t flag);
  bool checkGameFlag(int32_t flag) const;
  // Flags 0 to 149 of the save data's system area; others are refused.
  void setSystemFlag(int32_t flag);
  bool checkSystemFlag(int32_t flag) const;
  void playBossEndBGM(float delay);
  void stopBGM(float fade);
  void setRestoreBGM(int32_t id, int32_t subId);
  void restoreBGM(float wait, float fade);
  void setDemoSkippable(bool on);
  void beginDemoPause();
  void endDemoPause();
  bool isPlayerOnGround() const;
  bool isPlayerVehicle() const;
  void lockPlayerKey(bool on);
  // The camera-limit state's override (left, lower edge, right, upper
  // edge): the first request is kept until it is cleared.
  void setCameraLimit(const float rect[4]);
  void clearCameraLimit();
  void setCockpitVisible(bool on);
  bool isBusy() const { return mBusy; }

  // A pick-up item at the point: the default drops type 1, kind 0; dropItem
  // the type and kind as an event item. Each becomes the dropped-item link
  // (emptied when the item's table refuses the type); null without an item.
  cItmWork00* dropDefaultItem(const QelVec3& position);
  cItmWork00* dropItem(const QelVec3& position, int32_t type, int32_t kind);
  cItmWork00* droppedItem() const;

  // The command queue of the controller's sequence.
  void pushEvCmd(const EvCmdSeq::cEvCmd& command);
  void runEvCmd();
  void stopEvCmd();
  bool isEvCmdEnd() const;

  // Argument records of the common coroutines.
  struct QelCoArgscoBeginTalkDemo : QelCoArgs {
    explicit QelCoArgscoBeginTalkDemo(bool waitForGround = false) : waitForGround(waitForGround) {}
    bool waitForGround;
  };
  struct QelCoArgscoWait : QelCoArgs {
    explicit QelCoArgscoWait(float time = 0.0f) : time(time) {}
    float time;
  };
  struct QelCoArgsItem : QelCoArgs {
    explicit QelCoArgsItem(int32_t item = 0) : item(item) {}
    int32_t item;
  };
  struct QelCoArgscoCommonTalk : QelCoArgs {
    QelCoArgscoCommonTalk(std::string file, std::string label, int32_t gameFlag, int32_t systemFlag)
        : file(std::move(file)), label(std::move(label)), gameFlag(gameFlag), systemFlag(systemFlag) {}
    std::string file, label;
    int32_t gameFlag, systemFlag;
  };
  struct QelCoArgscoCommonTalkBossStart : QelCoArgscoCommonTalk {
    QelCoArgscoCommonTalkBossStart(std::string file, std::string label, int32_t gameFlag, int32_t systemFlag,
                                   int32_t bgmId, int32_t bgmSubId, bool appearAfterTalk)
        : QelCoArgscoCommonTalk(std::move(file), std::move(label), gameFlag, systemFlag),
          bgmId(bgmId),
          bgmSubId(bgmSubId),
          appearAfterTalk(appearAfterTalk) {}
    int32_t bgmId, bgmSubId;
    bool appearAfterTalk;
  };

  bool coBeginTalkDemo(QEL_CO_PARAMS);
  bool coEndTalkDemo(QEL_CO_PARAMS);
  bool coWait(QEL_CO_PARAMS);
  bool coBossAppearDemo(QEL_CO_PARAMS);
  bool coBossStartDemoDefault(QEL_CO_PARAMS);
  bool coBossEndDemoDefault(QEL_CO_PARAMS);
  bool coBossEndDemoDefaultItemDrop(QEL_CO_PARAMS);
  bool coGetItemDemo(QEL_CO_PARAMS);
  bool coCommonTalk(QEL_CO_PARAMS);
  bool coCommonTalkBossStart(QEL_CO_PARAMS);

 protected:
  // The frame step times the task's world time scale.
  float getTimeStep();

 private:
  cItmWork00* drop(const QelVec3& position, int32_t type, int32_t kind, bool event);

  QelTWeakPointer<QelObject> mDemo;
  bool mBusy = false;
  QelTWeakPointer<QelObject> mDroppedItem;
};

// The named marker of the scene context's set layer, z 0; the origin when
// the layer or the marker is missing.
QelVec3 getSetMarkerPos(const char* name);
