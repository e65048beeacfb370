// Area A's third middle stage as the demo writes it: its set layer places
// the seed tube over its switch, the water switch and the placed fruit; the
// tube's seed drifts onto the floor short of the damaging run; a seed
// resting in either pot plants it; the water over pot 1 grows the tree
// there, and a later visit with the fruit picked finds the tree grown.
#include <gtest/gtest.h>

#include "tests/game/gimmicks/PlantFixture.h"
#include "tools/demo/QelDemoPlantStage.h"

namespace {

using planttest::Piece;

class PlantStageData : public PlantTest {
 protected:
  QelSetLayer* start() {
    setupMapCodeTable(false);
    startStageScroll(qeldemo::plantStageScroll());
    QelSSetEng::getInstance()->registerSetKinds();
    mScene->context().mAreaHolder = areaSetData(qeldemo::plantStageSets(), qeldemo::plantStageMarkers());
    game().mAreaCode = qeldemo::kPlantStageArea;
    QelSetLayer* layer = QelSSceneContext::getInstance()->addSetLayer(4096.0f, 4096.0f, "Layer1");
    cameraAt(500, 120);
    step(3);
    return layer;
  }
  template <class W>
  std::vector<W*> placed(QelSetLayer* layer) {
    std::vector<W*> out;
    for (const auto& [id, slot] : layer->slots())
      if (W* w = W::castFrom(slot.work.get())) out.push_back(w);
    return out;
  }
};

TEST_F(PlantStageData, TheRoomHoldsTheTubeOverItsSwitchTheWaterSwitchAndThePlacedFruit) {
  QelSetLayer* layer = start();
  ASSERT_NE(layer, nullptr);
  const std::vector<cGmkWork23*> switches = placed<cGmkWork23>(layer);
  ASSERT_EQ(switches.size(), 2u);
  EXPECT_EQ(switches[0]->variant() + switches[1]->variant(), 1) << "a seed switch and a water switch";
  const std::vector<cGmkWork24*> pieces = placed<cGmkWork24>(layer);
  ASSERT_EQ(pieces.size(), 2u);
  cGmkWork24* tube = pieces[0]->kind() == cGmkWork24::kTube ? pieces[0] : pieces[1];
  EXPECT_EQ(tube->kind(), cGmkWork24::kTube);
  EXPECT_EQ(tube->number(), 1);
  EXPECT_FALSE(tube->isFacingLeft());
  // The tube's seed lands short of the damaging run.
  tube->mState |= cGmkWork24::kOpenRequest;
  tube->requestSeed();
  step(200);
  cGmkWork24* seed = findPiece(cGmkWork24::kSeed);
  ASSERT_NE(seed, nullptr);
  EXPECT_TRUE(seed->mActionHash == hashName("coActionSeedStay"));
  EXPECT_LT(seed->mObjController.mPosition.x, 16.0f * qeldemo::kPlantDamageFirstColumn);
  EXPECT_NEAR(seed->mObjController.mPosition.y, qeldemo::kPlantGroundY + 6, 0.5f);
  // Moved over the damaging run, it explodes; rested in a pot, it plants.
  seed->setControllerPosition(QelVec3(16.0f * qeldemo::kPlantDamageFirstColumn + 8, qeldemo::kPlantGroundY + 6, 0));
  step(2);
  EXPECT_TRUE(findPiece(cGmkWork24::kSeed) == nullptr);
  for (float potX : {qeldemo::kPlantPot1X, qeldemo::kPlantPot2X}) {
    Piece* s = piece(cGmkWork24::kSeed, 1, potX + 24, qeldemo::kPlantGroundY + 6);
    EXPECT_LT(until(s, "coActionSeedEnterPot", 200), 200) << "pot at " << potX;
    step(40);
  }
  EXPECT_EQ(bits(), 0x4u | 0x8u) << "both pots planted";
}

TEST_F(PlantStageData, TheWaterOverPot1GrowsTheTreeThereAndALaterVisitFindsItGrown) {
  QelSetLayer* layer = start();
  setBits(0x4);
  cGmkWork23* water = placed<cGmkWork23>(layer)[0];
  if (water->variant() != cGmkWork23::kWaterSwitch) water = placed<cGmkWork23>(layer)[1];
  water->applyTurnOn();
  ASSERT_NE(water->mTarget.get(), nullptr);
  step(300);
  cGmkWork24* tree = findPiece(cGmkWork24::kTree);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->mObjController.mPosition.x, qeldemo::kPlantWaterX);
  EXPECT_GT(tree->mObjController.mPosition.x, qeldemo::kPlantPot1X);
  EXPECT_LT(tree->mObjController.mPosition.x, qeldemo::kPlantPot1X + qeldemo::kPlantPotWidth);
  EXPECT_NEAR(tree->mObjController.mPosition.y, qeldemo::kPlantGroundY, 0.01f);
  tree->setKill(true);
  // The fruit picked: a water switch placed again puts the tree back.
  setGameFlag(302, true);
  step();
  place(cGmkWork23::castFrom(cGmkWork23::createFromSet(QelVec3(qeldemo::kPlantWaterSwitchX, qeldemo::kPlantGroundY, 0),
                                                         0x60010, 1, 1, 0, 0, 0)),
        2);
  step(2);
  tree = findPiece(cGmkWork24::kTree);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->mActionHash, hashName("coActionTreeStay"));
  EXPECT_NEAR(tree->mObjController.mPosition.y, qeldemo::kPlantGroundY, 0.01f);
}

}  // namespace
