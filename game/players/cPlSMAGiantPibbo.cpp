#include "game/players/cPlSMAGiantPibbo.h"

QEL_DEFINE_DTI(cPlSMAGiantPibbo, cPlSMATerrun)

const cPlSMATerrun::cTankFiles cPlSMAGiantPibbo::kFiles = {
    6, "Pl_GiantPibbo_01.osb", "Pl_GiantPibbo_01.osb", "Pl_GiantPibbo_01.osp", "Pl_GiantPibbo_01.osp",
    "Pl_GiantPibbo_Effect.osb"};
