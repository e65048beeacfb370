#pragma once
// What the planet map's panels read of the stage-select scene: what lies
// under the ship (nothing, a large or a medium planet, a warp hole), the
// selected planet and warp-hole indexes, the scene's state flags and
// whether the selected warp hole is open. The scene implements it; the
// panels reach it through the current scene and read nothing else of it.
#include <cstdint>

class cStageSelectView {
 public:
  enum PanelKind : uint8_t { kNothing = 0, kLargePlanet = 1, kMediumPlanet = 2, kWarpHole = 3 };
  // Set while a sub-screen or a transition of the scene runs.
  static constexpr uint32_t kSubScreenFlag = 0x1;

  virtual ~cStageSelectView() = default;
  virtual uint8_t panelKind() const = 0;
  // Large planets 0 to 6 (7 is OMEGA, which has no panel rows), medium 0 to 23.
  virtual int32_t selectedPlanetIndex() const = 0;
  // 0 to 13; -1 while no warp hole was touched.
  virtual int32_t selectedWarpIndex() const = 0;
  virtual uint32_t stateFlags() const = 0;
  virtual bool isSelectedPlanetOpen() const = 0;
};

// The current scene as the planet map; null when there is no current scene
// or it is another scene.
cStageSelectView* getStageSelectView();
