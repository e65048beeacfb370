// The game root scene chooses where play begins and pushes that scene over
// itself; the planet-name and planet-number lookups.
#include <cstring>
#include <string>

#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneGame.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

// Runs the game scene on a scene manager of its own, hung under the root task so that stepping
// frames drives it. Tests write the resume record first, call run(), and then read the request the
// scene made and the records left on the stack.
class SceneGame : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    addPackage("black.osb", movingPackage({"BlackBg"}));
    mMgr = new cSceneManager(mApp.get(), nullptr, &mDrawRoot);
    QelSApplication::getInstance()->rootTask()->addChild(mMgr.get());
    game = mApp->getGameManager();
  }
  void TearDown() override {
    // The manager was made with the application's pointer, so it is detached and released before
    // the base class tears down.
    mMgr->detach();
    mMgr.reset();
    GameTest::TearDown();
  }
  void putResume(uint32_t area, uint32_t planet) {
    std::memcpy(game->mResume + cGameManager::kResArea, &area, 4);
    std::memcpy(game->mResume + cGameManager::kResStageValue, &planet, 4);
  }
  // Starts the game scene and runs it; the request it made.
  cSceneGame::SPtr run(cSceneGameParams* params) {
    mMgr->changeScene("cSceneGame", params, 0);
    // The scene is taken before the frames run, because afterwards the scene it pushed is on top.
    // Holding it in an SPtr keeps it readable after the manager has ended it and dropped its own
    // reference.
    cSceneGame::SPtr scene(dynamic_cast<cSceneGame*>(mMgr->topScene()));
    EXPECT_NE(scene.get(), nullptr);
    frames(3);
    return scene;
  }

  QelObjParams mDrawRoot;
  cSceneManager::SPtr mMgr;
  cGameManager* game = nullptr;
};

TEST_F(SceneGame, ANewGameStartsInTheFirstAreaWhateverTheResumeRecordHolds) {
  // Planet 3 is set here on purpose: without mNewGame it would send the player to the planet map.
  putResume(0x5000010, 3);
  cSceneGameParams::SPtr params(new cSceneGameParams);
  params->mNewGame = true;
  cSceneGame::SPtr scene = run(params.get());
  EXPECT_EQ(scene->mRequestedScene, "cSceneStage");
  auto* p = dynamic_cast<cSceneStageParams*>(scene->mRequestedParams.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->mAreaCode, 0x1000002);
  EXPECT_EQ(p->mEntryMode, 0);
  EXPECT_TRUE(scene->context().mInputLock);
  // The stage is pushed over the ended game scene, whose entry stays below.
  ASSERT_EQ(mMgr->records().size(), 2u);
  EXPECT_EQ(mMgr->records().front().type, cSceneGame::staticDTI());
  EXPECT_EQ(mMgr->records().front().scene.get(), nullptr) << "the game scene was ended";
  EXPECT_STREQ(mMgr->records().back().type->getName(), "cSceneStage");
  EXPECT_EQ(mMgr->records().back().params.get(), p);
  EXPECT_EQ(mMgr->topScene()->mPreviousSceneType, cSceneGame::staticDTI());
}

TEST_F(SceneGame, WithoutParametersTheGameResumes) {
  struct Case {
    const char* what;
    uint32_t area, planet;
    const char* scene;
  };
  // A planet other than 0 wins over the area and opens the map in mode 2 at the stored ship
  // position. With planet 0 the area is used, with entry mode 1 where a new game has 0.
  const Case cases[] = {
      {"resume planet set: the planet map", 0x3000004, 5, "cSceneStageSelect"},
      {"no planet: the resume area", 0x3000004, 0, "cSceneStage"},
  };
  for (const Case& c : cases) {
    putResume(c.area, c.planet);
    game->setStageSelectPoint(c.planet, 12.0f, -4.0f, 1.0f);
    cSceneGame::SPtr scene = run(nullptr);
    EXPECT_EQ(scene->mRequestedScene, c.scene) << c.what;
    if (auto* select = dynamic_cast<cSceneStageSelectParams*>(scene->mRequestedParams.get())) {
      EXPECT_EQ(select->mPlanet, 5) << c.what;
      EXPECT_EQ(select->mMode, 2) << c.what;
      EXPECT_EQ(select->mShipPos[0], 12.0f) << c.what;
      EXPECT_EQ(select->mShipPos[1], -4.0f) << c.what;
    } else {
      auto* stage = dynamic_cast<cSceneStageParams*>(scene->mRequestedParams.get());
      ASSERT_NE(stage, nullptr) << c.what;
      EXPECT_EQ(stage->mAreaCode, 0x3000004) << c.what;
      EXPECT_EQ(stage->mEntryMode, 1) << c.what;
    }
    mMgr->popScenes(8);
    frames(1);
  }
}

TEST(PlanetNames, LookupsByPlanetMapNumber) {
  struct Case {
    int32_t key;
    const char* name;
    int32_t result;
  };
  // A known number is returned as it is. The gap at 4 and the values 0 and 35, just outside the
  // range, return 0 and still replace the name with PLANET_A.
  const Case cases[] = {{1, "PlanetA", 1},          {4, "PLANET_A", 0},      {8, "PlanetOMEGA", 8},
                        {9, "PlanetMidA1", 9},      {33, "PlanetF2", 33},    {34, "PlanetSorrim", 34},
                        {0, "PLANET_A", 0},         {35, "PLANET_A", 0}};
  for (const Case& c : cases) {
    QelString name("x");
    EXPECT_EQ(getPlanetName(c.key, name), c.result) << "key " << c.key;
    EXPECT_EQ(name.toStdString(), c.name) << "key " << c.key;
  }
  struct Area {
    uint32_t code;
    int32_t number;
  };
  // The number is not simply the top byte: 0x5000011 gives 5, but 0x2000012 gives 9, and both
  // 0x600002A and 0x300002B give 33.
  const Area areas[] = {{0x600002A, 33}, {0x7000029, 32}, {0x2000012, 9}, {0x300002B, 33},
                        {0x800002C, 34}, {0x5000011, 5},  {0x1000002, 1}, {0x0000000, 0}};
  for (const Area& a : areas) EXPECT_EQ(getPlanetNumber(a.code), a.number) << std::hex << a.code;
}

}  // namespace
