#pragma once
// The scene in which a stage is played: one area of a planet, side view or
// top view. Its initialisation loads the area's packages, tables, sound
// groups, object set, scroll map and the planet's stage maps, behind the
// loading indicator or, on the first stage of a game, the descent; its main
// step builds the playable stage (scroll, player, cockpit, set layers),
// boots the area's events and runs the stage with its play-time counter,
// music ducking, auto-saves and menus until an exit code is set; its exit
// replaces it with the scene the code chooses.
#include <cstdint>
#include <list>
#include <string>

#include "game/flow/cGameFunctions.h"
#include "game/scenes/cResMiniMapData.h"
#include "game/scenes/cSceneGameParams.h"
#include "game/scenes/cSceneSub.h"

class QelScroll;
class cGameManager;
class cHudGameMenu;
class cPlWork;
struct QelVec3;

class cSceneStage : public cSceneSub {
  QEL_DECLARE_SCENE_DTI(cSceneStage)
 public:
  using SPtr = QelTSharedPointer<cSceneStage>;
  static constexpr int32_t kAreaCount = 45;
  static constexpr int32_t kPlanetRows = 9;
  static constexpr uint32_t kTakeOffPriority = 385;
  static constexpr uint32_t kPlayTimePriority = 144;
  static constexpr uint32_t kScreenCheckPriority = 0;
  static constexpr uint32_t kMusicPriority = 385;
  static constexpr float kDescentFrames = 720.0f;
  // 100 hours of 60 frames.
  static constexpr float kMaxPlayTime = 21600000.0f;
  static constexpr int32_t kTakeOffMusic = static_cast<int32_t>(0x202ff7dbu);
  static constexpr int32_t kScrollLayer = 30, kPlayerLayer = 4, kCockpitLayer = 18, kPauseScreenLayer = 20;
  // Logical keys.
  static constexpr int32_t kKeyPause = 35, kKeyDecide = 36, kKeySkip = 38, kKeyGameMenu = 39;
  // Game flags the stage reads and writes.
  static constexpr int32_t kFlagPlanet8 = 46, kFlagTakenOff = 685, kFlagPauseForPilot = 38;

  // Exit codes, as set through the demo flags' bits 0 to 4.
  enum ExitCode : int32_t { kExitNone = 0, kExitRetry = 1, kExitWarp = 2, kExitPlanetMap = 4, kExitEnding = 6,
                            kExitSpecial = 7 };

  // What the stage asks of parts built elsewhere. Each may be null: the
  // stage then goes on without it.
  struct Hooks {
    // The wormhole gimmick at the position with its value.
    void (*createWormhole)(const QelVec3& position, float value) = nullptr;
    // The item-kind info for the pilot byte, and the item package.
    void (*selectItemInfo)(int32_t pilotByte) = nullptr;
    void (*addItemResources)(cNameList& list, int32_t pilotKind) = nullptr;
  };
  static void setHooks(const Hooks& hooks);
  static const Hooks& hooks();

