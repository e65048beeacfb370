#pragma once
// The guest player's answers to its information (see
// cPlSkarleInformation::cPlayerHooks): the special-action test of the
// side-view guest, and the Cantra song's music hooks, which its support
// unit keeps. The player owns it and hands it over with itself; both links
// are weak.
#include "engine/core/object/QelObject.h"
#include "game/actor/cPlayerInformationBase.h"

class cEffSkarle_WarUrn_Base_Control;
class cWork;

class cPlSkarlePlayerHooks : public cPlSkarleInformation::cPlayerHooks {
  QEL_DECLARE_DTI(cPlSkarlePlayerHooks)
 public:
  using SPtr = QelTSharedPointer<cPlSkarlePlayerHooks>;
  // Level-0 state codes of the side-view guest's ground dash and RiftSprint.
  static constexpr uint8_t kStateGroundDash = 15, kStateRiftSprint = 17;

  cPlSkarlePlayerHooks() = default;
  explicit cPlSkarlePlayerHooks(cWork* player, cEffSkarle_WarUrn_Base_Control* unit = nullptr);

  bool isSpecialAction() override;
  bool onPlayBGM(int32_t cue, int32_t packedId) override;
  bool onStopBGM() override;
  cPlayerInformationBase::BgmPair getHeldBGM() override;
  void keepModeCantraSound() override;

  QelTWeakPointer<cWork> mPlayer;
  QelTWeakPointer<cEffSkarle_WarUrn_Base_Control> mUnit;
};
