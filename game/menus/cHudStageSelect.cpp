/*
 * Keeps the planet map's area name in step with the game manager's zone. coInitialize loads a base
 * and a name sequence from the same package, and coActionMain then compares the zone's track with
 * the playing one on each pass. The plain stage-select element only starts an action that yields
 * without end.
 */
#include "game/menus/cHudStageSelect.h"

#include <iterator>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelHashName.h"
#include "game/flow/cGameManager.h"
#include "game/menus/cMenuSeq.h"

QEL_DEFINE_DTI(cHudStageSelect, cHudWork)
QEL_DEFINE_DTI(cHudStageSelectAreaName, cHudWork)

namespace {

// By zone; 33 (F-2) takes the last row.
constexpr const char* kAreaTracks[] = {"AREA_A", "AREA_A", "AREA_B",   "AREA_C",  "AREA_D",
                                       "AREA_E", "AREA_F-1", "AREA_G", "AREA_F-2"};
constexpr int32_t kZoneF2 = 33, kRowF2 = 8;

}  // namespace

bool cHudStageSelect::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cHudStageSelect::coActionMain, hashName("coActionMain"));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudStageSelect::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

const char* cHudStageSelectAreaName::areaTrack(int32_t zone) {
  // Has to come before the range test, which would turn 33 into 0 and so "AREA_A". Zone 33 becomes
  // row 8, "AREA_F-2"; zone 6 reads "AREA_F-1" directly, and 9 or -1 fall back to row 0.
  if (zone == kZoneF2) zone = kRowF2;
  if (zone < 0 || zone >= int32_t(std::size(kAreaTracks))) zone = 0;
  return kAreaTracks[zone];
}

void cHudStageSelectAreaName::updateAreaName() {
  const cGameManager* game = getGameManager();
  const uint32_t track = hashName(areaTrack(game ? game->mCosmosZone : 1));
  QelObjSeq* name = mNameSeq.get();
  // The hash test keeps the same track from being restarted on every pass.
  if (name && name->trackHash() != track) mNameSeq.play(track);
}

bool cHudStageSelectAreaName::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The base is loaded and played first, because the name is placed at its "Text" node.
  mBaseSeq.load(kPackage, this, kDrawLayer);
  mBaseSeq.play(hashName("Area_Base"));
  if (mBaseSeq.get()) mBaseSeq.get()->mParams.mVisible = 1;
  mNameSeq.load(kPackage, this, kDrawLayer);
  mNameSeq.play(hashName("AREA_A"));
  if (QelObjSeq* name = mNameSeq.get()) {
    name->mParams.mVisible = 1;
    QelVec3 at;
    getNodeLocalPos(mBaseSeq.get(), hashName("Text"), at);
    name->mParams.mLocalMatrix.setTranslation(at);
  }
  QEL_CO_END();
}

bool cHudStageSelectAreaName::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cHudStageSelectAreaName::coActionMain, hashName("coActionMain"));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudStageSelectAreaName::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateAreaName();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
