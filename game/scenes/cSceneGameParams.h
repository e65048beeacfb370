#pragma once
// The parameter records the in-game scenes hand to one another through the
// scene manager. Area codes: the top byte is the planet (1 to 8, 0 the test
// areas), the second the view (0 side, 1 top), the low byte the area number.
#include <cstdint>

#include "game/flow/cSceneDTI.h"

// What the file-select scene gives the game root scene.
class cSceneGameParams : public cSceneParams {
  QEL_DECLARE_DTI(cSceneGameParams)
 public:
  using SPtr = QelTSharedPointer<cSceneGameParams>;
  // A new game: the slot holds no saved data.
  bool mNewGame = false;
};

// Read by the stage scene.
class cSceneStageParams : public cSceneParams {
  QEL_DECLARE_DTI(cSceneStageParams)
 public:
  using SPtr = QelTSharedPointer<cSceneStageParams>;
  // How the stage is entered.
  enum EntryMode : int32_t {
    kEntryStart = 0,    // at the area's start marker
    kEntryResume = 1,   // at the resume point
    kEntryWarp = 2,     // arriving through a warp
    kEntryStartKeepFacing = 3,
    kEntryStartExtra = 5,
    kEntrySpecial = 7,  // the special entry into area 0x8000010
  };
  int32_t mAreaCode = 0;
  int32_t mEntryMode = kEntryStart;
  // Cleared by every creator.
  bool mReserved = false;
};

// Read by the stage-select scene.
class cSceneStageSelectParams : public cSceneParams {
  QEL_DECLARE_DTI(cSceneStageSelectParams)
 public:
  using SPtr = QelTSharedPointer<cSceneStageSelectParams>;
  enum Mode : int32_t { kModeStart = 0, kModeFromStage = 1, kModeResume = 2 };
  // The planet-map number under the cursor at start.
  int32_t mPlanet = 1;
  int32_t mSecond = 0;
  float mShipPos[3] = {0.0f, 0.0f, 0.0f};
  int32_t mMode = kModeStart;
  // Low byte set: the stage-select scene saves once it has set up.
  int32_t mAutoSave = 0;
};

// Filled by the in-game menu, read by the stage after the menu closes.
class cSceneGameMenuParams : public cSceneSubParams {
  QEL_DECLARE_DTI(cSceneGameMenuParams)
 public:
  using SPtr = QelTSharedPointer<cSceneGameMenuParams>;
  enum Result : int32_t { kResume = 0, kQuitToTitle = 1, kRetry = 2 };
  int32_t mCursorRow = 0;
  int32_t mResult = kResume;
};

// The warp destination scene writes the chosen warp point (-1: cancelled)
// into the record itself, which the caller holds by reference count, so a
// caller that has gone is never written through. A caller that wants no
// answer clears mTakesResult.
class cSceneWarpParams : public cSceneParams {
  QEL_DECLARE_DTI(cSceneWarpParams)
 public:
  using SPtr = QelTSharedPointer<cSceneWarpParams>;
  int32_t mDestination = -1;
  bool mTakesResult = true;
};
