// The stage scene as the scene manager runs it: what it loads and in which
// order, the descent on a game's first stage, the running stage's counters,
// menus and exit requests, and leaving for the next scene.
#include <cstring>

#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "game/actor/cHudWork.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventStateControl.h"
#include "game/events/cTaskEvent.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cKeyConfig.h"
#include "game/menus/cHudGameMenu.h"
#include "game/menus/cHudMiniMap.h"
#include "game/menus/cHudMiniMapView.h"
#include "game/pause_screen/cHudWorkPauseMenuBase.h"
#include "game/players/cPlSMATerrun.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/scenes/StageTestEnv.h"

namespace {

using Stage = cSceneStage;

constexpr uint32_t kFirstArea = 0x1000002;

float playTime(const cGameManager* g) {
  float t;
  std::memcpy(&t, &g->mSlotSummary[1], 4);
  return t;
}
void setPlayTime(cGameManager* g, float t) { std::memcpy(&g->mSlotSummary[1], &t, 4); }

// The pause menus the stage's menu host asked for, by pilot byte; none is
// made, so each menu ends at once.
std::vector<int32_t>* gPauseRequests = nullptr;
cHudWorkPauseMenuBase* recordPauseMenu(cHudWork*, int32_t pilotByte, int32_t, int32_t, int32_t) {
  gPauseRequests->push_back(pilotByte);
  return nullptr;
}

class SceneStage : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    game->startNewGame();
  }
  // A stage of the first area entered without the descent, running.
  cSceneStage::SPtr playing(int32_t mode = 0, uint32_t area = kFirstArea) {
    game->setGameFlag(Stage::kFlagTakenOff, true);
    cSceneStage::SPtr stage(enter(area, mode));
    EXPECT_TRUE(runUntilPlaying(stage.get()));
    // The area's start fade holds the menus until it has ended.
    EXPECT_TRUE(mEngine->runUntil([&] { return game->mMultilayerFlag.flags().empty(); }, 120, "the start fade"));
    return stage;
  }
};

// ---- Loading ----

TEST_F(SceneStage, TheFirstStageOfAGameShowsTheDescentUntilItEndsThoughTheAreaHasLoaded) {
  cSceneStage::SPtr stage(enter(kFirstArea, 0));
  ASSERT_TRUE(mEngine->runUntil([&] { return !sequences(stage.get(), "Descent_Star.osb").empty(); }, 60,
                                "the descent shows"));
  EXPECT_TRUE(game->isGameFlag(Stage::kFlagTakenOff)) << "set at once, so a retry shows no descent";
  for (const char* package : {"Descent_Cloud_A.osb", "Descent_BG_A.osb", "Descent_G-Vantor.osb"})
    EXPECT_EQ(sequences(stage.get(), package).size(), 1u) << package;
  EXPECT_TRUE(sequences(stage.get(), "GraphicText01.osb").empty()) << "no loading indicator beside it";
  // Left alone the descent lasts 720 frames, well past the loading.
  uint32_t shown = 1;
  ASSERT_TRUE(mEngine->runUntil(
      [&] { return sequences(stage.get(), "Descent_Star.osb").empty() || (++shown, false); }, 800, "the descent ends"));
  EXPECT_GE(shown, 719u);
  EXPECT_LE(shown, 721u);
  EXPECT_EQ(stage->mMapList.size(), 5u);
  ASSERT_TRUE(runUntilPlaying(stage.get(), 60));

  // The planet's five maps in order: only the first exists, the others are
  // empty entries.
  std::vector<bool> present;
  for (const auto& map : stage->mMapList) present.push_back(map.get() != nullptr);
  EXPECT_EQ(present, (std::vector<bool>{true, false, false, false, false}));
  ASSERT_NE(stage->context().mAreaHolder.get(), nullptr);
  EXPECT_EQ(stage->context().mAreaHolder->name(), "set_a_s00.stb");
  ASSERT_NE(stage->context().mScroll.mArea.get(), nullptr);
  EXPECT_NE(stage->context().mScroll.stageScroll(), nullptr);
  EXPECT_EQ(game->mStartPos[0], 120.0f) << "the Start0 marker";
  EXPECT_EQ(game->mStartPos[1], 64.0f);
  EXPECT_EQ(game->getAreaCode(), kFirstArea);
  cWork* player = game->getPlayer();
  ASSERT_NE(player, nullptr) << "the tank";
  EXPECT_EQ(player->mWorkDef & 0xff, 0u);
}

