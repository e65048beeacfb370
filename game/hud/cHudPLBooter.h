#pragma once
// Chooses and creates the cockpit of the current player. The stage scene
// boots one when the stage starts; a player change leaves a pending boot
// parameter that the scene consumes once a frame, swapping the cockpit.
#include <cstdint>

#include "engine/core/object/QelObject.h"
#include "game/hud/cHudPL.h"

class cHudPLBooter : public QelObject {
  QEL_DECLARE_DTI(cHudPLBooter)
 public:
  class cBootParam;
};

class cHudPLBooter::cBootParam : public QelObject {
  QEL_DECLARE_DTI(cBootParam)
 public:
  using SPtr = QelTSharedPointer<cBootParam>;
  // 0 cHudPL_01Side, 1 cHudPL_01Top, 2 cHudPL_02Side, 3 cHudPL_02Top,
  // 4 cHudPL_03Side, 5 cHudPL_03Top.
  static constexpr int32_t kCockpitCount = 6;

  cBootParam() = default;
  cBootParam(int32_t index, uint8_t form, uint8_t visible) : mIndex(index), mForm(form), mVisible(visible) {}
  // The parameter of a player kind: its cockpit and form kind mod 3. False
  // for a kind outside 0 to 8, which has no cockpit.
  static bool fromPlayerKind(int32_t kind, bool visible, cBootParam& out);

  // Creates the cockpit with the spawn integers (0, form, 0, 0), not yet on
  // any layer; sets gHudPLVisible to the visible byte. The pending parameter
  // is consumed whichever one boots, so at most one swap is ever pending.
  // An index outside the six cockpits creates none (named once in the log).
  cHudPL::SPtr boot() const;
  // Makes a copy of this parameter the pending one, replacing any other.
  void setCurrent() const;

  int32_t mIndex = 0;
  uint8_t mForm = 0;
  uint8_t mVisible = 1;
};

// The pending boot parameter; empty when no swap is pending.
extern cHudPLBooter::cBootParam::SPtr gHudPLBootParam;
