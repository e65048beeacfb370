#include "game/scenes/cSceneSub.h"

#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/platform/app/QelSApplication.h"
#include "game/actor/cHudWork.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/hud/cHudPL.h"
#include "game/hud/cHudStartDemo.h"

QEL_DEFINE_SCENE_DTI(cSceneSub, cScene)

namespace {

QelTask* createStartCaption(int32_t kind) { return new cHudStartDemo(kind); }

cSceneSub::DemoHooks& hooks() {
  static cSceneSub::DemoHooks h{&createStartCaption};
  return h;
}

// The player's key lock held by one coroutine: counted there, so that only
// its first lock reaches the scene and the last release, or the coroutine's
// end, unlocks.
class KeyLockHold {
 public:
  KeyLockHold() = default;
  KeyLockHold(const KeyLockHold&) = delete;
  KeyLockHold& operator=(const KeyLockHold&) = delete;
  ~KeyLockHold() {
    if (mCount > 0) mCount = 1;
    release();
  }
  void lock(cScene* scene) {
    if (mCount++ == 0) {
      mScene = scene;
      scene->setPlayerKeyLock(true);
    }
  }
  void release() {
    if (mCount <= 0 || --mCount > 0) return;
    if (cScene* scene = mScene.get()) scene->setPlayerKeyLock(false);
    mScene.reset();
  }

 private:
  int32_t mCount = 0;
  QelTWeakPointer<cScene> mScene;
};

// An indicator sequence that leaves the task tree with the coroutine holding it.
struct IndicatorHold {
  IndicatorHold() = default;
  IndicatorHold(const IndicatorHold&) = delete;
  IndicatorHold& operator=(const IndicatorHold&) = delete;
  ~IndicatorHold() { drop(); }
  void drop() {
    if (QelObjSeq* s = seq.get()) s->detach();
    seq.reset();
  }
  QelTWeakPointer<QelObjSeq> seq;
};

cGameManager* gameOf(const cScene& scene) {
  cApplication* app = scene.getApplication();
  return app ? app->getGameManager() : nullptr;
}

// The pilot kind of the current game: its pilot byte / 3.
int32_t pilotKindOf(const cGameManager* game) { return game ? game->playerKind() / 3 : 0; }

bool acceptEveryEntry(int32_t, void*, QelWorkBase*, QelSetLayer*, int32_t, const QelSetEntry&) { return true; }

// The layer's own event is the placement filter's condition: an entry is
// made only while it lies in the player's room, and its work or empty slot
// is dropped only while it lies in another room. The works of these layers
// end themselves when the player's room is not theirs, so one made from the
// next room would end at once and its empty slot would keep the entry from
// being made again when the player walks in.
bool roomFilter(int32_t event, void* user, QelWorkBase*, QelSetLayer*, int32_t, const QelSetEntry& entry) {
  const cScene* scene = static_cast<const cScene*>(user);
  return scene->isPlacementInRoom(static_cast<uint32_t>(event), entry);
}

}  // namespace

void cSceneSub::setDemoHooks(const DemoHooks& h) {
  DemoHooks& mine = hooks();
  mine.createCaption = h.createCaption ? h.createCaption : &createStartCaption;
}

const cSceneSub::DemoHooks& cSceneSub::demoHooks() { return hooks(); }

cSceneSub::cSceneSub(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
    : cScene(owner, window, params, previous), mLastSaveStatus(cTaskBackup::kPending) {}

cSceneSub* cSceneSub::dtiCast(QelObjectBase* object) {
  return qelKindOf(object, &sDTI) ? static_cast<cSceneSub*>(object) : nullptr;
}

const char* cSceneSub::soundGroupName(int32_t planet) {
  static const char* const kGroups[] = {
      "GROUP_TRV2_AREA_A", "GROUP_TRV2_AREA_A", "GROUP_TRV2_AREA_B", "GROUP_TRV2_AREA_C", "GROUP_TRV2_AREA_D",
      "GROUP_TRV2_AREA_E", "GROUP_TRV2_AREA_F", "GROUP_TRV2_AREA_G", "GROUP_TRV2_AREA_O",
  };
  return planet >= 0 && planet < 9 ? kGroups[planet] : nullptr;
}

// The life cycle.

bool cSceneSub::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelCoArgs::SPtr step;);
  QEL_CO_BEGIN();
  L.step = new QelCoArgs;
  startCoroutine(&cSceneSub::sceneSubInit, L.step.get(), kSubStepPriority);
  QEL_CO_YIELD();
  while (!L.step->isEnd()) QEL_CO_YIELD();
  L.step = new QelCoArgs;
  startCoroutine(&cSceneSub::sceneSubMain, L.step.get(), kSubStepPriority);
  QEL_CO_YIELD();
  while (!L.step->isEnd()) QEL_CO_YIELD();
  QEL_CO_CALL(sceneSubExit);
  QEL_CO_END();
}

