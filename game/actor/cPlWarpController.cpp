#include "game/actor/cPlWarpController.h"

#include <algorithm>
#include <iterator>

#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"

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
  return warp && warp->mNearest[slot] >= 0 && warp->mDoorsClosed == 0;
}

}  // namespace

bool cPlWarpController::isStartWarpMap(uint32_t areaCode) {
  static constexpr uint32_t kAreas[] = {0x2010016, 0x2010017, 0x301001b, 0x301001c, 0x401001e,
                                        0x4010020, 0x5010021, 0x6010025, 0x7010028};
  return std::find(std::begin(kAreas), std::end(kAreas), areaCode) != std::end(kAreas);
}

bool hasWarpSlot0() { return getWarpSlot0() >= 0; }
bool isWarpBusy() { return warpFlag(cWarpInfo::kBusyMask); }
bool isWarpFlag2Set() { return warpFlag(cWarpInfo::kFlagInnerFadedOut); }

bool isWarpFlag20Clear() {
  const cWarpInfo* warp = warpInfo();
  return warp && (warp->mFlags & cWarpInfo::kFlagWarpRunning) == 0;
}

bool isWarpSlot1Open() { return isSlotOpen(cWarpInfo::kInner); }
bool isWarpSlot2Open() { return isSlotOpen(cWarpInfo::kSide); }

bool getWarpScaleState() {
  if (!isWarpSlot2Open()) return true;
  const float* scale = warpInfo()->getWarpObjectScale();
  return !scale || *scale != 1.0f;
}

int32_t getWarpSlot0() { return warpSlot(cWarpInfo::kDungeon); }
int32_t getWarpSlot1() { return warpSlot(cWarpInfo::kInner); }
int32_t getWarpSlot2() { return warpSlot(cWarpInfo::kSide); }
int32_t getWarpSlot3() { return warpSlot(cWarpInfo::kDimension); }
