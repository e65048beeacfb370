/*
 * Carries a wormhole request through its steps one poll at a time, with mRecord as the meeting
 * point between this state and the code that sets its flags. A normal request raises kGo, waits
 * for kOpened, then for kEntered, and then raises a request in the warp info; a pause-menu request
 * goes to the warp step at once. mSubStep is 0 on entry to a step, which marks that step's
 * one-time work. When the warp is no longer busy, the keys are unlocked and the record starts
 * afresh.
 */
#include "game/events/cEventHobbWormholeState.h"

#include "game/actor/cPlWork.h"
#include "game/actor/cPlWarpController.h"
#include "game/effects/cEffWorkMA.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cEventHobbWormholeState, cEventBaseState)

namespace {

// The maps and rooms where the wormhole may not be called.
constexpr uint32_t kAreaNoRoom5 = 0x3000019, kAreaFewRooms = 0x3000006, kAreaNever = 0x8000010;
constexpr uint32_t kAreaGatedRoom = 0x2000004;
constexpr uint8_t kGatedRoom = 12;
constexpr int32_t kGatedRoomFlag = 4;
constexpr int32_t kBlockFlag = 826;

}  // namespace

cEventHobbWormholeState::cEventHobbWormholeState(EvCmdSeq::cDemo* owner) : cEventBaseState(owner) { reset(); }

void cEventHobbWormholeState::reset() {
  mRecord = cEventWormholeRecord();
  mRecord.mValue = -1;
  mStep = kIdle;
  mSubStep = 0;
}

bool cEventHobbWormholeState::update() {
  cGameManager* game = getGameManager();
  cWarpInfo* warp = game ? game->mWarp.get() : nullptr;
  uint8_t* bytes = mRecord.mFlagBytes;
  switch (mStep) {
    case kIdle:
      if (mRecord.mFlags & kRequested) {
        // The pause-menu route skips both waiting steps, so it needs neither kOpened nor kEntered.
        mStep = bytes[kPauseMenu] ? kWarp : kOpening;
        mSubStep = 0;
      }
      return false;
    case kOpening:
      if (mSubStep == 0) {
        lockPlayerKey(true);
        mRecord.mFlags |= kGo;
        mSubStep = 1;
      }
      if (mRecord.mFlags & kOpened) {
        mStep = kWalkIn;
        mSubStep = 0;
      }
      return false;
    case kWalkIn:
      if (mSubStep == 0) {
        if (EvCmdSeq::cEventSequence* seq = getEventSequence()) seq->unlockPlayerKeyAll();
        mSubStep = 1;
      }
      if (mRecord.mFlags & kEntered) {
        mStep = kWarp;
        mSubStep = 0;
      }
      return false;
    case kWarp:
      if (mSubStep == 0) {
        if (warp) {
          warp->mWormhole = 1;
          // The pause-menu byte is tested before kExit, so it wins if both are set; the slot in
          // mValue is used when neither is.
          if (bytes[kPauseMenu]) {
            warp->mFlags |= cWarpInfo::kRequestVehicle;
          } else if (bytes[kExit]) {
            lockPlayerKey(true);
            warp->mFlags |= cWarpInfo::kRequestPlanetMap;
          } else {
            lockPlayerKey(true);
            warp->mFlags |= cWarpInfo::kRequestSlot;
            warp->mSlots[cWarpInfo::kSlotRequested] = mRecord.mValue;
          }
        }
        mSubStep = 1;
        return false;
      }
      // Reached one poll after the request was raised. Without warp info there is nothing to wait
      // for, and the step ends as well.
      if (!warp || !warp->isWarpBusy()) {
        mStep = kFinish;
        mSubStep = 0;
      }
      return false;
    default:
      lockPlayerKey(false);
      reset();
      return false;
  }
}

bool cEventHobbWormholeState::isWormholeUsable() const {
  cGameManager* game = getGameManager();
  cPlWork* player = getPlayer();
  // The remainder test lets through player kinds 1, 4, 7 and so on.
  if (!game || !player || game->playerKind() % 3 != 1 || isWarpBusy()) return false;
  cWork* parked = game->getParkedVehicle();
  cEffWorkMA* vehicle = cEffWorkMA::dtiCast(parked);
  if (!parked || (vehicle && vehicle->checkCellAttr())) return false;
  QelVec3 at, vehicleAt;
  player->getPosition(at);
  parked->getPosition(vehicleAt);
  const uint8_t room = game->getRoomId(at);
  if (room != game->getRoomId(vehicleAt) || !mOwner || !mOwner->getEventStates()) return false;
  const uint32_t area = game->getAreaCode();
  if (area == kAreaNever) return false;
  if (area == kAreaNoRoom5 && room == 5) return false;
  if (area == kAreaFewRooms && (room == 1 || room == 3 || room == 5 || room == 6 || room == 7)) return false;
  // Room 12 of this area opens once the boss battle has started or game flag 4 is set; either one
  // is enough.
  if (area == kAreaGatedRoom && room == kGatedRoom && !isBossBattleStarted() && !game->isGameFlag(kGatedRoomFlag))
    return false;
  if (game->isGameFlag(kBlockFlag)) return false;
  // Each pair blocks the call from the moment its first flag is set until its second is: 112
  // without 113 refuses, both together do not.
  if (game->isGameFlag(112) && !game->isGameFlag(113)) return false;
  if (game->isGameFlag(102) && !game->isGameFlag(103)) return false;
  return true;
}
