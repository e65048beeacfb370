#pragma once
// The base of the cut-scene scenes. Its body is a fixed run of six states,
// each overridable: load (the talk window, the portraits and, when named, the
// demo map's set and scroll files), initialise (the map's scroll, its four
// object layers, the camera at "Start0" and a fresh demo controller that
// boots the map's events), update (the script plays), finalise (the events
// hear the scene-exit notice and end), unload (the map is released) and
// change scene. The fades between the states last one frame.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/flow/cScene.h"

class QelScroll;
class QelSetLayer;

class cSceneDemoBase : public cScene {
  QEL_DECLARE_SCENE_DTI(cSceneDemoBase)
 public:
  static constexpr uint32_t kDefaultMapId = 0x900002d;
  static constexpr int32_t kScrollLayer = 30;
  static constexpr int32_t kSetLayerCount = 4;
  static constexpr const char* kSpriteFiles =
      "Window.osb|Face01_01.osb|Face01_02.osb|Face01_03.osb|Face02_01.osb|Face02_02.osb|Face02_03.osb|"
      "Face02_04.osb|Face02_05.osb|Face03_01.osb|Face04_01.osb|Face05_01.osb|Face05_02.osb|Face06_01.osb|"
      "Face07_01.osb|Face07_02.osb|Face08_01.osb|Face09_01.osb|Face10_01.osb|Face11_01.osb|Face12_01.osb";
  static constexpr const char* kFadeFile = "Fade.osb";
  // Where restoreSlotAfterEnding and the bad ending put the planet-map ship.
  static constexpr float kEndingShipX = 1368.0f, kEndingShipY = 840.0f;

  cSceneDemoBase(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cSceneDemoBase() override;

  virtual uint32_t getDemoBootFlags() { return 0; }
  virtual const char* getSetFileName() { return nullptr; }
  virtual const char* getScrollMapFileName() { return nullptr; }
  virtual uint32_t getDemoMapId() { return kDefaultMapId; }
  virtual bool coSceneState_Load(QEL_CO_PARAMS);
  virtual bool coSceneState_Initialize(QEL_CO_PARAMS);
  virtual bool coSceneState_Update(QEL_CO_PARAMS);
  virtual bool coSceneState_Finalize(QEL_CO_PARAMS);
  virtual bool coSceneState_Unload(QEL_CO_PARAMS);
  virtual bool coSceneState_ChangeScene(QEL_CO_PARAMS);

  bool sceneMain(QEL_CO_PARAMS) override;

  // Removes the top stack entry and the one below it (at most two) and
  // resumes the entry then on top with the removed top's type.
  void returnToPreviousScene();
  // The current slot's saved game back in the game manager, its play time
  // kept and its ending mark set.
  void restoreSlotAfterEnding();

  // Shared by the update states: the game's demo controller (made when
  // missing) has demo flag `bit` set.
  bool demoFlagSet(int32_t bit);
  // Asks the demo controller to start the event; false (logged) when no
  // task started it, so nothing will raise the flag the scene waits for.
  bool requestDemoEvent(int32_t number);
  // Pushes the named scene over this one, suspending it; a class the
  // registry does not know is logged and the game returns to the title.
  // False then.
  bool pushNamedScene(const char* name);
  // Replaces this scene by the named one, or by the title as above.
  void changeNamedScene(const char* name);

  // Creates object layer i of the four into mSetLayers[i] (null when the
  // context cannot make it).
  void addLayer(int32_t i);

  QelTSharedPointer<QelScroll> mScroll;
  QelTSharedPointer<QelSetLayer> mSetLayers[kSetLayerCount];
  QelVec3 mStartPos;
  int32_t mGuestFlag = 0;
  // A map file that could not be read ends the cut-scene: the states from
  // initialise to unload are skipped and the change-scene state runs.
  bool mLoadFailed = false;
};
