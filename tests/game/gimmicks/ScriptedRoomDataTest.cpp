// Area B's first middle stage as the demo writes it: its set layer places
// the three slimes of one group on the wall, the floor and the low
// ceiling, snapped onto them, the barrier standing on the floor between the
// ceiling and the floor, the summoning wormhole, and the platforms of the
// three sizes up the shaft, shown from the start, and the tank's pad under
// the start. The slimes fire in step; cleaned by the puff's attack type,
// they take the barrier with them. The rush tables it writes for the
// areas' rush rooms give every room waves within its marks.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/gimmicks/cGmkWork17.h"
#include "game/gimmicks/cGmkWork25.h"
#include "game/gimmicks/cGmkWork34.h"
#include "game/gimmicks/cGmkWork97.h"
#include "game/gimmicks/cGmkWorkGnrtAreas.h"
#include "game/gimmicks/record/GnrtTable.h"
#include "tests/game/gimmicks/CellFixture.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoScriptedGimmicks.h"
#include "tools/demo/QelDemoScriptedRoom.h"
#include "tools/demo/QelDemoShots.h"

namespace {

class ScriptedRoomData : public CellTest {
 protected:
  void SetUp() override {
    CellTest::SetUp();
    setupMapCodeTable(false);
    for (const auto& [name, package] : qeldemo::scriptedGimmickPackages()) addPackage(name, package);
    addPackage(qeldemo::kEnemyShellPackage, qeldemo::enemyShellPackage());
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
  }
  void TearDown() override {
    game().setPlayer(nullptr);
    CellTest::TearDown();
    QelMapCodeManager::destroy();
  }
  template <class W>
  std::vector<W*> placed(QelSetLayer* layer) {
    std::vector<W*> out;
    for (const auto& [id, slot] : layer->slots())
      if (W* w = W::castFrom(slot.work.get())) out.push_back(w);
    return out;
  }
};

TEST_F(ScriptedRoomData, TheSlimesGuardTheBarrierAndThePlatformsLeadUp) {
  scroll = startStageScroll(qeldemo::scriptedRoomScroll());
  QelSSetEng::getInstance()->registerSetKinds();
  mScene->context().mAreaHolder = areaSetData(qeldemo::scriptedRoomSets(), qeldemo::scriptedRoomMarkers());
  game().mAreaCode = qeldemo::kScriptedRoomArea;
  TestPlayer* player = actor(new TestPlayer);
  player->moveTo(qeldemo::kScriptedRoomStartX, qeldemo::kScriptedRoomFloorY + 8);
  game().setPlayer(player);
  QelSetLayer* layer = QelSSceneContext::getInstance()->addSetLayer(4096.0f, 4096.0f, "Layer1");
  QelSetLayer* padLayer = QelSSceneContext::getInstance()->addSetLayer(4096.0f, 4096.0f, "Layer2");
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(padLayer, nullptr);
  cameraAt(416, 120);
  // The layer places its entries in one frame; they start in the next.
  step(3);
  std::vector<cGmkWork25Slime*> slimes = placed<cGmkWork25Slime>(layer);
  ASSERT_EQ(slimes.size(), 3u);
  for (cGmkWork25Slime* s : slimes) {
    EXPECT_EQ(s->group(), 1);
    const QelVec3& p = s->mObjController.mPosition;
    switch (s->orientation()) {
      case cGmkWork25Slime::kWallLeft: EXPECT_NEAR(p.x, 16.0f, 0.01f); break;
      case cGmkWork25Slime::kFloor: EXPECT_NEAR(p.y, 32.0f, 0.01f); break;
      case cGmkWork25Slime::kCeiling: EXPECT_NEAR(p.y, 80.0f, 0.01f); break;
      default: ADD_FAILURE() << "orientation " << s->orientation();
    }
  }
  std::vector<cGmkWork25Wall*> barriers = placed<cGmkWork25Wall>(layer);
  ASSERT_EQ(barriers.size(), 1u);
  EXPECT_FLOAT_EQ(barriers[0]->mObjController.mPosition.y, 72.0f) << "from the floor up to the ceiling";
  EXPECT_TRUE(barriers[0]->isSolid());
  EXPECT_EQ(placed<cGmkWork34_Wormhole>(layer).size(), 1u);
  // The tank's pad lies under the start, apart from the slimes' layer.
  EXPECT_TRUE(placed<cGmkWork17_01>(layer).empty());
  std::vector<cGmkWork17_01*> pads = placed<cGmkWork17_01>(padLayer);
  ASSERT_EQ(pads.size(), 1u);
  EXPECT_FLOAT_EQ(pads[0]->mObjController.mPosition.x, qeldemo::kScriptedRoomStartX);
  std::vector<cGmkWork97*> platforms = placed<cGmkWork97>(layer);
  ASSERT_EQ(platforms.size(), 3u);
  int sizes = 0;
  for (cGmkWork97* p : platforms) {
    sizes |= 1 << p->sizeType();
    EXPECT_EQ(p->mShown, 1);
  }
  EXPECT_EQ(sizes, 7) << "one of each size";
  step(int(qeldemo::kPlatformInFrames) + 2);
  for (cGmkWork97* p : platforms) EXPECT_TRUE(p->isSolid());

  // All three warn and fire in one frame.
  ASSERT_TRUE(mEngine->runUntil([&] { return slimes[0]->has(cGmkWork25Slime::kShotDone); }, 200, "a shot"));
  for (cGmkWork25Slime* s : slimes) EXPECT_TRUE(s->has(cGmkWork25Slime::kShotDone));
  // The puff's attack type cleans each; the barrier goes with the last.
  for (cGmkWork25Slime* s : slimes) {
    const QelVec3 at = s->mObjController.mPosition;
    shot(at.x, at.y, 0, 20, 36);
    step(2);
    endShots();
    EXPECT_TRUE(s->has(cGmkWork25Slime::kCleaned)) << s->orientation();
  }
  step(2);
  EXPECT_FALSE(barriers[0]->isSolid());
}

}  // namespace

