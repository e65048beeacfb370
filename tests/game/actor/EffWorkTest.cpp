#include <string>
#include <vector>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffWorkMA.h"
#include "game/flow/cGameManager.h"
#include "tests/game/actor/ActActors.h"

namespace {

constexpr uint32_t kKind10 = 0x00100000u;

// A stage 32 tiles square whose bottom row is solid (its top at y = 16),
// with a plain block over tile columns 20 and 21 of row 3 (x 320 to 352,
// y 48 to 64) and a block carrying an attribute bit over columns 24 and 25.
class EffWorkTest : public ActTest {
 protected:
  void SetUp() override {
    ActTest::SetUp();
    setupMapCodeTable(false);
    std::vector<std::string> rows(32, std::string(32, '.'));
    rows[31] = std::string(32, '#');
    rows[28].replace(20, 2, "##");
    rows[28].replace(24, 2, "XX");
    startStageScroll(qelscroll::terrainMap(rows, {{'#', 16}, {'X', kKind10 | 16}}));
  }
  void TearDown() override {
    ActTest::TearDown();
    QelMapCodeManager::destroy();
  }
  cEffWorkMA* parked(const QelVec3& at, float waitDelay = 0.0f) {
    cEffWorkMA* w = cEffWorkMA::create(nullptr, 0, waitDelay);
    w->setPosition(at.x, at.y, at.z);
    return w;
  }
};

TEST_F(EffWorkTest, AnEffectIsAnActorOfKind5WithTheUserWordThatStaysFree) {
  cEffWork* e = actor(new cEffWork(0, 0, 0, 0, 0x1234));
  EXPECT_EQ(e->getType(), kWorkKindEffect);
  EXPECT_EQ(e->getContextWord(), 0x1234u);
  e->setPosition(100.0f, 100.0f, 0.0f);
  frames(5);
  // Main asks for the free state: an effect in the air goes nowhere.
  EXPECT_EQ(e->mAdjustControl->mState, QelAdjustControl::kFree);
  EXPECT_EQ(e->mObjController.mPosition, QelVec3(100.0f, 100.0f, 0.0f));
}

TEST_F(EffWorkTest, AParkedVehicleLivesOnLayer8AndWritesItsPlaceIntoTheGameRecordEveryFrame) {
  cEffWorkMA* w = parked({100.0f, 16.0f, 0.0f});
  EXPECT_EQ(w->getType(), kWorkKindEffect);
  EXPECT_EQ(w->mLayerIndex, 8);
  EXPECT_EQ(w->QelObjParams::mParent, &mScene->context().layerTask(8)->mParams);
  EXPECT_EQ(w->mWorkDef, cEffWorkMA::kWorkDefParked);
  EXPECT_TRUE(w->mLinkFlipScale);
  EXPECT_EQ(cEffWorkMA::dtiCast(w), w);
  w->setDirection(cActWork::kDirLeft);
  cGameManager* gm = getGameManager();
  ASSERT_NE(gm, nullptr);
  gm->mAreaCode = 0x1000002;
  frames(2);
  QelVec3 pos;
  gm->getParkedVehiclePos(pos);
  EXPECT_EQ(pos, QelVec3(100.0f, 16.0f, 0.0f));
  EXPECT_EQ(gm->recordByte(cGameManager::kRecParkLeft), 1);
  EXPECT_TRUE(gm->isParkedVehicleArea(0x1000002));
  // It follows a move on the next frame.
  w->setPosition(140.0f, 16.0f, 0.0f);
  w->setDirection(cActWork::kDirRight);
  frames(1);
  gm->getParkedVehiclePos(pos);
  EXPECT_EQ(pos.x, 140.0f);
  EXPECT_EQ(gm->recordByte(cGameManager::kRecParkLeft), 0);
}

TEST_F(EffWorkTest, AParkedVehicleFallsOnceTheGroundIsGoneAndStopsOnTheFloor) {
  cEffWorkMA* w = parked({100.0f, 80.0f, 0.0f});
  frames(2);
  const float y1 = w->mObjController.mPosition.y;
  EXPECT_LT(y1, 80.0f);
  EXPECT_GT(y1, 79.0f);  // a slow start: the fall accelerates by 0.1 a frame
  frames(60);
  EXPECT_EQ(w->mObjController.mPosition.y, 16.0f);
  EXPECT_TRUE(w->isGrounded());
  // Landing stopped the motion: it stays put.
  EXPECT_EQ(w->getTweenVelocity(1), 0.0f);
  frames(5);
  EXPECT_EQ(w->mObjController.mPosition.y, 16.0f);
}

TEST_F(EffWorkTest, ABoxOverAPlainBlockIsBuriedAndAnyAttributeOrEmptyCellIsNot) {
  struct Case {
    float x, y;
    bool buried;
    const char* what;
  };
  // The box spans x +- 9 and y to y + 12.
  const Case cases[] = {
      {336.0f, 50.0f, true, "corners inside the plain block"},
      {322.0f, 58.0f, true, "two corners in the block, two in empty cells"},
      {400.0f, 50.0f, false, "inside the block with an attribute bit"},
      {100.0f, 80.0f, false, "in the air"},
      {100.0f, 10.0f, true, "low corners in the floor"},
  };
  cEffWorkMA* w = parked({0.0f, 0.0f, 0.0f});
  for (const Case& c : cases) {
    w->setPosition(c.x, c.y, 0.0f);
    EXPECT_EQ(w->checkCellAttr(), c.buried) << c.what;
  }
}

TEST_F(EffWorkTest, OnlyABossBattleKeepsAVehicleHalfOffTheScreenFromBeingInScreen) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  // Find the view's right edge along y = 0 from the centre.
  float edge = 0.0f;
  while (scenes->getOffScreenDistance({edge + 1.0f, 0.0f, 0.0f}) <= 0.0f && edge < 4096.0f) edge += 1.0f;
  cEffWorkMA* w = parked({edge - 2.0f, 0.0f, 0.0f});  // its right end is 7 pixels out
  cEffWorkMA* far = parked({edge + 1000.0f, 0.0f, 0.0f});
  cEffWorkMA* inside = parked({0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(w->isInScreen());
  states.boss.mFlags = cEventBossRecord::kBattleStarted;
  EXPECT_FALSE(w->isInScreen());
  EXPECT_TRUE(inside->isInScreen());
  EXPECT_TRUE(far->isInScreen());  // not near the screen at all
}

}  // namespace
