/*
 * Builds the name plate of the map screen and picks the track, letter and digit that name the area
 * shown. setMap replaces the plate, then attachParts hangs the two marks and the name on it and
 * names the map for floor 0. A caller that wants the name of a particular floor calls setAreaName
 * after setMap. The plate, its parts and the map number are kept between calls, and the coroutine
 * only idles.
 */
#include <cstdio>
#include <string>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/hud/cHudSeqTools.h"
#include "game/menus/cHudMiniMap.h"
#include "game/menus/cHudMiniMapView.h"

QEL_DEFINE_DTI(cHudMiniMap::cHudMiniMapArea, cHudWork)

namespace {

constexpr const char* kGroupNames[cHudMiniMap::kGroupCount] = {"FLOSANTE",   "FLOSANTE", "MONTOJ",
                                                               "SHIPL-229",  "ASTEROID_g", "STRANGA",
                                                               "DIVIDO",     "ASTEROID_00", "AREA_omega"};
constexpr const char* kDigits[] = {"num_0", "num_1", "num_2", "num_3", "num_4",
                                   "num_5", "num_6", "num_7", "num_8", "num_9"};

// The map's index in its group's row, or -1.
int32_t indexInGroup(uint32_t map) {
  // The top byte of the identifier is the area group. A row with fewer than six maps ends at its
  // first kNoMap.
  const uint32_t* maps = cHudMiniMap::groupMaps(map >> 24);
  if (!maps) return -1;
  for (uint32_t i = 0; i < cHudMiniMap::kGroupMaps && maps[i] != cHudMiniMap::kNoMap; ++i)
    if (maps[i] == map) return int32_t(i);
  return -1;
}

}  // namespace

cHudMiniMap::cHudMiniMapArea::~cHudMiniMapArea() = default;

void cHudMiniMap::cHudMiniMapArea::setMap(uint32_t map, int32_t layer) {
  if (mPlate) mPlate->requestEnd();
  mPlate.reset();
  mPlate = createObjSeq(cHudMiniMapView::mapPackage(mCreateArgs[1]), nullptr, false);
  mPlate->playTrack(hashName("Area"), mTrackName.c_str(), true);
  mPlate->setLayer(layer);
  mPlate->mParams.mVisible = 1;
  mMap = map;
  attachParts();
}

void cHudMiniMap::cHudMiniMapArea::attachParts() {
  // The old parts go first, so without a plate all three stay empty and a later setAreaName
  // returns at once.
  mZL.reset();
  mZR.reset();
  mName.reset();
  if (!mPlate) return;
  const uint32_t object = hashName(cHudMiniMapView::mapPackage(mCreateArgs[1]));
  mZL = mPlate->attachToNode(hashName("Button_ZL"), object, hashName("Button_ZL"), "", 1.0f);
  mZR = mPlate->attachToNode(hashName("Button_ZR"), object, hashName("Button_ZR"), "", 1.0f);
  mName = mPlate->attachToNode(hashName("Area"), object, kNamePartTrack, "", 1.0f);
  for (QelObjSeq* part : {mZL.get(), mZR.get(), mName.get()})
    if (part) part->setLayer(mPlate->layer());
  setAreaName(mMap, 0);
}

void cHudMiniMap::cHudMiniMapArea::setAreaName(uint32_t map, uint32_t floor) {
  if (!mName) return;
  const uint32_t group = map >> 24;
  if (group >= kGroupCount) return;
  const uint32_t object = hashName(cHudMiniMapView::mapPackage(mCreateArgs[1]));
  uint32_t track = 0, letter = 0;
  const char* digit = nullptr;
  const int32_t index = indexInGroup(map);
  // The special maps are tested before the general rules, which would otherwise name them by their
  // place in the row or by the floor. Map 0x2010005 is MONTOJ from floor 5 up; on lower floors it
  // falls through to the cases below.
  if (map == 0x400002c) {
    track = hashName("ASTEROID_g");
  } else if (map == 0x700000e || map == 0x7000029) {
    track = hashName("PLANADE-G");
  } else if (map == 0x2010005 && floor >= 5) {
    track = hashName("MONTOJ");
  } else if (map == 0x7010028 && floor >= 2) {
    track = hashName("ASTEROID_00");
    letter = 0x684ec8fc;
    digit = "num_2";
  } else if (index >= 2) {
    track = hashName("ASTEROID_00");
    letter = kLetters[group];
    // Index 2, the third map of a row, shows num_1; the last possible index, 5, shows num_4.
    digit = kDigits[index - 1];
  } else if (((map >> 16) & 0xff) == 0) {
    track = hashName(kGroupNames[group]);
  } else {
    track = hashName("DUNGEON_00");
    if (floor <= 9) {
      digit = kDigits[floor];
    } else {
      static bool reported = false;
      if (!reported) {
        reported = true;
        std::fprintf(stderr, "mini map: floor %u of map 0x%x has no digit\n", floor, map);
      }
    }
  }
  mName->playTrack(track, mTrackName.c_str(), true);
  if (letter) mName->attachToNode(hashName("moji_0"), object, letter, "", 1.0f);
  if (digit) mName->attachToNode(hashName("num_0"), object, hashName(digit), "", 1.0f);
  // attachParts set the layer before these pieces existed, so they take it from the name here.
  for (QelObjSeq* sub : mName->subSequences()) sub->setLayer(mName->layer());
}

bool cHudMiniMap::cHudMiniMapArea::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}
