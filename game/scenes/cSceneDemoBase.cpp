/*
 * Runs a cut-scene through load, set-up, update, clean-up and the choice of what follows, each a
 * coroutine state that a derived scene can override. Load puts the files into the scene context,
 * from which Initialize builds the scroll and the set layers before it boots the script's events
 * on a new demo controller. The remaining helpers let derived scenes request an event, poll its
 * end flag, restore the save slot and move along the scene stack. Failures are logged and end the
 * cut-scene early, so that the game is not left waiting.
 */
#include "game/scenes/cSceneDemoBase.h"

#include <cstdio>
#include <cstring>

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSaveBytes.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/scenes/cSceneAppCalls.h"

QEL_DEFINE_SCENE_DTI(cSceneDemoBase, cScene)

namespace {

// Returns true without looking at the entry, so the hook turns none down.
bool acceptEveryEntry(int32_t, void*, QelWorkBase*, QelSetLayer*, int32_t, const QelSetEntry&) { return true; }

void putF32(uint8_t* p, float v) {
  uint32_t w;
  std::memcpy(&w, &v, 4);
  cSaveBytes::put32(p, w);
}

cGameManager* gameOf(const cScene& scene) {
  cApplication* app = scene.getApplication();
  return app ? app->getGameManager() : nullptr;
}

// Each layer's two margins.
constexpr float kLayerMargins[cSceneDemoBase::kSetLayerCount] = {32.0f, 32.0f, 1024.0f, 2048.0f};
constexpr const char* kLayerNames[cSceneDemoBase::kSetLayerCount] = {"Layer1", "Layer2", "Layer3", "Layer4"};

}  // namespace

cSceneDemoBase::cSceneDemoBase(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
    : cScene(owner, window, params, previous) {}

// After Unload these pointers are already empty. For a scene destroyed earlier, the explicit
// resets release the layers before the scroll, whatever the order of the members.
cSceneDemoBase::~cSceneDemoBase() {
  for (auto& layer : mSetLayers) layer.reset();
  mScroll.reset();
}

bool cSceneDemoBase::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coSceneState_Load);
  // A failed load skips Finalize and Unload too, because Initialize has then set up nothing for
  // them to undo. ChangeScene stays outside the check, or the scene would end without choosing a
  // successor.
  if (!mLoadFailed) {
    QEL_CO_CALL(coSceneState_Initialize);
    QEL_CO_YIELD();
    if (mOwner) mOwner->startFadeIn(1.0f);
    QEL_CO_CALL(coSceneState_Update);
    if (mOwner) mOwner->startFadeOut(1.0f);
    QEL_CO_CALL(coSceneState_Finalize);
    QEL_CO_CALL(coSceneState_Unload);
  }
  QEL_CO_CALL(coSceneState_ChangeScene);
  QEL_CO_END();
}

bool cSceneDemoBase::coSceneState_Load(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelResUpdaterLoadSTB::SPtr setLoader; QelResUpdaterLoadSCB::SPtr scrollLoader;);
  QEL_CO_BEGIN();
  // The restart combination is dead while the demo loads.
  cSceneAppCalls::allowSoftReset(getApplication(), false);
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({kSpriteFiles, kFadeFile}));
  if (getSetFileName()) L.setLoader = new QelResUpdaterLoadSTB(getSetFileName());
  // The wait ends on either outcome, an unreadable file or a ready resource. The resource pointer
  // is tested before isReady(), as it can still be null while the load is under way.
  while (L.setLoader && L.setLoader->status() != QelResUpdater::kStatusUnreadable &&
         !(L.setLoader->resource() && L.setLoader->resource()->isReady()))
    QEL_CO_YIELD();
  if (L.setLoader) {
    // A set file that became ready but holds no data counts as a failure as well.
    if (L.setLoader->status() == QelResUpdater::kStatusUnreadable || !L.setLoader->resource() ||
        !L.setLoader->resource()->data()) {
      // Waiting for a file that cannot be read would hold the game for ever.
      std::fprintf(stderr, "Cut-scene: the set file \"%s\" could not be loaded; the cut-scene ends\n",
                   getSetFileName());
      mLoadFailed = true;
    } else {
      context().mAreaHolder = L.setLoader->resource();
      context().mSetState.mAreaHolder = L.setLoader->resource();
    }
  }
  // The scroll map is requested only after the set file has loaded or when the scene names none,
  // so the two loads never overlap and a failed first one ends the work.
  if (getScrollMapFileName() && !mLoadFailed) L.scrollLoader = new QelResUpdaterLoadSCB(getScrollMapFileName());
  while (L.scrollLoader && L.scrollLoader->status() != QelResUpdater::kStatusUnreadable &&
         !(L.scrollLoader->resource() && L.scrollLoader->resource()->isReady()))
    QEL_CO_YIELD();
  if (L.scrollLoader) {
    if (L.scrollLoader->status() == QelResUpdater::kStatusUnreadable || !L.scrollLoader->resource()) {
      std::fprintf(stderr, "Cut-scene: the scroll map \"%s\" could not be loaded; the cut-scene ends\n",
                   getScrollMapFileName());
      mLoadFailed = true;
    } else {
      QelScrollArea::SPtr area(new QelScrollArea);
      area->mScroll = L.scrollLoader->resource();
      context().mScroll.mArea = area;
    }
  }
  L.setLoader.reset();
  L.scrollLoader.reset();
  // Both failure branches fall through to this line. A return added above it would leave the soft
  // reset disabled after the cut-scene.
  cSceneAppCalls::allowSoftReset(getApplication(), true);
  QEL_CO_END();
}

