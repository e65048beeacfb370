#pragma once
// The demo controller: the one task through which a map's events run. The
// game manager creates it on first use under the current scene context. It
// boots the map's event tasks and keeps them by key ("main" the area's,
// "common" the common one), delivers notices to them, records the running
// event and the music to return to, owns the demo flags that scripts,
// states and actors hand control over with, the event command sequence, the
// backgrounds, the works event commands address by name and the event
// demo's pause, which stops the stage's enemies but spares the demo's own
// works; and it polls the game-flow event states once a frame.
#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelTask.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/flow/cPauseStates.h"

class QelWorkBase;
class cEventStateControl;
class cScene;
class cTaskEvent;
namespace HudWorkTalk {
class cHudWorkTalk;
}
struct cEventNoticeArgs;

namespace EvCmdSeq {

class cBg;

class cDemo : public QelTask, public QelObjParams {
 public:
  using SPtr = QelTSharedPointer<cDemo>;
  using SoundSPtr = QelSSoundEng::QelPlayerSPtr;

  // Demo flag bits with a fixed meaning for the game's own code.
  static constexpr uint32_t kFlagRetry = 1u << 0;
  static constexpr uint32_t kFlagLastBossEnd = 1u << 2;
  static constexpr uint32_t kFlagDemoRunning = 1u << 6;
  static constexpr uint32_t kFlagRecvTalk = 1u << 7;
  static constexpr uint32_t kFlagBossAppearStep = 1u << 8;
  static constexpr uint32_t kFlagBossStartEnd = 1u << 9;
  static constexpr uint32_t kFlagItemMayBeTaken = 1u << 10;
  static constexpr uint32_t kFlagBossEndEnd = 1u << 11;
  static constexpr uint32_t kFlagBossMayAppear = 1u << 12;
  static constexpr uint32_t kFlagItemTaken = 1u << 13;
  static constexpr uint32_t kFlagStopAtOnce = 1u << 14;

  // Boot flags: the event states, the map gimmicks, the covered start and
  // its fade-in, and the three choices of that fade.
  static constexpr uint32_t kBootEventStates = 1u << 0;
  static constexpr uint32_t kBootMapGimmicks = 1u << 1;
  static constexpr uint32_t kBootCoverStart = 1u << 2;
  static constexpr uint32_t kBootFadeSide = 1u << 3;
  static constexpr uint32_t kBootFadeLong = 1u << 4;
  static constexpr uint32_t kBootFadeTop = 1u << 5;
  static constexpr uint32_t kDefaultBootFlags = 7;

  // The running event when none runs; 75 to 149 are receiver talks.
  static constexpr int32_t kNoEvent = 159;
  static constexpr int32_t kFirstSecondEvent = 75, kLastSecondEvent = 149;
  // The opening cut-scene map, where the keyboard's decide key also skips.
  static constexpr uint32_t kOpeningMap = 0x900002d;
  // Event notices.
  enum Notice : int32_t {
    kNoticeBoot = 0,
    kNoticeSceneExit = 3,
    kNoticeSkip = 4,
    kNoticeBossStart = 5,
    kNoticeBossEnd = 6,
    kNoticeStartEvent = 7,
  };

  cDemo();
  ~cDemo() override;

  // A new controller on layer 1 of the current scene context, its transform
  // hanging from layer 0's; unattached without a current context.
  static SPtr create();

  bool main(QEL_CO_PARAMS) override;
  bool coStartFade(QEL_CO_PARAMS);
  bool coRestoreBGM(QEL_CO_PARAMS);
  bool coPlayDefaultBGM(QEL_CO_PARAMS);

  // The scene the controller serves; the first call makes the event
  // sequence and the backgrounds, and each points the sequence's camera at
  // the scene's camera.
  void setScene(cScene* scene);
  cScene* getScene() const;
  // The event command sequence and the backgrounds, or null.
  cEventSequence* getEventSequence() const;
  cBg* getBg() const;
  cEventStateControl* getEventStates() const { return mEventStates.get(); }

