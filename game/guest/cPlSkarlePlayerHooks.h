#pragma once
// The guest player's answers to its information (see
// cPlSkarleInformation::cPlayerHooks): the special-action test of the
// side-view guest, and the Cantra song's music hooks, which its support
// unit keeps. The player owns it and hands it over with itself.
#include "engine/core/object/QelObject.h"
#include "game/actor/cPlayerInformationBase.h"

class cWork;

class cPlSkarlePlayerHooks : public cPlSkarleInformation::cPlayerHooks {
  QEL_DECLARE_DTI(cPlSkarlePlayerHooks)
 public:
  using SPtr = QelTSharedPointer<cPlSkarlePlayerHooks>;
  // Level-0 state codes of the side-view guest's ground dash and RiftSprint.
  static constexpr uint8_t kStateGroundDash = 15, kStateRiftSprint = 17;

  cPlSkarlePlayerHooks() = default;
  explicit cPlSkarlePlayerHooks(cWork* player);

  bool isSpecialAction() override;

  QelTWeakPointer<cWork> mPlayer;
};
