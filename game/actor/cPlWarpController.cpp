/*
 * Decides whether the player may warp and turns the held warp key into a request flag in the game
 * manager's warp table. checkWarpStart asks canStartWarp first and then picks one destination in a
 * fixed order, with the start marker ahead of the slots. The free queries further down read the
 * same table, so they see a request as soon as its flag is set.
 */
#include "game/actor/cPlWarpController.h"

#include <algorithm>
#include <iterator>

#include "engine/core/math/QelVec3.h"
#include "engine/platform/resource/QelResSetData.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneStage.h"

QEL_DEFINE_DTI(cPlWarpController, QelObject)

namespace {

const cWarpInfo* warpInfo() {
  const cGameManager* game = getGameManager();
  return game ? game->mWarp.get() : nullptr;
}

bool warpFlag(uint32_t bits) {
  const cWarpInfo* warp = warpInfo();
  return warp && (warp->mFlags & bits) != 0;
}

int32_t warpSlot(int32_t slot) {
  const cWarpInfo* warp = warpInfo();
  return warp ? warp->mNearest[slot] : -1;
}

bool isSlotOpen(int32_t slot) {
  const cWarpInfo* warp = warpInfo();
  // Slot values count from 0 and a negative one means no warp is near, hence the test against 0
  // and not for non-zero.
  return warp && warp->mNearest[slot] >= 0 && warp->mDoorsClosed == 0;
}

}  // namespace

bool cPlWarpController::isStartWarpMap(uint32_t areaCode) {
  static constexpr uint32_t kAreas[] = {0x2010016, 0x2010017, 0x301001b, 0x301001c, 0x401001e,
                                        0x4010020, 0x5010021, 0x6010025, 0x7010028};
  return std::find(std::begin(kAreas), std::end(kAreas), areaCode) != std::end(kAreas);
}

bool canStartWarp(cWork* work) {
  cPlWork* player = cPlWork::dtiCast(work);
  if (!player) return false;
  const cSceneStage* stage = cSceneStage::dtiCast(getCurrentScene());
  if (!stage || stage->mWarpForbidden != 0) return false;
  cGameManager* game = getGameManager();
  if (!game) return false;
  const cWarpInfo* warp = game->mWarp.get();
  // A boss entering the stage holds every warp unless a fight spanning maps
  // is on.
  if (isBossAppearanceGo() && (warp->mFlags & cWarpInfo::kFlagMarked) == 0) return false;
  // A request already made blocks the next one, so holding the key does not add a second request
  // in the following frame.
  if (warp->isWarpBusy()) return false;
  if (warp->isPlanet8InnerDoor4(game->getAreaCode()) && !isPlayerGroupFlag()) return false;
  // The top view needs no slot, because an area can be left through its start marker.
  // checkWarpStart may then still find no destination and set no request flag.
  if (player->getViewType() == cActWork::kViewTop) return true;
  for (int32_t slot : warp->mNearest)
    if (slot >= 0) return true;
  return false;
}

void cPlWarpController::checkWarpStart(cWork* work) {
  cPlWork* player = cPlWork::dtiCast(work);
  cGameManager* game = getGameManager();
  if (!player || !game) return;
  if (!canStartWarp(work) || !player->isKey24Input()) return;
  player->leaveSpecialState();
  cWarpInfo* warp = game->mWarp.get();
  if (warp->isPlanet8InnerDoor4(game->getAreaCode())) game->setGameFlag(32, true);
  // The first match wins and the rest are not looked at. With no dungeon slot, an inner slot of 3
  // and a side slot of 5, only the inner warp is requested.
  if (isAtStartMarker(player)) {
    warp->mFlags |= cWarpInfo::kRequestPlanetMap;
  } else if (warp->mNearest[cWarpInfo::kDungeon] >= 0) {
    warp->mFlags |= cWarpInfo::kRequestDungeon;
  } else if (warp->mNearest[cWarpInfo::kInner] >= 0) {
    warp->mFlags |= cWarpInfo::kRequestInner;
  } else if (warp->mNearest[cWarpInfo::kSide] >= 0) {
    warp->mFlags |= cWarpInfo::kRequestSide;
  } else if (warp->mNearest[cWarpInfo::kDimension] >= 0) {
    warp->mFlags |= cWarpInfo::kRequestDimension;
    // The request flag is set before this call, because the coroutine it starts gives up when it
    // finds no warp busy.
    player->startNoticeWarpDungeonInner();
  }
}

bool cPlWarpController::isAtStartMarker(cPlWork* player) {
  const cGameManager* game = getGameManager();
  if (!player || !game) return false;
  const uint32_t area = game->getAreaCode();
  // A missing set layer or marker leaves the target at the origin.
  QelVec3 target;
  QelSetMarker marker;
  if (findCurrentSetMarker(area == kStart1Area ? "Start1" : "Start0", marker))
    target = QelVec3(marker.x, marker.y, 0.0f);
  QelVec3 pos;
  player->getPosition(pos);
  // A distance of exactly 10 still counts, such as 6 across and 8 down at depth 0. The player's z
  // is part of the distance, as the target lies at z 0.
  if ((pos - target).length() > kStartMarkerReach) return false;
  return isStartWarpMap(area);
}

bool hasWarpSlot0() { return getWarpSlot0() >= 0; }
bool isWarpBusy() { return warpFlag(cWarpInfo::kBusyMask); }
bool isWarpFlag2Set() { return warpFlag(cWarpInfo::kFlagInnerFadedOut); }

bool isWarpFlag20Clear() {
  const cWarpInfo* warp = warpInfo();
  // Not the plain opposite of the flag: without a warp table the answer is false as well.
  return warp && (warp->mFlags & cWarpInfo::kFlagWarpRunning) == 0;
}

bool isWarpSlot1Open() { return isSlotOpen(cWarpInfo::kInner); }
bool isWarpSlot2Open() { return isSlotOpen(cWarpInfo::kSide); }

bool getWarpScaleState() {
  if (!isWarpSlot2Open()) return true;
  // No null test is needed on warpInfo() here, since isWarpSlot2Open has just answered true and
  // that requires a table.
  const float* scale = warpInfo()->getWarpObjectScale();
  return !scale || *scale != 1.0f;
}

int32_t getWarpSlot0() { return warpSlot(cWarpInfo::kDungeon); }
int32_t getWarpSlot1() { return warpSlot(cWarpInfo::kInner); }
int32_t getWarpSlot2() { return warpSlot(cWarpInfo::kSide); }
int32_t getWarpSlot3() { return warpSlot(cWarpInfo::kDimension); }
int32_t getWarpSlot4() {
  const cWarpInfo* warp = warpInfo();
  // Comes from its own field and not from mNearest, so canStartWarp does not take it into account.
  return warp ? warp->mReturnSlot : -1;
}
