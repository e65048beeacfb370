#pragma once
// The warp destination screen: the planet's mini map in warp selection over
// the suspended stage. The stage pushes it with a parameter record; the
// scene writes the chosen warp point into the record (-1 for a cancel) and
// pops itself, which wakes the stage.
#include <cstdint>
#include <list>

#include "game/flow/cScene.h"
#include "game/flow/cSceneDTI.h"
#include "game/scenes/cSceneGameParams.h"
#include "game/scenes/cSceneMenuFrame.h"

class cHudMiniMap;
class cResMiniMapData;

class cSceneWarp : public cScene {
  QEL_DECLARE_SCENE_DTI(cSceneWarp)
 public:
  static constexpr int32_t kMapLayer = 20;
  enum Choice : int32_t { kNoChoice = 0, kSelect = 1, kCancel = 2 };

  cSceneWarp(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cSceneWarp() override;

  bool sceneMain(QEL_CO_PARAMS) override;
  bool coFadeIn(QEL_CO_PARAMS);
  bool coSceneLoad(QEL_CO_PARAMS);
  bool coSceneInit(QEL_CO_PARAMS);
  bool coSelect(QEL_CO_PARAMS);
  bool coFadeOut(QEL_CO_PARAMS);

  // The warp point under the mini map's cursor; -1 when it has none.
  int32_t selectedDestination() const;

  cMenuScene::HudList mHudList;
  QelTSharedPointer<cHudMiniMap> mMiniMap;
  std::list<QelTSharedPointer<cResMiniMapData>> mMapList;
  cSceneWarpParams::SPtr mParams;
  int32_t mAreaCode = 0;
  int32_t mChoice = kNoChoice;
};
