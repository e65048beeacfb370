// The stage scene's tables and its initialisation: the area's files, the
// descent shown on a game's first stage and the planet's stage maps.
#include "game/scenes/cSceneStage.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/platform/resource/QelResUpdater.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/hud/cHudBossBase.h"
#include "game/hud/cHudButton.h"
#include "game/hud/cHudStartDemo.h"
#include "game/menus/cHudGameMenu.h"
#include "game/menus/cHudMiniMap.h"
#include "game/scenes/cResUpdaterLoadMap.h"
#include "game/scenes/cSceneAppCalls.h"

QEL_DEFINE_SCENE_DTI(cSceneStage, cSceneSub)

namespace {

struct AreaRow {
  const char* key;
  uint32_t music;  // 0: none
};
constexpr uint32_t kNoMusic = 0;
constexpr AreaRow kAreas[cSceneStage::kAreaCount] = {
    {"test_s", 0xf35d06a9},   {"test_t", 0xf35d06a9},   {"a_s00", 0xf35d06a9},    {"a_t00", 0x08dfd8fb},
    {"b_s00", 0x0aec203a},    {"b_t00", 0xa96b7d1c},    {"c_s00", 0x227b39cb},    {"c_t00", 0x49f7213d},
    {"d_s00", kNoMusic},      {"d_t00", kNoMusic},      {"e_s00", 0x51996ced},    {"e_t00", 0x8b0e697f},
    {"f_s00", 0x6928867e},    {"f_t00", 0x2b9a0da0},    {"g_s00", 0xc65c2206},    {"g_t00", 0xc65c2206},
    {"omega_s00", 0x3d306c97}, {"omega_t00", 0xd082d2c9}, {"a_sub_00", kNoMusic},   {"a_sub_01", kNoMusic},
    {"a_sub_02", kNoMusic},   {"b_sub_00", kNoMusic},   {"b_sub_01", kNoMusic},   {"b_sub_02", kNoMusic},
    {"b_sub_03", kNoMusic},   {"c_sub_00", kNoMusic},   {"c_sub_01", kNoMusic},   {"c_sub_02", kNoMusic},
    {"c_sub_03", kNoMusic},   {"d_sub_00", kNoMusic},   {"d_sub_01", kNoMusic},   {"d_sub_02", kNoMusic},
    {"d_sub_03", kNoMusic},   {"e_sub_00", kNoMusic},   {"e_sub_01", kNoMusic},   {"e_sub_02", kNoMusic},
    {"f_sub_00", kNoMusic},   {"f_sub_01", kNoMusic},   {"g_sub_01", 0xc65c2206}, {"g_sub_02", 0xc65c2206},
    {"g_sub_03", 0xc65c2206}, {"g_sub_04", 0xddeb3b97}, {"f_s00", 0x6928867e},    {"f_t00", 0x2b9a0da0},
    {"d_sub_srm", kNoMusic},
};
constexpr int32_t kMusicSub = 0x8000;

struct PlanetRow {
  const char* sprite;
  const char* cloud;
  const char* background;
};
constexpr PlanetRow kPlanets[cSceneStage::kPlanetRows] = {
    {"Planet_A.osb", "Descent_Cloud_A.osb", "Descent_BG_A.osb"},
    {"Planet_A.osb", "Descent_Cloud_A.osb", "Descent_BG_A.osb"},
    {"Planet_B.osb", "Descent_Cloud_B.osb", "Descent_BG_B.osb"},
    {"Planet_C.osb", "Descent_Cloud_C.osb", "Descent_BG_C.osb"},
    {"Planet_D.osb", "Descent_Cloud_D.osb", "Descent_BG_D_Mid01.osb"},
    {"Planet_E.osb", "Descent_Cloud_E.osb", "Descent_BG_E.osb"},
    {"Planet_F.osb", "Descent_Cloud_F.osb", "Descent_BG_F_01.osb"},
    {"Planet_G.osb", "Descent_Cloud_G.osb", "Descent_BG_G.osb"},
    {"Planet_Omega.osb", "Descent_Cloud_G.osb", "Descent_BG_G.osb"},
};

// The descent backgrounds of the sub-areas: the first area number of each
// run, its letter and its count.
struct SubAreaRun {
  uint32_t first;
  char letter;
  uint32_t count;
};
constexpr SubAreaRun kSubAreaRuns[] = {{18, 'A', 3}, {21, 'B', 4}, {25, 'C', 4}, {29, 'D', 4},
                                       {33, 'E', 3}, {36, 'F', 2}, {38, 'G', 3}};

// The game flag that unlocks the take-off skip of each planet; 0 none.
constexpr int32_t kPlanetSkipFlags[cSceneStage::kPlanetRows] = {0, 96, 107, 119, 125, 131, 142, 157, 0};

constexpr const char* kDescentStar = "Descent_Star.osb";
constexpr const char* kDescentVehicle = "Descent_G-Vantor.osb";
constexpr uint32_t kDescentSounds[] = {0x43b28071, 0x7314feea, 0xc1b0101a};
constexpr float kDescentSoundTimes[] = {330.0f, 220.0f, 79.0f};
constexpr uint32_t kDescentLastSoundArea = 0x7000029;

cSceneStage::Hooks& hookStore() {
  static cSceneStage::Hooks h;
  return h;
}

void appendQel(cNameList& list, std::vector<QelString>& names) {
  for (QelString& n : names) list.push_back(n.toStdString());
}

// Detaches the descent's sequences when the display's frame goes.
struct SeqListHold {
  SeqListHold() = default;
  SeqListHold(const SeqListHold&) = delete;
  SeqListHold& operator=(const SeqListHold&) = delete;
  ~SeqListHold() {
    for (auto& s : seqs)
      if (QelObjSeq* seq = s.get()) seq->detach();
  }
  std::vector<QelTWeakPointer<QelObjSeq>> seqs;
};

}  // namespace