  cSceneStage(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cSceneStage() override;

  // The object as a stage scene (this class or one derived from it), else null.
  static cSceneStage* dtiCast(QelObjectBase* object) {
    return qelKindOf(object, &sDTI) ? static_cast<cSceneStage*>(object) : nullptr;
  }

  void sceneEnd() override;
  bool sceneSubInit(QEL_CO_PARAMS) override;
  bool sceneSubMain(QEL_CO_PARAMS) override;
  bool sceneSubExit(QEL_CO_PARAMS) override;
  virtual bool sceneTimer(QEL_CO_PARAMS);
  struct DoneFlagArgs : QelCoArgs {
    explicit DoneFlagArgs(bool* doneFlag) : doneFlag(doneFlag) {}
    bool* doneFlag;
  };
  virtual bool sceneTakeOffDemo(QEL_CO_PARAMS);
  struct DescentArgs : QelCoArgs {
    DescentArgs(uint32_t areaCode, bool loadFiles, bool* doneFlag)
        : areaCode(areaCode), loadFiles(loadFiles), doneFlag(doneFlag) {}
    uint32_t areaCode;
    bool loadFiles;
    bool* doneFlag;
  };
  bool sceneDispLoadingGVantor(QEL_CO_PARAMS);

  // The running stage's coroutines.
  struct LayerListArgs : QelCoArgs {
    explicit LayerListArgs(std::list<QelTSharedPointer<QelSetLayer>>* layers) : layers(layers) {}
    std::list<QelTSharedPointer<QelSetLayer>>* layers;
  };
  bool initSceneLayerLoad(QEL_CO_PARAMS);
  bool sceneUpdatePlayTime(QEL_CO_PARAMS);
  bool sceneControllBGM(QEL_CO_PARAMS);
  bool sceneScreenCheck(QEL_CO_PARAMS);
  bool sceneMenu(QEL_CO_PARAMS);
  bool sceneGameMenu(QEL_CO_PARAMS);
  bool sceneWarpMenu(QEL_CO_PARAMS);

  QelScroll* createStageScroll() { return createStageScrollOn(*this); }
  // The scroll of the loaded map on the scene's scroll layer, following its camera.
  static QelScroll* createStageScrollOn(cScene& scene);
  cPlWork* createStagePlayer(const QelVec3& startPos, bool landOnFloor);
  void refillPilotGauges(int32_t pilotKind);
  void playAreaBGM(uint32_t areaCode);
  void checkExitRequest();
  void setExitCode(int32_t code);
  // The sound engine's music fader (A) and effects fader (B).
  static void setFaderA(float volume, float frames);
  static void setFaderB(float volume, float frames);

  // The tables.
  // The row of the area number: its own below 45, row 0 beyond.
  static int32_t areaRow(uint32_t areaNumber);
  // Variant 0 normal, 1 hard, 2 the third pilot set.
  static std::string setFileName(uint32_t areaNumber, int32_t variant);
  // The area's music (id, sub id); (-1, -1) for none.
  static BGMPair areaMusic(uint32_t areaNumber);
  // The row of the planet number: its own from 0 to 8; any other number
  // (a damaged save) takes row 0, named once in the log.
  static int32_t planetRow(int32_t planet);
  static const char* planetSpriteFile(int32_t planet);
  static const char* descentCloudFile(int32_t planet);
  static std::string descentBackgroundFile(int32_t planet, uint32_t areaNumber);
  static void addAreaResources(int32_t planet, int32_t view, uint32_t areaNumber, cNameList& list);
  static bool isTakeOffSkippable(uint32_t areaCode);
  // Every sprite file the stage loads, in order; the sound groups go to
  // `groups`.
  static void buildResourceList(uint32_t areaCode, int32_t pilotByte, int32_t language, cNameList& sprites,
                                cNameList& groups);

  // Not owned; null when the scene was made without parameters.
  cSceneStageParams* mParams;
  uint32_t mAreaCode = 0;
  int32_t mEntryMode = 0;
  int32_t mExitCode = kExitNone;
  std::list<cResMiniMapData::SPtr> mMapList;
  uint8_t mPauseMenuState = 0;
  bool mMenuOpen = false;
  bool mWarpMenuRequest = false;
  // Set once the stage runs: its events booted and the menu check started.
  bool mRunning = false;
  // Non-zero while no warp may be requested (0 = warps allowed).
  uint8_t mWarpForbidden = 0;
  // What init left for the main step: the set and scroll files that failed.
  bool mSetFailed = false, mScrollFailed = false;
  // The scene to come that the exit asked for, and whether it could be made.
  std::string mNextScene;
  bool mNextSceneRefused = false;

 private:
  enum MenuChoice : int32_t { kMenuNone, kMenuPause, kMenuGame, kMenuWarp };
  // Which menu this frame's keys open in sceneScreenCheck.
  int32_t screenCheckChoice();
  cHudGameMenu* createPauseScreen();
  cGameManager* game() const;
  int32_t pilotKind() const;
  bool appKeyTrigger(int32_t key) const;
};