TEST_F(SceneStage, DecideOrTheSkipKeySkipsTheDescentOnlyWhereThePlanetsFlagAllowsIt) {
  struct Case {
    bool planetFlag;
    int32_t key;
    bool skipped;
  };
  const Case cases[] = {{false, kKeyDecide, false}, {true, kKeyDecide, true}, {true, Stage::kKeySkip, true}};
  for (const Case& c : cases) {
    game->startNewGame();
    game->setGameFlag(96, c.planetFlag);
    cSceneStage::SPtr stage(enter(kFirstArea, 0));
    ASSERT_TRUE(mEngine->runUntil([&] { return stage->mMapList.size() == 5; }, 300, "loaded"));
    tap(c.key);
    frames(40);
    EXPECT_EQ(stage->mPauseMenuState == 1, c.skipped) << "flag " << c.planetFlag << " key " << c.key;
    mMgr->popScenes(4);
    frames(2);
  }
}

TEST_F(SceneStage, Planet8NeverTakesOffAndAMissingSetFileIsNamedAndPassedOver) {
  cSceneStage::SPtr stage(enter(0x8000010, 0));
  ASSERT_TRUE(runUntilPlaying(stage.get(), 900));
  EXPECT_TRUE(game->isGameFlag(Stage::kFlagPlanet8));
  EXPECT_TRUE(game->isGameFlag(Stage::kFlagTakenOff));
  EXPECT_TRUE(stage->mSetFailed) << "set_omega_s00.stb is not in the data";
  EXPECT_TRUE(sequences(stage.get(), "Descent_Star.osb").empty());
}

TEST_F(SceneStage, ADamagedScrollMapLeavesTheStageWithoutAScroll) {
  // Without a map the tank falls and never ends its appearance: no start fade wait.
  game->setGameFlag(Stage::kFlagTakenOff, true);
  cSceneStage::SPtr stage(enter(0x0000000, 0));
  ASSERT_TRUE(runUntilPlaying(stage.get()));
  EXPECT_FALSE(stage->mSetFailed);
  EXPECT_TRUE(stage->mScrollFailed);
  EXPECT_EQ(stage->context().mScroll.stageScroll(), nullptr);
}

TEST_F(SceneStage, TheSetVariantFollowsThePilotKindAndTheDifficulty) {
  struct Case {
    int32_t pilotByte;
    uint32_t difficulty;
    const char* set;
  };
  const Case cases[] = {{0, 0, "set_a_s00.stb"}, {0, 2, "set_a_s00_hard.stb"}, {3, 2, "set_a_s00_hard.stb"},
                        {6, 2, "set_skarle_a_s00.stb"}, {6, 0, "set_skarle_a_s00.stb"}};
  for (const Case& c : cases) {
    game->startNewGame();
    game->setPlayerKind(c.pilotByte);
    game->mSlotSummary[0] = c.difficulty << 8;
    cSceneStage::SPtr stage = playing();
    ASSERT_NE(stage->context().mAreaHolder.get(), nullptr) << c.set;
    EXPECT_EQ(stage->context().mAreaHolder->name(), c.set) << "pilot " << c.pilotByte;
    mMgr->popScenes(4);
    frames(2);
  }
}