void cSceneStage::setHooks(const Hooks& h) { hookStore() = h; }
const cSceneStage::Hooks& cSceneStage::hooks() { return hookStore(); }

cSceneStage::cSceneStage(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
    : cSceneSub(owner, window, params, previous), mParams(dynamic_cast<cSceneStageParams*>(params)) {
  if (mParams) {
    mAreaCode = static_cast<uint32_t>(mParams->mAreaCode);
    mEntryMode = mParams->mEntryMode;
  } else {
    mAreaCode = cGameManager::kFirstArea;
  }
}

cGameManager* cSceneStage::game() const {
  cApplication* app = getApplication();
  return app ? app->getGameManager() : nullptr;
}

bool cSceneStage::appKeyTrigger(int32_t key) const {
  const cApplication* app = getApplication();
  return app && app->isKeyTrigger(key);
}

int32_t cSceneStage::pilotKind() const {
  const cGameManager* g = game();
  return g ? g->playerKind() / 3 : 0;
}

// ---- Tables ----

int32_t cSceneStage::areaRow(uint32_t areaNumber) {
  return areaNumber < static_cast<uint32_t>(kAreaCount) ? static_cast<int32_t>(areaNumber) : 0;
}

std::string cSceneStage::setFileName(uint32_t areaNumber, int32_t variant) {
  const int32_t row = areaRow(areaNumber);
  const std::string key = kAreas[row].key;
  if (row <= 1) return "set_" + key + ".stb";
  if (variant == 1) return "set_" + key + "_hard.stb";
  if (variant == 2) return "set_skarle_" + key + ".stb";
  return "set_" + key + ".stb";
}

cScene::BGMPair cSceneStage::areaMusic(uint32_t areaNumber) {
  const AreaRow& row = kAreas[areaRow(areaNumber)];
  if (row.music == kNoMusic) return {-1, -1};
  return {static_cast<int32_t>(row.music), kMusicSub};
}

int32_t cSceneStage::planetRow(int32_t planet) {
  if (planet >= 0 && planet < kPlanetRows) return planet;
  static std::set<int32_t> logged;
  if (logged.insert(planet).second)
    std::fprintf(stderr, "Planet number %d has no row in the stage's planet tables; row 0 is used\n",
                 static_cast<int>(planet));
  return 0;
}

const char* cSceneStage::planetSpriteFile(int32_t planet) { return kPlanets[planetRow(planet)].sprite; }

const char* cSceneStage::descentCloudFile(int32_t planet) { return kPlanets[planetRow(planet)].cloud; }

std::string cSceneStage::descentBackgroundFile(int32_t planet, uint32_t areaNumber) {
  for (const SubAreaRun& run : kSubAreaRuns) {
    if (areaNumber < run.first || areaNumber >= run.first + run.count) continue;
    char name[40];
    std::snprintf(name, sizeof name, "Descent_BG_%c_Mid%02u.osb", run.letter,
                  static_cast<unsigned>(areaNumber - run.first + 1));
    return name;
  }
  if (areaNumber == 41) return "Descent_BG_G.osb";
  if (areaNumber == 42 || areaNumber == 43) return "Descent_BG_F_02.osb";
  if (areaNumber == 44) return "Descent_BG_D_Mid01.osb";
  return kPlanets[planetRow(planet)].background;
}

void cSceneStage::addAreaResources(int32_t planet, int32_t view, uint32_t areaNumber, cNameList& list) {
  const bool side = view == 0;
  switch (planet) {
    case 1:
      list.emplace_back("Set99_01.osb");
      if (side) list.emplace_back("Set20_01.osb");
      break;
    case 2:
      list.emplace_back("Set99_02.osb");
      list.emplace_back(side ? "Demo_Tolvek.osb" : "Set05_01.osb");
      break;
    case 3: list.emplace_back("Set99_03.osb"); break;
    case 4:
      list.emplace_back("Set99_04.osb");
      if (!side) list.emplace_back("Set05_01.osb");
      break;
    case 5:
      list.emplace_back("Set99_05.osb");
      if (side) list.emplace_back("Set20_01.osb");
      break;
    case 6:
      list.emplace_back("Set99_06.osb");
      if (side) {
        list.emplace_back("Set08_01.osb");
        list.emplace_back("Set20_01.osb");
      }
      break;
    case 7:
      list.emplace_back("Set99_07.osb");
      if (!side) {
        list.emplace_back("Set28_01.osb");
        list.emplace_back("Bs01_02.osb|Bs01_03.osb");
      }
      break;
    case 8:
      list.emplace_back("Set99_08.osb");
      if (side) {
        for (const char* n : {"Mbsf01_01.osb", "Mbse01_01.osb", "Set06_01.osb", "Demo_Hud01.osb|Demo_Hud02.osb|Demo31.osb",
                              "Demo_A-Blast.osb", "Demo_Window.osb|Demo_Window_En.osb"})
          list.emplace_back(n);
      } else {
        list.emplace_back("Emh14_01.osb");
      }
      break;
    default: break;
  }
  if (areaNumber == 40) list.emplace_back("Set05_01.osb");
  if (areaNumber >= 18 && areaNumber <= 41) list.emplace_back("Set99_99.osb");
}

bool cSceneStage::isTakeOffSkippable(uint32_t areaCode) {
  const cGameManager* g = getGameManager();
  auto flag = [g](int32_t f) { return g && g->isGameFlag(f); };
  switch (areaCode) {
    case 0x600000c:
    case 0x601000d: return flag(142);
    case 0x600002a:
    case 0x601002b: return flag(144);
    case 0x7000029: return flag(157);
    default: break;
  }
  const uint32_t area = areaCode & 0xff;
  if (area >= 18 && area <= 41) return true;
  return flag(kPlanetSkipFlags[planetRow(static_cast<int32_t>(areaCode >> 24))]);
}

void cSceneStage::buildResourceList(uint32_t areaCode, int32_t pilotByte, int32_t language, cNameList& sprites,
                                    cNameList& groups) {
  const int32_t kind = pilotByte / 3;
  const bool english = language == 1;
  const int32_t planet = static_cast<int32_t>(areaCode >> 24);
  getPlayerResources(sprites, pilotByte);
  getPlayerSoundGroups(groups, pilotByte, areaCode);
  for (const char* n : {"Cokpit01.osb", "Cokpit01_Pl02.osb", "Icon_Weapon.osb", "Cokpit01_Pl03.osb"})
    sprites.emplace_back(n);
  sprites.emplace_back(english ? "Cokpit02_En.osb" : "Cokpit02.osb");
  if (hooks().selectItemInfo) hooks().selectItemInfo(pilotByte);
  if (hooks().addItemResources) hooks().addItemResources(sprites, kind);
  else sprites.emplace_back(kind == 2 ? "Item_Pl03.osb" : "Item.osb");
  for (const char* n : {"Battle.osb", "EnemyShell.osb", "Set28_01.osb", "Set99_01.osb"}) sprites.emplace_back(n);
  sprites.emplace_back(english ? "Sub_Pl01_Dorran_En.osb|Sub_Pl01_G-Vantor_En.osb|Sub_Pl02_Omelle_En.osb|"
                                 "Sub_Pl02_Lisme_En.osb|Sub_Pl01_Parts.osb|Sub_Pl02_Parts.osb|Icon_Weapon.osb|"
                                 "GraphicText02.osb"
                               : "Sub_Pl01_Dorran.osb|Sub_Pl01_G-Vantor.osb|Sub_Pl02_Omelle.osb|Sub_Pl02_Lisme.osb|"
                                 "Sub_Pl01_Parts.osb|Sub_Pl02_Parts.osb|Icon_Weapon.osb|GraphicText02.osb");
  std::vector<QelString> hud;
  if (kind == 2) cHudGameMenu::addResources(hud, kind, language);
  appendQel(sprites, hud);
  if (areaCode == 0x8000010 && kind < 2) {
    sprites.emplace_back(cHudMiniMap::getResourceList(0).c_str());
    sprites.emplace_back(cHudMiniMap::getResourceList(3).c_str());
  } else {
    sprites.emplace_back(cHudMiniMap::getResourceList(pilotByte).c_str());
  }
  sprites.emplace_back(planetSpriteFile(planet));
  hud.clear();
  cHudBossBase::addResources(hud);
  appendQel(sprites, hud);
  sprites.emplace_back("Warning_Frame.osb|Warning_Text.osb");
  sprites.emplace_back("Popup.osb|Cursor.osb|black.osb");
  hud.clear();
  cHudStartDemo::addResources(hud, kind);
  appendQel(sprites, hud);
  sprites.emplace_back("Timer.osb");
  hud.clear();
  cHudButton::addResources(hud);
  appendQel(sprites, hud);
  sprites.emplace_back(
      "Window.osb|Face01_01.osb|Face01_02.osb|Face01_03.osb|Face02_01.osb|Face02_02.osb|Face02_03.osb|"
      "Face02_04.osb|Face02_05.osb|Face03_01.osb|Face04_01.osb|Face05_01.osb|Face05_02.osb|Face06_01.osb|"
      "Face07_01.osb|Face07_02.osb|Face08_01.osb|Face09_01.osb|Face10_01.osb|Face11_01.osb|Face12_01.osb");
  for (const char* n : {"Fade.osb", "GraphicText01.osb", "parts.osb"}) sprites.emplace_back(n);
  addAreaResources(planet, static_cast<int32_t>((areaCode >> 16) & 0xff), areaCode & 0xff, sprites);
}

// ---- Initialisation ----

bool cSceneStage::sceneSubInit(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cNameList sprites; cNameList tables; cNameList groups; bool loaded = false; bool takeOff = false;
                cResUpdaterLoadMap::SPtr mapLoader; cNameList mapFiles; size_t mapIndex = 0; int32_t kind = 0;
                QelResUpdaterLoadSTB::SPtr setLoader; QelResSetData::SPtr set;
                QelResUpdaterLoadSCB::SPtr scrollLoader; QelResScroll::SPtr scroll;);
  QEL_CO_BEGIN();
  {
    const bool top = ((mAreaCode >> 16) & 0xff) == 1;
    setupMapCodeTable(top);
    context().mInputLock = true;
    cGameManager* g = game();
    if (g) g->initMap();
    const int32_t planet = static_cast<int32_t>(mAreaCode >> 24);
    L.kind = pilotKind();
    if (g && planet == 8) g->setGameFlag(kFlagPlanet8, true);
    if (g && (planet == 8 || L.kind == 2 || mAreaCode == 0x400002c)) g->setGameFlag(kFlagTakenOff, true);
    // Without a game manager there is no first stage of a game to take off to.
    if (g && !g->isGameFlag(kFlagTakenOff)) {
      g->setGameFlag(kFlagTakenOff, true);
      L.loaded = false;
      L.takeOff = true;
      startCoroutine(&cSceneStage::sceneTakeOffDemo, new DoneFlagArgs(&L.loaded), kTakeOffPriority);
    } else {
      L.loaded = false;
      L.takeOff = false;
      if (mOwner) mOwner->startFadeIn(1.0f);
    }
  }
  if (!L.takeOff) {
    while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
    startCoroutine(&cSceneSub::sceneDispLoading, new DispLoadingArgs(true, &L.loaded), kLoadingPriority);
  }
  {
    cGameManager* g = game();
    int32_t variant = 0;
    if (L.kind == 2) variant = 2;
    else if (g && ((g->mSlotSummary[0] >> 8) & 0xff) == 2) variant = 1;
    L.setLoader = new QelResUpdaterLoadSTB(setFileName(mAreaCode & 0xff, variant));
    L.set = L.setLoader->resource();
  }
  while (L.set && !L.set->isReady()) QEL_CO_YIELD();
  {
    std::string scrollName;
    if (L.setLoader->status() != QelResUpdater::kStatusLoaded || !L.set || !L.set->data()) {
      // The stage goes on without its objects and markers.
      std::fprintf(stderr, "Stage: the object set \"%s\" could not be loaded\n", L.setLoader->name().c_str());
      mSetFailed = true;
    } else {
      context().mAreaHolder = L.set;
      context().mSetState.mAreaHolder = L.set;
      scrollName = L.set->scrollMapName();
      if (scrollName.empty())
        std::fprintf(stderr, "Stage: the object set \"%s\" names no scroll map\n", L.setLoader->name().c_str());
    }
    if (!scrollName.empty()) {
      L.scrollLoader = new QelResUpdaterLoadSCB(scrollName);
      L.scroll = L.scrollLoader->resource();
    }
  }
  while (L.scroll && !L.scroll->isReady()) QEL_CO_YIELD();
  if (L.scrollLoader && L.scrollLoader->status() == QelResUpdater::kStatusLoaded && L.scroll) {
    QelScrollArea::SPtr area(new QelScrollArea);
    area->mScroll = L.scroll;
    context().mScroll.mArea = area;
  } else {
    if (L.scrollLoader)
      std::fprintf(stderr, "Stage: the scroll map \"%s\" could not be loaded\n", L.scrollLoader->name().c_str());
    mScrollFailed = true;
  }
  L.setLoader.reset();
  L.scrollLoader.reset();
  {
    cGameManager* g = game();
    if (g) {
      g->mWarp->setupForMap();
      g->mAreaCode = mAreaCode;
      // Planet F's two large planets share their maps: the area entered
      // last says which of the two a take-off goes back to.
      if (mAreaCode == 0x600002a || mAreaCode == 0x601002b) g->mPlanet6Map = 1;
      else if (mAreaCode == 0x600000c || mAreaCode == 0x601000d) g->mPlanet6Map = 0;
      g->setStartPosition(mEntryMode);
    }
    const uint32_t view = (mAreaCode >> 16) & 0xff;
    if (g && view == 0) {
      const uint32_t warpValue = [g] {
        uint32_t v;
        std::memcpy(&v, g->mResume + cGameManager::kResValue, 4);
        return v;
      }();
      float shift = 0.0f;
      if (L.kind == 2 && mAreaCode == 0x500000a && warpValue == 2) shift = 32.0f;
      if (L.kind != 2 && (mAreaCode == 0x1000002 || mAreaCode == 0x2000004) && warpValue == 3) shift = -32.0f;
      if (shift != 0.0f)
        g->setParkedVehicle(g->mStartPos[0] + shift, g->mStartPos[1], g->mStartPos[2], 0, mAreaCode);
    }
    if (g && mAreaCode == 0x8000010 && g->isGameFlag(28)) {
      g->mStartPos[0] = 17185.0f;
      g->mStartPos[1] = 272.0f;
      g->mStartPos[2] = 0.0f;
      g->mStartFacing = 1.0f;
      if (g->pilotSet() <= 1) g->switchPilot(0);
    }
    if (g) applyMapEntryKind(g->playerKind(), mAreaCode, mEntryMode);
    const int32_t pilotByte = g ? g->playerKind() : 0;
    L.sprites.clear();
    L.groups.clear();
    buildResourceList(mAreaCode, pilotByte, cSceneAppCalls::language(getApplication()), L.sprites, L.groups);
    L.tables = {"txt_info.tb2"};
  }
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs(L.sprites));
  QEL_CO_CALL_ARGS(loadTB2List, new NameListArgs(L.tables));
  QEL_CO_CALL_ARGS(loadBIGRPList, new NameListArgs(L.groups));
  QEL_CO_CALL_ARGS(sceneSoundLoad, new SoundLoadArgs(planetRow(static_cast<int32_t>(mAreaCode >> 24))));
  mMapList.clear();
  L.mapFiles.clear();
  getPlanetMapFiles(planetRow(static_cast<int32_t>(mAreaCode >> 24)), pilotKind(), L.mapFiles);
  L.mapIndex = 0;
  while (L.mapIndex < L.mapFiles.size()) {
    if (!L.mapLoader) L.mapLoader = new cResUpdaterLoadMap(L.mapFiles[L.mapIndex], cResUpdaterLoadMap::kAsTask);
    if (!L.mapLoader->isDone()) {
      QEL_CO_YIELD();
      continue;
    }
    mMapList.push_back(L.mapLoader->result());
    L.mapLoader.reset();
    ++L.mapIndex;
  }
  if (L.takeOff) {
    while (!L.loaded) QEL_CO_YIELD();
  } else {
    L.loaded = true;
    if (mOwner) mOwner->startFadeOut(1.0f);
    while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
    stopCoroutines(kLoadingPriority);
  }
  mPauseMenuState = 1;
  QEL_CO_END();
}

