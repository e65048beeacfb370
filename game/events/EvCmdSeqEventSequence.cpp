/*
 * Runs a queue of event commands a frame at a time, acting on the demo controller, its scene and
 * backgrounds, or on the fade, key lock, sounds and popup kept here. Pushed commands stay in the
 * list until the state is kRunning; main then calls interpret, which passes the front command to
 * execute and lets the returned flow decide whether it is dropped and whether the frame goes on.
 * The popup and the stop steps run as coroutines beside main and share the state, the abort flag
 * and the links with it. Those links are weak, so targets are looked up anew and checked before
 * use.
 */
#include "game/events/EvCmdSeqEventSequence.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/resource/QelRes.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqBg.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/events/cTextResUpdater.h"
#include "game/flow/cApplication.h"
#include "game/menus/HudWorkFade.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/HudWorkTalkParts.h"
#include "game/menus/cHudPopupWindow.h"

namespace EvCmdSeq {

namespace {

using HudWorkFade::cFade;

constexpr int32_t kSceneLayer = 1;
// The popup's parts draw from this layer up.
constexpr int32_t kPopupLayer = 28;

// Hangs the work on layer 1 from the node the scene's camera hangs from, so
// it stays on the screen; from layer 1's own node without a camera.
void attachLikeCamera(QelWorkBase* work) {
  cScene* scene = getCurrentScene();
  cTaskCamera* camera = scene ? scene->getCamera() : nullptr;
  work->attachToLayer(kSceneLayer, camera ? camera->mParams.mParent : nullptr);
}

}  // namespace

cEventSequence::cEventSequence() = default;

// The fade is only weakly linked, so it has to be killed by hand. The key lock sits on the scene,
// which may live on, so it is taken off here whatever its depth. Spawned works only lose their
// links; they are not killed.
cEventSequence::~cEventSequence() {
  if (cFade* fade = getFade()) fade->setKill(true);
  mSpawned.clear();
  mPopupText.reset();
  mPopup.reset();
  mKeptSounds.clear();
  unlockPlayerKeyAll();
  mCommands.clear();
}

// The task parent and the transform parent are separate: a given `parent` wins for the transform,
// but the task still goes under the layer. Without a context the sequence joins no layer and takes
// `parent` as given, null included.
cEventSequence::SPtr cEventSequence::create(QelObjParams* parent) {
  SPtr seq(new cEventSequence);
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes ? scenes->current() : nullptr;
  if (context)
    if (QelSceneTaskRoot* layer = context->layerTask(kSceneLayer)) {
      layer->addChild(seq.get());
      if (!parent) parent = &layer->mParams;
    }
  seq->QelObjParams::mParent = parent;
  return seq;
}

void cEventSequence::setDemo(cDemo* demo) { mDemo = demo; }

// The cast holds because setDemo is the one place that writes the link.
cDemo* cEventSequence::getDemo() const { return static_cast<cDemo*>(mDemo.get()); }

cFade* cEventSequence::getFade() const { return static_cast<cFade*>(mFade.get()); }

bool cEventSequence::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!getCurrentScene()) QEL_CO_YIELD();
  {
    // The strong pointer ends with this block; from then on the fade is reached through the weak
    // link alone and may be found gone.
    cFade::SPtr fade = cFade::create();
    attachLikeCamera(fade.get());
    mFade = fade.get();
  }
  for (;;) {
    // The loop outlives a finished queue, so a later run() can play newly pushed commands.
    // Commands pushed while the state is not kRunning just stay queued.
    if (mState == kRunning) interpret();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cEventSequence::pushCommand(const cEvCmd& command) { mCommands.push_back(command); }

void cEventSequence::interpret() {
  if (mWait > 0.0f) {
    // World time scales the wait, so at scale 0 it stands still. The frame that uses it up still
    // returns: with a step of 1, a wait of 2 goes to 1, then 0, and the next command runs on the
    // third frame after the wait command.
    mWait -= qelFrameStep() * getWorldTimeScale();
    return;
  }
  // The empty test comes before each command, so 255 immediate commands use up the frame and the
  // sequence finishes on the next one; 300 run as 255 and then 45, finishing in that second frame.
  for (int32_t i = 0; i < kCommandsPerFrame; ++i) {
    if (mCommands.empty()) {
      mState = kFinished;
      pruneSpawned();
      return;
    }
    const Flow flow = execute(mCommands.front());
    // A waiting command stays at the front and is executed again next frame, so a command that
    // returns kFlowWait must be harmless to repeat. The other flows drop it first.
    if (flow == kFlowWait) return;
    mCommands.pop_front();
    if (flow == kFlowYield) return;
  }
}

// Commands whose target is missing fall through with kFlowNext, and the waits count as over, so a
// script is not held up by a controller or background that is gone.
cEventSequence::Flow cEventSequence::execute(const cEvCmd& c) {
  const cEvCmdParam* p = c.param;
  cDemo* demo = getDemo();
  cScene* demoScene = demo ? demo->getScene() : nullptr;
  cBg* bg = demo ? demo->getBg() : nullptr;
  switch (c.code) {
    case kYield: return kFlowYield;
    // The countdown starts on the next frame; a time of zero or less therefore acts like kYield.
    case kWait: mWait = p[0].asFloat(); return kFlowYield;
    case kCamera: mEventCamera.command(p[0].asInt(), p + 1); return kFlowNext;
    case kFade: setupFade(p[0].asInt(), p[1].asFloat()); return kFlowNext;
    case kWaitFade: return isFadeBusy() ? kFlowWait : kFlowNext;
    case kDemoFlag:
      if (demo) demo->setFlagBit(p[0].asInt(), p[1].asByte() != 0);
      return kFlowNext;
    case kGameFlag:
      if (cGameManager* game = getGameManager()) game->setGameFlag(p[0].asInt(), p[1].asInt() != 0);
      return kFlowNext;
    case kInputLock:
      // This is a plain switch where the last command wins, unlike kKeyLock below, which counts.
      if (cScene* scene = getCurrentScene()) scene->context().mInputLock = p[0].asByte() != 0;
      return kFlowNext;
    case kKeyLock: lockPlayerKey(p[0].asByte() != 0); return kFlowNext;
    case kPlayBGM:
      if (demoScene) demoScene->playBGM(p[4].asFloat(), p[2].asInt(), p[3].asInt());
      return kFlowNext;
    case kStopBGM:
      if (demoScene) demoScene->stopBGM(p[4].asFloat());
      return kFlowNext;
    case kPlayKeptSE:
      if (demo) demo->playKeptSE(p[2].asUInt(), p[3].asUInt());
      return kFlowNext;
    case kPlaySE:
      if (demo) demo->playSE(p[2].asUInt(), p[3].asUInt());
      return kFlowNext;
    case kPlayIdSE:
      if (demo && demoScene) {
        // The old sound under the id is cut without a fade before the new one starts, so the two
        // don't overlap. If the new one can't be played, the id keeps the stopped one.
        stopKeptSound(p[0].asInt(), 0.0f);
        if (SoundSPtr sound = demo->playSE(p[2].asUInt(), p[3].asUInt())) mKeptSounds[p[0].asInt()] = sound;
      }
      return kFlowNext;
    case kStopIdSE:
      stopKeptSound(p[0].asInt(), p[4].asFloat());
      mKeptSounds.erase(p[0].asInt());
      return kFlowNext;
    case kTalk:
    case kTalkAuto:
      if (demo) demo->showTalk(p[0].text(), p[1].text(), c.code == kTalk ? 0 : 1, p[2].asByte() != 0);
      // Yielding puts a following kWaitTalk on the next frame.
      return kFlowYield;
    case kWaitTalk: return demo && demo->isTalkRunning() ? kFlowWait : kFlowNext;
    case kBgCreate:
      if (bg) bg->createBg(p[0].asInt(), p + 1);
      return kFlowNext;
    case kBgTrack:
      if (bg) bg->playTrack(p[0].asInt(), p[2].asUInt());
      return kFlowNext;
    case kBgLayer:
      if (bg) bg->setLayer(p[0].asInt(), p[3].asInt());
      return kFlowNext;
    case kBgPalette:
      if (bg) bg->playPalette(p[0].asInt(), p[2].asUInt());
      return kFlowNext;
    // Without the background task there is nothing to wait for.
    case kBgWait: return bg && bg->isBusy(p[0].asInt()) ? kFlowWait : kFlowNext;
    case kBgEnd:
      if (bg) bg->endBg(p[0].asInt());
      return kFlowNext;
    case kBgWaitGone: return bg && !bg->isGone(p[0].asInt()) ? kFlowWait : kFlowNext;
    case kWorkMessage:
      if (demo) demo->sendWorkMessage(p[0].asUInt(), p[1].asInt(), p[2].asUInt(), p[3].asUInt());
      return kFlowNext;
    case kSpawnWork: {
      const cEmSpawnParam* spawn = p[2].spawn();
      if (!demo || !spawn || !getCurrentScene()) return kFlowNext;
      // A spawn without a position uses a default-built vector.
      const QelVec3* at = p[1].position();
      if (QelWorkBase* work = spawn->spawn(at ? *at : QelVec3(), 0)) {
        mSpawned.emplace_back(work);
        // Registering under the name's hash is what lets a later kWorkMessage find the new work.
        demo->registWork(hashName(p[0].text()), work);
      }
      return kFlowNext;
    }
    case kPopup: openPopup(p[0].text(), p[1].text()); return kFlowNext;
    // The wait ends when coPopupWindow clears the link, or when the window is gone.
    case kWaitPopup: return getPopup() ? kFlowWait : kFlowNext;
    case kSkipAllowed:
      if (demo) demo->mSkipAllowed = p[0].asByte();
      return kFlowNext;
    // Codes without a case, such as 27 and 28, are dropped and the script goes on.
    default: return kFlowNext;
  }
}

cHudPopupWindow* cEventSequence::getPopup() const { return static_cast<cHudPopupWindow*>(mPopup.get()); }

// One popup exists at a time: the old window is killed and unlinked before the new one is made.
void cEventSequence::openPopup(const char* file, const char* label) {
  mPopupAbort = false;
  if (cHudPopupWindow* old = getPopup()) old->setKill(true);
  mPopup.reset();
  if (!file) file = "";
  QelSResPool* pool = QelSResPool::getInstance();
  if (!pool || !pool->find(extractFileName(file).c_str())) {
    // Waited for: the table is read before the window is made, without
    // spinning; a missing table leaves the window's texts empty.
    cTextResUpdater::SPtr loader(new cTextResUpdater(file, cTextResUpdater::kWaited));
    // The table is taken over before the loader is killed, so that this pointer keeps it loaded
    // for the window.
    mPopupText = loader->resource().get();
    loader->setKill(true);
  }
  cHudPopupWindow::SPtr popup(new cHudPopupWindow);
  popup->setup(file, label ? label : "", kPopupLayer);
  attachLikeCamera(popup.get());
  // The link must be set before the coroutine starts, since the coroutine picks its window from
  // it.
  mPopup = popup.get();
  popup->open(0);
  startCoroutine(&cEventSequence::coPopupWindow, nullptr, kStopPriority);
}

// Goes through opening, choosing, closing and release. The window can vanish between any two
// frames, so its link is tested before each use.
bool cEventSequence::coPopupWindow(QEL_CO_PARAMS) {
  // The window this thread drives; a later popup command may replace it.
  QEL_CO_LOCALS(QelTWeakPointer<QelObject> window; int32_t choice = 0;);
  QEL_CO_BEGIN();
  L.window = mPopup.get();
  while (!mPopupAbort && L.window.get() && static_cast<cHudPopupWindow*>(L.window.get())->isAction("coOpen"))
    QEL_CO_YIELD();
  for (;;) {
    if (mPopupAbort || !L.window.get()) break;
    if (static_cast<cHudPopupWindow*>(L.window.get())->updateSelect(getCurrentApplication(), L.choice)) break;
    QEL_CO_YIELD();
  }
  if (L.window.get()) static_cast<cHudPopupWindow*>(L.window.get())->close();
  while (!mPopupAbort && L.window.get() && static_cast<cHudPopupWindow*>(L.window.get())->isAction("coClose"))
    QEL_CO_YIELD();
  if (QelObject* window = L.window.get()) {
    static_cast<cHudPopupWindow*>(window)->setKill(true);
    // If a later popup has taken over the link, it and the text table belong to that window and
    // must be left alone.
    if (mPopup.get() == window) {
      mPopup.reset();
      mPopupText.reset();
    }
  }
  QEL_CO_END();
}

// Works still alive stay listed after the sequence finishes.
void cEventSequence::pruneSpawned() {
  mSpawned.remove_if([](const QelTWeakPointer<QelObject>& link) { return link.get() == nullptr; });
}

QelSSoundEng::QelPlayer* cEventSequence::keptSound(int32_t id) const {
  auto it = mKeptSounds.find(id);
  return it == mKeptSounds.end() ? nullptr : it->second.get();
}

// The entry stays in the map; the callers replace or erase it.
void cEventSequence::stopKeptSound(int32_t id, float fade) {
  auto it = mKeptSounds.find(id);
  if (it == mKeptSounds.end() || !it->second) return;
  if (it->second->isPlaying()) it->second->stopWithFade(fade);
}

// A second call while stopping does nothing. Leaving kRunning keeps main from executing commands
// while the coroutine waits for the backgrounds that endAll told to go.
void cEventSequence::stop() {
  if (mState != kRunning) return;
  mCommands.clear();
  mState = kStopping;
  mPopupAbort = true;
  for (auto& [id, sound] : mKeptSounds)
    if (sound && sound->isPlaying()) sound->stopWithFade(kStopSoundFade);
  mKeptSounds.clear();
  cDemo* demo = getDemo();
  if (demo) demo->resetTalk();
  if (cBg* bg = demo ? demo->getBg() : nullptr) bg->endAll();
  startCoroutine(&cEventSequence::coStopEvSeq, nullptr, kStopPriority);
}

bool cEventSequence::coStopEvSeq(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!backgroundsGone()) QEL_CO_YIELD();
  // Even with this flag the backgrounds are waited for; only the uncovering is skipped, and the
  // screen stays as it is.
  if (getDemo() && getDemo()->checkFlag(cDemo::kFlagStopAtOnce)) {
    mState = kFinished;
    QEL_CO_RETURN();
  }
  // A screen that is clear or already fading in needs no new fade, so the sequence finishes at
  // once.
  if (getFadeState() == cFade::kFadingOut || getFadeState() == cFade::kCovered) {
    if (cFade* fade = getFade()) {
      fade->pushCommand(cFade::kPattern, int32_t{cFade::kBlack});
      fade->pushCommand(cFade::kFadeIn);
    }
    // The fade-in runs from the fade's next frame: the sequence finishes
    // once the fade has taken every queued command and is clear again.
    while (fadeChanging()) QEL_CO_YIELD();
  }
  mState = kFinished;
  QEL_CO_END();
}

