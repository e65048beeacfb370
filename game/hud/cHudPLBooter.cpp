/*
 * Turns a player kind into a boot parameter and a boot parameter into a cockpit. fromPlayerKind
 * looks up the variant, setCurrent parks a copy in gHudPLBootParam, and boot empties that pointer
 * and calls the factory its index selects.
 */
#include "game/hud/cHudPLBooter.h"

#include <cstdio>
#include <set>

#include "game/flow/cGameFunctions.h"
#include "game/hud/cHudPL_01Side.h"
#include "game/hud/cHudPL_01Top.h"
#include "game/hud/cHudPL_02Side.h"
#include "game/hud/cHudPL_02Top.h"
#include "game/hud/cHudPL_03Side.h"
#include "game/hud/cHudPL_03Top.h"

QEL_DEFINE_DTI(cHudPLBooter, QelObject)
QEL_DEFINE_DTI(cHudPLBooter::cBootParam, QelObject)

cHudPLBooter::cBootParam::SPtr gHudPLBootParam;

namespace {

template <class Cockpit>
cHudPL* make(int32_t form) {
  return new Cockpit(0, form, 0, 0);
}

using Factory = cHudPL* (*)(int32_t form);
// Subscripted directly by the boot index, so the order must match the numbering of the cockpits
// and the length kCockpitCount.
const Factory kFactories[cHudPLBooter::cBootParam::kCockpitCount] = {
    make<cHudPL_01Side>, make<cHudPL_01Top>, make<cHudPL_02Side>,
    make<cHudPL_02Top>,  make<cHudPL_03Side>, make<cHudPL_03Top>,
};

// The index comes from a table or an event, so a bad one may repeat every
// frame: each is named once.
void reportIndex(int32_t index) {
  static std::set<int32_t> reported;
  if (reported.insert(index).second)
    std::fprintf(stderr, "cockpit booter: cockpit %d does not exist; none is booted\n", index);
}

}  // namespace

bool cHudPLBooter::cBootParam::fromPlayerKind(int32_t kind, bool visible, cBootParam& out) {
  const cPlayerKindInfo* row = getPlayerKindInfo(kind);
  if (row == nullptr) return false;
  // The form repeats every three kinds: kind 7 gives 7 % 3 = 1, the side pilot.
  out = cBootParam(row->hudVariant, static_cast<uint8_t>(kind % 3), visible ? 1 : 0);
  return true;
}

cHudPL::SPtr cHudPLBooter::cBootParam::boot() const {
  // Copied first: this parameter may be the pending one released below.
  const int32_t index = mIndex;
  const uint8_t form = mForm, visible = mVisible;
  gHudPLBootParam.reset();
  if (index < 0 || index >= kCockpitCount) {
    reportIndex(index);
    return {};
  }
  cHudPL::SPtr cockpit(kFactories[index](form));
  // Written only after a cockpit is created, so a bad index leaves the flag as it was.
  gHudPLVisible = visible != 0;
  return cockpit;
}

void cHudPLBooter::cBootParam::setCurrent() const { gHudPLBootParam = new cBootParam(mIndex, mForm, mVisible); }
