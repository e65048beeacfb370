#pragma once
// What the player effects read of the pilots and vehicles that own them.
// Each effect finds its pilot by class name in the type registry (so it
// works before the pilot classes exist: with no class of that name every
// cast gives null and the effect takes its no-pilot path) and reads it
// through one narrow interface below, which the pilot class implements.
#include <cstdint>

#include "engine/core/math/QelVec3.h"

class QelObjSeq;
class QelObjectBase;
class cEffTDorranControl;
class cWork;

// The work when its type chain holds the class registered under the name;
// null for a null work or when no class of that name is registered.
cWork* castToNamedClass(QelObjectBase* object, const char* className);

// The second pilot's vehicle ("cPlSMAOmelle"), as its charge aura, palette
// flash and tyres read it.
class cOmelleRead {
 public:
  virtual ~cOmelleRead() = default;
  // The aim byte: 1 up at 45 degrees, 2 straight up, other values level.
  virtual uint8_t omelleAim() = 0;
  // The body sequence whose palette flashes, and its palette group.
  virtual QelObjSeq* omelleBody() = 0;
  virtual uint32_t omellePaletteGroup() = 0;
  // The vehicle's own move state; 4 and 5 are its boosts, which the tyres
  // show.
  virtual int32_t omelleMoveState() { return 0; }
};
// The vehicle as a cOmelleRead, or null.
cOmelleRead* omelleOf(cWork* work);

// The same vehicle's spark tackle, as what the tackle runs into ends it:
// the final boss's water bind sets the stop flag when it is struck.
class cOmelleTackle {
 public:
  virtual ~cOmelleTackle() = default;
  virtual void setTackleStop() = 0;
};
// The vehicle as a cOmelleTackle, or null.
cOmelleTackle* omelleTackleOf(cWork* work);

// The pilot state the top-view first pilot ("cPlTDorran") keeps every
// frame for its effects.
struct cTDorranState {
  int32_t kind = 0;
  int32_t step = 0;
  int32_t form = 0;
  int32_t prevKind = 0;
  int32_t prevStep = 0;
  int32_t prevForm = 0;
  // 1 while in water.
  int32_t mode = 0;
  // Direction indexes 0 to 7.
  int32_t facing = 0;
  int32_t counterDirection = 0;
  float charge = 0.0f;
  QelObjSeq* seq = nullptr;
  int32_t layer = 0;
  uint32_t trackName = 0;
  uint32_t paletteGroup = 0;
  // The palette record: current and damage animation, or null.
  uint32_t* paletteNormal = nullptr;
  uint32_t* paletteDamage = nullptr;
  QelVec3 bodyOffset;
  QelVec3 velocity;
  // The counter weapon's current target, or null.
  cWork* counterTarget = nullptr;
};
class cTDorranRead {
 public:
  virtual ~cTDorranRead() = default;
  virtual void readTDorranState(cTDorranState& out) = 0;
  // The pilot's effect controller, or null.
  virtual cEffTDorranControl* tdorranControl() = 0;
};
// The pilot as a cTDorranRead, or null.
cTDorranRead* tdorranOf(cWork* work);

// The top-view pilots' base ("cPlTHumanBase"): its counter-points gift.
class cTHumanCounterPoints {
 public:
  virtual ~cTHumanCounterPoints() = default;
  virtual void giveCounterPoints(float amount) = 0;
};
cTHumanCounterPoints* topHumanOf(cWork* work);
