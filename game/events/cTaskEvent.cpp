#include "game/events/cTaskEvent.h"

#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/platform/resource/QelResSetData.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlWork.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventCamLimitState.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cItmWork00.h"
#include "game/hud/cHudPL.h"

QEL_DEFINE_DTI(cTaskEvent, QelTask)

using EvCmdSeq::cDemo;
using EvCmdSeq::cEvCmd;
using EvCmdSeq::cEventSequence;

namespace {
// A pick-up item's drop byte from this value on marks a boss's drop.
constexpr float kTalkDemoEnterWait = 35.0f, kTalkDemoLeaveWait = 15.0f, kAppearWait = 15.0f;
constexpr float kBossEndBGMDelay = 6.0f;
constexpr float kBossTalkBGMFade = 30.0f;
}  // namespace

cTaskEvent::cTaskEvent() = default;

cTaskEvent::cTaskEvent(cDemo* demo) : cDebugPrint(demo ? demo->getScene() : nullptr), mDemo(demo) {}

cTaskEvent::~cTaskEvent() { mDemo.reset(); }

cDemo* cTaskEvent::getDemo() const { return static_cast<cDemo*>(mDemo.get()); }

cScene* cTaskEvent::getScene() const {
  cDemo* demo = getDemo();
  return demo ? demo->getScene() : nullptr;
}

cEventSequence* cTaskEvent::getEventSequence() const {
  cDemo* demo = getDemo();
  return demo ? demo->getEventSequence() : nullptr;
}

float cTaskEvent::getTimeStep() { return qelFrameStep() * getWorldTimeScale(); }

void cTaskEvent::startBossStartDemo(int32_t) {
  startCoroutine(&cTaskEvent::coBossStartDemoDefault, nullptr, kEventPriority);
}

void cTaskEvent::startBossEndDemo(int32_t) {
  startCoroutine(&cTaskEvent::coBossEndDemoDefault, nullptr, kEventPriority);
}

int32_t cTaskEvent::startEvent(int32_t, int32_t) { return kNoSuchEvent; }

void cTaskEvent::dispatchNotice(int32_t code, cEventNoticeArgs* args) {
  cEventNoticeArgs none;
  if (!args) args = &none;
  switch (code) {
    case 0: onEventBoot(); break;
    case 1: onEventNotice1(); break;
    case 2: onEventNotice2(); break;
    case 3: onSceneExit(); break;
    case 4: onSkipRequest(); break;
    case 5: startBossStartDemo(args->value); break;
    case 6: startBossEndDemo(args->value); break;
    case 7: args->started = startEvent(args->value, args->number) == kStarted; break;
    default: break;
  }
}

void cTaskEvent::onFinished() {
  for (uint32_t key = kEventPriority; key <= kLastEventPriority; ++key) stopCoroutines(key);
}

// ---- Services ----

void cTaskEvent::setEventNo(int32_t number) {
  if (cDemo* demo = getDemo()) demo->mRunningEvent = number;
}

void cTaskEvent::setDemoFlag(int32_t bit) {
  if (cDemo* demo = getDemo()) demo->setFlagBit(bit, true);
}

void cTaskEvent::clearDemoFlag(int32_t bit) {
  if (cDemo* demo = getDemo()) demo->setFlagBit(bit, false);
}

bool cTaskEvent::checkDemoFlag(int32_t bit) const {
  const cDemo* demo = getDemo();
  return demo && demo->checkFlagBit(bit);
}

void cTaskEvent::beginDemo() {
  setDemoFlag(6);
  clearDemoFlag(14);
}

void cTaskEvent::setGameFlag(int32_t flag) {
  if (cGameManager* game = getScene() ? getGameManager() : nullptr) game->setGameFlag(flag, true);
}

void cTaskEvent::clearGameFlag(int32_t flag) {
  if (cGameManager* game = getScene() ? getGameManager() : nullptr) game->setGameFlag(flag, false);
}

bool cTaskEvent::checkGameFlag(int32_t flag) const {
  const cGameManager* game = getScene() ? getGameManager() : nullptr;
  return game && game->isGameFlag(flag);
}

void cTaskEvent::setSystemFlag(int32_t flag) {
  cGameManager* game = getScene() ? getGameManager() : nullptr;
  if (!game) return;
  if (flag < 0 || flag >= cGameManager::kSystemFlagCount) {
    // The save data keeps 150 system flags; a number past them has no bit.
    std::fprintf(stderr, "Event task: system flag %d does not exist (0 to 149); nothing is set\n", flag);
    return;
  }
  game->mSystemFlags[flag / 32] |= 1u << (flag % 32);
}

bool cTaskEvent::checkSystemFlag(int32_t flag) const {
  const cGameManager* game = getScene() ? getGameManager() : nullptr;
  return game && game->isSystemFlag(flag);
}

void cTaskEvent::playBossEndBGM(float delay) {
  if (cScene* scene = getScene())
    scene->playBGM(delay, static_cast<int32_t>(kBossEndBGM), static_cast<int32_t>(kBossEndBGMSub));
}

