// The planet map's sequences: landing, the map warp, the information
// panel, the planet appearance and the ambush.
#include "engine/core/task/QelCoroutine.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventNewPlanetState.h"
#include "game/events/cEventSorrimTackle.h"
#include "game/events/cEventStageSelectWarp.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cPauseStates.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/menus/cHudStageSelectDataInfo.h"
#include "game/menus/cHudStageSelectInfo.h"
#include "game/menus/cHudStageSelectWarpInfo.h"
#include "game/players/cPlSpaceShip.h"
#include "game/scenes/cGmkWorkSorrim.h"
#include "game/scenes/cSceneStageSelect.h"
#include "engine/graphics/scene/QelSceneContext.h"

namespace {

using Info = cHudStageSelectInfoBase;

// Area of large planet 5. When sceneLand leaves for it, the stored return position is moved 48
// right and 48 off y: a planet at (1000, 500) is stored as (1048, 452).
constexpr uint32_t kSecondPlanetF = 0x600002a;
constexpr float kSecondPlanetFShift = 48.0f;

// Clears the info flag when sceneInfo's frame goes, on return or with the scene.
struct InfoOpenHold {
  InfoOpenHold() = default;
  InfoOpenHold(const InfoOpenHold&) = delete;
  InfoOpenHold& operator=(const InfoOpenHold&) = delete;
  ~InfoOpenHold() {
    // The pointer is null until sceneInfo sets it, so a hold that was never armed changes nothing.
    if (flag) *flag = false;
  }
  bool* flag = nullptr;
};

void setQuiet(cPlSpaceShip* ship, bool on) {
  if (ship) ship->mSoundMute = on ? 1 : 0;
}

}  // namespace

// Uses the selection that the loop left standing, and changes the scene after the screen has faded
// out. The return position goes to the game manager before the change is asked for.
bool cSceneStageSelect::sceneLand(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mLanding = true;
  playSE(kDecideSound, kSoundWord);
  mFlags |= kFlagSequence;
  QEL_CO_CALL_ARGS(sceneSubFadeOut, new FadeOutArgs(1));
  stopMapBGM();
  {
    cSceneStageParams::SPtr p(new cSceneStageParams);
    p->mEntryMode = cSceneStageParams::kEntryStartExtra;
    p->mReserved = false;
    QelVec3 pos = mSelectPos;
    if (mSelectKind == kLargePlanet) {
      p->mAreaCode = static_cast<int32_t>(largePlanetArea(mSelectIndex));
      if (static_cast<uint32_t>(p->mAreaCode) == kSecondPlanetF) {
        pos.x += kSecondPlanetFShift;
        pos.y -= kSecondPlanetFShift;
      }
    } else {
      const MediumRow* row = mediumPlanet(mSelectIndex);
      // An index outside the table lands on the first medium planet instead of using a null row.
      if (!row) row = mediumPlanet(0);
      if (cGameManager* g = game()) g->setGameFlag(kFlagLandedBase + mSelectIndex, true);
      p->mAreaCode = static_cast<int32_t>(row->areaCode);
      // Rows marked topView enter the stage with the other entry mode; large planets keep
      // kEntryStartExtra.
      if (row->topView) p->mEntryMode = cSceneStageParams::kEntryStartKeepFacing;
    }
    if (cGameManager* g = game()) {
      g->mMapReturnPos[0] = pos.x;
      g->mMapReturnPos[1] = pos.y;
      g->mMapReturnPos[2] = pos.z;
    }
    if (mOwner) mOwner->changeScene("cSceneStage", p.get(), 1);
  }
  QEL_CO_END();
}

// Waits for the button panel to close, hands the destination to the warp state and waits until the
// event controller is idle again. The ship's sound is muted for the whole of it.
bool cSceneStageSelect::scenePlWarp(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mFlags |= kFlagSequence | kFlagMapWarp;
  setQuiet(ship(), true);
  if (Info* button = mButtonInfo.get(); button && (button->mPanelFlags & Info::kOpening))
    button->mPanelFlags |= Info::kCloseRequest;
  // A panel that has gone counts as hidden.
  while (mButtonInfo.get() && !(mButtonInfo.get()->mPanelFlags & Info::kClosed)) QEL_CO_YIELD();
  if (cEventStateControl* states = eventStates())
    if (cEventStageSelectWarp* warp = states->stageSelectWarpState())
      warp->requestWarp(static_cast<int32_t>(mWarpDestination.toInt64()));
  QEL_CO_YIELD();
  setCosmosFromShip();
  while (eventStates() && eventStates()->active()) QEL_CO_YIELD();
  setQuiet(ship(), false);
  // The map's music is started again if the warp has left another pair playing or none; if it is
  // still playing it runs on without a break.
  if (!isBGMPlaying() || getBGM() != BGMPair{kMusic, kMusicSub}) {
    stopBGM(30.0f);
    playBGM(0.0f, kMusic, kMusicSub);
  }
  // Only the warp bit is cleared here; sceneSubMain clears kFlagSequence after the return.
  mFlags &= ~kFlagMapWarp;
  QEL_CO_END();
}

