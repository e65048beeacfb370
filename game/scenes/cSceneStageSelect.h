#pragma once
// The planet map between stages: the ship flies over a scrolling star map
// whose object set places the planets, the warp holes and the invisible
// walls. What the ship touches writes itself into the scene as this
// frame's selection; the decide key lands on a planet or takes a warp
// hole, the info key opens the panel of what is touched. The scene also
// shows newly revealed planets, starts the ambush in the fourth region and
// keeps the game manager's cosmos id and zone up to date. It leaves only by
// replacing itself with a stage.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelString.h"
#include "game/menus/cStageSelectView.h"
#include "game/scenes/cSceneGameParams.h"
#include "game/scenes/cSceneSub.h"

class QelScroll;
class cGameManager;
class cHudStageSelectBtnInfo;
class cPlSpaceShip;
class cEventStateControl;

class cSceneStageSelect : public cSceneSub, public cStageSelectView {
  QEL_DECLARE_SCENE_DTI(cSceneStageSelect)
 public:
  static constexpr int32_t kLargePlanets = 8, kMediumPlanets = 24, kWarpRows = 14;
  static constexpr int32_t kShipLayer = 4, kHudLayer = 19, kScrollLayer = 30;
  static constexpr uint32_t kCosmosPriority = 128, kAutoSavePriority = 1;
  static constexpr int32_t kMusic = 0x411b8bcb, kMusicSub = 0x8000;
  static constexpr uint32_t kDecideSound = 0x6c8c2638, kSoundWord = 0x8001;
  static constexpr int32_t kKeyDecide = 36, kKeyCancel = 37, kKeyInfo = 10;
  // Events of the map's script: the way is closed; the talk after the ambush.
  static constexpr int32_t kEventClosed = 11, kEventAmbush = 30;
  // Game flags: the ambush is off while 10 is set; region i reached is 38 + i.
  static constexpr int32_t kFlagNoAmbush = 10, kFlagRegionBase = 38, kFlagLockBase = 248;
  static constexpr int32_t kFlagShownBase = 47, kFlagLandedBase = 71, kFlagDueBase = 262;
  static constexpr int32_t kOpenLock = 6;
  static constexpr float kViewHalfWidth = 288.0f, kViewHalfHeight = 192.0f;
  static constexpr float kRegion4X = 1392.0f, kRegion4Y = 2224.0f;

  // Bits of mFlags.
  static constexpr uint32_t kFlagMapWarp = 0x1, kFlagSequence = 0x2;
  enum Request : int32_t { kNoRequest = 0, kAppearance = 1, kMapWarp = 2, kLand = 3, kInfo = 4, kAmbush = 5 };

  struct WarpRow {
    int32_t from, to, third, lock, fifth;
  };
  struct MediumRow {
    const char* name;
    uint32_t areaCode;
    int32_t letter;
    bool topView;
  };

  cSceneStageSelect(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous);
  ~cSceneStageSelect() override;

  static cSceneStageSelect* dtiCast(QelObjectBase* object) {
    return qelKindOf(object, &sDTI) ? static_cast<cSceneStageSelect*>(object) : nullptr;
  }
  // The current scene as the planet map; null for any other.
  static cSceneStageSelect* current();

  // The tables. Out of range: the area of large planet 0, a null row.
  static uint32_t largePlanetArea(int32_t index);
  static const MediumRow* mediumPlanet(int32_t index);
  static const WarpRow* warpRow(int32_t row);
  static int32_t getCosmosId(int32_t n);
  // The region-reached flag of a cosmos id; -1 from 9 up.
  static int32_t regionFlag(int32_t cosmosId);
  // Whether a warp-table row is open by its lock (false for a row without one).
  static bool isWarpRowOpen(int32_t row, const cGameManager* game);
  // Hexadecimal digits read as decimal ones: 0x105 gives 105.
  static int32_t decimalFromHexDigits(int32_t value);

  bool sceneSubInit(QEL_CO_PARAMS) override;
  bool sceneSubMain(QEL_CO_PARAMS) override;
  bool sceneSubExit(QEL_CO_PARAMS) override;
  bool initSceneLayerLoad(QEL_CO_PARAMS);
  bool updateCosmosId(QEL_CO_PARAMS);
  bool sceneLand(QEL_CO_PARAMS);
  bool scenePlWarp(QEL_CO_PARAMS);
  bool sceneInfo(QEL_CO_PARAMS);
  bool scenePlanetAppearance(QEL_CO_PARAMS);
  bool sceneSorrim(QEL_CO_PARAMS);

  bool isPlayerKeyTrigger(int32_t key);
  int32_t getShipZone();
  bool isSelectedPlanetOpen() const override;
  bool checkNewPlanets();
  bool checkSorrimAmbush();
  bool isEventBusy() const;
  void stopMapBGM();
  cPlSpaceShip* createPlayerShip();
  void createHud();
  void registerCameraLimits();
  cPlSpaceShip* ship() const;
  // The selection loop's decision for this frame's keys (steps 4 and 5).
  void readSelectionKeys();

  // ---- cStageSelectView ----
  uint8_t panelKind() const override { return mSelectKind; }
  int32_t selectedPlanetIndex() const override { return mSelectIndex; }
  int32_t selectedWarpIndex() const override { return mSelectWarpIndex; }
  uint32_t stateFlags() const override { return mFlags; }

  cSceneStageSelectParams::SPtr mParams;
  uint8_t mSelectKind = kNothing;
  QelString mWarpDestination;
  int32_t mSelectIndex = 0;
  QelVec3 mSelectPos;
  bool mInfoOpen = false;
  bool mLanding = false;
  int32_t mSelectWarpIndex = -1;
  uint32_t mFlags = 0;
  std::vector<int32_t> mNewPlanets;
  QelTWeakPointer<cPlSpaceShip> mPlayer;
  QelTWeakPointer<cHudStageSelectBtnInfo> mButtonInfo;
  int32_t mAppearZone = 0;
  int32_t mRequest = kNoRequest;
  // A file the map needs could not be loaded: the scene goes back to the title.
  bool mLoadFailed = false;
  QelTWeakPointer<QelScroll> mScroll;

 private:
  cGameManager* game() const;
  cEventStateControl* eventStates() const;
  void request(int32_t r) {
    if (mRequest == kNoRequest) mRequest = r;
  }
  void setCosmosFromShip();
};
