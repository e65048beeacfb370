#pragma once
// The base of the scenes that run while a game is played. Its body is a
// fixed life cycle: initialisation and then the main step, each in its own
// thread at priority 384 and each waited for, then the exit step, which by
// default leaves for the scene below. Fades are the scenes' own calls. Beside
// the life cycle it offers the coroutines these scenes share: booting a
// map's events with the stage-start caption, loading a set layer or a
// planet's sound group, the now-loading indicator and the auto-save with its
// now-saving indicator.
#include <cstdint>
#include <string>

#include "engine/core/task/QelTask.h"
#include "game/flow/cScene.h"

class QelSetLayer;
class QelTaskNode;
namespace EvCmdSeq {
class cDemo;
}  // namespace EvCmdSeq

class cSceneSub : public cScene {
  QEL_DECLARE_SCENE_DTI(cSceneSub)
 public:
  static constexpr uint32_t kSubStepPriority = 384;
  static constexpr uint32_t kLoadingPriority = 400;
  static constexpr uint32_t kAutoSavePriority = 401;
  static constexpr float kDefaultFadeFrames = 16.0f;
  // The layer of the stage-start caption and the draw layer of the saving
  // indicator.
  static constexpr int32_t kCaptionLayer = 18;
  static constexpr int32_t kSavingDrawLayer = 40;
  // Where the loading and saving indicators sit.
  static constexpr float kIndicatorX = 208.0f, kIndicatorY = -120.0f;
  static constexpr const char* kIndicatorPackage = "GraphicText01.osb";
  static constexpr const char* kTyrePackage = "parts.osb";
  // Frames the saving and saved texts stay at least.
  static constexpr float kSaveShowFrames = 60.0f;

  cSceneSub(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);

  // The object as an in-game scene (this class or one derived from it), else
  // null; null for null.
  static cSceneSub* dtiCast(QelObjectBase* object);

  bool sceneMain(QEL_CO_PARAMS) override;

  // The five steps of the life cycle.
  virtual bool sceneSubInit(QEL_CO_PARAMS);
  virtual bool sceneSubMain(QEL_CO_PARAMS);
  virtual bool sceneSubExit(QEL_CO_PARAMS);
  virtual bool sceneSubFadeIn(QEL_CO_PARAMS);
  virtual bool sceneSubFadeOut(QEL_CO_PARAMS);

  struct FadeOutArgs : QelCoArgs {
    explicit FadeOutArgs(int32_t type = 1) : type(type) {}
    int32_t type;
  };
  struct StartDemoArgs : QelCoArgs {
    StartDemoArgs(int32_t bootWord, bool optionA = false, bool optionB = false, bool lockKeys = false)
        : bootWord(bootWord), optionA(optionA), optionB(optionB), lockKeys(lockKeys) {}
    int32_t bootWord;
    bool optionA, optionB, lockKeys;
  };
  struct LayerLoadArgs : QelCoArgs {
    LayerLoadArgs(std::string layerName, QelTSharedPointer<QelSetLayer>* outLayer, float param1, float param2,
                  int32_t filterMode)
        : layerName(std::move(layerName)), outLayer(outLayer), param1(param1), param2(param2),
          filterMode(filterMode) {}
    std::string layerName;
    QelTSharedPointer<QelSetLayer>* outLayer;
    float param1, param2;
    int32_t filterMode;
  };
  struct SoundLoadArgs : QelCoArgs {
    explicit SoundLoadArgs(int32_t planet) : planet(planet) {}
    int32_t planet;
  };
  struct DispLoadingArgs : QelCoArgs {
    DispLoadingArgs(bool loadFiles, const bool* doneFlag) : loadFiles(loadFiles), doneFlag(doneFlag) {}
    bool loadFiles;
    // Owned by the caller; null never finishes.
    const bool* doneFlag;
  };
  struct AutoSaveArgs : QelCoArgs {
    explicit AutoSaveArgs(bool show = true, bool loadFiles = false, bool skipStore = false)
        : show(show), loadFiles(loadFiles), skipStore(skipStore) {}
    bool show, loadFiles, skipStore;
  };

  // Leaves for the scene below on the manager's stack.
  bool sceneToNext(QEL_CO_PARAMS);
  // Boots the map's events; with lockKeys the stage-start caption is shown
  // with the player's keys locked, once the demo's start fade has ended.
  bool startDemo(QEL_CO_PARAMS);
  bool sceneStartDemo(QEL_CO_PARAMS);
  bool sceneLayerLoad(QEL_CO_PARAMS);
  bool sceneSoundLoad(QEL_CO_PARAMS);
  bool sceneDispLoading(QEL_CO_PARAMS);
  bool sceneDispLoadingNormal(QEL_CO_PARAMS);
  bool sceneAutoSave(QEL_CO_PARAMS);

  // The sound group of a planet's areas; planets outside 0 to 8 have none.
  static const char* soundGroupName(int32_t planet);
  // The second boot word of startDemo.
  static uint32_t bootFlags(bool optionA, bool optionB) { return 7u | (optionA ? 8u : 0u) | (optionB ? 32u : 0u); }

  // What sceneStartDemo asks of the part that shows the caption. The
  // default caption is the stage-start caption of the pilot kind's group.
  struct DemoHooks {
    // A new caption work for the pilot kind, not yet attached.
    QelTask* (*createCaption)(int32_t pilotKind) = nullptr;
  };
  static void setDemoHooks(const DemoHooks& hooks);
  static const DemoHooks& demoHooks();

  float mFadeFrames = kDefaultFadeFrames;
  bool mEventsBooted = false;
  // How the last auto-save ended: cTaskBackup's status, kPending before.
  uint32_t mLastSaveStatus;

 private:
  // The indicator of loadFiles and the track, with the two turning tyres.
  QelObjSeq* createIndicator(const char* track);
  static void attachTyres(QelObjSeq* indicator);
  // Whether the game's demo controller (made when missing) has ended its start fade.
  bool startFadeEnded();
};
