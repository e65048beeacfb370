/*
 * Checks the drop choice as a pure function of drop type and random number, then the spawn path
 * that carries the chosen item to an installable spawner callback. The fixture swaps in a
 * recording callback, so the spawn tests read back the request and compare the returned work with
 * one placed beforehand. The callback and its log are globals, which is why setup clears the log
 * and teardown puts the former spawner back.
 */
#include <vector>

#include "game/actor/cDropItem.h"
#include "game/actor/cHitWork.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

TEST(DropItem, WeightedPicksFollowTheRunningSums) {
  struct Case {
    uint32_t dropType, random, item;
  } cases[] = {
      {3, 9, 2},   {3, 10, 3},  {3, 26, 3},  {3, 15, 3},  {3, 16, 2},  // sums 10, 16
      {1, 0, 0},   {1, 3, 0},   {1, 4, 1},   {1, 5, 2},   {1, 7, 2},
      {1, 8, 3},   {1, 24, 3},  {1, 0xFFFFFFF8u, 3},                    // sums 4, 5, 8, 9, 16
      {8, 3, 6},   {8, 5, 4},   {9, 0, 1},   {9, 5, 7},   {9, 13, 5},   {10, 9, 6},
      {10, 10, 7}, {11, 9, 4},  {11, 15, 5}, {2, 13, 3},  {2, 14, 255}, {6, 11, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pickDropItem(c.dropType, c.random), c.item) << "drop type " << c.dropType << ", r " << c.random;
  // Remainders 9 to 15 fall in type 1's last band, which holds no item.
  for (uint32_t r = 9; r < 16; ++r) EXPECT_EQ(pickDropItem(1, r), kNoDropItem) << "r " << r;
  for (uint32_t type : {0u, 7u, 12u, 0xFFFFu, 0xFFFFFFFFu})
    for (uint32_t r = 0; r < 32; ++r) EXPECT_EQ(pickDropItem(type, r), kNoDropItem) << "type " << type << ", r " << r;
}

std::vector<cItmSpawnRequest> gRequests;
cWork* gSpawned = nullptr;
cWork* recordSpawn(const cItmSpawnRequest& request) {
  // Logged before the refusal, so a request for no item still shows up in the count.
  gRequests.push_back(request);
  return request.itemType == kNoDropItem ? nullptr : gSpawned;
}

class DropSpawn : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    startScene();
    frames(1);
    gRequests.clear();
    gSpawned = place(new cWork, 10);
    previous = setItemSpawner(&recordSpawn);
  }
  void TearDown() override {
    setItemSpawner(previous);
    GameTest::TearDown();
  }
  cItmSpawnFn previous = nullptr;
};

TEST_F(DropSpawn, AnEnemyDropsATimedItemAtItsCentre) {
  cHitWork* enemy = place(new cHitWork, 5);
  enemy->useCharaHitControl(10);
  enemy->charaHitControl()->mDropType = 3;
  enemy->mObjController.mPosition = QelVec3(100, 40, 0);
  enemy->mCenterOffset = QelVec3(0, 12, 0);
  // 9 is below type 3's first sum of 10, hence item 2 below.
  EXPECT_EQ(spawnDropItem(9, enemy), gSpawned);
  ASSERT_EQ(gRequests.size(), 1u);
  const cItmSpawnRequest& r = gRequests[0];
  EXPECT_EQ(r.position, QelVec3(100, 52, 0)) << "the centre, not the position";
  EXPECT_EQ(r.itemType, 2u);
  EXPECT_EQ(r.kind, 0);
  EXPECT_TRUE(r.timed);
  EXPECT_EQ(r.lifeTime, 1200.0f);

  // A negative drop type reads as a large unsigned one: nothing is picked,
  // and the spawner refuses the no-item type.
  enemy->charaHitControl()->mDropType = -1;
  EXPECT_EQ(spawnDropItem(9, enemy), nullptr);
  ASSERT_EQ(gRequests.size(), 2u);
  EXPECT_EQ(gRequests[1].itemType, kNoDropItem);
}

TEST_F(DropSpawn, WithoutACharacterHitControlNothingIsAsked) {
  cHitWork* none = place(new cHitWork, 5);
  none->useNoHitControl();
  EXPECT_EQ(spawnDropItem(9, none), nullptr);
  EXPECT_EQ(spawnDropItem(9, place(new cHitWork, 5)), nullptr);
  EXPECT_EQ(spawnDropItem(9, nullptr), nullptr);
  EXPECT_TRUE(gRequests.empty());

  EXPECT_EQ(spawnItemAt(QelVec3(1, 2, 3), 4, false), gSpawned);
  ASSERT_EQ(gRequests.size(), 1u);
  EXPECT_FALSE(gRequests[0].timed);
  // The lifetime is filled in even for an untimed item.
  EXPECT_EQ(gRequests[0].lifeTime, 1200.0f);
  setItemSpawner(nullptr);
  EXPECT_EQ(spawnItemAt(QelVec3(1, 2, 3), 4, true), nullptr) << "no items without a spawner";
}

}  // namespace
