#pragma once
// The second vehicle's class name, registered only in the test program
// under the driven vehicle, so the effects' read of that vehicle finds the
// tests' stand-ins. One record for the whole program: the name is looked
// up, so a second record of it would hide the first.
#include "engine/core/object/QelObject.h"
#include "game/players/cPlSMABase.h"

struct StandInOmelleRecord : QelDTI {
  StandInOmelleRecord() : QelDTI("cPlSMAOmelle", &cPlSMABase::sDTI, 0, 0, 1) {}
  QelObjectBase* create() const override { return nullptr; }
};
inline StandInOmelleRecord gStandInOmelleRecord;