// Every room of areas B to Omega that has a table (each variant of each
// area, the rush hall's among them) finds waves in its group of the table
// the demo writes: rows whose enemies are kinds the game makes and whose
// marks are among the room's own.
TEST_F(ScriptedRoomData, EveryAreaRushRoomFindsItsWavesWithinItsMarks) {
  std::map<std::string, GmkWorkGnrt::cGnrtGroupMap> tables;
  for (const auto& [name, bytes] : qeldemo::rushHallTables()) {
    std::string error;
    ASSERT_TRUE(GmkWorkGnrt::parseGnrtTable(bytes.data(), bytes.size(), tables[name], &error)) << name << ": " << error;
  }
  QelSSetEng::getInstance()->registerSetKinds();
  std::set<const GmkWorkGnrt::cAreaRoom*> rooms;
  for (uint32_t kind = 0x600E2; kind <= 0x600E8; ++kind)
    for (uint8_t variant = 0; variant < 4; ++variant) {
      const QelSetKindRecord record = QelSSetEng::findSetKind(6, kind & 0xffff);
      QelWorkBase::SPtr work(record.create(QelVec3(), kind, variant, 0, 0, 0, 0));
      auto* gnrt = GmkWorkGnrt::cAreaRoomGnrt::dtiCast(work.get());
      ASSERT_NE(gnrt, nullptr);
      const GmkWorkGnrt::cAreaRoom* room = gnrt->room();
      if (room == nullptr || gnrt->getTableName() == nullptr) continue;
      SCOPED_TRACE(testing::Message() << gnrt->getTableName() << " variant " << int(variant));
      rooms.insert(room);
      ASSERT_EQ(tables.count(gnrt->getTableName()), 1u);
      const auto group = tables[gnrt->getTableName()].find(uint8_t(room->group));
      ASSERT_NE(group, tables[gnrt->getTableName()].end());
      ASSERT_FALSE(group->second.empty());
      const int32_t marks = room->lastEnemy - room->firstEnemy + 1;
      for (const GmkWorkGnrt::cGnrtRow& row : group->second) {
        EXPECT_GE(row.mark(), 0);
        EXPECT_LT(row.mark(), marks);
        EXPECT_NE(QelSSetEng::findSetKind(uint32_t(row.category()), uint32_t(row.enemy())).create, nullptr)
            << "enemy " << row.enemy();
      }
    }
  // B, C's three, D's four, E's four, F's three and Omega.
  EXPECT_EQ(rooms.size(), 16u);
}

// A rush room takes in a player strictly inside its rectangle. Each room
// of the hall, the gallery's and area G's at the corridor's end, takes in a
// pilot standing on the floor under its middle, so that walking in seals
// it; a rectangle whose bottom lay on the floor's top would only take in a
// pilot in the air.
TEST_F(ScriptedRoomData, EachRushRoomOfTheHallTakesInAPilotStandingOnItsFloor) {
  scroll = startStageScroll(qeldemo::scriptedRoomScroll());
  QelSSetEng::getInstance()->registerSetKinds();
  TestPlayer* player = actor(new TestPlayer);
  game().setPlayer(player);
  for (const qeldemo::RushHallRoom& r : qeldemo::kRushHallRooms) {
    SCOPED_TRACE(testing::Message() << "room 0x" << std::hex << r.kind);
    const QelSetKindRecord record = QelSSetEng::findSetKind(6, r.kind & 0xffff);
    ASSERT_NE(record.create, nullptr);
    QelWorkBase::SPtr work(record.create(QelVec3(r.x, r.y, 0), r.kind, uint8_t(r.variant), r.size, 0, 0, 0));
    auto* room = GmkWorkGnrt::cGmkWorkGnrtBase::dtiCast(work.get());
    ASSERT_NE(room, nullptr);
    // The floor's top under the room's middle.
    float floor = r.y;
    while (floor > 0.0f && (player->getMapCodeAt(QelVec3(r.x, floor - 1.0f, 0)) & 0xFF) == 0) floor -= 1.0f;
    ASSERT_GT(floor, 0.0f) << "no floor under the room";
    player->moveTo(r.x, floor);
    EXPECT_TRUE(room->isTriggered()) << "a pilot standing on the floor at y " << floor;
  }
  game().setPlayer(nullptr);
}