TEST(StageTables, FileNamesAreaResourcesAndTheTakeOffSkip) {
  EXPECT_EQ(Stage::setFileName(2, 0), "set_a_s00.stb");
  EXPECT_EQ(Stage::setFileName(2, 1), "set_a_s00_hard.stb");
  EXPECT_EQ(Stage::setFileName(2, 2), "set_skarle_a_s00.stb");
  EXPECT_EQ(Stage::setFileName(1, 2), "set_test_t.stb") << "the test areas have one name";
  EXPECT_EQ(Stage::setFileName(60, 0), "set_test_s.stb") << "past the table: row 0";
  EXPECT_EQ(Stage::areaMusic(8), (cScene::BGMPair{-1, -1}));
  EXPECT_EQ(Stage::areaMusic(41).first, static_cast<int32_t>(0xddeb3b97u));

  struct Resources {
    int32_t planet, view;
    uint32_t area;
    std::vector<std::string> names;
  };
  const Resources resources[] = {
      {1, 0, 2, {"Set99_01.osb", "Set20_01.osb"}},
      {1, 1, 3, {"Set99_01.osb"}},
      {7, 0, 40, {"Set99_07.osb", "Set05_01.osb", "Set99_99.osb"}},
      {3, 0, 27, {"Set99_03.osb", "Set99_99.osb"}},
      {2, 1, 42, {"Set99_02.osb", "Set05_01.osb"}},
  };
  for (const Resources& r : resources) {
    cNameList list;
    Stage::addAreaResources(r.planet, r.view, r.area, list);
    EXPECT_EQ(list, r.names) << "area " << r.area;
  }
  EXPECT_EQ(Stage::descentBackgroundFile(3, 27), "Descent_BG_C_Mid03.osb");
  EXPECT_EQ(Stage::descentBackgroundFile(6, 43), "Descent_BG_F_02.osb");
  EXPECT_EQ(Stage::descentBackgroundFile(4, 9), "Descent_BG_D_Mid01.osb");
  // A planet number from a damaged save takes row 0 rather than reading past
  // the nine rows.
  EXPECT_EQ(Stage::planetRow(12), 0);
  EXPECT_STREQ(Stage::planetSpriteFile(-3), "Planet_A.osb");
  EXPECT_STREQ(Stage::descentCloudFile(8), "Descent_Cloud_G.osb");
  // Without a game manager only the sub-areas may skip.
  EXPECT_TRUE(Stage::isTakeOffSkippable(0x2000012));
  EXPECT_FALSE(Stage::isTakeOffSkippable(kFirstArea));
}

TEST_F(SceneStage, TheSkipFlagsOfTheSpecialAreas) {
  struct Case {
    uint32_t area;
    int32_t flag;
  };
  const Case cases[] = {{0x600000c, 142}, {0x601002b, 144}, {0x7000029, 157}, {0x3000006, 119}, {0x5000010, 131}};
  for (const Case& c : cases) {
    EXPECT_FALSE(Stage::isTakeOffSkippable(c.area)) << std::hex << c.area;
    game->setGameFlag(c.flag, true);
    EXPECT_TRUE(Stage::isTakeOffSkippable(c.area)) << std::hex << c.area;
    game->setGameFlag(c.flag, false);
  }
}

// ---- Running ----

TEST_F(SceneStage, TheFourSetLayersWithTheirMarginsAndFilters) {
  cSceneStage::SPtr stage = playing();
  struct Case {
    const char* name;
    float spawn, despawn;
    bool roomFilter;
  };
  const Case cases[] = {{"Layer1", 2000.0f, -4000.0f, true},
                        {"Layer2", 2000.0f, -4000.0f, true},
                        {"Layer3", 1024.0f, 1024.0f, false},
                        {"Layer4", 2528.0f, 2528.0f, false}};
  ASSERT_EQ(stage->context().mNamedSets.size(), 4u);
  const QelSetLayer* first = nullptr;
  for (const Case& c : cases) {
    auto it = stage->context().mNamedSets.find(hashName(c.name));
    ASSERT_NE(it, stage->context().mNamedSets.end()) << c.name;
    auto* layer = dynamic_cast<QelSetLayer*>(it->second.get());
    ASSERT_NE(layer, nullptr) << c.name;
    EXPECT_EQ(layer->spawnMargin(), c.spawn) << c.name;
    EXPECT_EQ(layer->despawnMargin(), c.despawn) << c.name;
    EXPECT_EQ(layer->eventHookUser(), stage.get()) << c.name;
    if (!first) first = layer;
    EXPECT_EQ(layer->eventHook() == first->eventHook(), c.roomFilter) << c.name;
  }
  EXPECT_FALSE(stage->context().mInputLock) << "free once running";
}