void cTaskEvent::stopBGM(float fade) {
  if (cScene* scene = getScene()) scene->stopBGM(fade);
}

void cTaskEvent::setRestoreBGM(int32_t id, int32_t subId) {
  if (cDemo* demo = getDemo()) demo->mRestoreBGM = {id, subId};
}

void cTaskEvent::restoreBGM(float wait, float fade) {
  if (cDemo* demo = getDemo()) demo->restoreBGM(wait, fade);
}

void cTaskEvent::setDemoSkippable(bool on) {
  if (cDemo* demo = getDemo()) demo->mSkipAllowed = on ? 1 : 0;
}

void cTaskEvent::beginDemoPause() {
  cDemo* demo = getDemo();
  if (!demo) return;
  qelStartPause(demo->mPause.state());
  cScene* scene = getScene();
  cGameManager* game = scene ? getGameManager() : nullptr;
  if (!game) return;
  cPlWork* player = cPlWork::castFrom(game->getPlayer());
  // The area code's second byte is the view: 0 side view.
  if (player && ((game->getAreaCode() >> 16) & 0xff) == 0) {
    cPlEventData request;
    request.mType = 2;
    player->setEventData(request);
  }
}

void cTaskEvent::endDemoPause() {
  if (cDemo* demo = getDemo()) demo->mPause.state()->mActive = false;
}

bool cTaskEvent::isPlayerOnGround() const {
  cGameManager* game = getGameManager();
  cHitWork* player = game ? cHitWork::dtiCast(game->getPlayer()) : nullptr;
  return !player || player->isGrounded();
}

bool cTaskEvent::isPlayerVehicle() const {
  cGameManager* game = getGameManager();
  return game && cPlWork::castFrom(game->getPlayer()) && game->playerKind() % 3 == 0;
}

void cTaskEvent::lockPlayerKey(bool on) {
  if (cEventSequence* seq = getEventSequence()) seq->lockPlayerKey(on);
}

void cTaskEvent::setCockpitVisible(bool on) {
  if (getScene() && getGameManager()) gHudPLVisible = on;
}

// ---- The command queue ----

void cTaskEvent::pushEvCmd(const cEvCmd& command) {
  if (cEventSequence* seq = getEventSequence()) seq->pushCommand(command);
}

void cTaskEvent::runEvCmd() {
  if (cEventSequence* seq = getEventSequence()) seq->run();
}

void cTaskEvent::stopEvCmd() {
  if (cEventSequence* seq = getEventSequence()) {
    // A stop before the run (a skip while the talk-demo mode begins) still
    // empties the list, so the run that follows ends at once.
    if (seq->state() != cEventSequence::kRunning) seq->clearCommands();
    seq->stop();
  }
  if (cDemo* demo = getDemo()) demo->resetTalk();
}

bool cTaskEvent::isEvCmdEnd() const {
  const cEventSequence* seq = getEventSequence();
  return seq && seq->isEnd();
}

// ---- Common coroutines ----

bool cTaskEvent::coWait(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float left = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoWait);
  L.left = A.time;
  while (L.left > 0.0f) {
    L.left -= getTimeStep();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cTaskEvent::coBeginTalkDemo(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoBeginTalkDemo);
  mBusy = true;
  beginDemoPause();
  lockPlayerKey(true);
  setCockpitVisible(false);
  if (cGameManager* game = getGameManager()) game->mMultilayerFlag.setFlag(kDemoSwitch);
  if (A.waitForGround)
    while (!isPlayerOnGround()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(coWait, new QelCoArgscoWait(kTalkDemoEnterWait));
  QEL_CO_END();
}

bool cTaskEvent::coEndTalkDemo(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coWait, new QelCoArgscoWait(kTalkDemoLeaveWait));
  if (cGameManager* game = getGameManager()) game->mMultilayerFlag.clearFlag(kDemoSwitch);
  setCockpitVisible(true);
  lockPlayerKey(false);
  endDemoPause();
  mBusy = false;
  QEL_CO_END();
}

bool cTaskEvent::coBossAppearDemo(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mBusy) {
    endDemoPause();
    QEL_CO_CALL_ARGS(coWait, new QelCoArgscoWait(kAppearWait));
  }
  setDemoFlag(8);
  while (!checkDemoFlag(12)) QEL_CO_YIELD();
  if (mBusy) {
    QEL_CO_CALL_ARGS(coWait, new QelCoArgscoWait(kAppearWait));
    beginDemoPause();
  }
  QEL_CO_END();
}

bool cTaskEvent::coBossStartDemoDefault(QEL_CO_PARAMS) {
  // Raised however the frame goes, by its return or by a stop.
  if (coFrame->resume == -1) {
    endBossStartDemo();
    return true;
  }
  QEL_CO_BEGIN();
  QEL_CO_CALL(coBossAppearDemo);
  QEL_CO_END();
}