// ---- The descent ----

bool cSceneStage::sceneTakeOffDemo(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool finished = false;);
  QEL_CO_BEGIN_ARGS(DoneFlagArgs);
  startCoroutine(&cSceneStage::sceneDispLoadingGVantor, new DescentArgs(mAreaCode, true, &L.finished),
                 kLoadingPriority);
  if (mOwner) mOwner->startFadeIn(kDefaultFadeFrames);
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  playBGM(0.0f, kTakeOffMusic, kMusicSub);
  while (!L.finished) {
    // The application's keys: the scene's input is locked while it loads.
    if (appKeyTrigger(kKeyDecide) || appKeyTrigger(kKeySkip))
      if (isTakeOffSkippable(mAreaCode)) break;
    QEL_CO_YIELD();
  }
  stopBGM(30.0f);
  if (mOwner) mOwner->startFadeOut(kDefaultFadeFrames);
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  L.finished = true;
  if (A.doneFlag) *A.doneFlag = true;
  stopCoroutines(kLoadingPriority);
  QEL_CO_END();
}

bool cSceneStage::sceneDispLoadingGVantor(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(SeqListHold seqs; QelTWeakPointer<QelObjSeq> background; float timer = 0.0f; bool played[3] = {};
                bool finished = false;);
  QEL_CO_BEGIN_ARGS(DescentArgs);
  if (A.loadFiles)
    QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({descentCloudFile(static_cast<int32_t>(A.areaCode >> 24)),
                                                    descentBackgroundFile(static_cast<int32_t>(A.areaCode >> 24),
                                                                          A.areaCode & 0xff),
                                                    kDescentVehicle, kDescentStar}));
  {
    const int32_t planet = static_cast<int32_t>(A.areaCode >> 24);
    const std::string background = descentBackgroundFile(planet, A.areaCode & 0xff);
    const std::pair<std::string, const char*> parts[] = {{descentCloudFile(planet), "Descent_BG"},
                                                         {kDescentStar, "Star"},
                                                         {background, "Planet"},
                                                         {kDescentVehicle, "G-Vantor"}};
    for (const auto& [file, track] : parts) {
      QelObjSeq* seq = createObjSeq(file.c_str());
      seq->playTrack(hashName(track), "main", true);
      L.seqs.seqs.push_back(seq);
      if (file == background) L.background = seq;
    }
  }
  L.timer = kDescentFrames;
  for (;;) {
    if ((A.doneFlag && *A.doneFlag) || L.timer <= 0.0f) {
      if (A.doneFlag) *A.doneFlag = true;
      L.finished = true;
      QEL_CO_RETURN();
    }
    L.timer -= getTimeStep();
    for (size_t i = 0; i < 3; ++i) {
      if (L.played[i] || L.timer > kDescentSoundTimes[i]) continue;
      L.played[i] = true;
      if (i == 2 && A.areaCode != kDescentLastSoundArea) continue;
      playSE(kDescentSounds[i], kTrackedSoundGroup);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
