#pragma once
// The third pilot set's vehicle (player kind 6), whose files come from the
// add-on data folder. It is the main tank in every rule, movement, SP
// economy, palettes, fall impacts and the whole attack set, with its own
// body package (the same in every area, the tank planet too) and its own
// effect package; its shots pick the add-on packages by its pilot set.
// It shares the tank's rules but is no kind of cPlSMATerrun.
#include "game/players/cPlSMATerrun.h"

class cPlSMAGiantPibbo : public cPlSMATank {
  QEL_DECLARE_DTI(cPlSMAGiantPibbo)
 public:
  using SPtr = QelTSharedPointer<cPlSMAGiantPibbo>;
  static const cTankFiles kFiles;

  cPlSMAGiantPibbo() : cPlSMAGiantPibbo(0, 0, 0, 0) {}
  cPlSMAGiantPibbo(int32_t a, int32_t b, int32_t c, int32_t d) : cPlSMATank(a, b, c, d, kFiles) {}

  static cPlSMAGiantPibbo* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
};
