/*
 * Lets the option screen build its layout first, then switches the heading, if there is one.
 */
#include "game/menus/cHudExtra.h"

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"

QEL_DEFINE_DTI(cHudExtra, cHudOption)

void cHudExtra::buildLayout() {
  cHudOption::buildLayout();
  if (mHeading) mHeading->playTrack(hashName("Extra"), mTrackName.c_str(), true);
}
