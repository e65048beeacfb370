#pragma once
// The ambush on the planet map: holds the camera where it stands until the
// Sorrim ship reports its contact with the player's ship, then fades out and
// gives the exclusive slot back. The camera's fixed target stays set after
// it, for the ambush sequence to go on from.
#include <cstdint>

#include "game/events/cEventStateControl.h"

class cEventSorrimTackle : public cEventBaseState {
  QEL_DECLARE_DTI(cEventSorrimTackle)
 public:
  using SPtr = QelTSharedPointer<cEventSorrimTackle>;
  enum Step : int32_t { kIdle = 0, kHold = 1, kFade = 2 };
  // Bits of mFlags: the start request, and the contact (never cleared here).
  static constexpr uint32_t kStartRequest = 0x1, kContact = 0x4;
  static constexpr float kFadeFrames = 30.0f;

  explicit cEventSorrimTackle(EvCmdSeq::cDemo* owner = nullptr) : cEventBaseState(owner) {}
  static cEventSorrimTackle* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void requestTackle(int32_t parameter) {
    mParameter = parameter;
    mFlags |= kStartRequest;
  }
  bool update() override;

  int32_t mParameter = 0;
  int32_t mStep = kIdle;
  uint8_t mSubStep = 0;
  uint32_t mFlags = 0;
};