bool cSceneSub::sceneSubInit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cSceneSub::sceneSubMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cSceneSub::sceneSubExit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(sceneToNext);
  QEL_CO_END();
}

bool cSceneSub::sceneSubFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!mOwner || mOwner->fadeState() == cSceneManager::kClear) QEL_CO_RETURN();
  mOwner->startFadeInAuto(mFadeFrames);
  while (mOwner->isFading()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSceneSub::sceneSubFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(FadeOutArgs);
  if (!mOwner || mOwner->fadeState() != cSceneManager::kClear) QEL_CO_RETURN();
  mOwner->startFadeOutType(mFadeFrames, A.type);
  while (mOwner->isFading()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSceneSub::sceneToNext(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mOwner) mOwner->popScenes(1);
  QEL_CO_END();
}

// Events and the stage-start caption.

bool cSceneSub::startDemo(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(KeyLockHold lock;);
  QEL_CO_BEGIN_ARGS(StartDemoArgs);
  if (cGameManager* game = gameOf(*this)) {
    game->dropDemo();
    if (EvCmdSeq::cDemo* demo = game->getDemo()) {
      demo->setScene(this);
      demo->mDemoFlags = 0;
      demo->mGuestScript = pilotKindOf(game) == 2 ? 1 : 0;
      demo->bootEvents(static_cast<uint32_t>(A.bootWord), bootFlags(A.optionA, A.optionB));
    }
  }
  mEventsBooted = true;
  if (!A.lockKeys) QEL_CO_RETURN();
  L.lock.lock(this);
  for (;;) {
    if (startFadeEnded()) break;
    QEL_CO_YIELD();
  }
  QEL_CO_CALL(sceneStartDemo);
  L.lock.release();
  QEL_CO_END();
}

bool cSceneSub::startFadeEnded() {
  cGameManager* game = gameOf(*this);
  EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
  return !demo || demo->mStartFadeDone;
}

bool cSceneSub::sceneStartDemo(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<QelTask> caption;);
  QEL_CO_BEGIN();
  {
    cGameManager* game = gameOf(*this);
    if (game) gHudPLVisible = false;
    const int32_t kind = pilotKindOf(game);
    QelTask::SPtr caption(demoHooks().createCaption(kind));
    if (cHudWork* hud = dynamic_cast<cHudWork*>(caption.get())) hud->attachToLayer(this, kCaptionLayer);
    else if (caption) context().layerTask(kCaptionLayer)->addChild(caption.get());
    // Only the guest's group has a caption that ends by itself; the others'
    // would stay until their owner ends them, which would hold the keys
    // locked for good. They end at once.
    if (caption && kind != cHudStartDemo::kCaptionGroup) caption->setKill(true);
    L.caption = caption.get();
  }
  // Alive while it is in the task tree: a finished work is detached, though
  // its work group may still hold it.
  while (L.caption.get() && L.caption->getParent()) QEL_CO_YIELD();
  if (gameOf(*this)) gHudPLVisible = true;
  QEL_CO_END();
}

// Loading.

bool cSceneSub::sceneLayerLoad(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelSetLayer> layer;);
  QEL_CO_BEGIN_ARGS(LayerLoadArgs);
  if (QelSSceneContext* scenes = QelSSceneContext::getInstance())
    L.layer = scenes->addSetLayer(A.param1, A.param2, A.layerName.c_str());
  if (L.layer) {
    if (A.filterMode == 1) L.layer->setEventHook(&roomFilter, this);
    else L.layer->setEventHook(&acceptEveryEntry, this);
    while (!L.layer->isReady()) QEL_CO_YIELD();
  }
  if (A.outLayer) *A.outLayer = L.layer;
  QEL_CO_END();
}

bool cSceneSub::sceneSoundLoad(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(SoundLoadArgs);
  if (!soundGroupName(A.planet)) {
    std::fprintf(stderr, "No sound group for planet %d\n", static_cast<int>(A.planet));
    QEL_CO_RETURN();
  }
  QEL_CO_CALL_ARGS(loadBIGRPOne, new NameArgs(soundGroupName(A.planet)));
  QEL_CO_END();
}

