#pragma once
// The extra page: the option screen whose heading shows "Extra".
#include <cstdint>

#include "game/menus/cHudOption.h"

class cHudExtra : public cHudOption {
  QEL_DECLARE_DTI(cHudExtra)
 public:
  cHudExtra() : cHudExtra(0, 0, 0, 0) {}
  cHudExtra(int32_t a, int32_t b, int32_t c, int32_t d) : cHudOption(a, b, c, d) {}
  // The option screen's layout, then the heading plays "Extra".
  void buildLayout() override;
};
