// A replay of the demo's rush room from its entrance: the player on foot
// walks up into the common spawner's room and stands there while the
// spawner brings its T01, T04 and T08 out of its gate one by one, then walks
// back out. The hash folds in the player's place, the spawner's phase, its
// running gates and live count, and every spawned enemy's place and action.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWorkGnrt.h"
#include "game/gimmicks/cGnrtResData.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoPlayerEffects.h"
#include "tools/demo/QelDemoRushRoom.h"

namespace {

using GmkWorkGnrt::cGmkWorkGnrtCommon;

// Replays a recorded run through the common spawner's room and gathers what the closing checks
// need while the state is being hashed. begin() builds the scene, places the player and the
// spawner, and only then registers hashRoom() as a state hash field, because that callback reads
// both. hashRoom() also keeps the highest live count and the enemy classes met. end() removes the
// callback first, then lets go of the spawner before the scene comes down.
class RushRoomRun : public EnemySceneTest {
 public:
  RushRoomRun() {
    mExtraSingletons = {"QelSInputEng"};
    useOwnDataFolder();
  }
  // The base test class leaves this pure virtual; the class is created directly and not through
  // TEST_F, so it needs an empty body.
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    setupMapCodeTable(true);
    addPackage(qeldemo::kT04Package, qeldemo::t04Package());
    addPackage(qeldemo::kT08Package, qeldemo::t08Package());
    addPackage(qeldemo::kPortalPackage, qeldemo::playerEffectPackage(qeldemo::kPortalPackage));
    GmkWorkGnrt::clearTableRegistry();
    std::string error;
    ASSERT_TRUE(qeldemo::writeRushRoomData(QelDataFolder::context(), &error)) << error;
    startStageScroll(qeldemo::rushRoomScroll());
    mScene->getCamera()->mPosition = QelVec3(208.0f, 120.0f, 0.0f);
    walker = place(new cTopWalker, 5);
    walker->setPosition(qeldemo::kRushRoomStartX, qeldemo::kRushRoomStartY, 0);
    if (cGameManager* gm = getGameManager()) gm->setPlayer(walker);
    // The spawner is made straight from the first entry of the first set, with no set layer in
    // between, so the fixture itself holds it and must release it.
    const qelsetdata::Entry e = qeldemo::rushRoomSets()[0].entries[0];
    spawner = place(static_cast<cGmkWorkGnrtCommon*>(cGmkWorkGnrtCommon::createFromSet(
                        {e.x, e.y, 0}, e.kind, e.param, e.a, e.b, e.c, 0)),
                    2);
    qelAddStateHashField(&hashRoom, this);
  }
  void end() {
    qelRemoveStateHashField(&hashRoom, this);
    if (spawner) spawner->setKill(true);
    spawner.reset();
    GmkWorkGnrt::clearTableRegistry();
    TearDown();
  }

  static void hashRoom(QelStateHasher& h, void* user) {
    RushRoomRun* r = static_cast<RushRoomRun*>(user);
    h.addValue(r->walker->mObjController.mPosition.x);
    h.addValue(r->walker->mObjController.mPosition.y);
    cGmkWorkGnrtCommon* g = r->spawner.get();
    // Whether the spawner exists is hashed before the early return, so losing it changes the hash.
    h.addValue(g != nullptr);
    if (!g) return;
    h.addValue(g->mActionHash);
    h.addValue(g->mCreating);
    h.addValue(static_cast<uint32_t>(g->liveCount()));
    r->mostAlive = std::max(r->mostAlive, g->liveCount());
    for (const auto& link : g->mSpawned)
      if (cWork* enemy = cWork::castFrom(link.get())) {
        // Classes are noted, not single enemies: a T01, a T04, a T08 and another T01 leave three
        // entries.
        if (std::find(r->seen.begin(), r->seen.end(), enemy->getDTI()) == r->seen.end())
          r->seen.push_back(enemy->getDTI());
        h.addValue(enemy->mObjController.mPosition.x);
        h.addValue(enemy->mObjController.mPosition.y);
        h.addValue(enemy->mActionHash);
      }
  }

  cTopWalker* walker = nullptr;
  cGmkWorkGnrtCommon::SPtr spawner;
  size_t mostAlive = 0;
  std::vector<const QelDTI*> seen;
};

TEST(RushRoomReplay, TheRecordedLogPasses_TheSpawnerFeedsItsRoomWhileThePlayerIsInside) {
  checkFixtureReplay<RushRoomRun>("rush-room-spawner.replay", [](RushRoomRun& r) {
    EXPECT_EQ(r.seen.size(), 3u) << "a T01, a T04 and a T08 came out";
    EXPECT_LE(r.mostAlive, 3u);
    EXPECT_GE(r.mostAlive, 1u);
    EXPECT_LT(r.walker->mObjController.mPosition.y, 56.0f) << "the player left the room";
    // Enemies may outlive the player's stay, so a spawner that is not back to waiting also passes
    // while one of its enemies lives.
    EXPECT_TRUE(r.spawner->isWaitingForTrigger() || r.spawner->liveCount() > 0);
  });
}

}  // namespace
