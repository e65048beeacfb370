#include "game/actor/cPlShortcut.h"

QEL_DEFINE_DTI(cPlShortcut, QelObject)