bool cEventSequence::backgroundsGone() const {
  cDemo* demo = getDemo();
  cBg* bg = demo ? demo->getBg() : nullptr;
  // No controller or no backgrounds counts as gone, otherwise the stop would wait forever.
  return !bg || bg->isEmpty();
}

bool cEventSequence::fadeChanging() const {
  const cFade* fade = getFade();
  if (!fade) return false;
  return fade->mState == cFade::kFadingOut || fade->mState == cFade::kFadingIn || !fade->commands().empty();
}

// Two locks need two unlocks: the count goes 1, 2, then 1 with the keys still locked, then 0,
// which frees them. The scene locked first is remembered, because the current scene may be another
// one by the time of the unlock.
void cEventSequence::lockPlayerKey(bool on) {
  if (on) {
    if (mKeyLock == 0) {
      cScene* scene = getCurrentScene();
      if (scene) scene->setPlayerKeyLock(true);
      mLockedScene = scene;
    }
    ++mKeyLock;
    return;
  }
  // An unlock without a lock is ignored, so the count can't go below zero.
  if (mKeyLock < 1) return;
  cScene* scene = static_cast<cScene*>(mLockedScene.get());
  if (!scene) return;
  if (--mKeyLock == 0) scene->setPlayerKeyLock(false);
}

