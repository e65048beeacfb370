#pragma once
// The base of every scene: a task whose tree holds the 32 layer tasks of its
// scene context. Each frame the scene's own coroutines run first (main makes
// the scene current and runs the pause stack), then layer 0's pre-update,
// the works in the layers between, the camera on layer 29 and layer 31's
// post-update, which collides the hit groups and runs slow motion, the
// display sort and the clean-up of the frame's sound requests.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelTask.h"
#include "engine/graphics/objseq/QelResObjSeq.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/platform/resource/QelResObject.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/actor/cDebugPrint.h"
#include "game/flow/cPauseBaseState.h"
#include "game/flow/cSceneContext.h"
#include "game/flow/cSceneDTI.h"

class QelDTI;
class QelWnd;
class cApplication;
class cDispSortManager;
class cEventHitMgr;
class cMultiSeCtrlManager;
class cPlayerInformationBase;
struct QelSetEntry;
class cSceneManager;
class QelObjSeq;
class cScenePauseManager;
class cSceneShareParams;
class cSlowManager;
class cTaskCamera;
class cTextSprite;

class cScene : public QelTask {
  QEL_DECLARE_SCENE_DTI(cScene)
 public:
  using SPtr = QelTSharedPointer<cScene>;
  using SoundSPtr = QelSSoundEng::QelPlayerSPtr;
  class cScrollControlMember;

  static constexpr float kViewWidth = 416.0f;
  static constexpr float kViewHeight = 240.0f;
  static constexpr uint32_t kSceneMainPriority = 256;
  // The word of the sounds whose ends scenes wait for.
  static constexpr uint32_t kTrackedSoundGroup = 0x8001;

