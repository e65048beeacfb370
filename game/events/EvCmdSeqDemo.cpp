/*
 * Controls the events of one map: it boots the area script and the common script, passes event
 * requests and notices to them, and gives them the sequence, backgrounds, talk window, music,
 * sounds and works to act on. The frame loop waits for setScene, which also makes the sequence
 * that the start fade waits for. bootEvents stores the flags that the fade and the map gimmicks
 * read. Scripts are found by hashed name through weak links, and a script answers a start request
 * through the notice's arguments.
 */
#include "game/events/EvCmdSeqDemo.h"

#include <cmath>
#include <numbers>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/core/task/QelWorkBase.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cActWork.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/event_scripts/cTaskEventBooter.h"
#include "game/events/EvCmdSeqBg.h"
#include "game/events/cEventStateControl.h"
#include "game/events/cTaskEvent.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/gimmicks/cGmkBreakBlock.h"
#include "game/gimmicks/cGmkWork20.h"
#include "game/menus/HudWorkFade.h"
#include "game/menus/HudWorkTalk.h"
#include "game/scenes/cSceneStage.h"

namespace EvCmdSeq {

namespace {

constexpr uint32_t kOwnPriority = 0;
// The logical keys that skip: decide on the opening map's keyboard, and the
// skip key anywhere.
constexpr int32_t kKeySkip = 38;
// Words of a work message to the player: command 9 turns it.
constexpr int32_t kPlayerTurnCommand = 9;
constexpr int32_t kPlayerTurnRequest = 3;

// coRestoreBGM uses a as the wait before the music stops and b as the fade length;
// coPlayDefaultBGM uses a alone, as its delay.
struct WaitArgs : QelTask::QelCoArgs {
  explicit WaitArgs(float a = 0.0f, float b = 0.0f) : a(a), b(b) {}
  float a, b;
};

uint32_t keyMain() { return hashName("main"); }
uint32_t keyCommon() { return hashName("common"); }

}  // namespace

cDemo::cDemo() { mPause.state()->mDemo = this; }

// The scripts and the background task hang in the scene's layer, not under this object, so they
// would run on without the kills here.
cDemo::~cDemo() {
  if (cEventSequence* seq = getEventSequence()) seq->setKill(true);
  if (HudWorkTalk::cHudWorkTalk* talk = getTalk()) talk->setKill(true);
  if (cBg* bg = getBg()) bg->setKill(true);
  endEvents();
  mPause.state()->mActive = false;
  mEventStates.reset();
  mKeptSound.reset();
}

cDemo::SPtr cDemo::create() {
  SPtr demo(new cDemo);
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes ? scenes->current() : nullptr;
  if (context) {
    // The task runs in layer 1 while its transform hangs from layer 0. Without a scene context it
    // is in no tree, and its main does not run.
    if (QelSceneTaskRoot* layer = context->layerTask(1)) layer->addChild(demo.get());
    demo->QelObjParams::mParent = scenes->getLayerParams(0);
  }
  return demo;
}

// ---- The frame loop ----

bool cDemo::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!getScene()) QEL_CO_YIELD();
  createTalk();
  startCoroutine(&cDemo::coStartFade, nullptr, kOwnPriority);
  for (;;) {
    // mRecvTalk holds back only the state controller; the skip check below goes on meanwhile.
    if (!mRecvTalk && mEventStates) mEventStates->update();
    if (isSkipRequest()) broadcastEventNotice(kNoticeSkip);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Nothing skips unless mSkipAllowed is set and both the application and its game manager exist.
// The keyboard's decide key counts on the opening map only.
bool cDemo::isSkipRequest() const {
  if (!mSkipAllowed) return false;
  cScene* scene = getScene();
  cApplication* app = scene ? scene->getApplication() : nullptr;
  if (!app || !app->getGameManager()) return false;
  if (mMapId == kOpeningMap && app->isKeyboardDecideTrigger()) return true;
  return app->isKeyTrigger(kKeySkip);
}

bool cDemo::coStartFade(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float left = 0.0f;);
  QEL_CO_BEGIN();
  while (!getEventSequence() || !getEventSequence()->getFade()) QEL_CO_YIELD();
  // Without the cover flag the fade is set up once with length 0 and nothing is waited for. Both
  // ways end by setting mStartFadeDone, so code that waits for it gets through.
  if (mBootFlags & kBootCoverStart) {
    {
      cScene* scene = getScene();
      if (cSceneManager* scenes = scene ? scene->mOwner : nullptr) scenes->startFadeIn(1.0f);
      cEventSequence* seq = getEventSequence();
      seq->setupFade(0, 1.0f);
      if (mBootFlags & kBootFadeLong) {
        seq->setupFade(cEventSequence::kFadeModeBoot, 300.0f);
        // The wait is longer than the fade set up above, 336 against 300.
        L.left = 336.0f;
      } else {
        // The side flag wins over the top flag: with both set the mode is 137, with top alone 129,
        // with neither 133.
        seq->setupFade((mBootFlags & kBootFadeSide) ? 137 : (mBootFlags & kBootFadeTop) ? 129 : 133, 36.0f);
        L.left = 36.0f;
      }
    }
    while (L.left > 0.0f) {
      // The count follows world time. With a frame step of 1 and a time scale of 0.5, a wait of 36
      // takes 72 passes.
      L.left -= qelFrameStep() * getWorldTimeScale();
      QEL_CO_YIELD();
    }
  } else {
    getEventSequence()->setupFade(1, 0.0f);
  }
  mStartFadeDone = 1;
  QEL_CO_END();
}