void cEventSequence::unlockPlayerKeyAll() {
  cScene* scene = static_cast<cScene*>(mLockedScene.get());
  if (mKeyLock <= 0 || !scene) return;
  mKeyLock = 0;
  scene->setPlayerKeyLock(false);
}

void cEventSequence::setupFade(int32_t mode, float time) {
  // The fade takes its commands later, so this flag marks the request as busy until isFadeBusy
  // sees it begin or finish.
  mFadePending = true;
  cFade* fade = getFade();
  if (!fade) return;
  // Tested as a whole value before the bits are read. Here `time` is the delay before the fade,
  // whose own length is fixed at 36.
  if (mode == kFadeModeBoot) {
    fade->pushCommand(cFade::kWait, time);
    fade->pushCommand(cFade::kDuration, 36.0f);
    fade->pushCommand(cFade::kColor, 0.0f, 0.0f, 0.0f, 0.0f);
    fade->pushCommand(cFade::kFadeIn);
    return;
  }
  // Mode 10 is 8 + 2: white, side pattern, fading out. Mode 5 is 4 + 1: black colour, black
  // pattern, fading in.
  fade->pushCommand(cFade::kDuration, time);
  // The colour words are alpha, red, green, blue.
  if (mode & 2) fade->pushCommand(cFade::kColor, 0.0f, 1.0f, 1.0f, 1.0f);
  else fade->pushCommand(cFade::kColor, 0.0f, 0.0f, 0.0f, 0.0f);
  // The kinds don't combine: with two of these bits set, as in 12, no pattern command is sent.
  switch (mode & 0x1c) {
    case 4: fade->pushCommand(cFade::kPattern, int32_t{cFade::kBlack}); break;
    case 8: fade->pushCommand(cFade::kPattern, int32_t{cFade::kSide}); break;
    case 16: fade->pushCommand(cFade::kPattern, int32_t{cFade::kTop}); break;
    default: break;
  }
  if (mode & 0x20) fade->pushCommand(cFade::kLayer, int32_t{28});
  if (mode & 0x40) fade->pushCommand(cFade::kLayer, int32_t{32});
  if (mode & 0x80) fade->pushCommand(cFade::kLayer, int32_t{32});
  // Goes last, so that the settings above stand ahead of it in the queue.
  fade->pushCommand((mode & 1) ? cFade::kFadeIn : cFade::kFadeOut);
}

