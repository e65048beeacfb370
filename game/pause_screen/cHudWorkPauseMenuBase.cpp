/*
 * Keeps one creator per pilot set in a table that setPauseMenuCreator fills and createPauseMenu
 * calls through.
 */
#include "game/pause_screen/cHudWorkPauseMenuBase.h"

QEL_DEFINE_DTI(cHudWorkPauseMenuBase, cHudWork)

namespace {
// Null before any code runs, so a set counts as unregistered until its creator is stored.
cPauseMenuCreator gCreators[kPauseMenuSetCount] = {};
}

cHudWorkPauseMenuBase::~cHudWorkPauseMenuBase() = default;

void setPauseMenuCreator(int32_t pilotSet, cPauseMenuCreator creator) {
  if (pilotSet >= 0 && pilotSet < kPauseMenuSetCount) gCreators[pilotSet] = creator;
}

cHudWorkPauseMenuBase* createPauseMenu(int32_t pilotSet, cHudWork* owner, int32_t a, int32_t b, int32_t c,
                                       int32_t d) {
  if (pilotSet < 0 || pilotSet >= kPauseMenuSetCount || !gCreators[pilotSet]) return nullptr;
  return gCreators[pilotSet](owner, a, b, c, d);
}