  // The scene reaches the application through its manager. The manager and
  // window may be null (a scene run on its own, without an application); the
  // base scene ignores the parameters and the previous scene.
  cScene(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cScene() override;

  bool main(QEL_CO_PARAMS) override;
  virtual bool sceneInit(QEL_CO_PARAMS);
  virtual bool sceneMain(QEL_CO_PARAMS);
  virtual void sceneEnd() {}
  virtual int32_t getViewWidth() { return 416 + mExtraViewWidth; }
  // A w by h box around p overlapping the view centred on the camera; edges
  // that touch count.
  virtual bool isInView(float x, float y, int32_t w, int32_t h);
  // (Re)builds the task root, camera, layer tasks and the two update tasks.
  virtual void createSceneTasks();

  // Points the engine services and the application at this scene.
  void makeCurrent();
  // Nested lock of the players' keys: the first lock sets every player work
  // to the locked key mode, the last unlock frees them again.
  void setPlayerKeyLock(bool lock);
  int32_t playerKeyLockCount() const { return mPlayerKeyLock; }
  // The application's key tests, refused while the scene's input is locked
  // or the application is gone.
  bool isKeyOn(int32_t key) const;
  bool isKeyTrigger(int32_t key) const;
  bool isKeyRepeat(int32_t key) const;
  cApplication* getApplication() const { return mContext.application(); }

  cScenePauseManager* getPauseManager();
  cSlowManager* getSlowManager();
  cDispSortManager* getDispSortManager();
  cMultiSeCtrlManager* getMultiSeCtrlManager();
  cTaskCamera* getCamera() const { return mCamera.get(); }
  cEventHitMgr* getEventHitMgr() const { return mEventHitMgr.get(); }
  cSceneContext& context() { return mContext; }
  const cSceneContext& context() const { return mContext; }
  cScrollControlMember* getScrollControl() const { return mScrollControl.get(); }
  // This frame's time step: the frame step times the scene's time scale.
  float getTimeStep();

  SoundSPtr playSE(uint32_t id, uint32_t word);
  SoundSPtr playMultiSE(uint32_t id, uint32_t word);
  // Keeps a weak link to a few long sounds that scenes wait for.
  void trackSound(uint32_t id, uint32_t word, const SoundSPtr& sound);
  // Drops tracked sounds that are gone or no longer playing.
  void pruneTrackedSounds();
  size_t trackedSoundCount() const { return mTrackedSounds.size(); }

  // Background music through the application; without one nothing plays
  // and the pair is (-1, -1). A delay counts in the scene's time.
  using BGMPair = std::pair<int32_t, int32_t>;
  void playBGM(float delay, int32_t cue, int32_t id);
  void stopBGM(float fade);
  // Stops the music after the delay unless another has started meanwhile.
  void stopBGMDelayed(float delay, float fade);
  bool isBGMPlaying() const;
  BGMPair getBGM() const;

  // "Sounds/" + name, or for "Addon:" n ":" f the same folder inside add-on n.
  static std::string makeSoundGroupPath(const std::string& name);
  // One object of the creator's class per key for the scene's lifetime.
  cSceneShareParams* getShareParams(const QelDTI* creator, int32_t key);
  // A sequence of the package drawn with the scene, in its display sort.
  QelObjSeq* createObjSeq(const char* name);
  // A text sprite of the scene linked to the loaded table of that file name,
  // in its display sort.
  cTextSprite* createTextSprite(const char* tableName);
  // Fits the render target into the window: the manager's draw root is
  // scaled so that the logical screen fills the window at its aspect ratio,
  // and the target draws only the logical screen's rectangle.
  void updateViewScale();
  // The placement filter of stage object layers, asked with the layer's
  // event as its condition: 2 (drop) holds only outside the player's room, 3
  // (create) only inside it (neither when either room is off the grid); any
  // other condition always holds.
  static constexpr uint8_t kNoRoom = 255;
  bool isPlacementInRoom(uint32_t condition, const QelSetEntry& entry) const;

  // Coroutine argument records.
  // Whether the game can run without a file of the list.
  enum class Need { kOptional, kRequired };
  struct NameListArgs : QelCoArgs {
    explicit NameListArgs(std::vector<std::string> names, Need need = Need::kOptional)
        : names(std::move(names)), need(need) {}
    std::vector<std::string> names;
    Need need;
  };
  struct NameArgs : QelCoArgs {
    explicit NameArgs(std::string name) : name(std::move(name)) {}
    std::string name;
  };
  struct BGMArgs : QelCoArgs {
    BGMArgs(BGMPair bgm, float delay, float fade) : bgm(bgm), delay(delay), fade(fade) {}
    BGMPair bgm;
    float delay, fade;
  };
  struct WaitArgs : QelCoArgs {
    explicit WaitArgs(float frames) : frames(frames) {}
    float frames;
  };
  // Loaders that return once every file is in memory, strictly one file
  // after the other; "a|b" loads a, then b. A file that cannot be loaded is
  // named in the log and left out; a required one ends the program with the
  // missing-data box instead, and the list never returns.
  bool loadOSBList(QEL_CO_PARAMS);
  // Text tables stay with the scene also when they could not be read (their
  // loader names them in the log): the table is then empty and every lookup
  // gives empty text.
  bool loadTB2List(QEL_CO_PARAMS);
  bool loadBIGRPList(QEL_CO_PARAMS);
  bool loadBIGRPOne(QEL_CO_PARAMS);
  bool playBGMProc(QEL_CO_PARAMS);
  bool coSceneStopBGM(QEL_CO_PARAMS);
  // Waits the frames in the scene's time.
  bool waitProc(QEL_CO_PARAMS);
  bool updateSyncTimer(QEL_CO_PARAMS);
  bool coUpdateCissoringRect(QEL_CO_PARAMS);

  struct SyncTimer {
    float time = 0.0f;
    uint32_t groupMask = 0;
    bool stopped = false;
  };
  // Timers advance with the scene's time unless stopped or one of their
  // groups is held by the mask.
  uint32_t mSyncTimerMask = 0;
  std::map<int32_t, SyncTimer> mSyncTimers;
  std::vector<QelResObjSeq::SPtr> mLoadedOSB;
  std::vector<QelResObject::SPtr> mLoadedTB2;
  std::vector<QelResUpdater::SPtr> mLoadedSoundGroups;

  // The per-frame steps of the two update tasks, in their order.
  void preHitUpdateWorks();
  void postHitUpdateWorks();
  void submitWorkHitEntries();
  void clearWorkHitEntries();
  void updateScrollControl(float t);
  void syncAreaMovePause();

  QelObjParams mParams;
  cDebugPrint mDebugPrint;
  cSceneManager* mOwner;
  QelWnd* mWindow;
  QelTask::SPtr mTaskRoot;
  QelTSharedPointer<cTaskCamera> mCamera;
  cSceneContext mContext;
  QelSceneGraph::QelPassContext::SPtr mRenderTarget;
  QelSceneGraph::QelSOPassList::SPtr mPassList;
  QelSceneGraph::SPtr mSceneGraph;
  float mSceneScale[3] = {1.0f, 1.0f, 1.0f};
  const QelDTI* mPreviousSceneType = nullptr;
  int32_t mExtraViewWidth = 0;
  // Set while the player appears (it is placed without a ground snap and
  // has not landed yet).
  uint8_t mPlayerAppearing = 0;

 private:
  // The game manager's player information, which may take the music over.
  cPlayerInformationBase* playerInformation() const;
  int32_t mPlayerKeyLock = 0;
  void setUpRenderTarget();

  QelTSharedPointer<cDispSortManager> mDispSort;
  QelTSharedPointer<cEventHitMgr> mEventHitMgr;
  QelTSharedPointer<cSlowManager> mSlow;
  QelTSharedPointer<cScrollControlMember> mScrollControl;
  QelTSharedPointer<cMultiSeCtrlManager> mMultiSe;
  QelTSharedPointer<cScenePauseManager> mPause;
  std::list<QelTWeakPointer<QelSSoundEng::QelPlayer>> mTrackedSounds;
  std::map<int32_t, QelTSharedPointer<cSceneShareParams>> mShareParams;
  cPauseControl<cPauseAreaMoveState> mAreaMovePause;
  bool mLastRoomMove = false;
};

// Stage dimming: while active the stage scroll's colour sinks to the floor
// level, holds, and rises back to 1.0.
class cScene::cScrollControlMember : public QelObject {
  QEL_DECLARE_DTI(cScrollControlMember)
 public:
  using SPtr = QelTSharedPointer<cScrollControlMember>;
  enum State : int32_t { kIdle = 0, kActive = 1 };
  int32_t mState = kIdle;
  float mFloorLevel = 0.0f;
  float mHoldTime = 0.0f;
  float mColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// The base of the per-scene shared parameters of works.
class cSceneShareParams : public QelObject {
  QEL_DECLARE_DTI(cSceneShareParams)
 public:
  using SPtr = QelTSharedPointer<cSceneShareParams>;
};

// Layer 0's task: the pre-hit hooks of the hit works, then the hit
// engine's registrations of the previous frame are dropped.
class cScenePreUpdate : public QelTask {
 public:
  explicit cScenePreUpdate(cScene* scene) : mScene(scene) {}
  bool main(QEL_CO_PARAMS) override;
  cScene* mScene;
};

// Layer 31's task: the frame's clean-up and the hit pass.
class cScenePostUpdate : public QelTask {
 public:
  explicit cScenePostUpdate(cScene* scene) : mScene(scene), mDebugPrint(scene) {}
  bool main(QEL_CO_PARAMS) override;
  cScene* mScene;
  cDebugPrint mDebugPrint;
};