bool cTaskEvent::coBossEndDemoDefault(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN();
  if (cDemo* demo = getDemo()) demo->playDefaultBGM(kBossEndBGMDelay);
  QEL_CO_END();
}

bool cTaskEvent::coBossEndDemoDefaultItemDrop(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endBossEndDemo();
    return true;
  }
  QEL_CO_BEGIN_ARGS(QelCoArgsItem);
  playBossEndBGM(kBossEndBGMDelay);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(A.item));
  QEL_CO_END();
}

bool cTaskEvent::coGetItemDemo(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // Every item joins the game manager's hit-work group through its
    // no-hit control; a boss drop among them waits for this demo.
    cGameManager* game = getScene() ? getGameManager() : nullptr;
    cWorkGroup* works = game ? game->getWorkGroup(cWorkGroup::kHitWorks) : nullptr;
    bool bossDrop = false;
    if (works)
      works->forEach([&](QelWorkBase* work) {
        if (cItmWork00* item = cItmWork00::dtiCast(work)) bossDrop = bossDrop || item->isBossDrop();
      });
    if (!bossDrop) QEL_CO_RETURN();
  }
  lockPlayerKey(false);
  setDemoFlag(10);
  while (!checkDemoFlag(13)) QEL_CO_YIELD();
  lockPlayerKey(true);
  QEL_CO_END();
}

bool cTaskEvent::coCommonTalk(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoCommonTalk);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  pushEvCmd(cEvCmd(cEventSequence::kTalk, A.file, A.label, 1));
  pushEvCmd(cEvCmd(cEventSequence::kWaitTalk));
  runEvCmd();
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(A.systemFlag);
  QEL_CO_END();
}

bool cTaskEvent::coCommonTalkBossStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoCommonTalkBossStart);
  if (!A.appearAfterTalk) QEL_CO_CALL(coBossAppearDemo);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  if ((A.bgmId & A.bgmSubId) != -1) {
    pushEvCmd(cEvCmd(cEventSequence::kStopBGM, {}, {}, {}, {}, kBossTalkBGMFade));
    pushEvCmd(cEvCmd(cEventSequence::kWait, kBossTalkBGMFade));
    pushEvCmd(cEvCmd(cEventSequence::kPlayBGM, {}, {}, A.bgmId, A.bgmSubId, 0.0f));
  }
  pushEvCmd(cEvCmd(cEventSequence::kTalk, A.file, A.label, 1));
  pushEvCmd(cEvCmd(cEventSequence::kWaitTalk));
  runEvCmd();
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  pushEvCmd(cEvCmd(cEventSequence::kStopBGM, {}, {}, {}, {}, kBossTalkBGMFade));
  pushEvCmd(cEvCmd(cEventSequence::kWait, kBossTalkBGMFade));
  setDemoSkippable(false);
  runEvCmd();
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  setDemoSkippable(true);
  QEL_CO_CALL(coEndTalkDemo);
  if (A.appearAfterTalk) QEL_CO_CALL(coBossAppearDemo);
  setSystemFlag(A.systemFlag);
  QEL_CO_END();
}

QelVec3 getSetMarkerPos(const char* name) {
  QelVec3 out;
  bool facesLeft = false;
  if (!findSetMarker(out, facesLeft, name)) return QelVec3();
  return out;
}

namespace {
cEventCamLimitState* camLimitStateOf(EvCmdSeq::cDemo* demo) {
  cEventStateControl* states = demo ? demo->getEventStates() : nullptr;
  return states ? states->camLimitState() : nullptr;
}
}  // namespace

void cTaskEvent::setCameraLimit(const float rect[4]) {
  cEventCamLimitState* s = camLimitStateOf(getDemo());
  if (!s || !rect) return;
  cEventCamLimitState::Rect r;
  for (int i = 0; i < 4; ++i) r.v[i] = rect[i];
  s->setOverride(r, r);
}

void cTaskEvent::clearCameraLimit() {
  cEventCamLimitState* s = camLimitStateOf(getDemo());
  if (!s) return;
  s->mFlags &= ~cEventCamLimitState::kRequested;
  s->resetOverride();
}

// ---- Items ----

cItmWork00* cTaskEvent::drop(const QelVec3& position, int32_t type, int32_t kind, bool event) {
  ItemDropRequest request;
  request.mPosition = position;
  request.mType = type;
  request.mKind = kind;
  request.mEvent = event ? 1 : 0;
  cItmWork00* item = cItmWork00::spawn(request);
  mDroppedItem = item;
  return item;
}

cItmWork00* cTaskEvent::dropDefaultItem(const QelVec3& position) { return drop(position, 1, 0, false); }

cItmWork00* cTaskEvent::dropItem(const QelVec3& position, int32_t type, int32_t kind) {
  return drop(position, type, kind, true);
}

cItmWork00* cTaskEvent::droppedItem() const { return cItmWork00::dtiCast(mDroppedItem.get()); }
