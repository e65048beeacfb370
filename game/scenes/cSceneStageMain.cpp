// The running stage: building it from the loaded resources, its per-frame
// loop, the play-time counter, the music ducking, the exit requests and the
// three menus.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cHudWork.h"
#include "game/actor/cPlWarpController.h"
#include "game/actor/cPlWork.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cMapRoomMgr.h"
#include "game/flow/cPauseStates.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/hud/cHudPL.h"
#include "game/hud/cHudPLBooter.h"
#include "game/menus/cHudGameMenu.h"
#include "game/scenes/cSceneStage.h"

namespace {

constexpr uint32_t kGameMenuSound = 0xd8449a98;
constexpr uint32_t kMenuSoundWord = 0x8002;
constexpr uint32_t kBossDoorReset = hashName("BossDoor_Reset");
constexpr int32_t kMusicSlot = 0, kEffectsSlot = 1;

// The four object-set layers of a stage, with their margins and filters
// (1 the room filter, 0 every entry).
constexpr struct {
  const char* name;
  float spawn, despawn;
  int32_t filter;
} kStageLayers[] = {{"Layer1", 2000.0f, -4000.0f, 1},
                    {"Layer2", 2000.0f, -4000.0f, 1},
                    {"Layer3", 1024.0f, 1024.0f, 0},
                    {"Layer4", 2528.0f, 2528.0f, 0}};

void setFader(int32_t slot, float volume, float frames) {
  QelSSoundEng* sound = QelSSoundEng::getInstance();
  if (!sound) return;
  QelSSoundEng::QelSlotSettings& s = sound->slotSettings(static_cast<uint32_t>(slot));
  s.fadeElapsed = 0.0f;
  if (frames <= 0.0f) {
    s.volume = volume;
    s.fadeDuration = 0.0f;
    // Start and target both equal the new volume, so nothing of an earlier fade is left to run.
    s.fadeStart = s.fadeTarget = volume;
    return;
  }
  s.fadeDuration = frames;
  // The fade starts from the present volume, not from the old target: a fade to 0.5 broken off at
  // 0.7 goes on from 0.7 without a jump.
  s.fadeStart = s.volume;
  s.fadeTarget = volume;
}

// Fader B back to full when the menu coroutine holding it goes.
struct FaderBRestore {
  FaderBRestore() = default;
  // Not copyable, because the destructor of a copy would raise the fader while the menu is still
  // open.
  FaderBRestore(const FaderBRestore&) = delete;
  FaderBRestore& operator=(const FaderBRestore&) = delete;
  ~FaderBRestore() { cSceneStage::setFaderB(1.0f, 0.0f); }
};

// What sceneSubMain leaves behind when its frame goes: the scroll's end
// request, the forced-damage source released and fader A at full.
struct StageHold {
  StageHold() = default;
  StageHold(const StageHold&) = delete;
  StageHold& operator=(const StageHold&) = delete;
  // Runs when the coroutine's locals are destroyed, so it also covers a stage dropped in mid-run.
  // The pointers are weak: a task that is already gone reads as null and is skipped. Fader A is
  // reset because sceneControllBGM may have been cut off with the music at half volume.
  ~StageHold() {
    if (QelScroll* s = scroll.get()) s->setKill(true);
    if (QelTask* f = forceDamage.get()) f->setKill(true);
    cSceneStage::setFaderA(1.0f, 0.0f);
  }
  QelTWeakPointer<QelScroll> scroll;
  QelTWeakPointer<QelTask> forceDamage;
};

// No manager counts as empty, so the menu keys still work without one.
bool multilayerEmpty(const cGameManager* g) { return !g || g->mMultilayerFlag.flags().empty(); }

// Entry modes 0, 3, 5 and 7 of the guest: the cockpit waits and the keys
// stay locked for the caption.
bool guestFreshEntry(int32_t kind, int32_t mode) {
  return kind == 2 && (mode == 0 || mode == 3 || mode == 5 || mode == 7);
}

}  // namespace

void cSceneStage::setFaderA(float volume, float frames) { setFader(kMusicSlot, volume, frames); }
void cSceneStage::setFaderB(float volume, float frames) { setFader(kEffectsSlot, volume, frames); }

bool cSceneStage::sceneTimer(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mExitCode == 0) QEL_CO_YIELD();
  QEL_CO_END();
}

