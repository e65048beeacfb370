// Replays of area A's third middle stage from its start, entered as a
// landing enters it with the tank's drill chosen: the tank drives to the
// seed switch and drills it down, shoots the seed over the damaging floor
// into the first pot, drills the water switch and picks the fruit of the
// tree that grows there; and two later visits after that fruit was picked:
// one finds the tree grown; in the other the tank drills the second seed
// switch down, shoots its seed west into the second pot, drills the second
// water switch, picks the fruit of the tree that grows there and drives on
// to the placed fruit. The hash takes the shared word, game flags 301 to
// 304, the player and the switches every 60 frames.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/core/text/QelHashName.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/actor/cActWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork23.h"
#include "game/gimmicks/cGmkWork24.h"
#include "game/scenes/cSceneGameParams.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoPlantStage.h"

namespace {

// The tank's drill among its special weapons.
constexpr uint8_t kDrillWeapon = 3;

cGameManager* plantStageReplayGameManager() {
  cApplication* app = getCurrentApplication();
  return app ? app->getGameManager() : nullptr;
}

void hashStage(QelStateHasher& h, void*) {
  cGameManager* game = plantStageReplayGameManager();
  cWork* player = game != nullptr ? game->getPlayer() : nullptr;
  h.addValue(player != nullptr);
  if (player == nullptr) return;
  h.addValue(player->mObjController.mPosition.x);
  h.addValue(player->mObjController.mPosition.y);
  const cGmkWork24::cGmkWork24ShareParams* share = cGmkWork24::cGmkWork24ShareParams::get();
  h.addValue(share != nullptr ? share->mBits : 0xFFFFFFFFu);
  for (int32_t flag = 301; flag <= 304; ++flag) h.addValue(::checkGameFlag(flag));
  if (cWorkGroup* group = getWorkGroup(cWorkGroup::kGimmicks))
    group->forEach([&](QelWorkBase* w) {
      if (const cGmkWork23* s = cGmkWork23::castFrom(w)) h.addValue(s->mActionHash);
    });
}

// The stage is entered as the start-up reaches the opening demo. The fruit
// flags a visit starts with: none, or those of an earlier visit.
bool gEntered = false;
std::vector<int32_t> gFlags;

void enterAtTheOpening(uint32_t) {
  cApplication* app = getCurrentApplication();
  cScene* top = app && app->getSceneManager() ? app->getSceneManager()->topScene() : nullptr;
  if (gEntered || top == nullptr || std::string(top->getDTI()->getName()) != "cSceneOPDemo") return;
  gEntered = true;
  app->getGameManager()->startNewGame();
  app->getGameManager()->vehicleSubWeapon() = kDrillWeapon;
  for (int32_t flag : gFlags) app->getGameManager()->setGameFlag(flag, true);
  cSceneStageParams::SPtr p(new cSceneStageParams);
  p->mAreaCode = int32_t(qeldemo::kPlantStageArea);
  p->mEntryMode = cSceneStageParams::kEntryStart;
  app->getSceneManager()->changeScene("cSceneStage", p.get(), 0);
}

GameReplaySetup plantStageSetup(const char* name, std::vector<int32_t> flags = {}) {
  gEntered = false;
  gFlags = std::move(flags);
  GameReplaySetup setup;
  setup.name = name;
  setup.started = [](QelTestEngine&) { qelAddStateHashField(&hashStage, nullptr); };
  setup.watch = &enterAtTheOpening;
  return setup;
}

template <class W>
W* find(int32_t first) {
  W* found = nullptr;
  if (cWorkGroup* group = getWorkGroup(cWorkGroup::kGimmicks))
    group->forEach([&](QelWorkBase* w) {
      W* g = W::castFrom(w);
      if (found == nullptr && g != nullptr && !g->isKill() && g->mCreateArgs[0] == first) found = g;
    });
  return found;
}

TEST(PlantStageReplay, TheTankSolvesThePuzzleAndPicksTheFruit) {
  GameReplaySetup setup = plantStageSetup("plant-stage-puzzle");
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&hashStage, nullptr);
    ASSERT_NE(plantStageReplayGameManager(), nullptr);
    EXPECT_TRUE(::checkGameFlag(302)) << "fruit 1 picked";
    const cGmkWork24::cGmkWork24ShareParams* share = cGmkWork24::cGmkWork24ShareParams::get();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->mBits, 0x40u) << "only fruit 1 picked is left of the chain";
    const cGmkWork24* tree = find<cGmkWork24>(cGmkWork24::kTree);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->mActionHash, hashName("coActionTreeAfterGrowStay"));
    EXPECT_FLOAT_EQ(tree->mObjController.mPosition.x, qeldemo::kPlantWaterX);
    const cGmkWork23* seedSwitch = find<cGmkWork23>(cGmkWork23::kSeedSwitch);
    ASSERT_NE(seedSwitch, nullptr);
    EXPECT_EQ(seedSwitch->mActionHash, hashName("coActionOnStay")) << "down for good";
    EXPECT_EQ(find<cGmkWork23>(cGmkWork23::kWaterSwitch)->mActionHash, hashName("coActionOffStay"))
        << "up again once its water ended";
  };
  checkGameReplay("plant-stage-puzzle.replay", setup);
}

TEST(PlantStageReplay, ALaterVisitFindsTheTreeGrown) {
  GameReplaySetup setup = plantStageSetup("plant-stage-grown", {302});
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&hashStage, nullptr);
    const cGmkWork24* tree = find<cGmkWork24>(cGmkWork24::kTree);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->mActionHash, hashName("coActionTreeStay"));
    EXPECT_EQ(tree->mObjController.mPosition, QelVec3(qeldemo::kPlantWaterX, qeldemo::kPlantGroundY, 0));
    EXPECT_EQ(find<cGmkWork24>(cGmkWork24::kFruit), nullptr) << "its fruit was picked before";
    const cGmkWork23* seedSwitch = find<cGmkWork23>(cGmkWork23::kSeedSwitch);
    ASSERT_NE(seedSwitch, nullptr);
    EXPECT_EQ(seedSwitch->mActionHash, hashName("coActionOnStay"));
    EXPECT_FLOAT_EQ(seedSwitch->mObjController.mPosition.y, qeldemo::kPlantGroundY - 24) << "down from the start";
  };
  checkGameReplay("plant-stage-grown.replay", setup);
}

TEST(PlantStageReplay, TheTankPlantsTheSecondPotAndPicksItsFruitAndThePlacedOne) {
  GameReplaySetup setup = plantStageSetup("plant-stage-second-tree", {302});
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&hashStage, nullptr);
    for (int32_t flag : {302, 303, 304}) EXPECT_TRUE(::checkGameFlag(flag)) << "flag " << flag;
    const cGmkWork24::cGmkWork24ShareParams* share = cGmkWork24::cGmkWork24ShareParams::get();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->mBits, 0x80u) << "only fruit 2 picked is left of the chain";
    const cGmkWork24* tree = nullptr;
    if (cWorkGroup* group = getWorkGroup(cWorkGroup::kGimmicks))
      group->forEach([&](QelWorkBase* w) {
        const cGmkWork24* g = cGmkWork24::castFrom(w);
        if (g != nullptr && !g->isKill() && g->kind() == cGmkWork24::kTree && g->number() == 2) tree = g;
      });
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->mActionHash, hashName("coActionTreeAfterGrowStay"));
    EXPECT_FLOAT_EQ(tree->mObjController.mPosition.x, qeldemo::kPlantWater2X);
  };
  checkGameReplay("plant-stage-second-tree.replay", setup);
}

}  // namespace
