/*
 * Names the vehicle's packages and casts any object to the shared tank base.
 */
#include "game/players/cPlSMAGiantPibbo.h"

QEL_DEFINE_DTI(cPlSMAGiantPibbo, cPlSMABase)

const cPlSMATank::cTankFiles cPlSMAGiantPibbo::kFiles = {
    6, "Pl_GiantPibbo_01.osb", "Pl_GiantPibbo_01.osb", "Pl_GiantPibbo_01.osp", "Pl_GiantPibbo_01.osp",
    "Pl_GiantPibbo_Effect.osb"};

// Null when the object is neither of the two concrete tanks.
cPlSMATank* cPlSMATank::tankCast(QelObjectBase* object) {
  if (cPlSMATerrun* first = cPlSMATerrun::dtiCast(object)) return first;
  return cPlSMAGiantPibbo::dtiCast(object);
}