void cSceneSub::attachTyres(QelObjSeq* indicator) {
  const uint32_t tyres = hashName(kTyrePackage);
  const uint32_t track = hashName("Tire01");
  indicator->attachToNode(hashName("Tire01"), tyres, track, "Tire01", 1.0f);
  indicator->attachToNode(hashName("Tire02"), tyres, track, "Tire01", 1.0f);
}

QelObjSeq* cSceneSub::createIndicator(const char* track) {
  QelObjSeq* seq = createObjSeq(kIndicatorPackage);
  seq->playTrack(hashName(track), "main", true);
  seq->mParams.mLocalMatrix.setTranslation(QelVec3(kIndicatorX, kIndicatorY, 0.0f));
  attachTyres(seq);
  return seq;
}

bool cSceneSub::sceneDispLoading(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(DispLoadingArgs);
  QEL_CO_CALL_ARGS(sceneDispLoadingNormal, new DispLoadingArgs(A.loadFiles, A.doneFlag));
  QEL_CO_END();
}

bool cSceneSub::sceneDispLoadingNormal(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(IndicatorHold indicator;);
  QEL_CO_BEGIN_ARGS(DispLoadingArgs);
  if (A.loadFiles) QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({kIndicatorPackage, kTyrePackage}));
  L.indicator.seq = createIndicator("NOW_LOADING");
  while (!A.doneFlag || !*A.doneFlag) QEL_CO_YIELD();
  QEL_CO_END();
}

// Saving. The save task's result decides the second text: "SAVED" only when
// the file was written; a failed save is logged and the image stays marked
// changed, so the next save writes it again.
bool cSceneSub::sceneAutoSave(QEL_CO_PARAMS) {
  struct SavingFlag {
    SavingFlag() = default;
    SavingFlag(const SavingFlag&) = delete;
    SavingFlag& operator=(const SavingFlag&) = delete;
    ~SavingFlag() {
      if (cGameManager* g = game.get()) g->mSaving = 0;
    }
    QelTWeakPointer<cGameManager> game;
  };
  QEL_CO_LOCALS(IndicatorHold indicator; cTaskBackupRun save; SavingFlag saving; float timer = 0.0f;
                uint32_t status = 0;);
  QEL_CO_BEGIN_ARGS(AutoSaveArgs);
  mLastSaveStatus = cTaskBackup::kPending;
  if (cGameManager* game = gameOf(*this)) {
    game->mSaving = 1;
    L.saving.game = game;
  }
  if (A.show) {
    if (A.loadFiles) QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({kIndicatorPackage, kTyrePackage}));
    L.indicator.seq = createIndicator("NOW_SAVING");
    L.indicator.seq->setLayer(kSavingDrawLayer);
  }
  {
    cApplication* app = getApplication();
    cDataManager* data = app ? app->getDataManager() : nullptr;
    cGameManager* game = app ? app->getGameManager() : nullptr;
    if (!A.skipStore && data && game) game->storeSaveData(*data, static_cast<int32_t>(game->mSlot));
    if (data) data->mModified = 1;
    L.save.start(new cTaskBackupAutoSave(data, cTaskBackup::kCurrentSlot));
  }
  L.timer = kSaveShowFrames;
  for (;;) {
    L.timer -= getTimeStep();
    if (L.save.done()) break;
    QEL_CO_YIELD();
  }
  L.status = L.save.takeStatus();
  mLastSaveStatus = L.status;
  if (L.status != cTaskBackup::kOk) {
    std::fprintf(stderr, "Auto-save failed with status %u; the game will be saved again next time\n",
                 static_cast<unsigned>(L.status));
    cApplication* app = getApplication();
    if (cDataManager* data = app ? app->getDataManager() : nullptr) data->mModified = 1;
  }
  while (L.timer > 0.0f) {
    L.timer -= getTimeStep();
    QEL_CO_YIELD();
  }
  if (L.status != cTaskBackup::kOk || !L.indicator.seq.get()) QEL_CO_RETURN();
  L.indicator.seq->playTrack(hashName("SAVED"), "main", true);
  attachTyres(L.indicator.seq.get());
  L.timer = kSaveShowFrames;
  while (L.timer > 0.0f) {
    L.timer -= getTimeStep();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
