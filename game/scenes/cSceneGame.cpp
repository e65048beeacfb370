/*
 * Turns the new-game flag and the resume data in cGameManager into one scene request, a class name
 * with its parameter record, and pushes it on the scene manager. The new-game flag is tested
 * first, then a non-zero stage word in the resume data leads to the planet map, and otherwise the
 * saved area is entered. The request stays in the scene's members after the push. The two
 * functions at the end use no scene state: one reduces an area code to a planet-map number, the
 * other looks up a name by such a number.
 */
#include "game/scenes/cSceneGame.h"

#include <cstring>

#include "engine/core/task/QelCoroutine.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"

QEL_DEFINE_DTI(cSceneGameParams, cSceneParams)
QEL_DEFINE_DTI(cSceneStageParams, cSceneParams)
QEL_DEFINE_DTI(cSceneStageSelectParams, cSceneParams)
QEL_DEFINE_DTI(cSceneGameMenuParams, cSceneSubParams)
QEL_DEFINE_DTI(cSceneWarpParams, cSceneParams)
QEL_DEFINE_SCENE_DTI(cSceneGame, cSceneSub)

namespace {
// Copies the four bytes out because the resume data is addressed by byte offset and may not be
// aligned for a direct 32-bit read.
uint32_t word(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
}  // namespace

// The cast gives null for missing parameters or another record type, and sceneSubInit then takes
// the scene as a continued game.
cSceneGame::cSceneGame(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
    : cSceneSub(owner, window, params, previous), mParams(dynamic_cast<cSceneGameParams*>(params)) {}

bool cSceneGame::sceneSubInit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  context().mInputLock = true;
  {
    cApplication* app = getApplication();
    cGameManager* game = app ? app->getGameManager() : nullptr;
    if (game) game->initMap();
    // Zero without a game manager, so the planet-map branch below can use game without testing it
    // again.
    const uint32_t resumePlanet = game ? word(game->mResume + cGameManager::kResStageValue) : 0;
    if (mParams && mParams->mNewGame) {
      cSceneStageParams::SPtr p(new cSceneStageParams);
      p->mAreaCode = static_cast<int32_t>(cGameManager::kFirstArea);
      p->mEntryMode = cSceneStageParams::kEntryStart;
      mRequestedScene = kStageScene;
      mRequestedParams = p;
    } else if (resumePlanet != 0) {
      cSceneStageSelectParams::SPtr p(new cSceneStageSelectParams);
      p->mPlanet = static_cast<int32_t>(resumePlanet);
      QelVec3 ship;
      game->getStageSelectPos(ship);
      p->mShipPos[0] = ship.x;
      p->mShipPos[1] = ship.y;
      p->mShipPos[2] = ship.z;
      p->mMode = cSceneStageSelectParams::kModeResume;
      mRequestedScene = kStageSelectScene;
      mRequestedParams = p;
    } else {
      cSceneStageParams::SPtr p(new cSceneStageParams);
      p->mAreaCode = game ? static_cast<int32_t>(word(game->mResume + cGameManager::kResArea))
                          : static_cast<int32_t>(cGameManager::kFirstArea);
      p->mEntryMode = cSceneStageParams::kEntryResume;
      mRequestedScene = kStageScene;
      mRequestedParams = p;
    }
    // The stage-select scene comes with the planet map; until then the
    // manager refuses the name and logs it.
    if (mOwner) mOwner->pushScene(mRequestedScene.c_str(), mRequestedParams.get(), true, false);
  }
  QEL_CO_END();
}

// Only the low byte is tested for the special areas, so their planet byte is ignored: 0x02000012
// is area 18 and gives 9, not 2. Area 16 in 0x08000010 falls through to the top byte and gives 8.
int32_t getPlanetNumber(uint32_t areaCode) {
  const uint32_t area = areaCode & 0xFFu;
  if (area >= 18 && area <= 41) return static_cast<int32_t>(area) - 9;
  if (area == 42 || area == 43) return 33;
  if (area == 44) return 34;
  return static_cast<int32_t>(areaCode >> 24);
}

// No entry has the key 0, so a result of 0 means a miss. Key 4 is absent from the table and misses
// like any number above 34.
int32_t getPlanetName(int32_t key, QelString& outName) {
  struct Entry {
    int32_t key;
    const char* name;
  };
  static constexpr Entry kPlanets[] = {
      {1, "PlanetA"},       {2, "PlanetB"},       {3, "PlanetC"},       {5, "PlanetE"},       {6, "PlanetF1"},
      {7, "PlanetG"},       {8, "PlanetOMEGA"},   {9, "PlanetMidA1"},   {10, "PlanetMidA2"},  {11, "PlanetMidA3"},
      {12, "PlanetMidB1"},  {13, "PlanetMidB2"},  {14, "PlanetMidB3"},  {15, "PlanetMidB4"},  {16, "PlanetMidC1"},
      {17, "PlanetMidC2"},  {18, "PlanetMidC3"},  {19, "PlanetMidC4"},  {20, "PlanetMidD1"},  {21, "PlanetMidD2"},
      {22, "PlanetMidD3"},  {23, "PlanetMidD4"},  {24, "PlanetMidE1"},  {25, "PlanetMidE2"},  {26, "PlanetMidE3"},
      {27, "PlanetMidF1"},  {28, "PlanetMidF2"},  {29, "PlanetMidG1"},  {30, "PlanetMidG2"},  {31, "PlanetMidG3"},
      {32, "PlanetMidG4"},  {33, "PlanetF2"},     {34, "PlanetSorrim"},
  };
  static_assert(sizeof(kPlanets) / sizeof(kPlanets[0]) == 33, "the planet-name table has 33 entries");
  for (const Entry& e : kPlanets) {
    if (e.key != key) continue;
    outName = QelString(e.name);
    return key;
  }
  outName = QelString("PLANET_A");
  return 0;
}