QelScroll* cSceneStage::createStageScrollOn(cScene& scene) {
  QelScroll* scroll = scene.context().mScroll.createScroll(-64.516129f, 1000.0f);
  if (!scroll) return nullptr;
  // The layer also serves as the parent for the view when the scene has no camera.
  QelSceneTaskRoot* layer = scene.context().layerTask(kScrollLayer);
  scroll->setSceneGraph(scene.mSceneGraph.get());
  // The scroll takes its view point from the camera: the window of tiles it
  // draws follows the camera over the map.
  scroll->mParams.mParent = scene.mCamera ? &scene.mCamera->mParams : &layer->mParams;
  scroll->setMinFilterPoint();
  scroll->setMagFilterPoint();
  layer->addChild(scroll);
  return scroll;
}

// Builds the player from the manager's kind byte (0 without a manager), lets it find its landing
// spot, then hangs it on the layer and registers it. The result is not owned by the caller and is
// null for an unknown kind; the camera is placed at the start position in either case.
cPlWork* cSceneStage::createStagePlayer(const QelVec3& startPos, bool landOnFloor) {
  cGameManager* g = game();
  const int32_t pilotByte = g ? g->playerKind() : 0;
  cPlWork::SPtr player = createPlayerOfKind(pilotByte, 0, 0);
  if (!player) {
    std::fprintf(stderr, "Stage: player kind %d has no class; the stage runs without a player\n",
                 static_cast<int>(pilotByte));
    if (cTaskCamera* camera = getCamera()) camera->setPosition(startPos, false);
    return nullptr;
  }
  cPlWork::cLandingInfo info;
  info.kind = 9;
  info.position = startPos;
  info.direction = g ? g->mStartFacing : 1.0f;
  info.searchGround = landOnFloor;
  player->findLandingPos(info);
  QelSceneTaskRoot* layer = context().layerTask(kPlayerLayer);
  layer->addChild(player.get());
  player->QelObjParams::mParent = &layer->mParams;
  if (g) {
    if (cWorkGroup* players = g->getWorkGroup(cWorkGroup::kPlayers)) players->add(player.get());
    g->setPlayer(player.get());
    g->setPlayerKind(pilotByte);
    // Kind bytes run in steps of three, as in refillPilotGauges: byte 4 is 1 * 3 + 1, the pilot of
    // kind 1, and 4 % 3 == 1 lets the parked vehicle appear.
    if (pilotByte % 3 == 1 && g->isParkedVehicleArea(mAreaCode)) spawnParkedVehicle();
  }
  if (cTaskCamera* camera = getCamera()) {
    camera->mFollow[0] = player.get();
    camera->setPosition(startPos, false);
  }
  return player.get();
}

void cSceneStage::refillPilotGauges(int32_t kind) {
  cGameManager* g = game();
  if (!g) return;
  // The vehicle's values sit at kind * 3 and the pilot's at kind * 3 + 1, so kind 2 reads bytes 6
  // and 7. The gauges are single bytes, so the maxima must not exceed 255.
  g->vehicleHp() = static_cast<uint8_t>(getPlayerMaxHp(kind * 3));
  g->energyGauge() = static_cast<uint8_t>(getPlayerMaxGauge(kind * 3));
  g->pilotHp() = static_cast<uint8_t>(getPlayerMaxHp(kind * 3 + 1));
  g->counterGauge() = 100;
}

void cSceneStage::playAreaBGM(uint32_t areaCode) {
  const uint32_t area = areaCode & 0xff;
  BGMPair music = areaMusic(area);
  cGameManager* g = game();
  auto flag = [g](int32_t f) { return g && g->isGameFlag(f); };
  // These flags silence the area's own track, which then falls through to the default for the view
  // below. Area 38 in side view with flag 22 set ends with 0x93785d2e.
  if ((area == 38 && flag(22)) || (area == 39 && flag(20)) || (area == 40 && flag(23))) music = {-1, -1};
  // With a warp marked no track is started here.
  if (g && g->mWarp->isMarked()) return;
  const bool top = ((areaCode >> 16) & 0xff) == 1;
  // Area 16 has its own track until flag 160 is set, whatever the table says; the view's default
  // is tried after that.
  if (area == 16 && !flag(160)) music = {static_cast<int32_t>(0x82d4ee8eu), 0x8000};
  else if (music.first == -1) music = {static_cast<int32_t>(top ? 0xab19d750u : 0x93785d2eu), 0x8000};
  playBGM(0.0f, music.first, music.second);
}

