/*
 * Gives each cut-scene its own Update and ChangeScene states, which cSceneDemoBase::sceneMain runs
 * around the shared set-up and clean-up. Update asks the demo controller for an event and polls a
 * demo flag until the script raises it. ChangeScene then either puts another scene in this one's
 * place or pushes one, yields, and goes on once that scene has removed itself. The yield after a
 * push matters, because returnToPreviousScene works on whatever is on top of the stack at that
 * moment.
 */
#include "game/scenes/cSceneDemo.h"

#include <cstring>

#include "engine/core/task/QelCoroutine.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSaveBytes.h"
#include "game/flow/cSceneManager.h"

QEL_DEFINE_SCENE_DTI(cSceneOPDemo, cSceneDemoBase)
QEL_DEFINE_SCENE_DTI(cSceneEDBadDemo, cSceneDemoBase)
QEL_DEFINE_SCENE_DTI(cSceneEDTrueDemo, cSceneDemoBase)
QEL_DEFINE_SCENE_DTI(cSceneOmakeDemo, cSceneDemoBase)
QEL_DEFINE_SCENE_DTI(cSceneExPlayerEndingDemo, cSceneDemoBase)
QEL_DEFINE_SCENE_DTI(cSceneTalkDebug, cSceneDemoBase)

namespace {
constexpr int32_t kOpeningEvent = 1, kBadEndingEvent = 64, kTrueEndingEvent = 73, kBonusEvent = 74;
// The opening and the bad ending share flag 15 without a clash, because the base's Initialize
// clears the demo flags before it boots the events.
constexpr int32_t kEndFlag = 15, kTrueEndFlag = 16, kBonusEndFlag = 17;

// memcpy takes over the float's bit pattern without converting the value: 1.0f is written as the
// word 0x3f800000.
void putF32(uint8_t* p, float v) {
  uint32_t w;
  std::memcpy(&w, &v, 4);
  cSaveBytes::put32(p, w);
}
}  // namespace

// The update states wait for the script's flag; when no task started the
// event nothing will raise it, and the cut-scene ends at once.
#define QEL_DEMO_EVENT_AND_WAIT(number, flag)        \
  if (!requestDemoEvent(number)) QEL_CO_RETURN();     \
  while (!demoFlagSet(flag)) QEL_CO_YIELD();

bool cSceneOPDemo::coSceneState_Update(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The early return inside the macro ends just this state; sceneMain still fades out, cleans up
  // and goes on to the title.
  QEL_DEMO_EVENT_AND_WAIT(kOpeningEvent, kEndFlag);
  QEL_CO_END();
}

bool cSceneOPDemo::coSceneState_ChangeScene(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeNamedScene("cSceneTitle");
  QEL_CO_END();
}

bool cSceneEDBadDemo::coSceneState_Update(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!startFadeDone()) QEL_CO_YIELD();
  QEL_DEMO_EVENT_AND_WAIT(kBadEndingEvent, kEndFlag);
  QEL_CO_END();
}

bool cSceneEDBadDemo::startFadeDone() {
  cApplication* app = getApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
  // A missing demo counts as done, since nothing could then set mStartFadeDone and the wait in
  // Update would not end.
  return !demo || demo->mStartFadeDone;
}

void cSceneEDBadDemo::resetAfterBadEnding() {
  cApplication* app = getApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  if (!game) return;
  cSaveBytes::put32(game->mResume + cGameManager::kResStageValue, kResumePlanet);
  // The three coordinates are consecutive 4-byte floats, at offsets 0, 4 and 8 from kResStagePos.
  for (uint32_t i = 0; i < 3; ++i) putF32(game->mResume + cGameManager::kResStagePos + 4 * i, 0.0f);
  putF32(game->mGameRecord + cGameManager::kRecPosition, kEndingShipX);
  putF32(game->mGameRecord + cGameManager::kRecPosition + 4, kEndingShipY);
  putF32(game->mGameRecord + cGameManager::kRecPosition + 8, 0.0f);
  for (int32_t flag : {25, 157, 158, 159}) game->setGameFlag(flag, false);
}

bool cSceneEDBadDemo::coSceneState_ChangeScene(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The reset changes the live game data, so it has to come before the auto-save is pushed. It
  // also runs after a failed load, which skips the other states but not this one.
  resetAfterBadEnding();
  // On false either there is no owner or the change to the title has already been requested, so
  // the stack must not be popped here as well.
  if (!pushNamedScene("cSceneDemoAutoSave")) QEL_CO_RETURN();
  QEL_CO_YIELD();
  returnToPreviousScene();
  QEL_CO_END();
}

bool cSceneEDTrueDemo::coSceneState_Update(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_DEMO_EVENT_AND_WAIT(kTrueEndingEvent, kTrueEndFlag);
  QEL_CO_END();
}

bool cSceneEDTrueDemo::coSceneState_ChangeScene(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!pushNamedScene("cSceneStaffRoll")) QEL_CO_RETURN();
  QEL_CO_YIELD();
  // This scene stays on the stack beneath the staff roll and gives up its entry only now.
  changeNamedScene("cSceneOmakeDemo");
  QEL_CO_END();
}

bool cSceneOmakeDemo::coSceneState_Update(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_DEMO_EVENT_AND_WAIT(kBonusEvent, kBonusEndFlag);
  QEL_CO_END();
}

bool cSceneOmakeDemo::coSceneState_ChangeScene(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  restoreSlotAfterEnding();
  if (!pushNamedScene("cSceneDemoAutoSave")) QEL_CO_RETURN();
  QEL_CO_YIELD();
  returnToPreviousScene();
  QEL_CO_END();
}

#undef QEL_DEMO_EVENT_AND_WAIT

// The empty states replace the base's, so no files, layers, scroll or demo controller are set up,
// and nothing is left for Finalize and Unload to undo.
bool cSceneExPlayerEndingDemo::coSceneState_Load(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}
bool cSceneExPlayerEndingDemo::coSceneState_Initialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}
bool cSceneExPlayerEndingDemo::coSceneState_Update(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}
bool cSceneExPlayerEndingDemo::coSceneState_Finalize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}
bool cSceneExPlayerEndingDemo::coSceneState_Unload(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cSceneExPlayerEndingDemo::coSceneState_ChangeScene(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!pushNamedScene("cSceneStaffRollSkarle")) QEL_CO_RETURN();
  QEL_CO_YIELD();
  // Restoring after the roll lets the roll run on the game as played, while the auto-save that
  // follows gets the restored data.
  restoreSlotAfterEnding();
  if (!pushNamedScene("cSceneDemoAutoSave")) QEL_CO_RETURN();
  QEL_CO_YIELD();
  returnToPreviousScene();
  QEL_CO_END();
}

// Nothing waits for the events booted by Initialize, so the scene goes straight on to its
// fade-out.
bool cSceneTalkDebug::coSceneState_Update(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cSceneTalkDebug::coSceneState_ChangeScene(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mOwner) mOwner->popScenes(1);
  QEL_CO_END();
}
