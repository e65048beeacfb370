#include "game/gimmicks/cItem00Info.h"

int32_t cItem00Info::getCount(int32_t, int32_t) { return 0; }
