/*
 * Gives each log message class the type record that registers its name.
 */
#include "game/flow/cGameLogTest.h"

QEL_DEFINE_DTI(cGameLogTest, QelObject)
QEL_DEFINE_DTI(cGameLogTestFreeMsg, cGameLogTest)
QEL_DEFINE_DTI(cGameLogTestDmg, cGameLogTest)