// ---- Scene, sequence and backgrounds ----

void cDemo::setScene(cScene* scene) {
  // May be called again for another scene: the sequence and the backgrounds are made only when
  // missing, while the camera is set each time, to null without a scene.
  mScene = scene;
  if (!getEventSequence()) {
    cEventSequence::SPtr seq = cEventSequence::create(this);
    seq->setDemo(this);
    mSequence = seq.get();
  }
  if (!getBg()) {
    cBg::SPtr bg = cBg::create(this);
    mBg = bg.get();
  }
  if (cEventSequence* seq = getEventSequence()) seq->setCamera(scene ? scene->getCamera() : nullptr);
}

cScene* cDemo::getScene() const { return static_cast<cScene*>(mScene.get()); }

cEventSequence* cDemo::getEventSequence() const { return static_cast<cEventSequence*>(mSequence.get()); }

cBg* cDemo::getBg() const { return static_cast<cBg*>(mBg.get()); }

void cDemo::setFlagBit(int32_t bit, bool on) {
  // A shift by a negative count or by 32 and more is undefined, so such bits are ignored. Bit 8
  // gives the mask 0x100.
  if (bit < 0 || bit >= 32) return;
  if (on) mDemoFlags |= 1u << bit;
  else mDemoFlags &= ~(1u << bit);
}

// ---- Event tasks ----

void cDemo::bootEvents(uint32_t mapId, uint32_t bootFlags) {
  // The id and the flags are stored first because the gimmick step at the end, the start fade and
  // the skip test read them from the members.
  mMapId = mapId;
  mBootFlags = bootFlags;
  if (bootFlags & kBootEventStates) mEventStates = new cEventStateControl(this);
  cTaskEventBooter::cBootParam param;
  param.mDemo = this;
  param.mMode = mGuestScript;
  // The booter takes the low byte as the table row: 0x1000002 gives row 2, the side view of area
  // A.
  param.mAreaCode = mapId;
  cTaskEventBooter::cCreateInfo info;
  cTaskEventBooter::boot(param, &info);
  // The scripts have to be in the layer before info goes out of scope, since the event table holds
  // only weak links. A map without an area script passes null here and gets no "main" entry.
  registEvent(keyMain(), info.mAreaEvent.get());
  registEvent(keyCommon(), info.mCommonEvent.get());
  // Sent only after both scripts are registered, so that both hear it. They hear it in the order
  // of their key hashes, not in the order registered.
  broadcastEventNotice(kNoticeBoot);
  mPause.state()->mDemo = this;
  ensureMapGimmicks();
}

// Both set-ups of a map ask for its gimmicks; the weak links keep it to one
// of each per map.
void cDemo::ensureMapGimmicks() {
  if (!(mBootFlags & kBootMapGimmicks)) return;
  cGmkBreakBlock::ensure(mBlockGimmick);
  cGmkWork20::ensure(mBedrockGimmick);
}

void cDemo::registEvent(uint32_t key, cTaskEvent* task) {
  if (!task) return;
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes ? scenes->current() : nullptr;
  if (QelSceneTaskRoot* layer = context ? context->layerTask(1) : nullptr) layer->addChild(task);
  task->QelObjParams::mParent = this;
  // A different script under the same key is ended before its entry is overwritten. Registering
  // the same task again must not kill it, hence the second test.
  if (cTaskEvent* old = findEvent(key); old && old != task) old->setKill(true);
  mEvents[key] = task;
}

cTaskEvent* cDemo::findEvent(uint32_t key) const {
  auto it = mEvents.find(key);
  return it == mEvents.end() ? nullptr : static_cast<cTaskEvent*>(it->second.get());
}

void cDemo::endEvents() {
  for (auto& [key, link] : mEvents)
    if (QelObject* task = link.get()) static_cast<cTaskEvent*>(task)->setKill(true);
  mEvents.clear();
}

