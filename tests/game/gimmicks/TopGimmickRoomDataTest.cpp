// Area B's second middle stage as the demo writes it: its set layer places
// the three elemental walls along the side passage, the two patrol
// hazards, the water block and the moving block, the push area and the
// slow field; a flame hit breaks the flame wall, which drops its item,
// while the thunder and ice walls stand.
#include <gtest/gtest.h>

#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cDropItem.h"
#include "game/gimmicks/cGmkWork26.h"
#include "game/gimmicks/cGmkWork27.h"
#include "game/gimmicks/cGmkWork29.h"
#include "game/gimmicks/cGmkWork50.h"
#include "game/gimmicks/cGmkWork51.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoTopGimmickRoom.h"
#include "tools/demo/QelDemoTopGimmicks.h"

namespace {

std::vector<cItmSpawnRequest>* sDrops = nullptr;
cWork* recordDrop(const cItmSpawnRequest& request) {
  if (sDrops) sDrops->push_back(request);
  return nullptr;
}

class TopGimmickRoomData : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    setupMapCodeTable(true);
    for (const auto& [name, package] : qeldemo::topGimmickPackages()) addPackage(name, package);
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    sDrops = &drops;
    previous = setItemSpawner(&recordDrop);
  }
  void TearDown() override {
    setItemSpawner(previous);
    sDrops = nullptr;
    game().setPlayer(nullptr);
    GmkTest::TearDown();
    QelMapCodeManager::destroy();
  }
  template <class W>
  std::vector<W*> placed(QelSetLayer* layer) {
    std::vector<W*> out;
    for (const auto& [id, slot] : layer->slots())
      if (W* w = W::castFrom(slot.work.get())) out.push_back(w);
    return out;
  }
  std::vector<cItmSpawnRequest> drops;
  cItmSpawnFn previous = nullptr;
};

TEST_F(TopGimmickRoomData, TheRoomHoldsItsGimmicksAndAFlameHitBreaksTheFlameWall) {
  startStageScroll(qeldemo::topGimmickRoomScroll());
  QelSSetEng::getInstance()->registerSetKinds();
  mScene->context().mAreaHolder = areaSetData(qeldemo::topGimmickRoomSets(), qeldemo::topGimmickRoomMarkers());
  game().mAreaCode = qeldemo::kTopGimmickRoomArea;
  TestPlayer* player = actor(new TestPlayer);
  player->moveTo(qeldemo::kTopGimmickRoomStartX, qeldemo::kTopGimmickRoomStartY);
  game().setPlayer(player);
  QelSetLayer* layer = QelSSceneContext::getInstance()->addSetLayer(4096.0f, 4096.0f, "Layer1");
  ASSERT_NE(layer, nullptr);
  frames(3);
  std::vector<cGmkWork27*> walls = placed<cGmkWork27>(layer);
  ASSERT_EQ(walls.size(), 3u);
  for (int32_t v = 0; v < 3; ++v) {
    EXPECT_EQ(walls[v]->variant(), v);
    EXPECT_FLOAT_EQ(walls[v]->mObjController.mPosition.y, qeldemo::kTopGimmickWallY[v]);
    EXPECT_TRUE(walls[v]->isBlocking());
  }
  EXPECT_EQ(placed<cGmkWork26>(layer).size(), 2u);
  std::vector<cGmkWork29*> blocks = placed<cGmkWork29>(layer);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(placed<cGmkWork50>(layer).size(), 1u);
  EXPECT_EQ(placed<cGmkWork51>(layer).size(), 1u);

  // A flame shot at the flame wall.
  HitAttackData flame;
  flame.mPower = 1.0f;
  flame.mElement = HitAttackData::kFlame;
  HitActor* shot = place(new HitActor(nullptr, "flame", 0, qeldemo::kTopGimmickWallX, qeldemo::kTopGimmickWallY[0]), 5);
  shot->setAttacks({flame});
  shot->attack(0, 0, 16, 0);
  frames(2);
  shot->setKill(true);
  EXPECT_EQ(walls[0]->mElementHit, 1);
  ASSERT_TRUE(mEngine->runUntil([&] { return walls[0]->isKill(); }, 120, "the flame wall shatters"));
  EXPECT_EQ(drops.size(), 1u) << "its drop";
  EXPECT_FALSE(walls[1]->isKill());
  EXPECT_FALSE(walls[2]->isKill());
  EXPECT_TRUE(walls[1]->isBlocking());
}

}  // namespace
