/*
 * Plays area A's side-view talks and sways two scroll layers of its map. startEvent turns an event
 * number into a coroutine, which begins the demo, returns early when the game flags rule the talk
 * out, and otherwise sets its own flag before the talk so that it plays once. Events 2 and 3
 * differ only in values and share coDemoTalk, while 4 and 9 push their own command lists. The sway
 * runs apart from this in main, with its state in the scene's shared parameters.
 */
#include "game/event_scripts/cEvA_Side.h"

#include "game/events/cEventStateControl.h"

#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/maps/scroll/QelScrollLayer.h"
#include "game/event_scripts/cEvA_Side_ShareParams.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cEvA_Side, cTaskEvent)
QEL_DEFINE_DTI(cEvA_Side_ShareParams, cSceneShareParams)

namespace {

// Event number, then the system flag its coroutine ends with: event 4 goes with flag 3, which
// coDemoA03 sets last. Change both places together.
constexpr cEvSkipEntry kSkipTable[] = {{2, 1}, {3, 2}, {4, 3}, {9, 8}};

// The talk demo of one game flag: the talk through the common talk.
struct QelCoArgsDemoTalk : QelTask::QelCoArgs {
  QelCoArgsDemoTalk(const char* label, int32_t gameFlag, int32_t systemFlag)
      : label(label), gameFlag(gameFlag), systemFlag(systemFlag) {}
  // Held as a bare pointer across yields, so the text has to outlive the coroutine; the callers
  // pass string literals.
  const char* label;
  int32_t gameFlag, systemFlag;
};

cGameManager* sceneGame(cScene* scene) {
  cApplication* app = scene ? scene->getApplication() : nullptr;
  return app ? app->getGameManager() : nullptr;
}

}  // namespace

cEvA_Side_ShareParams* cEvA_Side_ShareParams::get(cScene* scene) {
  // An object of another class under the key comes back as null, not as a wrongly typed pointer.
  return scene ? dtiCast(scene->getShareParams(&sDTI, kShareKey)) : nullptr;
}

cEvA_Side::cEvA_Side(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {
  if (cEventStateControl* states = demo ? demo->getEventStates() : nullptr)
    states->addCamLimitArea(kCamLimit, kCamLimitArea);
}

uint32_t cEvA_Side::getEventNameHash() { return hashName("Area A Side"); }

bool cEvA_Side::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateLayers();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cEvA_Side::updateLayers() {
  cScene* scene = getScene();
  cGameManager* game = sceneGame(scene);
  // Outside this area's side-view map the phase stands still and the offsets keep their last
  // values.
  if (!game || game->getAreaCode() != kAreaCode) return;
  cEvA_Side_ShareParams* share = cEvA_Side_ShareParams::get(scene);
  if (!share) return;
  share->mPhase = std::fmod(share->mPhase + share->mSpeed, 360.0f);
  // fmod keeps the sign of its first operand, so a negative speed can leave the phase below zero.
  if (share->mPhase < 0.0f) share->mPhase += 360.0f;
  // The phase is taken as radians as it stands.
  share->mLayer0Offset.y = std::sin(share->mPhase) * share->mAmplitude - share->mAmplitude;
  // Taking the amplitude off keeps both offsets at or below zero: with 1.2 they run from -2.4 to
  // 0.
  share->mLayer1Offset.y = std::sin(share->mPhase + 180.0f) * share->mAmplitude - share->mAmplitude;
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  QelScroll* scroll = scrolls ? scrolls->stageScroll() : nullptr;
  // The shared offsets are already written here, so their readers get new values even without a
  // stage scroll.
  if (!scroll) return;
  const QelVec3* offsets[] = {&share->mLayer0Offset, &share->mLayer1Offset};
  // A map with a single layer moves just that one. The layer gets y rounded to a whole number
  // while the shared value keeps its fraction: -2.4 gives floor(-1.9) = -2.
  for (uint32_t i = 0; i < 2 && i < scroll->layerCount(); ++i)
    if (QelScroll::QelLayer* layer = scroll->layer(i))
      layer->mOffset = {offsets[i]->x, std::floor(offsets[i]->y + 0.5f), offsets[i]->z};
}

void cEvA_Side::onSkipRequest() { skipRunningEvent(*this, kSkipTable); }

// kStarted says that the number is known, not that a talk plays: the coroutine may still return on
// its flags.
int32_t cEvA_Side::startEvent(int32_t, int32_t number) {
  switch (number) {
    case 2: startCoroutine(&cEvA_Side::coDemoA01, nullptr, kEventPriority); return kStarted;
    case 3: startCoroutine(&cEvA_Side::coDemoA02, nullptr, kEventPriority); return kStarted;
    case 4: startCoroutine(&cEvA_Side::coDemoA03, nullptr, kEventPriority); return kStarted;
    case 9: startCoroutine(&cEvA_Side::coDemoA08, nullptr, kEventPriority); return kStarted;
    default: return kNoSuchEvent;
  }
}

bool cEvA_Side::coDemoTalk(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN_ARGS(QelCoArgsDemoTalk);
  beginDemo();
  if (checkGameFlag(A.gameFlag)) QEL_CO_RETURN();
  // Set before the talk, so a trigger that fires again during it finds the flag up.
  setGameFlag(A.gameFlag);
  QEL_CO_CALL_ARGS(coCommonTalk, new QelCoArgscoCommonTalk(kTable, A.label, A.gameFlag, A.systemFlag));
  QEL_CO_END();
}

bool cEvA_Side::coDemoA01(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coDemoTalk, new QelCoArgsDemoTalk("A-01", 96, 1));
  QEL_CO_END();
}

bool cEvA_Side::coDemoA02(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coDemoTalk, new QelCoArgsDemoTalk("A-02", 97, 2));
  QEL_CO_END();
}

bool cEvA_Side::coDemoA03(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  if (checkGameFlag(98)) QEL_CO_RETURN();
  setGameFlag(98);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    static const char* const kLabels[] = {"A-03-1", "A-03-2", "A-03-3", "A-03-4"};
    for (size_t i = 0; i < std::size(kLabels); ++i) {
      // The sound goes between talks, so the first has none before it; only the last label (i = 3,
      // 3 + 1 == 4) passes 1.
      if (i > 0) pushEvCmd(playSE(kTalkSound, kTalkSoundGroup));
      pushTalk(*this, kTable, kLabels[i], i + 1 == std::size(kLabels) ? 1 : 0);
    }
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(3);
  QEL_CO_END();
}

bool cEvA_Side::coDemoA08(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  // Flags 102 and 307 are set by cEvA_Top::coBossEndDemo_A_BS01, so this talk has to wait for that
  // one; 103 is its own mark.
  if (!checkGameFlag(1) || !checkGameFlag(307) || !checkGameFlag(102) || checkGameFlag(103)) QEL_CO_RETURN();
  setGameFlag(103);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(wait(90.0f));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushTalk(*this, kTable, "A-08-1", 0);
    pushEvCmd(playSE(kTalkSound, kTalkSoundGroup));
    pushTalk(*this, kTable, "A-08-2", 1);
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setAbilityFlag(kAbilityBit, true);
  setSystemFlag(8);
  QEL_CO_END();
}