void cSceneStage::checkExitRequest() {
  cGameManager* g = game();
  EvCmdSeq::cDemo* demo = g ? g->getDemo() : nullptr;
  if (!demo) return;
  static constexpr struct {
    int32_t bit, code;
  } kBits[] = {{0, kExitRetry}, {1, kExitWarp}, {2, kExitEnding}, {3, kExitPlanetMap}, {4, kExitSpecial}};
  // The first set bit wins, in table order. With bits 2 and 3 both set the stage leaves for the
  // ending (6), not for the planet map (4).
  for (const auto& b : kBits) {
    if (!demo->checkFlagBit(b.bit)) continue;
    setExitCode(b.code);
    return;
  }
}

void cSceneStage::setExitCode(int32_t code) {
  // A code can be replaced by an equal or higher one but not by a lower one: after 6, a 4 is
  // ignored and a 7 is taken.
  if (code < mExitCode) return;
  mExitCode = code;
  cGameManager* g = game();
  EvCmdSeq::cDemo* demo = g ? g->getDemo() : nullptr;
  if (!demo) return;
  // The events end as soon as the code is accepted, before the fade-out in sceneSubMain.
  demo->broadcastEventNotice(EvCmdSeq::cDemo::kNoticeSceneExit);
  demo->endEvents();
}