bool cSceneDemoBase::coSceneState_Initialize(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t layer = 0;);
  QEL_CO_BEGIN();
  if (getSetFileName()) {
    mScroll = context().mScroll.createScroll(-64.516129f, 1000.0f);
    if (QelScroll* scroll = mScroll.get()) {
      scroll->setSceneGraph(mSceneGraph.get());
      if (mCamera) scroll->mParams.mParent = &mCamera->mParams;
      scroll->setMinFilterPoint();
      scroll->setMagFilterPoint();
      if (QelSceneTaskRoot* root = context().layerTask(kScrollLayer)) root->addChild(scroll);
    }
  }
  if (getScrollMapFileName()) {
    // Layers are added one at a time, each ready before the next is requested. The index is a
    // coroutine local because the loop yields in its body; a layer that could not be made is null
    // and is not waited for.
    for (L.layer = 0; L.layer < kSetLayerCount; ++L.layer) {
      addLayer(L.layer);
      while (mSetLayers[L.layer] && !mSetLayers[L.layer]->isReady()) QEL_CO_YIELD();
    }
    {
      QelSetMarker marker;
      // Without a marker named Start0 the start is a default QelVec3. From a marker only x and y
      // are taken, with z set to 0.
      mStartPos = findCurrentSetMarker("Start0", marker) ? QelVec3(marker.x, marker.y, 0.0f) : QelVec3();
      if (cTaskCamera* camera = getCamera()) {
        camera->mScriptMode = true;
        camera->mScriptPoint = mStartPos;
        // Script mode and the target point are set first, so that the snap goes to the start
        // position; passing the camera's own zoom leaves the zoom as it was.
        camera->snapToTarget(camera->mZoom);
      }
    }
  }
  if (cGameManager* game = gameOf(*this)) {
    // getDemo makes a controller when there is none, so dropping the old one first gives this
    // cut-scene a new one with no state left from an earlier event.
    game->dropDemo();
    if (EvCmdSeq::cDemo* demo = game->getDemo()) {
      demo->setScene(this);
      demo->mGuestScript = mGuestFlag;
      // The flags are cleared before the events boot. Cleared afterwards, an end flag raised
      // during the boot would be lost and Update would go on waiting for it.
      demo->mDemoFlags = 0;
      demo->bootEvents(getDemoMapId(), getDemoBootFlags());
    }
  }
  QEL_CO_END();
}

// The index must lie from 0 to kSetLayerCount - 1, as it selects the margins, the name and the
// slot alike. Without a scene context the slot stays null, which the code using the layers checks
// for.
void cSceneDemoBase::addLayer(int32_t i) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  mSetLayers[i] = scenes ? scenes->addSetLayer(kLayerMargins[i], kLayerMargins[i], kLayerNames[i]) : nullptr;
  // The scene answers every entry query of its layers.
  if (mSetLayers[i]) mSetLayers[i]->setEventHook(&acceptEveryEntry, this);
}

bool cSceneDemoBase::coSceneState_Update(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cSceneDemoBase::coSceneState_Finalize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (cGameManager* game = gameOf(*this)) {
    if (EvCmdSeq::cDemo* demo = game->getDemo()) {
      // The order matters: the exit notice goes out while the events still run and the controller
      // still knows its scene. Then the events end, the scene pointer is cleared so that the
      // controller keeps no link to a scene about to go, and the controller is marked for removal.
      demo->broadcastEventNotice(EvCmdSeq::cDemo::kNoticeSceneExit);
      demo->endEvents();
      demo->setScene(nullptr);
      demo->setKill(true);
    }
    game->dropDemo();
  }
  QEL_CO_END();
}

bool cSceneDemoBase::coSceneState_Unload(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (auto& layer : mSetLayers) {
    // The kill mark has to be set before the reset, since the scene has no way to reach the layer
    // once its pointer is gone.
    if (layer) layer->setKill(true);
    layer.reset();
  }
  if (mScroll) mScroll->setKill(true);
  mScroll.reset();
  QEL_CO_END();
}

