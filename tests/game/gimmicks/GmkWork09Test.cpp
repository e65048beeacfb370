// Gimmick 09, the tracked machine: its trigger line runs between the solid
// tiles either side of its start marker; crossing the line (not moving along
// it, not beyond a wall end) sends it to its end marker at 1.2 a frame with
// sparks, and its flag keeps it gone on a later visit. Variant 2 steps on
// plain frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/gimmicks/cGmkWork09.h"
#include "game/scenes/cSlowManager.h"
#include "tests/game/gimmicks/GimmickActors.h"

namespace {

class GmkWork09Test : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    addPackage("Mbsf01_01.osb", movingPackage({"Wait", "Caterpillar_Wait", "Caterpillar_Move", "Spark"}, 20));
    // 32 tiles across, 16 up: walls at columns 4 and 27 from row 1 up, the
    // floor row 0; so a horizontal line at y 40 runs from x 64 to x 432.
    std::vector<std::string> rows(15, "....#......................#....");
    rows.push_back("################################");
    if (mWithMap) startStageScroll(qelscroll::terrainMap(rows, {{'#', 16}}));
    player = actor(new TestPlayer);
    player->moveTo(200, 20);
    game().setPlayer(player);
  }
  void TearDown() override {
    game().setPlayer(nullptr);
    GmkTest::TearDown();
  }
  void markers(const std::vector<qelsetdata::Marker>& list) {
    mScene->context().mAreaHolder = areaSetData({qelsetdata::Set{"main", {}, {}}}, list);
    QelSSceneContext::getInstance()->addSetLayer(0.0f, 64.0f, "main");
  }
  cGmkWork09* machine(int32_t variant, float x = 300, float y = 32, int32_t facing = 1) {
    cGmkWork09* m = actor(new cGmkWork09(variant, 0, 0, facing, 0));
    m->setPosition(x, y, 0);
    held.push_back(m);
    return m;
  }
  size_t sparks() {
    size_t n = 0;
    for (const auto& child : mScene->context().layerTask(8)->getChildren())
      n += cGmkWork09::cEffWorkPellit::castFrom(child.get()) != nullptr;
    return n;
  }
  static float x(cWork* w) { return w->mObjController.mPosition.x; }

  bool mWithMap = true;
  TestPlayer* player = nullptr;
  std::vector<cGmkWork09::SPtr> held;
};

class GmkWork09NoMapTest : public GmkWork09Test {
 protected:
  GmkWork09NoMapTest() { mWithMap = false; }
};

TEST_F(GmkWork09Test, TheLineRunsBetweenTheWallsAndOnlyACrossingTriggersTheDrive) {
  markers({{"Gmk09StartH1", 200, 40, 0}, {"Gmk09End1", 420, 32, 0}});
  cGmkWork09* m = machine(0);
  EXPECT_EQ(m->mTriggerLine[0], QelVec3(72, 40, 0)) << "the first step into the wall's column";
  EXPECT_EQ(m->mTriggerLine[1], QelVec3(432, 40, 0));
  EXPECT_EQ(m->mEndPos, QelVec3(420, 32, 0));
  player->moveTo(200, 40);  // on the line
  frames(3);
  player->moveTo(260, 40);  // along it
  frames(3);
  EXPECT_EQ(m->mActionHash, hashName("coActionStay"));
  player->moveTo(20, 60);  // crossing beyond the left wall end
  frames(1);
  player->moveTo(20, 20);
  frames(2);
  EXPECT_EQ(m->mActionHash, hashName("coActionStay"));
  player->moveTo(100, 40);
  frames(1);
  player->moveTo(100, 41);  // from on the line to beyond it
  frames(1);
  EXPECT_EQ(m->mActionHash, hashName("coActionMove"));
  frames(1);
  EXPECT_TRUE(game().isGameFlag(299));
  EXPECT_GE(sparks(), 1u) << "the first spark comes at once";
  // 120 pixels at 1.2 a frame.
  frames(97);
  EXPECT_LT(x(m), 420.0f);
  frames(4);
  EXPECT_NEAR(x(m), 420.0f, 0.01f);
  // On a later visit the flag keeps it gone.
  cGmkWork09* again = machine(0);
  frames(1);
  EXPECT_TRUE(again->isKill());
}

