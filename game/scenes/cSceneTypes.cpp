#include "game/scenes/cSceneTypes.h"

#include <iterator>

#include "game/scenes/cSceneBoot.h"
#include "game/scenes/cSceneCalibration.h"
#include "game/scenes/cSceneDemo.h"
#include "game/scenes/cSceneDemoAutoSave.h"
#include "game/scenes/cSceneFileSelect.h"
#include "game/scenes/cSceneGameMenu.h"
#include "game/scenes/cSceneGame.h"
#include "game/scenes/cSceneLogo.h"
#include "game/scenes/cSceneOption.h"
#include "game/scenes/cSceneStage.h"
#include "game/scenes/cSceneStageSelect.h"
#include "game/scenes/cSceneStaffRollSkarle.h"
#include "game/scenes/cSceneExtra.h"
#include "game/scenes/cSceneHowToPlay.h"
#include "game/scenes/cSceneThank.h"
#include "game/scenes/cSceneTitle.h"
#include "game/scenes/cSceneWarp.h"

cSceneTypeTable gameSceneTypes() {
  static const cSceneDTI* const kTypes[] = {
      &cSceneBoot::sDTI,       &cSceneLogo::sDTI,      &cSceneTitle::sDTI,     &cSceneOPDemo::sDTI,
      &cSceneCalibration::sDTI, &cSceneFileSelect::sDTI, &cSceneOption::sDTI,    &cSceneHowToPlay::sDTI,
      &cSceneExtra::sDTI,      &cSceneGame::sDTI,      &cSceneStage::sDTI,      &cSceneStageSelect::sDTI,
      &cSceneEDBadDemo::sDTI, &cSceneEDTrueDemo::sDTI, &cSceneOmakeDemo::sDTI, &cSceneExPlayerEndingDemo::sDTI,
      &cSceneTalkDebug::sDTI, &cSceneDemoAutoSave::sDTI, &cSceneStaffRoll::sDTI, &cSceneStaffRollSkarle::sDTI,
      &cSceneThank::sDTI, &cSceneGameMenu::sDTI, &cSceneWarp::sDTI,
  };
  return {kTypes, std::size(kTypes)};
}
