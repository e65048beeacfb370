// The top-view gunners of the demo's dungeon: its set data places them in
// the rooms above the start, where the game's set kinds make them as the
// camera comes near, and the way up from the start is open.
#include <map>
#include <string>
#include <vector>

#include "engine/maps/scroll/QelSScrollEng.h"
#include "game/enemies_top/cEmWorkT02.h"
#include "game/enemies_top/cEmWorkT03.h"
#include "game/enemies_top/cEmWorkT04.h"
#include "game/enemies_top/cEmWorkT07.h"
#include "game/enemies_top/cEmWorkT08.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/enemies_top/DungeonSet.h"
#include "tests/game/enemy_shots/EnemyFixture.h"

namespace {

class DungeonGunners : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
    addPackage(qeldemo::kT02Package, qeldemo::t02Package());
    addPackage(qeldemo::kT03Package, qeldemo::t03Package());
    addPackage(qeldemo::kT04Package, qeldemo::t04Package());
    addPackage(qeldemo::kT08Package, qeldemo::t08Package());
    for (int v = 0; v < 3; ++v) addPackage(qeldemo::kT07Packages[v], qeldemo::t07Package(v));
    startStageScroll(qeldemo::topStageScroll());
  }
  static bool isGunner(uint32_t kind) {
    return kind == 0x10102 || kind == 0x10103 || kind == 0x10104 || kind == 0x10107 || kind == 0x10108;
  }
  // The dungeon's sets with only its gunners, as running set layers.
  std::vector<QelSetLayer*> gunners() { return startDungeonSetLayers(mScene.get(), &isGunner); }
  void cameraAt(float x, float y) {
    auto* camera = mScene->getCamera();
    ASSERT_NE(camera, nullptr);
    camera->mFollow[0].reset();
    camera->mFollow[1].reset();
    camera->mPosition = QelVec3(x, y, 0);
  }
  bool solid(float x, float y) {
    QelScroll* scroll = QelSScrollEng::getInstance()->stageScroll();
    return scroll != nullptr && scroll->getMapCode(QelVec3(x, y, 0)) == enemytest::kSolid;
  }
};

TEST_F(DungeonGunners, TheRoomsAboveTheStartHoldEveryGunner) {
  playerAt({qeldemo::kTopStartX, qeldemo::kTopStartY, 0}, cTestPlayer::kPilot, cActWork::kViewTop);
  const std::vector<QelSetLayer*> layers = gunners();
  ASSERT_EQ(layers.size(), 1u) << "one layer places them all";
  // The third layer, whose works a stage keeps while within 1024 of the view.
  for (const qelsetdata::Set& set : qeldemo::topStageSets())
    for (const qelsetdata::Entry& e : set.entries)
      if (isGunner(e.kind)) EXPECT_EQ(set.name, "Layer3") << std::hex << e.kind;
  cameraAt(208, 120);
  frames(5);
  {
    // From the start's screen only the turret row, whose kind reaches 1024.
    const std::vector<QelWorkBase*> early = setLayerWorks(layers);
    ASSERT_EQ(early.size(), 1u);
    EXPECT_NE(cEmWorkT03::dtiCast(early[0]), nullptr);
  }
  std::map<std::string, std::vector<QelWorkBase*>> made;
  for (const float x : {208.0f, 624.0f}) {
    cameraAt(x, 360);
    frames(3);
  }
  for (QelWorkBase* w : setLayerWorks(layers)) {
    if (cEmWorkT02::dtiCast(w)) made["T02"].push_back(w);
    if (cEmWorkT04::dtiCast(w)) made["T04"].push_back(w);
    if (cEmWorkT08::dtiCast(w)) made["T08"].push_back(w);
    if (cEmWorkT07::dtiCast(w)) made["T07"].push_back(w);
    if (cEmWorkT03::dtiCast(w)) made["T03"].push_back(w);
  }
  ASSERT_EQ(made["T02"].size(), 2u);
  ASSERT_EQ(made["T04"].size(), 2u);
  ASSERT_EQ(made["T08"].size(), 2u);
  ASSERT_EQ(made["T07"].size(), 3u);
  ASSERT_EQ(made["T03"].size(), 1u) << "the row's leader";
  {
    cEmWorkT03* leader = static_cast<cEmWorkT03*>(made["T03"][0]);
    EXPECT_TRUE(leader->isLeader());
    EXPECT_EQ(leader->mChildren.size(), 2u) << "a row of three";
    EXPECT_EQ(leader->mCreateArgs[0], 2) << "walls in a U open downward";
  }
  // Each variant once: plain and strong circlers, standing and creeping
  // bearers, a bursting gun and a sprinkling gun that shoots through walls.
  std::map<int32_t, int> t02, t04;
  for (QelWorkBase* w : made["T02"]) ++t02[static_cast<cEmWorkT02*>(w)->mCreateArgs[0]];
  for (QelWorkBase* w : made["T04"]) ++t04[static_cast<cEmWorkT04*>(w)->mCreateArgs[0]];
  EXPECT_EQ(t02, (std::map<int32_t, int>{{0, 1}, {1, 1}}));
  EXPECT_EQ(t04, (std::map<int32_t, int>{{0, 1}, {1, 1}}));
  int bursts = 0, throughSprinklers = 0;
  for (QelWorkBase* w : made["T08"]) {
    cEmWorkT08* g = static_cast<cEmWorkT08*>(w);
    bursts += !g->isSprinkler() && !g->isThrough() ? 1 : 0;
    throughSprinklers += g->isSprinkler() && g->isThrough() ? 1 : 0;
  }
  EXPECT_EQ(bursts, 1);
  EXPECT_EQ(throughSprinklers, 1);
  // A standing turret and two turning ones, one each way, in the three pictures.
  std::map<int32_t, int> turning, pictures;
  for (QelWorkBase* w : made["T07"]) {
    ++turning[static_cast<cEmWorkT07*>(w)->mCreateArgs[2]];
    ++pictures[static_cast<cEmWorkT07*>(w)->mCreateArgs[3]];
  }
  EXPECT_EQ(turning, (std::map<int32_t, int>{{0, 1}, {1, 1}, {2, 1}}));
  EXPECT_EQ(pictures, (std::map<int32_t, int>{{0, 1}, {1, 1}, {2, 1}}));
}

TEST_F(DungeonGunners, TheWayUpFromTheStartIsOpenAndTheRoomBeyondTheSandIsClosedToIt) {
  // Up from the start, right below the top wall, then up through its gap.
  for (float y = qeldemo::kTopStartY; y < 210.0f; y += 4.0f) EXPECT_FALSE(solid(qeldemo::kTopStartX, y)) << y;
  for (float x = qeldemo::kTopStartX; x < 168.0f; x += 4.0f) EXPECT_FALSE(solid(x, 210.0f)) << x;
  for (float y = 210.0f; y < 300.0f; y += 4.0f) EXPECT_FALSE(solid(168.0f, y)) << y;
  EXPECT_TRUE(solid(120.0f, 232.0f)) << "the wall beside the gap";
  // Above the room beyond the sand the wall is whole.
  for (float x = 420.0f; x < 828.0f; x += 8.0f) EXPECT_TRUE(solid(x, 236.0f) || solid(x, 244.0f)) << x;
}

}  // namespace
