#include "game/guest/cEffSkarle_WarUrn_Side_Control.h"

QEL_DEFINE_DTI(cEffSkarle_WarUrn_Side_Control, cEffSkarle_WarUrn_Base_Control)
QEL_DEFINE_DTI(cEffSkarle_WarUrn_Side_Control::cMoveController_Side_PibBo,
               cEffSkarle_WarUrn_Base_Control::cMoveController_Base_PibBo)

QelTSharedPointer<cEffSkarle_WarUrn_Base_Control::cMoveController_Base_PibBo>
cEffSkarle_WarUrn_Side_Control::createPibBoController(cWork*) {
  return QelTSharedPointer<cMoveController_Base_PibBo>(new cMoveController_Side_PibBo);
}
