#pragma once
// The planet map as the stage-select panels see it, answered from plain
// fields that a test sets; test scenes derive from it beside cScene.
#include <cstdint>

#include "game/menus/cStageSelectView.h"

namespace stageselecttest {

class TestStageSelectView : public cStageSelectView {
 public:
  uint8_t panelKind() const override { return kind; }
  int32_t selectedPlanetIndex() const override { return planet; }
  int32_t selectedWarpIndex() const override { return warp; }
  uint32_t stateFlags() const override { return flags; }
  bool isSelectedPlanetOpen() const override { return open; }

  uint8_t kind = kNothing;
  int32_t planet = 0;
  int32_t warp = -1;
  uint32_t flags = 0;
  bool open = true;
};

}  // namespace stageselecttest