TEST_F(SceneStage, ANewGameStartsInTheTankThatLandsBelowStart0) {
  cSceneStage::SPtr stage = playing();
  cPlSMATerrun* tank = cPlSMATerrun::dtiCast(game->getPlayer());
  ASSERT_NE(tank, nullptr) << "kind 0 is the main tank";
  EXPECT_EQ(tank->mObjController.mPosition.x, 120.0f);
  EXPECT_EQ(tank->mObjController.mPosition.y, 16.0f) << "from the marker's height onto the floor";
  EXPECT_TRUE(tank->canAct()) << "its appearance ended with the landing";
}

TEST_F(SceneStage, EntryMode3SavesOnTheFirstRunningFrameUnlessAFightSpansMaps) {
  for (bool spanning : {false, true}) {
    game->startNewGame();
    if (spanning) game->mWarp->mFlags |= cWarpInfo::kFlagMarked;
    game->vehicleHp() = 1;
    cSceneStage::SPtr stage = playing(3);
    frames(2);
    EXPECT_EQ(game->mAutoSaveRequest, 0) << "the request is taken either way";
    EXPECT_EQ(game->mSaving, spanning ? 0 : 1) << "spanning " << spanning;
    EXPECT_EQ(game->vehicleHp(), 8) << "mode 3 refills the gauges";
    mMgr->popScenes(4);
    frames(2);
  }
}

TEST_F(SceneStage, ALowerExitCodeIsIgnoredAndAHigherOneEndsTheEventsAgain) {
  cSceneStage::SPtr stage = playing();
  EvCmdSeq::cDemo::SPtr events(demo());
  ASSERT_NE(events.get(), nullptr);
  stage->setExitCode(Stage::kExitPlanetMap);
  EXPECT_EQ(stage->mExitCode, Stage::kExitPlanetMap);
  const uint32_t key = hashName("late");
  events->registEvent(key, new cTaskEvent(events.get()));
  stage->setExitCode(Stage::kExitWarp);
  EXPECT_EQ(stage->mExitCode, Stage::kExitPlanetMap);
  EXPECT_NE(events->findEvent(key), nullptr) << "a lower code changes nothing";
  stage->setExitCode(Stage::kExitEnding);
  EXPECT_EQ(stage->mExitCode, Stage::kExitEnding);
  EXPECT_EQ(events->findEvent(key), nullptr);
}

TEST_F(SceneStage, ThePauseKeyByPilotKindAndNeitherMenuKeyWhileAWarpIsBusy) {
  std::vector<int32_t> requests;
  gPauseRequests = &requests;
  for (int32_t set = 0; set < kPauseMenuSetCount; ++set) setPauseMenuCreator(set, &recordPauseMenu);
  struct Case {
    int32_t pilotByte;
    bool flag38, warpBusy;
    bool opens;
  };
  const Case cases[] = {{0, false, false, true},
                        {3, false, false, false},
                        {3, true, false, true},
                        {6, false, false, true},
                        {0, false, true, false}};
  for (const Case& c : cases) {
    game->startNewGame();
    game->setPlayerKind(c.pilotByte);
    game->setGameFlag(Stage::kFlagPauseForPilot, c.flag38);
    cSceneStage::SPtr stage = playing();
    if (c.warpBusy) {
      // A request that stays pending: the warp state, which would carry it
      // out, stands aside.
      if (cEventStateControl* states = game->getDemo()->getEventStates())
        states->mExclusive[cEventStateControl::kWarp] = new cEventBaseState;
      game->mWarp->mFlags |= cWarpInfo::kRequestInner;
    }
    requests.clear();
    tap(Stage::kKeyPause);
    frames(3);
    EXPECT_EQ(requests.size(), c.opens ? 1u : 0u) << "pilot " << c.pilotByte << " flag " << c.flag38;
    EXPECT_FALSE(stage->mMenuOpen) << "without a pause screen the menu ends at once";
    bool menuSeen = false;
    tap(Stage::kKeyGameMenu);
    for (int i = 0; i < 4; ++i) {
      menuSeen |= stage->mMenuOpen;
      frames(1);
    }
    EXPECT_EQ(menuSeen, !c.warpBusy) << "the game-menu key, busy " << c.warpBusy;
    game->mWarp->mFlags = 0;
    mMgr->popScenes(4);
    frames(2);
  }
  for (int32_t set = 0; set < kPauseMenuSetCount; ++set) setPauseMenuCreator(set, nullptr);
  gPauseRequests = nullptr;
}