bool cEventSequence::isFadeBusy() {
  const cFade* fade = getFade();
  if (!fade) {
    // Without a fade the request is dropped, so kWaitFade can't block the script.
    mFadePending = false;
    return false;
  }
  if (fade->mState == cFade::kFadingOut || fade->mState == cFade::kFadingIn) {
    // Once the change has been seen, the fade's own state is enough to tell when it ends.
    mFadePending = false;
    return true;
  }
  // A fade of no length goes from covered to clear (or back) within one of
  // its frames and is never seen changing: once it has taken every queued
  // command the request is over all the same.
  if (fade->commands().empty()) mFadePending = false;
  return mFadePending;
}

int32_t cEventSequence::getTalkWindowValue() const {
  const cDemo* demo = getDemo();
  const HudWorkTalk::cHudWorkTalk* talk = demo ? demo->getTalk() : nullptr;
  if (!talk) return 0;
  // Main open and sub opening gives 2, as opening never lowers an open; main open and sub closing
  // gives 3.
  int32_t value = 0;
  for (int32_t slot : {HudWorkTalk::cHudWorkTalk::kMain, HudWorkTalk::cHudWorkTalk::kSub}) {
    const HudWorkTalk::cTalkWindow* w = talk->window(slot);
    if (!w) continue;
    switch (w->mState) {
      case HudWorkTalk::cHudWorkTalkBase::kClosing: return 3;
      case HudWorkTalk::cHudWorkTalkBase::kOpen: value = 2; break;
      case HudWorkTalk::cHudWorkTalkBase::kOpening: value = value == 2 ? 2 : 1; break;
      default: break;
    }
  }
  return value;
}

int32_t cEventSequence::getFadeState() const {
  const cFade* fade = getFade();
  // A missing fade reads as clear, so the stop steps have nothing to uncover.
  return fade ? fade->mState : 0;
}

}  // namespace EvCmdSeq
