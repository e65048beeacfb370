#pragma once
// The wormhole state, second of the always-run states: a request (an item,
// the pause screen, the boss fight's end) locks the player's keys and lets
// the wormhole gimmick open; once the player has gone in it raises the
// matching warp request for the warp state and waits for the warp to be
// taken. It also answers whether the pilot may call the parked vehicle
// through the wormhole.
#include <cstdint>

#include "game/actor/cEventNotices.h"
#include "game/events/cEventStateControl.h"

class cEventHobbWormholeState : public cEventBaseState {
  QEL_DECLARE_DTI(cEventHobbWormholeState)
 public:
  using SPtr = QelTSharedPointer<cEventHobbWormholeState>;
  enum Flags : uint32_t { kRequested = 1, kGo = 2, kOpened = 4, kEntered = 8 };
  // The record's bytes: the slot was given, the request comes from the
  // pause screen, the request ends with the return to the planet map.
  enum Byte : int32_t { kSlotGiven = 0, kPauseMenu = 1, kExit = 2 };
  enum Step : int32_t { kIdle = 0, kOpening = 1, kWalkIn = 2, kWarp = 3, kFinish = 4 };

  explicit cEventHobbWormholeState(EvCmdSeq::cDemo* owner = nullptr);
  static cEventHobbWormholeState* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // One poll; the control ignores the result.
  bool update() override;
  // Whether the pilot on foot may call the parked vehicle now.
  bool isWormholeUsable() const;
  bool isPending() const { return (mRecord.mFlags & kRequested) != 0; }
  // The boss fight hands over the slot of its post-battle warp.
  void setSlot(int32_t slot) {
    mRecord.mValue = slot;
    mRecord.mFlagBytes[kSlotGiven] = 1;
  }
  // The pause screen's request: straight to the parked vehicle.
  void requestFromPauseMenu() {
    mRecord.mFlagBytes[kPauseMenu] = 1;
    mRecord.mFlags |= kRequested;
  }

  // Flags, warp slot (mValue) and the three bytes, as the notices see them.
  cEventWormholeRecord mRecord;
  int32_t mStep = kIdle;
  int32_t mSubStep = 0;

 private:
  void reset();
};
