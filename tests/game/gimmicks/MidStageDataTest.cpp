// Area A's middle stage as the demo writes it: its set layer places the
// generator with a pool of six tiles on its left, the walker waiting on the
// ground before the step and the fetcher with its markers, and its map
// holds intact bedrock blocks of several kinds in the tank's way.
#include <gtest/gtest.h>

#include <set>

#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWork19.h"
#include "game/gimmicks/cGmkWork20.h"
#include "game/gimmicks/cGmkWork21.h"
#include "game/gimmicks/cGmkWork22.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tools/demo/QelDemoMidStage.h"
#include "tools/demo/QelDemoSideGimmicks.h"

namespace {

class MidStageData : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    setupMapCodeTable(false);
    for (const auto& [name, package] : qeldemo::sideGimmickPackages()) addPackage(name, package);
  }
  void TearDown() override {
    QelMapCodeManager::destroy();
    GmkTest::TearDown();
  }
  template <class W>
  std::vector<W*> placed(QelSetLayer* layer) {
    std::vector<W*> out;
    for (const auto& [id, slot] : layer->slots())
      if (W* w = W::castFrom(slot.work.get())) out.push_back(w);
    return out;
  }
};

TEST_F(MidStageData, TheSetLayerPlacesTheGimmicksOnTheirMap) {
  startStageScroll(qeldemo::midStageScroll());
  QelSSetEng::getInstance()->registerSetKinds();
  mScene->context().mAreaHolder = areaSetData(qeldemo::midStageSets(), qeldemo::midStageMarkers());
  game().mAreaCode = qeldemo::kMidStageArea;
  QelSetLayer* layer = QelSSceneContext::getInstance()->addSetLayer(4096.0f, 4096.0f, "Layer1");
  ASSERT_NE(layer, nullptr);
  mScene->getCamera()->mPosition = QelVec3(1400, 120, 0);
  frames(3);
  std::vector<cGmkWork19*> generators = placed<cGmkWork19>(layer);
  ASSERT_EQ(generators.size(), 1u);
  EXPECT_EQ(generators[0]->mWaterDir, -1);
  ASSERT_NE(generators[0]->mWater.get(), nullptr);
  EXPECT_EQ(generators[0]->mWater.get()->mSegments.size(), size_t(qeldemo::kMidPoolTiles));
  std::vector<cGmkWork21*> walkers = placed<cGmkWork21>(layer);
  ASSERT_EQ(walkers.size(), 1u);
  EXPECT_FLOAT_EQ(walkers[0]->mObjController.mPosition.y, qeldemo::kMidGroundY + 16) << "on the ground, raised";
  EXPECT_FALSE(walkers[0]->isFacingLeft());
  // The fetcher is placed once the camera comes near the ledge's end.
  mScene->getCamera()->mPosition = QelVec3(2200, 120, 0);
  frames(3);
  std::vector<cGmkWork22*> fetchers = placed<cGmkWork22>(layer);
  ASSERT_EQ(fetchers.size(), 1u);
  EXPECT_FLOAT_EQ(fetchers[0]->mEndPos.x, qeldemo::kMidEndX);
  EXPECT_GT(fetchers[0]->mAreaR.x, fetchers[0]->mAreaL.x);

  // Intact blocks of several kinds: every bedrock tile's block is whole.
  QelScroll* scroll = mScene->context().mScroll.stageScroll();
  std::set<int32_t> kinds;
  for (int32_t row = 0; row < 15; ++row)
    for (int32_t column = 0; column < 156; ++column) {
      const uint16_t t = scroll->getTile(0, column, row);
      const int32_t kind = cGmkWork20::kindOf(t);
      if (kind < 0) continue;
      kinds.insert(kind);
      int32_t ac, ar;
      cGmkWork20::anchorOf(t, column, row, ac, ar);
      EXPECT_TRUE(cGmkWork20::isBlockIntact(kind, ac, ar)) << column << ", " << row;
    }
  EXPECT_GE(kinds.size(), 3u);
  EXPECT_NE(cGmkWork20::createForArea(), nullptr) << "area 1 has the bedrock manager";
}

}  // namespace