bool cSceneDemoBase::coSceneState_ChangeScene(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  returnToPreviousScene();
  QEL_CO_END();
}

void cSceneDemoBase::returnToPreviousScene() {
  if (!mOwner) return;
  const auto& records = mOwner->records();
  // The type is read before the pops because the record holding it is removed by them;
  // resumeTopScene needs it to know which scene was left.
  const QelDTI* top = records.empty() ? nullptr : records.back().type;
  mOwner->popScene();
  // At most two entries go: a stack of three keeps one, and with a single entry the second pop is
  // skipped.
  if (!mOwner->records().empty()) mOwner->popScene();
  mOwner->resumeTopScene(top);
}

// Puts the ship at the ending's place, then goes back to the stored slot while keeping the play
// time and adding the ending mark. The mark replaces one byte of the state word: 0x00050201
// becomes 0x00010201. It has to run before the auto-save that stores the result.
void cSceneDemoBase::restoreSlotAfterEnding() {
  cApplication* app = getApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  if (!game) return;
  putF32(game->mGameRecord + cGameManager::kRecPosition, kEndingShipX);
  putF32(game->mGameRecord + cGameManager::kRecPosition + 4, kEndingShipY);
  putF32(game->mGameRecord + cGameManager::kRecPosition + 8, 0.0f);
  // Held across loadSlotData and written back after it, so that the summary keeps the time as
  // played and not the figure from the stored slot.
  const uint32_t playTime = game->mSlotSummary[1];
  // A slot no save has stored holds no game to go back to: loaded, its
  // empty record would clear the used flag and the resume point, and the
  // auto-save after the ending would store a slot that shows no game. The
  // game as played stays then, its used flag with it.
  cDataManager* data = app->getDataManager();
  const int32_t slot = static_cast<int32_t>(game->mSlot);
  if (data && data->isSlotUsed(slot)) game->loadSlotData(*data, slot);
  // The ending mark is the slot state word's third byte, after the used
  // flag and the difficulty.
  game->mSlotSummary[0] = (game->mSlotSummary[0] & ~0x00ff0000u) | 0x00010000u;
  game->mSlotSummary[1] = playTime;
  // The flags are cleared after the load, as the slot's data could otherwise bring them back set.
  for (int32_t flag : {28, 29, 165, 166, 167, 168, 169}) game->setGameFlag(flag, false);
}

// A missing game or demo reads as an unset flag, so a loop waiting on it would not end. Callers
// therefore wait only after requestDemoEvent has returned true.
bool cSceneDemoBase::demoFlagSet(int32_t bit) {
  cGameManager* game = gameOf(*this);
  EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
  return demo && demo->checkFlagBit(bit);
}

bool cSceneDemoBase::requestDemoEvent(int32_t number) {
  cGameManager* game = gameOf(*this);
  if (EvCmdSeq::requestEvent(game ? game->getDemo() : nullptr, number)) return true;
  std::fprintf(stderr, "Cut-scene %s: no event task started event %d; the cut-scene ends\n", getDTI()->getName(),
               static_cast<int>(number));
  return false;
}

// True means the scene was pushed and the caller may yield to it. On false the caller has to
// return at once, without touching the stack.
bool cSceneDemoBase::pushNamedScene(const char* name) {
  if (!mOwner) return false;
  // The name is looked up first, so that a missing class leads to the title and not to a push that
  // cannot succeed.
  if (cSceneDTI::from(QelDTI::findByName(name))) {
    mOwner->pushScene(name, nullptr, false, false);
    return true;
  }
  std::fprintf(stderr, "Cut-scene %s: no scene class \"%s\"; returning to the title\n", getDTI()->getName(), name);
  // The count covers the whole stack, so the title replaces every entry; changeNamedScene passes 1
  // to replace just the current scene.
  mOwner->changeScene("cSceneTitle", nullptr, static_cast<int32_t>(mOwner->records().size()));
  return false;
}

// Reports no result, so a call belongs at the end of a ChangeScene state: whether the named scene
// or the title follows, this scene is being replaced.
void cSceneDemoBase::changeNamedScene(const char* name) {
  if (!mOwner) return;
  if (cSceneDTI::from(QelDTI::findByName(name))) {
    mOwner->changeScene(name, nullptr, 1);
    return;
  }
  std::fprintf(stderr, "Cut-scene %s: no scene class \"%s\"; returning to the title\n", getDTI()->getName(), name);
  mOwner->changeScene("cSceneTitle", nullptr, static_cast<int32_t>(mOwner->records().size()));
}