  // Boots the map's events: the event states (boot flag 0), the area and
  // common tasks through the booter, registered and told notice 0.
  void bootEvents(uint32_t mapId, uint32_t bootFlags);
  // Keeps a weak link to the task under the key, ending a live task there.
  void registEvent(uint32_t key, cTaskEvent* task);
  cTaskEvent* findEvent(uint32_t key) const;
  void endEvents();
  void sendEventNotice(uint32_t key, int32_t notice, cEventNoticeArgs* args);
  // To every live task in ascending key order, without an argument.
  void broadcastEventNotice(int32_t notice);
  // Asks the task under the key to start the event; true when it did.
  bool startEvent(uint32_t key, int32_t number);
  void startBossStartDemo(int32_t value);
  void startBossEndDemo(int32_t value);
  // Returns to the music recorded when the event started, after `wait`
  // frames and a fade-out over `fade`, unless it is playing already.
  void restoreBGM(float wait, float fade);
  void playDefaultBGM(float delay);

  // Keeps a weak link to the work under the name hash, replacing an earlier
  // one; these are the demo's participants.
  void registWork(uint32_t nameHash, QelWorkBase* work);
  QelWorkBase* findWork(uint32_t nameHash) const;
  bool isParticipant(const QelWorkBase* work) const;
  // An event command to a work by name: "PlWork" names the current player,
  // where command 9 turns it toward eighths of a turn; any other name a
  // registered acting work (its onEventCommand). Nothing when none is.
  void sendWorkMessage(uint32_t nameHash, int32_t command, uint32_t value, uint32_t extra = 0);

  // Sounds on the scene; the kept one is released when the next is kept.
  void playKeptSE(uint32_t sound, uint32_t word);
  SoundSPtr playSE(uint32_t sound, uint32_t word);
  QelSSoundEng::QelPlayer* keptSE() const { return mKeptSound.get(); }

  // The talk window controller; without one no talk runs.
  HudWorkTalk::cHudWorkTalk* getTalk() const;
  void createTalk();
  void showTalk(const char* file, const char* label, int32_t mode, bool closeAtEnd);
  bool isTalkRunning() const;
  void resetTalk();

  bool checkFlag(uint32_t mask) const { return (mDemoFlags & mask) != 0; }
  bool checkFlagBit(int32_t bit) const { return bit >= 0 && bit < 32 && (mDemoFlags >> bit) & 1u; }
  void setFlagBit(int32_t bit, bool on);
  // Whether a skip is asked for this frame.
  bool isSkipRequest() const;

  uint32_t mDemoFlags = 0;
  // A receiver talk is running; the event states wait meanwhile.
  uint8_t mRecvTalk = 0;
  // Stored by the scene before each boot; 1 picks the guest's scripts.
  int32_t mGuestScript = 0;
  int32_t mRunningEvent = kNoEvent;
  int32_t mRunningSecondEvent = kNoEvent;
  // The BGM id and sub id to return to; (-1, -1) for none.
  std::pair<int32_t, int32_t> mRestoreBGM{-1, -1};
  uint32_t mMapId = 0;
  uint32_t mBootFlags = kDefaultBootFlags;
  cPauseEvDemoControl mPause;
  uint8_t mStartFadeDone = 0;
  uint8_t mSkipAllowed = 1;
  // The state of the work the demo holds under its control; 0 for none.
  uint8_t mControlledWorkFlag = 0;
  uint8_t getControlledWorkFlag() const { return mControlledWorkFlag; }

 private:
  // The map gimmicks of a map booted with kBootMapGimmicks: one breakable
  // block field and, in the areas that have bedrock, one bedrock manager.
  void ensureMapGimmicks();

  QelTWeakPointer<QelObject> mScene;
  QelTWeakPointer<QelObject> mSequence;
  QelTWeakPointer<QelObject> mBg;
  QelTWeakPointer<QelObject> mTalk;
  // The map's breakable-block gimmick, made with the talk window.
  QelTWeakPointer<QelObject> mBlockGimmick;
  // The map's bedrock manager, made with it.
  QelTWeakPointer<QelObject> mBedrockGimmick;
  SoundSPtr mKeptSound;
  std::map<uint32_t, QelTWeakPointer<QelObject>> mEvents;
  QelTSharedPointer<cEventStateControl> mEventStates;
  std::map<uint32_t, QelTWeakPointer<QelWorkBase>> mWorks;
};

// The game's controller, created on first use; null without a game manager.
cDemo* getDemo();
// "main", then "common", are both asked; true when either started it.
bool requestEvent(cDemo* demo, int32_t number);
// The running event while a demo runs (flag 6), else 159.
int32_t getRunningEventNo(const cDemo* demo);
bool checkFlag(const cDemo* demo, int32_t bit);
void sendWorkMessage(cDemo* demo, uint32_t nameHash, int32_t command, uint32_t value, uint32_t extra = 0);

}  // namespace EvCmdSeq