// Shows the panel for the touched object and reads keys until one closes it. A landing or warp is
// not run from here but left as a request, which sceneSubMain carries out once the panel has gone.
bool cSceneStageSelect::sceneInfo(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(InfoOpenHold hold; cPauseControl<cPauseStageSelectInfo> pause; Info::WPtr panel;);
  QEL_CO_BEGIN();
  mInfoOpen = true;
  L.hold.flag = &mInfoOpen;
  {
    Info* panel = nullptr;
    if (mSelectKind == kLargePlanet) panel = new cHudStageSelectDataInfo(0, 0, 0, 0);
    else if (mSelectKind == kMediumPlanet) panel = new cHudStageSelectDataInfo(1, 0, 0, 0);
    else panel = new cHudStageSelectWarpInfo(0, 0, 0, 0);
    panel->attachToLayer(this, kHudLayer);
    if (cTaskCamera* camera = getCamera(); camera && camera->mParams.mParent) panel->QelObjParams::mParent = camera->mParams.mParent;
    panel->mPanelFlags |= Info::kOpenRequest;
    // Held weakly because the panel goes away by itself after a close request; the wait at the end
    // is over when this pointer turns null.
    L.panel = panel;
  }
  setQuiet(ship(), true);
  L.pause.start();
  // Lets the key press that opened the panel pass. Without this frame the loop would see the same
  // info key at once and close the panel again.
  QEL_CO_YIELD();
  for (;;) {
    if (isPlayerKeyTrigger(kKeyCancel) || isPlayerKeyTrigger(kKeyInfo)) break;
    if (isPlayerKeyTrigger(kKeyDecide)) {
      if (mSelectKind == kWarpHole) {
        playSE(kDecideSound, kSoundWord);
        if (isSelectedPlanetOpen()) {
          request(kMapWarp);
          break;
        }
        // A closed warp hole starts its event and leaves the panel open, as there is no break
        // here.
        requestEvent(EvCmdSeq::getDemo(), kEventClosed);
      } else if (mSelectKind == kLargePlanet || mSelectKind == kMediumPlanet) {
        request(kLand);
        break;
      }
    }
    QEL_CO_YIELD();
  }
  if (Info* panel = L.panel.get()) panel->mPanelFlags |= Info::kCloseRequest;
  while (L.panel.get()) QEL_CO_YIELD();
  setQuiet(ship(), false);
  QEL_CO_END();
}

// Clears the button panel away first, then asks the event state to show the planets and waits for
// it to finish.
bool cSceneStageSelect::scenePlanetAppearance(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setCosmosFromShip();
  if (mButtonInfo.get() && (mButtonInfo.get()->mPanelFlags & (Info::kOpening | Info::kOpen))) {
    mButtonInfo.get()->mPanelFlags |= Info::kCloseRequest;
    while (mButtonInfo.get() && !(mButtonInfo.get()->mPanelFlags & Info::kClosed)) QEL_CO_YIELD();
  }
  if (cEventStateControl* states = eventStates())
    if (cEventNewPlanetState* state = states->newPlanetState()) state->requestNewPlanets(0);
  // The controller takes a request on its next update: until then no state
  // is active and the wait below would end at once.
  QEL_CO_YIELD();
  while (eventStates() && eventStates()->active()) QEL_CO_YIELD();
  // Gives the zone back to the ship: from here updateCosmosId follows its position again.
  mAppearZone = 0;
  QEL_CO_END();
}

// Runs the tackle, then the talk, and then replaces the map by a stage. L.sorrim holds the object
// through all these waits.
bool cSceneStageSelect::sceneSorrim(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cGmkWorkSorrim::SPtr sorrim;);
  QEL_CO_BEGIN();
  L.sorrim = new cGmkWorkSorrim(0, 0, 0, 0);
  {
    QelSceneTaskRoot* layer = context().layerTask(kHudLayer);
    layer->addChild(L.sorrim.get());
    L.sorrim->QelObjParams::mParent = &layer->mParams;
  }
  if (cEventStateControl* states = eventStates())
    if (cEventSorrimTackle* tackle = states->sorrimTackleState()) tackle->requestTackle(0);
  // As for the appearance: the tackle is active from the controller's next update.
  QEL_CO_YIELD();
  while (eventStates() && eventStates()->active()) QEL_CO_YIELD();
  requestEvent(EvCmdSeq::getDemo(), kEventAmbush);
  while (isEventBusy()) QEL_CO_YIELD();
  stopMapBGM();
  {
    cSceneStageParams::SPtr p(new cSceneStageParams);
    // Index 24, the extra row behind the regular medium planets, gives area 0x400002c; this row
    // exists, so the result is not null.
    p->mAreaCode = static_cast<int32_t>(mediumPlanet(kMediumPlanets)->areaCode);
    p->mEntryMode = cSceneStageParams::kEntryStartExtra;
    if (mOwner) mOwner->changeScene("cSceneStage", p.get(), 1);
  }
  // The map position to return to is the Sorrim marker, not where the ship was caught.
  if (cGameManager* g = game()) {
    QelSetMarker marker;
    if (!findCurrentSetMarker("Sorrim", marker)) marker = QelSetMarker{};
    g->mMapReturnPos[0] = marker.x;
    g->mMapReturnPos[1] = marker.y;
    g->mMapReturnPos[2] = 0.0f;
  }
  QEL_CO_END();
}