void cDemo::sendEventNotice(uint32_t key, int32_t notice, cEventNoticeArgs* args) {
  // A missing or ended script drops the notice silently and leaves args as the caller set them, so
  // startEvent then reads it as not started.
  if (cTaskEvent* task = findEvent(key)) task->dispatchNotice(notice, args);
}

void cDemo::broadcastEventNotice(int32_t notice) {
  // A task may end others while it hears the notice: walk a copy.
  std::map<uint32_t, QelTWeakPointer<QelObject>> tasks = mEvents;
  // Each link is resolved only when its turn comes, so a task destroyed earlier in the walk is
  // passed over. The arguments are null here: a broadcast cannot be answered.
  for (auto& [key, link] : tasks)
    if (QelObject* task = link.get()) static_cast<cTaskEvent*>(task)->dispatchNotice(notice, nullptr);
}

bool cDemo::startEvent(uint32_t key, int32_t number) {
  cEventNoticeArgs args;
  args.number = number;
  sendEventNotice(key, kNoticeStartEvent, &args);
  // The script accepts by setting started. A refusal leaves the running numbers and the remembered
  // music as they were.
  if (!args.started) return false;
  // Numbers in this range are kept in a field of their own, so they can run beside a main event
  // without replacing its number or the music to restore.
  if (number >= kFirstSecondEvent && number <= kLastSecondEvent) {
    mRunningSecondEvent = number;
    return true;
  }
  mRunningEvent = number;
  cScene* scene = getScene();
  mRestoreBGM = scene ? scene->getBGM() : std::pair<int32_t, int32_t>(-1, -1);
  return true;
}

void cDemo::startBossStartDemo(int32_t value) {
  // The bits are lowered before the notice goes out, so the script can raise them afresh. A boss
  // demo has no event number, and unlike startEvent nothing checks whether a script took it.
  setFlagBit(8, false);
  setFlagBit(9, false);
  setFlagBit(12, false);
  mRunningEvent = kNoEvent;
  cScene* scene = getScene();
  mRestoreBGM = scene ? scene->getBGM() : std::pair<int32_t, int32_t>(-1, -1);
  cEventNoticeArgs args;
  args.value = value;
  sendEventNotice(keyMain(), kNoticeBossStart, &args);
}

void cDemo::startBossEndDemo(int32_t value) {
  setFlagBit(11, false);
  mRunningEvent = kNoEvent;
  cScene* scene = getScene();
  mRestoreBGM = scene ? scene->getBGM() : std::pair<int32_t, int32_t>(-1, -1);
  cEventNoticeArgs args;
  args.value = value;
  sendEventNotice(keyMain(), kNoticeBossEnd, &args);
}

// ---- Music ----

void cDemo::restoreBGM(float wait, float fade) {
  cScene* scene = getScene();
  // Nothing starts when the remembered music is already the scene's current one.
  if (scene && scene->getBGM() != mRestoreBGM) startCoroutine(&cDemo::coRestoreBGM, new WaitArgs(wait, fade), kOwnPriority);
}

void cDemo::playDefaultBGM(float delay) {
  startCoroutine(&cDemo::coPlayDefaultBGM, new WaitArgs(delay), kOwnPriority);
}

bool cDemo::coRestoreBGM(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float left = 0.0f;);
  QEL_CO_BEGIN_ARGS(WaitArgs);
  L.left = A.a;
  while (L.left > 0.0f) {
    L.left -= qelFrameStep() * getWorldTimeScale();
    QEL_CO_YIELD();
  }
  if (cScene* scene = getScene()) scene->stopBGM(A.b);
  // The stop fades for A.b, and the same time is waited out before the remembered music starts.
  L.left = A.b;
  while (L.left > 0.0f) {
    L.left -= qelFrameStep() * getWorldTimeScale();
    QEL_CO_YIELD();
  }
  // The AND is -1 only when both numbers are -1, the pair that stands for no music: (-1, -1) is
  // skipped, while (3, -1) gives 3 and plays.
  if ((mRestoreBGM.first & mRestoreBGM.second) != -1)
    if (cScene* scene = getScene()) scene->playBGM(0.0f, mRestoreBGM.first, mRestoreBGM.second);
  QEL_CO_END();
}

bool cDemo::coPlayDefaultBGM(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float left = 0.0f;);
  QEL_CO_BEGIN_ARGS(WaitArgs);
  L.left = A.a;
  while (L.left > 0.0f) {
    L.left -= qelFrameStep() * getWorldTimeScale();
    QEL_CO_YIELD();
  }
  // The area's own music is the stage scene's to choose.
  if (cSceneStage* stage = cSceneStage::dtiCast(getScene())) stage->playAreaBGM(stage->mAreaCode);
  QEL_CO_END();
}

