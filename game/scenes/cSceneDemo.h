#pragma once
// The cut-scene scenes: each names its demo map, asks the map's area script
// for one event, waits for the script's end flag and chooses what follows.
#include "game/scenes/cSceneDemoBase.h"

#define QEL_CUT_SCENE_CTOR(Name)                                                             \
  Name(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)        \
      : cSceneDemoBase(owner, window, params, previous) {}

// The opening: event 1, demo flag 15, then the title.
class cSceneOPDemo : public cSceneDemoBase {
  QEL_DECLARE_SCENE_DTI(cSceneOPDemo)
 public:
  QEL_CUT_SCENE_CTOR(cSceneOPDemo)
  bool coSceneState_Update(QEL_CO_PARAMS) override;
  bool coSceneState_ChangeScene(QEL_CO_PARAMS) override;
};

// The bad ending: after the controller's long start fade, event 64 and demo
// flag 15; then the bad-ending reset, the auto-save and back.
class cSceneEDBadDemo : public cSceneDemoBase {
  QEL_DECLARE_SCENE_DTI(cSceneEDBadDemo)
 public:
  static constexpr uint32_t kMapId = 0x900002e;
  static constexpr uint32_t kBootFlags = 20;
  static constexpr int32_t kResumePlanet = 32;
  QEL_CUT_SCENE_CTOR(cSceneEDBadDemo)
  uint32_t getDemoMapId() override { return kMapId; }
  uint32_t getDemoBootFlags() override { return kBootFlags; }
  const char* getSetFileName() override { return "set_demo_ed_bad.stb"; }
  const char* getScrollMapFileName() override { return "Area_Omega_Side.scb"; }
  bool coSceneState_Update(QEL_CO_PARAMS) override;
  bool coSceneState_ChangeScene(QEL_CO_PARAMS) override;
  // The resume planet 32 with the ship at the origin, the planet-map ship
  // at the ending's place, game flags 25 and 157 to 159 cleared.
  void resetAfterBadEnding();
  // The game's demo controller (made when missing) has ended its start fade.
  bool startFadeDone();
};

// The true ending: event 73, demo flag 16, the staff roll, then the bonus
// scene in its place.
class cSceneEDTrueDemo : public cSceneDemoBase {
  QEL_DECLARE_SCENE_DTI(cSceneEDTrueDemo)
 public:
  QEL_CUT_SCENE_CTOR(cSceneEDTrueDemo)
  uint32_t getDemoMapId() override { return cSceneEDBadDemo::kMapId; }
  bool coSceneState_Update(QEL_CO_PARAMS) override;
  bool coSceneState_ChangeScene(QEL_CO_PARAMS) override;
};

// The bonus scene after the true ending: event 74, demo flag 17, the slot
// restored, the auto-save and back.
class cSceneOmakeDemo : public cSceneDemoBase {
  QEL_DECLARE_SCENE_DTI(cSceneOmakeDemo)
 public:
  QEL_CUT_SCENE_CTOR(cSceneOmakeDemo)
  uint32_t getDemoMapId() override { return cSceneEDBadDemo::kMapId; }
  bool coSceneState_Update(QEL_CO_PARAMS) override;
  bool coSceneState_ChangeScene(QEL_CO_PARAMS) override;
};

// The guest pilot's ending: no map and no events of its own; the guest
// staff roll, the slot restored, the auto-save and back.
class cSceneExPlayerEndingDemo : public cSceneDemoBase {
  QEL_DECLARE_SCENE_DTI(cSceneExPlayerEndingDemo)
 public:
  QEL_CUT_SCENE_CTOR(cSceneExPlayerEndingDemo)
  uint32_t getDemoMapId() override { return cSceneEDBadDemo::kMapId; }
  bool coSceneState_Load(QEL_CO_PARAMS) override;
  bool coSceneState_Initialize(QEL_CO_PARAMS) override;
  bool coSceneState_Update(QEL_CO_PARAMS) override;
  bool coSceneState_Finalize(QEL_CO_PARAMS) override;
  bool coSceneState_Unload(QEL_CO_PARAMS) override;
  bool coSceneState_ChangeScene(QEL_CO_PARAMS) override;
};

// Boots the events of map 0 and leaves at once, removing one stack entry.
class cSceneTalkDebug : public cSceneDemoBase {
  QEL_DECLARE_SCENE_DTI(cSceneTalkDebug)
 public:
  QEL_CUT_SCENE_CTOR(cSceneTalkDebug)
  uint32_t getDemoMapId() override { return 0; }
  bool coSceneState_Update(QEL_CO_PARAMS) override;
  bool coSceneState_ChangeScene(QEL_CO_PARAMS) override;
};

#undef QEL_CUT_SCENE_CTOR
