#include "game/events/cWarpInfo.h"

QEL_DEFINE_DTI(cWarpInfo, QelObject)

void cWarpInfo::resetAll() {
  mEntryMap = kFirstMap;
  mPrevEntryMap = 0;
  for (int32_t& s : mSlots) s = -1;
  mFlags = 0;
  mMarkedPos[0] = mMarkedPos[1] = mMarkedPos[2] = 0.0f;
  mHasEntry = false;
}