TEST_F(GmkWork09Test, AVerticalMarkerIsUsedWithoutAHorizontalOneAndNeitherGivesTheOrigin) {
  markers({{"Gmk09StartV5", 200, 100, 0}});
  cGmkWork09* v = machine(1);
  EXPECT_EQ(v->mTriggerLine[0], QelVec3(200, 12, 0)) << "down to the floor tile";
  EXPECT_EQ(v->mTriggerLine[1].x, 200.0f);
  EXPECT_GE(v->mTriggerLine[1].y, 232.0f) << "up to the map's top edge";
  cGmkWork09* none = machine(0);
  EXPECT_EQ(none->mTriggerLine[0].x, 0.0f);
  EXPECT_EQ(none->mTriggerLine[1].x, 0.0f);
  EXPECT_EQ(none->mTriggerLine[0].y, 0.0f) << "a solid tile at the origin stops both walks";
}

TEST_F(GmkWork09NoMapTest, WithoutAMapTheLineIsItsMarkersPoint) {
  markers({{"Gmk09StartH1", 200, 40, 0}});
  cGmkWork09* m = machine(0);
  EXPECT_EQ(m->mTriggerLine[0], QelVec3(200, 40, 0));
  EXPECT_EQ(m->mTriggerLine[1], QelVec3(200, 40, 0));
}

TEST_F(GmkWork09Test, VariantTwoStepsOnPlainFramesUnderSlowMotionAndDrivesLeftToAnEndBehind) {
  markers({{"Gmk09StartH6", 200, 40, 0}, {"Gmk09End6", 100, 32, 0}});
  game().setGameFlag(143, true);
  cGmkWork09* m = machine(2, 300);
  frames(2);
  mScene->getSlowManager()->setWorkSlow(m, 1000.0f, 0.1f, 0.001f);
  player->moveTo(200, 40);
  frames(1);
  player->moveTo(200, 30);
  frames(1);
  ASSERT_EQ(m->mActionHash, hashName("coActionMove_6"));
  // Everything slowed to a quarter: neither the machine nor its sparks care.
  mScene->getSlowManager()->addTaskSlow(1000.0f, 0.25f, 0xff, 0.001f);
  frames(1);
  EXPECT_TRUE(game().isGameFlag(301));
  cGmkWork09::cEffWorkPellit::SPtr spark;
  for (const auto& child : mScene->context().layerTask(8)->getChildren())
    if (auto* s = cGmkWork09::cEffWorkPellit::castFrom(child.get())) spark = s;
  ASSERT_TRUE(spark) << "the first spark comes at once";
  EXPECT_TRUE(spark->mFrameStepped);
  const float start = x(m);
  frames(10);
  EXPECT_NEAR(start - x(m), 12.0f, 0.01f) << "1.2 a frame, leftward";
  int life = 11;
  while (!spark->isKill() && life < 100) {
    frames(1);
    ++life;
  }
  EXPECT_NEAR(life, 21, 1) << "its 20-frame track on plain frames";
  ASSERT_TRUE(mEngine->runUntil([&] { return x(m) <= 100.0f; }, 200, "at its end"));
  frames(3);
  EXPECT_NEAR(x(m), 100.0f, 1.2f);
  EXPECT_EQ(m->mTrackSeq.get()->trackHash(), hashName("Caterpillar_Wait"));
}

TEST_F(GmkWork09Test, VariantTwoWithOnlyItsDriveFlagStandsAtItsEnd) {
  markers({{"Gmk09StartH6", 200, 40, 0}, {"Gmk09End6", 100, 32, 0}});
  game().setGameFlag(301, true);
  cGmkWork09* m = machine(2, 300);
  frames(2);
  EXPECT_FALSE(m->isKill());
  EXPECT_EQ(m->mObjController.mPosition, QelVec3(100, 32, 0));
  game().setGameFlag(144, true);
  cGmkWork09* gone = machine(2, 300);
  frames(1);
  EXPECT_TRUE(gone->isKill());
}

}  // namespace
