/*
 * Runs the pad calibration as one coroutine: load, build the screen, fade in, take a button for
 * each slot, fade out and leave. coCalibration works on a private record seeded from the stored
 * pad codes, and the screen follows that record's position through showSlot. The bindings reach
 * the game in one go, through storeBindings, when the player finishes or cancels a first
 * calibration. coSaveData comes after storeBindings, so that the save holds the new bindings.
 */
#include "game/scenes/cSceneCalibration.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/platform/input/QelInputTypes.h"
#include "engine/platform/input/cKeyConfigInput.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyAssignment.h"
#include "game/flow/cSceneManager.h"
#include "game/menus/cHudCalibration.h"

QEL_DEFINE_SCENE_DTI(cSceneCalibration, cScene)

using namespace cMenuScene;

// The four directions, slots 16-19, the eight face and shoulder buttons,
// then the two menu buttons.
const int32_t cSceneCalibration::kOrder[24] = {0, 1, 2, 3, 16, 17, 18, 19, -1, -1, -1, -1,
                                               4, 5, 6, 7, 8, 9, 10, 11, -1, -1, 14, 15};

namespace {

// Without an application or its data manager this reads as not calibrated, so a cancel then takes
// the storing path, where storeBindings returns early when there is no game manager.
bool calibrated(cApplication* app) {
  cDataManager* data = app ? app->getDataManager() : nullptr;
  return data && data->setting(cDataManager::kSetCalibrated, 0) != 0;
}

// The pad's raw buttons and directions; a stored binding past them is none.
constexpr int32_t kPadCodeCount = 48;

}  // namespace

cSceneCalibration::cSceneCalibration(cSceneManager* owner, QelWnd* window, cSceneParams* params,
                                     cScene* previous)
    : cSceneMenu(owner, window, params, previous) {}

cSceneCalibration::~cSceneCalibration() = default;

int32_t cSceneCalibration::getCurrentDeviceId() const {
  const cApplication* app = getApplication();
  return app ? app->mKeyConfig.mPad.mDeviceId : kDefaultDevice;
}

bool cSceneCalibration::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mStep = kStepLoad;
  QEL_CO_CALL(coSceneLoad);
  // The check is repeated after each stage, so a killed scene starts no further stage and never
  // reaches leave().
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepInit;
  QEL_CO_CALL(coSceneInit);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepFadeIn;
  QEL_CO_CALL(coFadeIn);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepCalibrate;
  QEL_CO_CALL(coCalibration);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepFadeOut;
  QEL_CO_CALL(coFadeOut);
  if (isKill()) QEL_CO_RETURN();
  mStep = kStepLeave;
  leave(*this);
  QEL_CO_END();
}

bool cSceneCalibration::coSceneLoad(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({"Calibration.osb", "parts.osb", "GraphicText02.osb"}));
  QEL_CO_CALL_ARGS(loadTB2List, new NameListArgs({kOptionTable}));
  QEL_CO_END();
}

bool cSceneCalibration::coSceneInit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  makeCurrent();
  mHud = cHudCalibration::create();
  mHudList.push_back(mHud.get());
  QEL_CO_END();
}

cHudWork* cSceneCalibration::menuHud() const { return mHud.get(); }

void cSceneCalibration::showSlot(int32_t position, const int32_t* order) {
  // Positions 0 to 23 index the order table and any other shows no slot. With kOrder, position 4
  // gives slot 16, while position 8, a gap, and position 24, past the end, both give -1.
  mShownSlot = position >= 0 && position < 24 ? order[position] : -1;
  if (mHud) mHud->setIndicator(static_cast<uint32_t>(mShownSlot));
}

void cSceneCalibration::storeBindings(const int32_t* bindings) {
  cApplication* app = getApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  if (!game) return;
  // applyKeyConfig is handed no table, so the codes have to be stored before it is called.
  game->storePadCodes(bindings);
  game->applyKeyConfig();
}

bool cSceneCalibration::coCalibration(QEL_CO_PARAMS) {
  // These values must outlast the yield in the loop, so they are coroutine locals and not plain
  // variables.
  QEL_CO_LOCALS(cKeyConfigInput done{kQelSlotReturn, kQelSlotLeft}; cKeyConfigInput record; int32_t result = 0;);
  QEL_CO_BEGIN();
  cKeyConfigInput::copyTable24(L.record.order, kOrder);
  L.record.device = getCurrentDeviceId();
  L.record.timer = 0.0f;
  {
    cApplication* app = getApplication();
    cKeyCodeColumns columns;
    if (cDataManager* data = app ? app->getDataManager() : nullptr) columns = readKeyCodeColumns(*data);
    for (int32_t s = 0; s < 24; ++s) {
      // A code from 0 to 47 is kept and anything else starts as unbound: 47 stays 47, 48 becomes
      // -1.
      const int32_t code = columns.pad[s];
      L.record.bindings[s] = code >= 0 && code < kPadCodeCount ? code : -1;
    }
  }
  // The first slot is lit before the first poll, since the loop changes the display only after a
  // key result.
  showSlot(L.record.position, L.record.order);
  for (;;) {
    L.result = L.record.waitAssignKey();
    if (L.result == cKeyConfigInput::kFinished) {
      L.done.pollKeys();
      storeBindings(L.record.bindings);
      QEL_CO_CALL(coSaveData);
      QEL_CO_RETURN();
    }
    if (L.result == cKeyConfigInput::kCancelled) {
      // Cancelling a repeated calibration drops the record: nothing is stored or saved, and the
      // earlier bindings stay.
      if (calibrated(getApplication())) {
        playSE(kCancelSound, kMenuSoundWord);
        QEL_CO_RETURN();
      }
      // Stopped before any calibration: what was taken counts.
      storeBindings(L.record.bindings);
      QEL_CO_CALL(coSaveData);
      playSE(kCancelSound, kMenuSoundWord);
      QEL_CO_RETURN();
    }
    if (L.result == cKeyConfigInput::kAssigned) playSE(kDecideSound, kMenuSoundWord);
    else if (L.result == cKeyConfigInput::kSkipped) playSE(kPageSound, kMenuSoundWord);
    else if (L.result == cKeyConfigInput::kBack) playSE(kCancelSound, kMenuSoundWord);
    // This is a range test on the enum, so kSkipped has to lie between kAssigned and kBack for a
    // skip to update the lit slot.
    if (L.result >= cKeyConfigInput::kAssigned && L.result <= cKeyConfigInput::kBack)
      showSlot(L.record.position, L.record.order);
    // One poll is made per pass; without the yield the loop would hold up the game while it waits
    // for a press.
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
