#pragma once
// The scene every game starts with. It shows nothing: its initialisation
// decides where play begins (the first stage of a new game, the saved stage
// or the planet map) and pushes that scene over itself, ending itself, so
// its stack entry stays below every stage and planet map of the game and a
// return to it chooses again.
#include <cstdint>
#include <string>

#include "engine/core/text/QelString.h"
#include "game/scenes/cSceneGameParams.h"
#include "game/scenes/cSceneSub.h"

class cSceneGame : public cSceneSub {
  QEL_DECLARE_SCENE_DTI(cSceneGame)
 public:
  using SPtr = QelTSharedPointer<cSceneGame>;
  static constexpr const char* kStageScene = "cSceneStage";
  static constexpr const char* kStageSelectScene = "cSceneStageSelect";

  cSceneGame(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);

  bool sceneSubInit(QEL_CO_PARAMS) override;

  // Not owned; null when the scene was made without parameters.
  cSceneGameParams* mParams;
  // The request it made: the scene's class name and its parameters.
  std::string mRequestedScene;
  cSceneParams::SPtr mRequestedParams;
};

// The planet-map number of an area: areas 18 to 41 give 9 to 32, 42 and 43
// give 33, 44 gives 34, every other area its planet number.
int32_t getPlanetNumber(uint32_t areaCode);
// The planet's name for a planet-map number: on a hit the name and the key,
// otherwise "PLANET_A" and 0.
int32_t getPlanetName(int32_t key, QelString& outName);
