/*
 * Drops the old link first, so a null master only clears it.
 */
#include "game/enemy_shots/cEshMasterLink.h"

#include "game/actor/cWork.h"

void cEshMasterLink::linkToMaster(cWork* master) {
  mLink.reset();
  if (master != nullptr) mLink = master;
}
