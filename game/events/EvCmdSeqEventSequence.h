#pragma once
// The event command sequence: plays the scripted part of talks and demos.
// Event scripts queue commands (waits, fades, camera, flags, music, sounds,
// talks, backgrounds, work messages, the popup) and set it running; each
// frame its main executes commands from the front of the list until one
// waits or yields or the list runs empty, which finishes the sequence. It
// owns the events' screen fade, a nested lock of the player's keys, the
// sounds commands keep playing and the event camera. The demo controller
// makes one when its scene is first set.
#include <cstdint>
#include <list>
#include <map>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelTask.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/events/EvCmdSeqCommand.h"
#include "game/events/cEventCamera.h"

class QelRes;
class QelWorkBase;
class cHudPopupWindow;
class cTaskCamera;
namespace HudWorkFade {
class cFade;
}

namespace EvCmdSeq {

class cDemo;

class cEventSequence : public QelTask, public QelObjParams {
 public:
  using SPtr = QelTSharedPointer<cEventSequence>;
  using SoundSPtr = QelSSoundEng::QelPlayerSPtr;

  enum State : int32_t { kRunning = 1, kStopping = 2, kFinished = 3 };
  // Fade modes: bit 0 fades in (else out), bit 1 white (else black), bits 2
  // to 4 the kind, bits 5 to 7 the draw layer; 257 is the boot fade-in.
  static constexpr int32_t kFadeModeBoot = 257;
  // Immediate commands run in one frame at most.
  static constexpr int32_t kCommandsPerFrame = 255;
  static constexpr uint32_t kStopPriority = 0;
  // Sounds still kept when the sequence is stopped fade over this long.
  static constexpr float kStopSoundFade = 16.0f;

  // Command codes.
  enum Code : int32_t {
    kYield = 0,
    kWait = 1,
    kCamera = 2,
    kFade = 3,
    kWaitFade = 4,
    kDemoFlag = 5,
    kGameFlag = 6,
    kInputLock = 7,
    kKeyLock = 8,
    kPlayBGM = 9,
    kStopBGM = 10,
    kPlayKeptSE = 11,
    kPlaySE = 12,
    kPlayIdSE = 13,
    kStopIdSE = 14,
    kTalk = 15,
    kTalkAuto = 16,
    kWaitTalk = 17,
    kBgCreate = 18,
    kBgTrack = 19,
    kBgLayer = 20,
    kBgPalette = 21,
    kBgWait = 22,
    kBgEnd = 23,
    kBgWaitGone = 24,
    kWorkMessage = 25,
    kSpawnWork = 26,
    kPopup = 29,
    kWaitPopup = 30,
    kSkipAllowed = 31,
  };

  cEventSequence();
  ~cEventSequence() override;

  // A new sequence on layer 1 of the current scene context, its transform
  // hanging from `parent` or from layer 1's node.
  static SPtr create(QelObjParams* parent);

  // The controller whose flags, scene, talk and backgrounds commands reach.
  void setDemo(cDemo* demo);
  cDemo* getDemo() const;

  bool main(QEL_CO_PARAMS) override;
  bool coStopEvSeq(QEL_CO_PARAMS);
  bool coPopupWindow(QEL_CO_PARAMS);

  void pushCommand(const cEvCmd& command);
  void run() { mState = kRunning; }
  // One frame of the interpreter, which main calls while running: the wait
  // counts down, or commands run until one waits or yields, 255 at most.
  void interpret();
  // Only while running: drops the queued commands, stops the kept sounds,
  // resets the talk, ends the backgrounds and uncovers the screen (unless
  // demo flag 14 is set) before the sequence counts as finished.
  void stop();
  // Drops the queued commands without the stop steps, for a stop asked
  // before the sequence runs.
  void clearCommands() { mCommands.clear(); }
  int32_t state() const { return mState; }
  bool isEnd() const { return mState == kFinished; }
  size_t commandCount() const { return mCommands.size(); }
  float waitLeft() const { return mWait; }

  // Nested lock of the running scene's player keys.
  void lockPlayerKey(bool on);
  void unlockPlayerKeyAll();
  int32_t keyLockCount() const { return mKeyLock; }

  void setupFade(int32_t mode, float time);
  // True while a queued fade has not been seen changing yet or the fade is
  // fading out or in.
  bool isFadeBusy();
  // 0 clear, 1 fading out, 2 covered, 3 fading in; 0 without a fade.
  int32_t getFadeState() const;
  HudWorkFade::cFade* getFade() const;
  // Where the talk window stands: 1 opening, 2 open, 3 closing (any window
  // closing counts first, then any open); 0 with every window closed or no
  // talk.
  int32_t getTalkWindowValue() const;
  // The popup window of command 29 while it exists.
  cHudPopupWindow* getPopup() const;

  void setCamera(cTaskCamera* camera) { mEventCamera.setCamera(camera); }
  cEventCamera& eventCamera() { return mEventCamera; }

  // The kept sound under the id, or null.
  QelSSoundEng::QelPlayer* keptSound(int32_t id) const;
  const std::list<QelTWeakPointer<QelObject>>& spawnedWorks() const { return mSpawned; }

 private:
  enum Flow { kFlowNext, kFlowYield, kFlowWait };
  Flow execute(const cEvCmd& command);
  void stopKeptSound(int32_t id, float fade);
  void openPopup(const char* file, const char* label);
  void pruneSpawned();
  bool backgroundsGone() const;
  bool fadeChanging() const;

  std::list<cEvCmd> mCommands;
  int32_t mState = kFinished;
  float mWait = 0.0f;
  cEventCamera mEventCamera;
  QelTWeakPointer<QelObject> mFade;
  bool mFadePending = false;
  int32_t mKeyLock = 0;
  QelTWeakPointer<QelObject> mLockedScene;
  std::map<int32_t, SoundSPtr> mKeptSounds;
  QelTWeakPointer<QelObject> mPopup;
  // The text table the popup loaded, held until the popup is done.
  QelTSharedPointer<QelRes> mPopupText;
  // Makes the popup coroutine skip its waits and the choice: the window is
  // closed and released at once.
  bool mPopupAbort = false;
  std::list<QelTWeakPointer<QelObject>> mSpawned;
  QelTWeakPointer<QelObject> mDemo;
};

}  // namespace EvCmdSeq
