/*
 * Draws the frame and the background of the map screen and plays their opening and closing tracks.
 * The frame creates its sequences in the constructor and reveals the bottom bar once its opening
 * has ended. The background needs setup before its coroutine runs, because the open action waits
 * on the base map created there. Its owner learns through isBusy when opening or closing has
 * finished; the frame reports no such state.
 */
#include "game/menus/cHudMiniMapFrame.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudSeqTools.h"
#include "game/menus/cHudMiniMapView.h"

QEL_DEFINE_DTI(cHudMiniMapFrame, cHudWork)
QEL_DEFINE_DTI(cHudMiniMapBg, cHudWork)

namespace {

constexpr const char* kPartsPackages[] = {"Sub_Pl01_Parts.osb", "Sub_Pl02_Parts.osb", "Sub_Pl03_Parts.osb"};
constexpr const char* kPlanets[] = {"Planet_A.osb", "Planet_A.osb", "Planet_B.osb", "Planet_C.osb", "Planet_D.osb",
                                    "Planet_E.osb", "Planet_F.osb", "Planet_G.osb", "Planet_Omega.osb"};

// A set outside 0 to 2 falls back to set 0, so the package table is not read past its end.
int32_t setIndex(int32_t pilotSet) { return pilotSet >= 0 && pilotSet < 3 ? pilotSet : 0; }

QelObjSeq* makeSeq(cHudWork& owner, const char* package, uint32_t track, int32_t layer) {
  QelObjSeq* seq = owner.createObjSeq(package, nullptr, false);
  seq->playTrack(track, owner.mTrackName.c_str(), true);
  seq->setLayer(layer);
  return seq;
}

// Language 0 also stands for the case that no application exists.
int32_t appLanguage() {
  cApplication* app = getApplication();
  if (!app) app = getCurrentApplication();
  return app ? app->getLanguage() : 0;
}

}  // namespace

// ---- The frame ----