TEST_F(SceneStage, ThePlayTimeStopsAtOneHundredHours) {
  cSceneStage::SPtr stage = playing();
  setPlayTime(game, 100.0f);
  frames(10);
  EXPECT_EQ(playTime(game), 110.0f);
  // A save may hold more; the counter never goes past the bound.
  setPlayTime(game, Stage::kMaxPlayTime + 600.0f);
  frames(1);
  EXPECT_EQ(playTime(game), Stage::kMaxPlayTime);
}

TEST_F(SceneStage, TheMusicDucksToHalfOver20FramesAndComesBackOver30) {
  cSceneStage::SPtr stage = playing();
  QelSSoundEng::QelSlotSettings& music = QelSSoundEng::getInstance()->slotSettings(0);
  QelTask::QelCoArgs::SPtr args(new QelTask::QelCoArgs);
  stage->startCoroutine(&cSceneStage::sceneControllBGM, args.get(), 900);
  frames(1);
  EXPECT_EQ(music.fadeTarget, 1.0f) << "no looping sound is tracked: straight back";
  EXPECT_EQ(music.fadeDuration, 30.0f);
  frames(30);
  EXPECT_TRUE(args->isEnd());
  EXPECT_EQ(music.volume.load(), 1.0f);
  Stage::setFaderA(0.5f, 20.0f);
  EXPECT_EQ(music.fadeTarget, 0.5f);
  EXPECT_EQ(music.fadeDuration, 20.0f);
  frames(10);
  EXPECT_FLOAT_EQ(music.volume.load(), 0.75f) << "half way";
}

// ---- Leaving ----

TEST_F(SceneStage, ARetryRestoresTheResumePointAndEntersWithoutTheDescent) {
  cSceneStage::SPtr stage = playing();
  EvCmdSeq::cDemo::SPtr events(demo());
  game->vehicleHp() = 1;
  events->setFlagBit(0, true);
  ASSERT_TRUE(mEngine->runUntil([&] { return mMgr->topScene() != stage.get() && mMgr->topScene(); }, 120,
                                "the stage is replaced"));
  EXPECT_EQ(stage->mExitCode, Stage::kExitRetry);
  EXPECT_EQ(events->findEvent(hashName("main")), nullptr);
  EXPECT_TRUE(events->isKill()) << "the old controller was ended";
  auto* next = dynamic_cast<cSceneStage*>(mMgr->topScene());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->mAreaCode, kFirstArea);
  EXPECT_EQ(next->mEntryMode, 1);
  EXPECT_EQ(stack().size(), 1u) << "the stage replaced itself";
  EXPECT_EQ(game->vehicleHp(), 8) << "restored with full gauges";
  frames(60);
  EXPECT_TRUE(sequences(next, "Descent_Star.osb").empty());
  ASSERT_TRUE(runUntilPlaying(next, 200));
}

