#include "game/guest/cPsh_Skarle_S02Control.h"

QEL_DEFINE_DTI(cPsh_Skarle_S02Control, QelObject)