cHudMiniMapFrame::cHudMiniMapFrame(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {
  const char* package = partsPackage(b);
  mFrame = makeSeq(*this, package, hashName("Base_02_In"), d);
  mBottom = makeSeq(*this, package, hashName("Base_Bottom"), c);
  // The bar stays hidden until coMain has seen the opening track end, and in mode 1 it is not
  // shown at all.
  setHudSeqVisible(mBottom.get(), false);
}

cHudMiniMapFrame::~cHudMiniMapFrame() = default;

const char* cHudMiniMapFrame::partsPackage(int32_t pilotSet) { return kPartsPackages[setIndex(pilotSet)]; }

void cHudMiniMapFrame::open() {
  // Playing the opening track again would restart it, so a frame still on that track is left
  // alone. In mode 1 that holds until close has changed the track.
  if (mFrame && mFrame->trackHash() != hashName("Base_02_In")) playHudTrack(mFrame.get(), hashName("Base_02_In"));
}

void cHudMiniMapFrame::close() {
  // This only starts the closing track and returns; it does not wait for the end.
  playHudTrack(mFrame.get(), hashName("Base_02_Out"));
  setHudSeqVisible(mBottom.get(), false);
}

bool cHudMiniMapFrame::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playHudTrack(mFrame.get(), hashName("Base_02_In"));
  while (!isHudSeqEnded(mFrame.get())) QEL_CO_YIELD();
  if (mCreateArgs[0] == 0) {
    playHudTrack(mFrame.get(), hashName("Base_Top_2"));
    setHudSeqVisible(mBottom.get(), true);
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- The background ----

cHudMiniMapBg::cHudMiniMapBg(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {}

cHudMiniMapBg::~cHudMiniMapBg() = default;

const char* cHudMiniMapBg::planetPackage(uint32_t group) { return group < 9 ? kPlanets[group] : nullptr; }

void cHudMiniMapBg::setup(uint32_t map, int32_t layer) {
  mGroup = map >> 24;
  mLayer = layer;
  mPackage = cHudMiniMapView::mapPackage(mCreateArgs[1]);
  mBacking = makeSeq(*this, mPackage.c_str(), kBackingTrack, layer);
  // The base map must exist before addPlanet, which looks up the planet's node in it. With layer
  // 28 the backing is on 28 and the base map on 29; the planet is on 29 for pilot set 2 and on 28
  // for the others.
  mBaseMap = makeSeq(*this, mPackage.c_str(), hashName("Base_Map_In"), layer + 1);
  addPlanet();
  // Set here as well as in coActionOpen, so that an owner asking before the first step of the
  // action already sees the background busy.
  mBusy = 1;
}

void cHudMiniMapBg::addPlanet() {
  const char* package = planetPackage(mGroup);
  if (!package) return;
  QelObjParams* at = nullptr;
  if (mBaseMap)
    if (QelObjSeq::QelNode* node = mBaseMap->findNode(hashName("Planet"), true)) at = &node->mParams;
  QelObjSeq* planet = createObjSeq(package, at, false);
  planet->playTrack(hashName("Planet"), mTrackName.c_str(), true);
  planet->setLayer(mLayer + (mCreateArgs[1] == 2 ? 1 : 0));
  // Shown once the base map has opened.
  setHudSeqVisible(planet, false);
  mPlanets.push_back(planet);
  mPlanet = planet;
}

void cHudMiniMapBg::showBaseInfo() {
  if (!mBaseMap) return;
  const uint32_t ma = hashName("Base_Info_MA"), ex = hashName("Base_Info_Ex");
  const uint32_t object = hashName(mPackage.c_str());
  // Set 0 has fixed panels. For the other sets the first panel depends on the game flag, and
  // without a game manager it is attached as if the flag were set.
  if (mCreateArgs[1] == 0) {
    mBaseMap->attachToNode(ma, object, hashName("Base_Info_MA_G"), "", 1.0f);
    mBaseMap->attachToNode(ex, object, hashName("Base_Info_Ex"), "", 1.0f);
    return;
  }
  const cGameManager* game = getGameManager();
  if (game && !game->isGameFlag(kBaseInfoFlag)) {
    if (QelObjSeq::QelNode* node = mBaseMap->findNode(ma)) node->mParams.mVisible = 0;
  } else {
    mBaseMap->attachToNode(ma, object, hashName("Base_Info_MA_A"), "", 1.0f);
  }
  mBaseMap->attachToNode(ex, object, hashName("Base_Info_Ex_Omega"), "", 1.0f);
}

void cHudMiniMapBg::startClose() {
  // Raised before the action is changed, so isBusy is true from this call on and a wait on it
  // can't end early.
  mBusy = 1;
  changeAction(&cHudMiniMapBg::coActionClose, hashName("coActionClose"));
}

bool cHudMiniMapBg::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cHudMiniMapBg::coActionOpen, hashName("coActionOpen"));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudMiniMapBg::coActionOpen(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mBusy = 1;
  playHudTrack(mBaseMap.get(), hashName("Base_Map_In"));
  while (!isHudSeqEnded(mBaseMap.get())) QEL_CO_YIELD();
  mBusy = 0;
  // The language matters for pilot set 2 alone; the other sets use Base_Map whatever the language.
  playHudTrack(mBaseMap.get(), hashName(mCreateArgs[1] == 2 && appLanguage() != 0 ? "Base_Map_En" : "Base_Map"));
  showBaseInfo();
  for (auto& planet : mPlanets) setHudSeqVisible(planet.get(), true);
  QEL_CO_END();
}

bool cHudMiniMapBg::coActionClose(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (auto& planet : mPlanets) setHudSeqVisible(planet.get(), false);
  playHudTrack(mBaseMap.get(), hashName("Base_Map_Out"));
  // Undoes the extra layer that addPlanet gives the planet for pilot set 2.
  if (mPlanet) mPlanet->setLayer(mLayer);
  while (!isHudSeqEnded(mBaseMap.get())) QEL_CO_YIELD();
  mBusy = 0;
  QEL_CO_END();
}