TEST_F(SceneStage, TheEndingExitStartsThePilotsEndingCutScene) {
  struct Case {
    int32_t pilotByte;
    bool trueEnding;
    const char* scene;
  };
  const Case cases[] = {{0, false, "cSceneEDBadDemo"}, {0, true, "cSceneEDTrueDemo"},
                        {6, true, "cSceneExPlayerEndingDemo"}};
  for (const Case& c : cases) {
    game->startNewGame();
    game->setPlayerKind(c.pilotByte);
    game->setGameFlag(29, c.trueEnding);
    game->setGameFlag(700, true);
    mMgr->pushScene("cSceneTitle", nullptr, true, false);
    frames(2);
    game->setGameFlag(Stage::kFlagTakenOff, true);
    cSceneStageParams::SPtr p(new cSceneStageParams);
    p->mAreaCode = static_cast<int32_t>(kFirstArea);
    mMgr->pushScene("cSceneStage", p.get(), false, false);
    cSceneStage::SPtr stage(dynamic_cast<cSceneStage*>(mMgr->topScene()));
    ASSERT_NE(stage.get(), nullptr);
    ASSERT_TRUE(runUntilPlaying(stage.get()));
    demo()->setFlagBit(2, true);
    ASSERT_TRUE(mEngine->runUntil([&] { return topName() == c.scene; }, 120, c.scene));
    EXPECT_EQ(stage->mNextScene, c.scene);
    EXPECT_FALSE(stage->mNextSceneRefused);
    EXPECT_FALSE(game->isGameFlag(700)) << "the temporary flags are cleared";
    mMgr->popScenes(4);
    frames(2);
  }
}

TEST_F(SceneStage, ThePlanetMapExitMakesTheStageSelectSceneOnTheAreasPlanet) {
  mMgr->pushScene("cSceneTitle", nullptr, true, false);
  frames(2);
  game->setGameFlag(Stage::kFlagTakenOff, true);
  cSceneStageParams::SPtr p(new cSceneStageParams);
  p->mAreaCode = static_cast<int32_t>(kFirstArea);
  mMgr->pushScene("cSceneStage", p.get(), false, false);
  cSceneStage::SPtr stage(dynamic_cast<cSceneStage*>(mMgr->topScene()));
  ASSERT_NE(stage.get(), nullptr);
  ASSERT_TRUE(runUntilPlaying(stage.get()));
  // Where the ship left the map.
  game->mMapReturnPos[0] = 120.0f;
  game->mMapReturnPos[1] = -48.0f;
  demo()->setFlagBit(3, true);
  ASSERT_TRUE(mEngine->runUntil([&] { return topName() == "cSceneStageSelect"; }, 120, "on the planet map"));
  EXPECT_EQ(stage->mExitCode, Stage::kExitPlanetMap);
  EXPECT_FALSE(stage->mNextSceneRefused);
  auto* map = cSceneStageSelect::dtiCast(mMgr->topScene());
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->mParams);
  EXPECT_EQ(map->mParams->mPlanet, 1);
  EXPECT_EQ(map->mParams->mMode, cSceneStageSelectParams::kModeFromStage);
  EXPECT_EQ(map->mParams->mAutoSave & 0xff, 1);
  EXPECT_EQ(map->mParams->mShipPos[0], 120.0f) << "the ship comes back where it left, short of a planet marker";
  EXPECT_EQ(map->mParams->mShipPos[1], -48.0f);
}

// Planet F's two large planets share one side map and one top map: a
// take-off goes back to the planet whose area was entered last.
TEST_F(SceneStage, APlanetFTakeOffGoesBackToThePlanetWhoseAreaWasEnteredLast) {
  struct Case {
    std::vector<uint32_t> entered;
    int32_t planet;
  };
  const Case cases[] = {{{0x600000c}, 6},
                        {{0x600002a}, 33},
                        {{0x601002b, 0x600002a}, 33},
                        {{0x600002a, 0x601000d, 0x600000c}, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.planet);
    game->mPlanet6Map = 0;
    mMgr->pushScene("cSceneTitle", nullptr, true, false);
    frames(2);
    game->setGameFlag(Stage::kFlagTakenOff, true);
    for (uint32_t area : c.entered) {
      cSceneStage::SPtr stage(enter(area, 0));
      ASSERT_NE(stage.get(), nullptr);
      ASSERT_TRUE(runUntilPlaying(stage.get(), 900));
    }
    demo()->setFlagBit(3, true);
    ASSERT_TRUE(mEngine->runUntil([&] { return topName() == "cSceneStageSelect"; }, 120, "on the planet map"));
    auto* map = cSceneStageSelect::dtiCast(mMgr->topScene());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->mParams);
    EXPECT_EQ(map->mParams->mPlanet, c.planet);
    mMgr->popScenes(4);
    frames(2);
  }
}

}  // namespace
