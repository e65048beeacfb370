#include "game/gimmicks/cGmkWork05.h"

QEL_DEFINE_DTI(cGmkWork05, cGmkWork)

bool cGmkWork05::isCountArea() { return false; }

uint8_t cGmkWork05::getCountNum() { return 0; }
