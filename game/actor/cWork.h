#pragma once
// The base of every game object that lives in a scene: a work task with an
// object controller for its position, scale, rotation and colours, a colour
// cycle, sounds with an optional delay, logical-key tests through a key-lock
// mode, the hashes of its current action and sub-action, and a post process
// that applies all of it to the transform node once per frame.
#include <cstdint>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelWorkBase.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/actor/cColorCycle.h"
#include "game/actor/cDebugPrint.h"
#include "game/actor/cWorkDTI.h"

class QelObjSeq;
class cScene;

// The work's definition word. 2048 together with node type 6 marks a
// gimmick on the player's side.
class cWorkDef {
 public:
  uint32_t mWorkDef = 0;
};

class cWork : public QelWorkBase, public cDebugPrint, public cWorkDef {
 public:
  // Every work class's record also creates it with the four creation integers.
  using DTIBase = cWorkDTI;
  QEL_DECLARE_DTI(cWork)
 public:
  using SPtr = QelTSharedPointer<cWork>;
  using SoundSPtr = QelSSoundEng::QelPlayerSPtr;
  class cTweenedObjSeq;

  // Key-lock modes: 0 leaves the key tests free, 3 (scripted) refuses every
  // key but mScriptedKey, which then counts as held and pressed.
  enum KeyMode : int32_t { kKeyFree = 0, kKeyLocked = 3 };
  // The group word and priority almost every sound call passes.
  static constexpr uint32_t kSoundGroup = 0x8001;
  static constexpr int32_t kSoundPriority = 128;
  // The post process runs after the actions (128) and the adjustment (256).
  static constexpr uint32_t kPostProcPriority = 512;

  struct QelCoArgsplaySoundProc : QelTask::QelCoArgs {
    uint32_t label = 0;
    uint32_t group = 0;
    float delay = 0.0f;
    float scaleA = 1.0f;
    float scaleB = 1.0f;
    // Set: plays through cWork's own playSoundEx, so no override rechecks.
    bool baseVersion = true;
  };
  struct QelCoArgscoHidvibOnProc : QelTask::QelCoArgs {
    int32_t strength = 0;
    float frames = 0.0f;
  };

  cWork() : cWork(0, 0, 0, 0) {}
  cWork(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cWork() override;

  const QelKVRTypeInfo* getKVRTypeInfo() const override;
  // The script type "cWork", for the types of subclasses to name as parent.
  static const QelKVRTypeInfo& kvrType();

  virtual void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float delay, int32_t priority);
  virtual void playSoundEx(SoundSPtr& out, uint32_t label, uint32_t group, float scaleA, float scaleB, float delay,
                           int32_t priority);
  virtual cScene* getCurrentScene(int32_t a, int32_t b, int32_t c);
  virtual void getPosition(QelVec3& out);
  virtual bool isValid();
  virtual void setWorkDef(uint32_t def);
  virtual void getOffsetPos(QelVec3& out);
  virtual QelVec3 getCenterOffset();
  virtual void getCenterPos(QelVec3& out);
  virtual void getTargetPos(QelVec3& out);
  virtual bool isNearScreen();
  virtual float getScreenMargin();

  // Waits the frames without output: this platform has no vibration.
  void startHidvibOnProc(float frames);
  bool isKeyEnabled(int32_t /*key*/) const { return mKeyMode != kKeyLocked; }
  // Key mode 3 with this key stored.
  bool isScriptedKey(int32_t key) const { return mKeyMode == kKeyLocked && mScriptedKey >= 0 && key == mScriptedKey; }
  bool isKeyHold(int32_t key);
  bool isKeyInput(int32_t key);
  bool isKeyRepeat(int32_t key);
  // Whether this is a top-view pilot on foot whose energy guard, owned
  // (game flag 317), is recharging; every other work answers false.
  virtual bool isEnergyGuardEmpty();
  bool hasTweenChannel(int32_t channel) const { return mObjController.mMotions.count(channel) != 0; }
  // Motion channels of the object controller (0 to 2: position x, y, z).
  // The entry becomes (velocity, acceleration, 0, duration); the duration
  // QelObjController::kForever means until stopped.
  void setTweenVelocity(int32_t channel, float velocity, float duration) {
    setTweenVelocityAccel(channel, velocity, 0.0f, duration);
  }
  void setTweenVelocityAccel(int32_t channel, float velocity, float acceleration, float duration);
  // 0 when the channel has no entry.
  float getTweenVelocity(int32_t channel) const { return mObjController.channelVelocity(channel); }
  void stopAllTweens();
  // Position and base position at once: the next integration yields no
  // movement delta.
  void setControllerPosition(const QelVec3& position) {
    mObjController.mPosition = position;
    mObjController.mBasePosition = position;
  }
  // Drops the sequence's entry from this work's display-sort group.
  void removeSortSprite(QelObjSeq* seq);

  // Creates a sequence of the package as a child task of this work, hanging
  // from `parent` (or this work's node), and registers it in the scene's
  // display sort with key 0. `runFirst` threads it before the other children.
  QelObjSeq* createObjSeq(const char* fileName, QelObjParams* parent, bool runFirst);
  QelObjSeq* createObjSeqForward(const char* fileName, QelObjParams* parent, bool runFirst) {
    return createObjSeq(fileName, parent, runFirst);
  }

  bool postProc(QEL_CO_PARAMS);
  bool playSoundProc(QEL_CO_PARAMS);
  bool coHidvibOnProc(QEL_CO_PARAMS);
  // Starts the delayed-sound coroutine; `baseVersion` as in its arguments.
  void startDelayedSound(uint32_t label, uint32_t group, float scaleA, float scaleB, float delay, int32_t priority,
                         bool baseVersion);

  QelObjController mObjController;
  cColorCycle mColorCycle;
  uint32_t mActionHash = 0;
  uint32_t mSubActionHash = 0;
  int32_t mKeyMode = kKeyFree;
  // The logical key that key mode 3 holds down; -1 none.
  int32_t mScriptedKey = -1;

 private:
  void playSoundBase(SoundSPtr& out, uint32_t label, uint32_t group, float scaleA, float scaleB, float delay,
                     int32_t priority);
};
