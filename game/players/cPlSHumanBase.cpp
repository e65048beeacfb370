#include "game/players/cPlSHumanBase.h"

QEL_DEFINE_DTI_ABSTRACT(cPlSHumanBase, cPlWork)