bool cSceneStage::sceneSubMain(QEL_CO_PARAMS) {
  // What must outlive a yield is kept in these coroutine locals; plain locals are confined to
  // blocks without a yield. The hold does the clean-up when they are destroyed.
  QEL_CO_LOCALS(cPauseControl<cPauseSceneInitState> initPause; int32_t keyLocks = 0; StageHold hold;
                QelTWeakPointer<cPlWork> player; cHudPL::SPtr cockpit;
                std::list<QelTSharedPointer<QelSetLayer>> layers; QelCoArgs::SPtr playTime; QelCoArgs::SPtr screenCheck;
                QelCoArgs::SPtr music; QelTSharedPointer<cHitForceDamage> forceDamage; bool landOnFloor = false;);
  QEL_CO_BEGIN();
  setPlayerKeyLock(true);
  L.keyLocks = 1;
  context().mInputLock = true;
  // This pause, the key lock and the input lock stay on until the set layers are loaded.
  L.initPause.start();
  L.playTime = new QelCoArgs;
  startCoroutine(&cSceneStage::sceneUpdatePlayTime, L.playTime.get(), kPlayTimePriority);
  {
    cGameManager* g = game();
    QelScroll* scroll = createStageScroll();
    L.hold.scroll = scroll;
    if (g) g->getRoomMgr()->buildRooms(scroll);
    if (scroll && mAreaCode != 0 && mAreaCode != 0x10001 && mAreaCode != 0x7000029) scroll->startSequence(kBossDoorReset);
    const int32_t kind = pilotKind();
    // True just for pilot kind 2 in side view. Area code 0x10001 has 1 in its view byte, so there
    // the player keeps the given start height.
    auto evaluateLanding = [&] { L.landOnFloor = g && ((mAreaCode >> 16) & 0xff) == 0 && kind == 2; };
    // Retry (1) and warp (2) keep the gauges as they are. Mode 3 does what mode 5 does and also
    // asks for an auto-save, which waits for the running loop. Mode 7 refills for kind 1 whatever
    // the present pilot is.
    switch (mEntryMode) {
      case 1:
      case 2: break;
      case 3:
        if (g) g->mAutoSaveRequest = 1;
        [[fallthrough]];
      case 5:
        refillPilotGauges(kind);
        evaluateLanding();
        if (kind == 2 && g) g->setParkedVehicle(0.0f, 0.0f, 0.0f, 0, 0);
        break;
      case 7: refillPilotGauges(1); break;
      default: evaluateLanding(); break;
    }
    QelVec3 start{0.0f, 0.0f, 0.0f};
    if (g) start = QelVec3{g->mStartPos[0], g->mStartPos[1], g->mStartPos[2]};
    if (g) g->updatePlayerRoom(start);
    cPlWork* player = createStagePlayer(start, L.landOnFloor);
    L.player = player;
    // The landing may have moved the player, so the resume point and the wormhole take the real
    // position rather than the stored start.
    if (player && L.landOnFloor) player->getPosition(start);
    if (g && !g->mWarp->isMarked()) {
      g->mWarp->mEntryMap = cWarpInfo::kFirstMap;
      for (int32_t& s : g->mWarp->mSlots) s = -1;
      g->setResumePoint(mAreaCode, start.x, start.y, start.z,
                        [g] {
                          uint32_t v;
                          // The facing is passed as the bit pattern of the float, not as a
                          // converted number: 1.0 becomes 0x3f800000.
                          std::memcpy(&v, &g->mStartFacing, 4);
                          return v;
                        }());
    }
    if (g && g->mWarp->mWormhole) {
      if (hooks().createWormhole) hooks().createWormhole(start, 60.0f);
      // The request is used up even when no hook is set, so it does not carry over to a later
      // stage.
      g->mWarp->mWormhole = 0;
    }
    if (mEntryMode == 7 && player) {
      cPlEventData data;
      data.mType = cPlEventData::kAction;
      player->setEventData(data);
    }
    // setExitCode lets codes only rise, so a code left from before would block lower ones and end
    // the loop below in its first pass.
    mExitCode = 0;
    cHudPLBooter::cBootParam param;
    // The same test is passed negated here and as it stands to startDemo, so the cockpit's wait
    // and the caption go together.
    if (cHudPLBooter::cBootParam::fromPlayerKind(g ? g->playerKind() : 0, !guestFreshEntry(kind, mEntryMode),
                                                 param)) {
      L.cockpit = param.boot();
      if (L.cockpit) L.cockpit->attachToLayer(this, kCockpitLayer);
    }
    if (g) g->bindAreaMap(getMapFileHash(mAreaCode), mAreaCode & 0xff);
    mWarpMenuRequest = false;
    L.forceDamage = getForceDamageSource();
    L.hold.forceDamage = L.forceDamage.get();
  }
  QEL_CO_CALL_ARGS(initSceneLayerLoad, new LayerListArgs(&L.layers));
  // Control is given back after all four layers have been through loading, so the player cannot
  // act in a half-built stage; the events are booted after that.
  setPlayerKeyLock(false);
  L.keyLocks = 0;
  context().mInputLock = false;
  L.initPause.state()->mActive = false;
  QEL_CO_CALL_ARGS(startDemo, new StartDemoArgs(static_cast<int32_t>(mAreaCode), mEntryMode == 1, mEntryMode == 2,
                                                guestFreshEntry(pilotKind(), mEntryMode)));
  // Started after startDemo has returned, so no menu opens while the events boot. The arguments
  // are kept so that the end of the stage can wait for this coroutine.
  L.screenCheck = new QelCoArgs;
  startCoroutine(&cSceneStage::sceneScreenCheck, L.screenCheck.get(), kScreenCheckPriority);
  playAreaBGM(mAreaCode);
  mRunning = true;
  for (;;) {
    // A pending boot parameter swaps the cockpit in mid-stage: the old one leaves its layer before
    // the new one is attached.
    if (gHudPLBootParam) {
      if (L.cockpit) L.cockpit->detach();
      L.cockpit = gHudPLBootParam->boot();
      gHudPLVisible = false;
      if (L.cockpit) L.cockpit->attachToLayer(this, kCockpitLayer);
    }
    if (cGameManager* g = game()) g->updateMiniMapPlayer();
    checkExitRequest();
    pruneTrackedSounds();
    // One ducking coroutine runs at a time. A sound that starts while the music is fading back up
    // gets its own ducking once that coroutine has ended and been dropped here.
    if (!L.music && trackedSoundCount() > 0) {
      L.music = new QelCoArgs;
      startCoroutine(&cSceneStage::sceneControllBGM, L.music.get(), kMusicPriority);
    } else if (L.music && L.music->isEnd()) {
      L.music.reset();
    }
    // Tested before the auto-save, so no save starts in the frame in which the stage ends.
    if (mExitCode != 0) break;
    // While a save is running the request stays set and is served later. With a warp marked it is
    // cleared without saving.
    if (cGameManager* g = game(); g && g->mAutoSaveRequest && !g->mSaving) {
      g->mAutoSaveRequest = 0;
      if (!g->mWarp->isMarked()) {
        g->mSaving = 1;
        startCoroutine(&cSceneSub::sceneAutoSave, new AutoSaveArgs(), kAutoSavePriority);
      }
    }
    if (L.screenCheck && L.screenCheck->isEnd()) L.screenCheck.reset();
    QEL_CO_YIELD();
  }
  stopBGM(0.0f);
  setPlayerKeyLock(true);
  // The play time stops before the fade-out, so the fade is not counted.
  stopCoroutines(kPlayTimePriority);
  // After the fade the stage still waits for sceneScreenCheck, which sees the exit code only once
  // an open menu has returned.
  QEL_CO_CALL_ARGS(sceneSubFadeOut, new FadeOutArgs());
  while (L.screenCheck && !L.screenCheck->isEnd()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSceneStage::initSceneLayerLoad(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelSetLayer> layer; size_t i = 0;);
  QEL_CO_BEGIN_ARGS(LayerListArgs);
  for (L.i = 0; L.i < std::size(kStageLayers); ++L.i) {
    // Cleared for each pass; otherwise a layer that fails to load would leave the one before it in
    // place, to be added a second time.
    L.layer.reset();
    QEL_CO_CALL_ARGS(sceneLayerLoad, new LayerLoadArgs(kStageLayers[L.i].name, &L.layer, kStageLayers[L.i].spawn,
                                                       kStageLayers[L.i].despawn, kStageLayers[L.i].filter));
    if (L.layer && A.layers) A.layers->push_back(L.layer);
  }
  QEL_CO_END();
}

bool cSceneStage::sceneUpdatePlayTime(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (cGameManager* g = game()) {
      float t;
      // The summary word holds the bits of a float counting frames, so it is copied out and back
      // rather than converted. 100 hours are 100 * 3600 * 60 = 21600000 frames, where the count is
      // capped.
      std::memcpy(&t, &g->mSlotSummary[1], 4);
      t = std::min(t + getTimeStep(), kMaxPlayTime);
      std::memcpy(&g->mSlotSummary[1], &t, 4);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cSceneStage::sceneControllBGM(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  setFaderA(0.5f, 20.0f);
  while (true) {
    // Finished sounds must be pruned in this loop too, or the count might not fall to zero.
    pruneTrackedSounds();
    if (trackedSoundCount() == 0) break;
    QEL_CO_YIELD();
  }
  setFaderA(1.0f, 30.0f);
  // Waits out the fade back to full, so that the end of this coroutine means the music is
  // restored. With a time step of 1 that takes 30 passes, with 2 it takes 15.
  L.timer = 30.0f;
  while (L.timer > 0.0f) {
    L.timer -= getTimeStep();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Picks at most one menu per frame: the pause key first, then the game menu key, then a warp
// request. An event-controlled player or a busy warp blocks all three, but the warp request stays
// set and is served later. A non-empty multilayer flag set blocks just the two keys.
int32_t cSceneStage::screenCheckChoice() {
  cGameManager* g = game();
  cPlWork* player = getPlayer();
  if ((player && player->isEventControlled()) || isWarpBusy()) return kMenuNone;
  if (multilayerEmpty(g) && isKeyTrigger(kKeyPause)) {
    // The first pilot on foot has the sub-screen only once flag 38 is set;
    // refused, nothing else is tested in this frame.
    const bool allowed = pilotKind() != 1 || (g && g->isGameFlag(kFlagPauseForPilot));
    return allowed ? kMenuPause : kMenuNone;
  }
  if (multilayerEmpty(g) && isKeyTrigger(kKeyGameMenu)) return kMenuGame;
  if (mWarpMenuRequest) return kMenuWarp;
  return kMenuNone;
}

bool cSceneStage::sceneScreenCheck(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t choice = kMenuNone;);
  QEL_CO_BEGIN();
  mMenuOpen = false;
  while (mExitCode == 0) {
    // Not a switch: a resume point inside one would belong to its labels.
    L.choice = screenCheckChoice();
    if (L.choice == kMenuPause) {
      mMenuOpen = true;
      QEL_CO_CALL(sceneMenu);
    } else if (L.choice == kMenuGame) {
      mMenuOpen = true;
      QEL_CO_CALL(sceneGameMenu);
    } else if (L.choice == kMenuWarp) {
      // Cleared before the call, so that a request raised while the menu is open is not lost.
      mWarpMenuRequest = false;
      QEL_CO_CALL(sceneWarpMenu);
    }
    mMenuOpen = false;
    // A frame passes after a menu closes too, so the key press that was just handled is not tested
    // again at once.
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

cHudGameMenu* cSceneStage::createPauseScreen() {
  cGameManager* g = game();
  const int32_t pilotByte = g ? g->playerKind() : 0;
  // True in top view, and in side view for byte 7, which is the pilot of kind 2 (2 * 3 + 1).
  const bool flag = ((mAreaCode >> 16) & 0xff) != 0 || pilotByte == 7;
  cHudGameMenu* screen = new cHudGameMenu(pilotByte, flag ? 1 : 0, mPauseMenuState, 0);
  screen->attachToLayer(this, kPauseScreenLayer);
  return screen;
}

bool cSceneStage::sceneMenu(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cPauseControl<cPauseMenuState> pause; FaderBRestore fader; QelTSharedPointer<cHudGameMenu> screen;);
  QEL_CO_BEGIN();
  L.pause.start();
  QEL_CO_YIELD();
  // Tested again because a frame has passed since the key press. If a layer has opened meanwhile,
  // no screen is made and the pause ends at once.
  if (multilayerEmpty(game())) {
    setFaderB(0.0f, 0.0f);
    L.screen = createPauseScreen();
  }
  while (L.screen && !L.screen->isDone()) QEL_CO_YIELD();
  if (L.screen) {
    // The page is read before the screen is let go, and the next pause screen opens with it.
    mPauseMenuState = L.screen->page();
    L.screen->detach();
    L.screen.reset();
  }
  L.pause.state()->mActive = false;
  QEL_CO_END();
}

bool cSceneStage::sceneGameMenu(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cPauseControl<cPauseMenuState> pause; FaderBRestore fader; cSceneGameMenuParams::SPtr params;);
  QEL_CO_BEGIN();
  QEL_CO_YIELD();
  setFaderB(0.0f, 0.0f);
  playSE(kGameMenuSound, kMenuSoundWord);
  L.pause.start();
  QEL_CO_YIELD();
  L.params = new cSceneGameMenuParams;
  if (mOwner) mOwner->pushScene("cSceneGameMenu", L.params.get(), false, true);
  // The result is read straight after this yield, so the code counts on being resumed only when
  // the menu scene has closed.
  QEL_CO_YIELD();
  if (L.params->mResult == cSceneGameMenuParams::kRetry) {
    cGameManager* g = game();
    // Retry goes through the demo's flag bit 0, which checkExitRequest turns into kExitRetry.
    // Without a demo the choice has no effect.
    if (EvCmdSeq::cDemo* demo = g ? g->getDemo() : nullptr) demo->setFlagBit(0, true);
  } else if (L.params->mResult == cSceneGameMenuParams::kQuitToTitle) {
    if (mOwner) mOwner->popSceneTo(QelDTI::findByName("cSceneTitle"));
  } else if (mOwner) {
    mOwner->startFadeIn(1.0f);
  }
  while (L.params->mResult == cSceneGameMenuParams::kResume && mOwner && mOwner->isFading()) QEL_CO_YIELD();
  // After a resume the pause lasts until the fade-in is over, so play does not go on behind a dark
  // screen.
  L.pause.state()->mActive = false;
  QEL_CO_END();
}

bool cSceneStage::sceneWarpMenu(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cPauseControl<cPauseMenuState> pause; cSceneWarpParams::SPtr params; int32_t result = -1;);
  QEL_CO_BEGIN();
  QEL_CO_YIELD();
  L.pause.start();
  QEL_CO_YIELD();
  L.params = new cSceneWarpParams;
  if (mOwner) mOwner->pushScene("cSceneWarp", L.params.get(), false, true);
  QEL_CO_YIELD();
  // A negative destination means that none was chosen: the stage fades back in and goes on.
  L.result = L.params->mDestination;
  if (L.result < 0 && mOwner) {
    mOwner->startFadeIn(1.0f);
  } else if (L.result >= 0 && game()) {
    // A chosen destination is stored in the warp slot and requested by flag; the menu does not set
    // an exit code itself. The fade-in and the wait for it are then skipped.
    game()->mWarp->mSlots[cWarpInfo::kSlotBaseIndex] = L.result;
    game()->mWarp->mFlags |= cWarpInfo::kRequestBase;
  }
  while (L.result < 0 && mOwner && mOwner->isFading()) QEL_CO_YIELD();
  L.pause.state()->mActive = false;
  QEL_CO_END();
}
