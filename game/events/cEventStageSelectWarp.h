#pragma once
// The planet map's warp: the warp notice over a fade (cut short by key 35
// held, and always for the guest's ship), the arrival event of the warp
// row, the region-reached flag of the destination, the ship placed at the
// marker "Warp" + destination and the screen faded back in. The map's warp
// sequence starts it with requestWarp.
#include <cstdint>

#include "game/events/cEventStateControl.h"
#include "game/menus/cHudNewPlanet.h"

class cEventStageSelectWarp : public cEventBaseState {
  QEL_DECLARE_DTI(cEventStageSelectWarp)
 public:
  using SPtr = QelTSharedPointer<cEventStageSelectWarp>;
  enum Step : int32_t { kIdle = 0, kNotice = 1, kArrival = 2, kFadeIn = 3, kPlace = 4 };
  static constexpr int32_t kFadeOutMode = 36, kFadeInMode = 37;
  static constexpr float kFadeFrames = 30.0f;
  static constexpr int32_t kSkipKey = 35;

  explicit cEventStageSelectWarp(EvCmdSeq::cDemo* owner = nullptr) : cEventBaseState(owner) {}
  static cEventStageSelectWarp* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The arrival event (-1 for none) and the region-reached flag (-1 for
  // none) of a warp-table row.
  static int32_t arrivalEvent(int32_t row);
  static int32_t arrivalFlag(int32_t row);

  void requestWarp(int32_t destination) {
    mDestination = destination;
    mFlags |= 1u;
  }
  bool update() override;

  int32_t mDestination = 0;
  int32_t mStep = kIdle;
  uint8_t mSubStep = 0;
  uint32_t mFlags = 0;
  cHudNewPlanet::WPtr mNotice;
  uint8_t mCutShort = 0;

 private:
  bool noticeStep();
  void reset();
};