// ---- Works ----

void cDemo::registWork(uint32_t nameHash, QelWorkBase* work) { mWorks[nameHash] = work; }

QelWorkBase* cDemo::findWork(uint32_t nameHash) const {
  auto it = mWorks.find(nameHash);
  return it == mWorks.end() ? nullptr : it->second.get();
}

void cDemo::sendWorkMessage(uint32_t nameHash, int32_t command, uint32_t value, uint32_t extra) {
  // The player is not looked up in the work table: this name goes to the game manager's current
  // player.
  if (nameHash == hashName("PlWork")) {
    cGameManager* game = getGameManager();
    cActWork* player = game ? cActWork::dtiCast(game->getPlayer()) : nullptr;
    if (!player) return;
    if (command == kPlayerTurnCommand) {
      if (cPlWork* pl = cPlWork::castFrom(player)) {
        // Word 1 counts eighths of a turn.
        const float a = static_cast<float>(value) * 0.125f * 2.0f * std::numbers::pi_v<float>;
        cPlEventData request;
        request.mType = kPlayerTurnRequest;
        // A value of 2 is a quarter turn, so the direction is about (0, 1, 0); 4 gives about (-1,
        // 0, 0).
        request.mPosition = QelVec3(std::cos(a), std::sin(a), 0.0f);
        pl->setEventData(request);
      }
      // The turn command ends here even when the cast fails, so onEventCommand does not get it for
      // the player.
      return;
    }
    player->onEventCommand(command, value, extra);
    return;
  }
  // Other works get the command unchanged; an unknown name, or a work that is no cActWork, drops
  // it.
  if (cActWork* work = cActWork::dtiCast(findWork(nameHash))) work->onEventCommand(command, value, extra);
}

bool cDemo::isParticipant(const QelWorkBase* work) const {
  for (const auto& [hash, link] : mWorks)
    if (link.get() == work) return true;
  return false;
}

// ---- Sounds ----

void cDemo::playKeptSE(uint32_t sound, uint32_t word) {
  cScene* scene = getScene();
  if (!scene) return;
  // Holding the sound in the member keeps a reference until the next kept sound or the destructor;
  // playSE leaves that to its caller.
  mKeptSound = scene->playSE(sound, word);
}

cDemo::SoundSPtr cDemo::playSE(uint32_t sound, uint32_t word) {
  cScene* scene = getScene();
  return scene ? scene->playSE(sound, word) : nullptr;
}

// ---- Talk ----

HudWorkTalk::cHudWorkTalk* cDemo::getTalk() const { return static_cast<HudWorkTalk::cHudWorkTalk*>(mTalk.get()); }

void cDemo::createTalk() {
  if (!getTalk()) mTalk = HudWorkTalk::cHudWorkTalk::create(0);
  ensureMapGimmicks();
}

void cDemo::showTalk(const char* file, const char* label, int32_t mode, bool closeAtEnd) {
  HudWorkTalk::cHudWorkTalk* talk = getTalk();
  if (!talk || !file || !label) return;
  if (mode == 0) talk->startText(file, label, closeAtEnd);
  else talk->startAutoText(file, label, closeAtEnd);
}

bool cDemo::isTalkRunning() const {
  const HudWorkTalk::cHudWorkTalk* talk = getTalk();
  // No window counts as not running, so a wait on the talk ends.
  return talk && talk->mBusy;
}

void cDemo::resetTalk() {
  if (HudWorkTalk::cHudWorkTalk* talk = getTalk()) talk->closeAll();
}

// ---- Free functions ----

cDemo* getDemo() {
  cGameManager* game = getGameManager();
  return game ? game->getDemo() : nullptr;
}

bool requestEvent(cDemo* demo, int32_t number) {
  if (!demo) return false;
  // Both scripts are asked before the results are joined; a direct || would leave out the common
  // script whenever the main one accepts.
  const bool main = demo->startEvent(keyMain(), number);
  const bool common = demo->startEvent(keyCommon(), number);
  return main || common;
}

int32_t getRunningEventNo(const cDemo* demo) {
  // startEvent stores the number as soon as a script accepts, but it is reported only while the
  // running flag is up.
  return demo && demo->checkFlag(cDemo::kFlagDemoRunning) ? demo->mRunningEvent : cDemo::kNoEvent;
}

bool checkFlag(const cDemo* demo, int32_t bit) { return demo && demo->checkFlagBit(bit); }

void sendWorkMessage(cDemo* demo, uint32_t nameHash, int32_t command, uint32_t value, uint32_t extra) {
  if (demo) demo->sendWorkMessage(nameHash, command, value, extra);
}

}  // namespace EvCmdSeq
