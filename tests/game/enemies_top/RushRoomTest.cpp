// The demo's rush room as its data folder holds it: the set layer places the
// common spawner, which waits while the player stands at the room's
// entrance, and once the player is inside brings T01, T04 and T08 out of
// its gate at its own place, one each interval, three at most alive.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelSharedBuffer.h"
#include "game/enemies_top/cEmWorkT01.h"
#include "game/enemies_top/cEmWorkT04.h"
#include "game/enemies_top/cEmWorkT08.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWorkGnrt.h"
#include "game/gimmicks/cGnrtResData.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/support/AreaSetData.h"
#include "tools/demo/QelDemoPlayerEffects.h"
#include "tools/demo/QelDemoRushRoom.h"

namespace {

using GmkWorkGnrt::cGmkWorkGnrtCommon;

// Runs the common spawner as a set layer places it, with its table read from the test's own data
// folder. SetUp() writes that data and fixes the view, startRoom() adds the layer, and spawner()
// finds the generator once frames have run. The scene test then watches the spawner's list of
// enemies frame by frame, while the last test checks the portal package alone and needs no scene.
class RushRoom : public EnemySceneTest {
 protected:
  RushRoom() { useOwnDataFolder(); }
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
    addPackage(qeldemo::kT04Package, qeldemo::t04Package());
    addPackage(qeldemo::kT08Package, qeldemo::t08Package());
    addPackage(qeldemo::kPortalPackage, qeldemo::playerEffectPackage(qeldemo::kPortalPackage));
    GmkWorkGnrt::clearTableRegistry();
    std::string error;
    ASSERT_TRUE(qeldemo::writeRushRoomData(QelDataFolder::context(), &error)) << error;
    startStageScroll(qeldemo::rushRoomScroll());
    auto* camera = mScene->getCamera();
    ASSERT_NE(camera, nullptr);
    // With nobody to follow, the camera keeps the position set below when the test moves the
    // player into the room.
    camera->mFollow[0].reset();
    camera->mFollow[1].reset();
    camera->mPosition = QelVec3(208, 120, 0);
  }
  void TearDown() override {
    GmkWorkGnrt::clearTableRegistry();
    EnemySceneTest::TearDown();
  }
  // The set kinds and the area data are put in place before the layer is added, since the layer
  // takes its entries from them by the set's name.
  QelSetLayer* startRoom() {
    QelSSetEng::getInstance()->registerSetKinds();
    mScene->context().mAreaHolder = areaSetData(qeldemo::rushRoomSets(), qeldemo::rushRoomMarkers());
    return QelSSceneContext::getInstance()->addSetLayer(32.0f, 32.0f, "Layer1");
  }
  // Returns the first common spawner among the layer's slots, or null while none has been made.
  cGmkWorkGnrtCommon* spawner(QelSetLayer* layer) {
    for (const auto& [id, slot] : layer->slots())
      if (cGmkWorkGnrtCommon* g = cGmkWorkGnrtCommon::dtiCast(slot.work.get())) return g;
    return nullptr;
  }
};

TEST_F(RushRoom, TheSpawnerBringsItsThreeEnemiesOutOfItsGateOnlyWhileThePlayerIsInside) {
  cTestPlayer* player = playerAt({qeldemo::kRushRoomStartX, qeldemo::kRushRoomStartY, 0}, cTestPlayer::kPilot,
                                 cActWork::kViewTop);
  QelSetLayer* layer = startRoom();
  ASSERT_NE(layer, nullptr);
  frames(3);
  cGmkWorkGnrtCommon* g = spawner(layer);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->mObjController.mPosition.x, qeldemo::kRushSpawnerX);
  // A long wait outside shows that no gate starts by itself; the table is nevertheless loaded by
  // then.
  frames(120);
  EXPECT_EQ(g->mCreating, 0u) << "the entrance lies outside the spawner's room";
  EXPECT_TRUE(GmkWorkGnrt::isTableLoaded(qeldemo::kGnrtCommonTable));
  player->setPosition(qeldemo::kRushSpawnerX, 80, 0);
  // Enemies are kept in the order they first appear, which the class checks by index below rely
  // on.
  std::vector<QelTWeakPointer<QelWorkBase>> seen;
  for (int n = 0; n < 600; ++n) {
    frames(1);
    for (const auto& e : g->mSpawned)
      if (std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.get() == e.get(); }) == seen.end())
        seen.push_back(e);
    // Checked inside the loop, so a breach of the limit that lasts a single frame still fails.
    ASSERT_LE(g->liveCount(), 3u) << "frame " << n;
  }
  // Nothing here kills an enemy, so after three the limit stays reached and the table's fourth row
  // brings out nobody in the 600 frames. The assertion also guards the three indexed reads that
  // follow.
  ASSERT_EQ(seen.size(), 3u) << "the fourth row waits below the limit";
  EXPECT_NE(cEmWorkT01::dtiCast(seen[0].get()), nullptr);
  EXPECT_NE(cEmWorkT04::dtiCast(seen[1].get()), nullptr);
  EXPECT_NE(cEmWorkT08::dtiCast(seen[2].get()), nullptr);
  // The table was read from the data folder as it is stored.
  std::vector<GmkWorkGnrt::cGnrtRow> rows;
  GmkWorkGnrt::appendTableRows(qeldemo::kGnrtCommonTable, 0, rows);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2].enemy(), 264);
}

TEST(RushRoomData, ThePortalPackageHoldsTheGatesNineTracks) {
  const qelosbwriter::Package p = qeldemo::playerEffectPackage(qeldemo::kPortalPackage);
  for (const char* phase : {"Open_", "Wait_", "Close_"})
    for (const char* size : {"S", "M", "L"}) {
      // Three phases times three sizes give the nine names, such as Open_S or Wait_M; further
      // tracks in the package would not fail the test.
      const std::string name = std::string(phase) + size;
      EXPECT_TRUE(std::any_of(p.tracks.begin(), p.tracks.end(), [&](const auto& t) { return t.name == name; }))
          << name;
    }
}

}  // namespace
