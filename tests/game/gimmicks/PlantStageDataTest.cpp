// Area A's third middle stage as the demo writes it: its set layer places
// the seed tube over its switch, the water switch and the placed fruit; the
// tube's seed drifts onto the floor short of the damaging run; a seed
// resting in either pot plants it; the water over pot 1 grows the tree
// there, and a later visit with the fruit picked finds the tree grown; the
// second tube's seed, knocked west, plants pot 2, the second water grows
// the tree there, and both fruits and the placed one are picked.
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

TEST_F(PlantStageData, TheRoomHoldsTheTubesOverTheirSwitchesTheWaterSwitchesAndThePlacedFruit) {
  QelSetLayer* layer = start();
  ASSERT_NE(layer, nullptr);
  int32_t seedSwitches = 0, waterSwitches = 0;
  for (const cGmkWork23* s : placed<cGmkWork23>(layer)) {
    (s->variant() == cGmkWork23::kSeedSwitch ? seedSwitches : waterSwitches) += s->number();
    EXPECT_TRUE(s->variant() == cGmkWork23::kSeedSwitch || s->variant() == cGmkWork23::kWaterSwitch);
  }
  EXPECT_EQ(seedSwitches, 1 + 2) << "seed switches 1 and 2";
  EXPECT_EQ(waterSwitches, 1 + 2) << "water switches 1 and 2";
  const std::vector<cGmkWork24*> pieces = placed<cGmkWork24>(layer);
  ASSERT_EQ(pieces.size(), 3u);
  cGmkWork24* tube = nullptr;
  for (cGmkWork24* p : pieces)
    if (p->kind() == cGmkWork24::kTube && p->number() == 1) tube = p;
  ASSERT_NE(tube, nullptr);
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

TEST_F(PlantStageData, Tube2sSeedKnockedWestPlantsPot2AndAllThreeFruitsArePicked) {
  QelSetLayer* layer = start();
  cGmkWork24* tube2 = nullptr;
  for (cGmkWork24* p : placed<cGmkWork24>(layer))
    if (p->kind() == cGmkWork24::kTube && p->number() == 2) tube2 = p;
  ASSERT_NE(tube2, nullptr);
  EXPECT_TRUE(tube2->isFacingLeft());
  tube2->mState |= cGmkWork24::kOpenRequest;
  tube2->requestSeed();
  step(200);
  cGmkWork24* seed = findPiece(cGmkWork24::kSeed);
  ASSERT_NE(seed, nullptr);
  ASSERT_EQ(seed->number(), 2);
  EXPECT_EQ(seed->mActionHash, hashName("coActionSeedStay"));
  // It rests between pot 2 and the tube, with room east of it for the tank.
  EXPECT_GT(seed->mObjController.mPosition.x, qeldemo::kPlantPot2X + qeldemo::kPlantPotWidth);
  EXPECT_LT(seed->mObjController.mPosition.x, qeldemo::kPlantTube2X);
  // Knocked west a shot at a time, it drops into pot 2 on the way.
  QelTWeakPointer<cGmkWork24> held(seed);
  for (int shot = 0; shot < 10 && held.get() != nullptr && held.get()->mActionHash == hashName("coActionSeedStay");
       ++shot) {
    const QelVec3 at = held.get()->mObjController.mPosition;
    hit<planttest::FacingShot>(at.x, at.y, 3, cActWork::kDirLeft);
    for (int i = 0; i < 120 && held.get() != nullptr && held.get()->mActionHash != hashName("coActionSeedStay") &&
                    held.get()->mActionHash != hashName("coActionSeedEnterPot");
         ++i)
      step();
  }
  ASSERT_NE(held.get(), nullptr) << "it did not explode";
  EXPECT_EQ(held.get()->mActionHash, hashName("coActionSeedEnterPot"));
  step(40);
  EXPECT_EQ(bits(), 0x8u) << "pot 2 planted";
  // Pot 1 planted as the first tube's seed plants it; then both waters.
  setBits(0x4 | 0x8);
  for (cGmkWork23* s : placed<cGmkWork23>(layer))
    if (s->variant() == cGmkWork23::kWaterSwitch) s->applyTurnOn();
  step(400);
  std::vector<cGmkWork24*> fruits;
  getWorkGroup(cWorkGroup::kGimmicks)->forEach([&](QelWorkBase* w) {
    cGmkWork24* p = cGmkWork24::dtiCast(w);
    if (p == nullptr || p->isKill()) return;
    if (p->kind() == cGmkWork24::kTree) {
      const float potX = p->number() == 1 ? qeldemo::kPlantPot1X : qeldemo::kPlantPot2X;
      EXPECT_GT(p->mObjController.mPosition.x, potX) << "tree " << p->number();
      EXPECT_LT(p->mObjController.mPosition.x, potX + qeldemo::kPlantPotWidth) << "tree " << p->number();
    }
    if (p->kind() == cGmkWork24::kFruit || p->kind() == cGmkWork24::kPlacedFruit) fruits.push_back(p);
  });
  ASSERT_EQ(fruits.size(), 3u) << "two grown fruits and the placed one";
  for (cGmkWork24* f : fruits) {
    const QelVec3& p = f->mObjController.mPosition;
    planttest::Toucher* t = place(new planttest::Toucher(p.x, p.y), 5);
    step();
    t->setKill(true);
    step();
  }
  for (int32_t flag : {302, 303, 304}) EXPECT_TRUE(checkGameFlag(flag)) << "flag " << flag;
  EXPECT_EQ(bits(), 0x40u | 0x80u) << "fruits 1 and 2 picked";
}

}  // namespace
