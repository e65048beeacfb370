#pragma once
// The side-view half of the guest's support unit: the PibBo controller of
// the side view and the base's default formation. The side weapons'
// formations come with the sub-weapons.
#include "game/guest/cEffSkarle_WarUrn_Base_Control.h"

class cEffSkarle_WarUrn_Side_Control : public cEffSkarle_WarUrn_Base_Control {
  QEL_DECLARE_DTI(cEffSkarle_WarUrn_Side_Control)
 public:
  using SPtr = QelTSharedPointer<cEffSkarle_WarUrn_Side_Control>;
  class cMoveController_Side_PibBo;

  using cEffSkarle_WarUrn_Base_Control::cEffSkarle_WarUrn_Base_Control;

  QelTSharedPointer<cMoveController_Base_PibBo> createPibBoController(cWork* player) override;
};

class cEffSkarle_WarUrn_Side_Control::cMoveController_Side_PibBo
    : public cEffSkarle_WarUrn_Base_Control::cMoveController_Base_PibBo {
  QEL_DECLARE_DTI(cMoveController_Side_PibBo)
 public:
  using SPtr = QelTSharedPointer<cMoveController_Side_PibBo>;
};
