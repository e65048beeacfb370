// A replay of the first top-view pilot from the dungeon's start: the demo's
// dungeon with everything its set data places, the camera following him.
// He walks up past the start, right under the top wall and up through its
// gap into the gunners' rooms, then runs east under the turret row and past
// the standing shield bearer, showing it his back, so that it lowers its
// shield and fires. The hash folds in the pilot's place, facing and hit
// points, every work the set layer made (its place, action and track) and
// every live enemy shell's place.
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "game/effects/cEffSpawners.h"
#include "game/enemies_top/cEmWorkT04.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/enemies_top/DungeonSet.h"
#include "tests/game/players/TopPilotFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoCellGimmicks.h"
#include "tools/demo/QelDemoEnemies.h"
#include "tools/demo/QelDemoShots.h"

namespace {

class GunnerRooms : public TopPilotTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    addPackage(qeldemo::kEnemyShellPackage, qeldemo::enemyShellPackage());
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    addPackage(qeldemo::kT01Package, qeldemo::t01Package());
    addPackage(qeldemo::kT02Package, qeldemo::t02Package());
    addPackage(qeldemo::kT03Package, qeldemo::t03Package());
    addPackage(qeldemo::kT04Package, qeldemo::t04Package());
    addPackage(qeldemo::kT08Package, qeldemo::t08Package());
    for (int v = 0; v < 3; ++v) addPackage(qeldemo::kT07Packages[v], qeldemo::t07Package(v));
    addPackage("Set13_01.osb", qeldemo::switchPuzzlePackage(false));
    installEffectSpawners();
    startStageScroll(qeldemo::topStageScroll());
    pilot = dorran({qeldemo::kTopStartX, qeldemo::kTopStartY, 0}, 0.5f);
    if (cTaskCamera* camera = mScene->getCamera()) camera->mFollow[0] = pilot;
    layers = startDungeonSetLayers(mScene.get());
    ASSERT_FALSE(layers.empty());
    qelAddStateHashField(&hashRooms, this);
  }
  void end() {
    qelRemoveStateHashField(&hashRooms, this);
    removeEffectSpawners();
    TearDown();
  }

  std::vector<cEshWork00*> shells() {
    std::vector<cEshWork00*> out;
    for (const auto& c : mScene->context().layerTask(cEshWork00::kTaskGroup)->getChildren())
      if (cEshWork00* s = cEshWork00::dtiCast(c.get()); s != nullptr && !s->isKill()) out.push_back(s);
    return out;
  }

  static void hashRooms(QelStateHasher& h, void* user) {
    GunnerRooms* r = static_cast<GunnerRooms*>(user);
    const QelVec3 p = pos(r->pilot);
    h.addValue(p.x);
    h.addValue(p.y);
    h.addValue(r->pilot->mFacingDir);
    h.addValue(r->hp());
    for (QelWorkBase* work : setLayerWorks(r->layers)) {
      const cWork* w = dynamic_cast<const cWork*>(work);
      if (w == nullptr) continue;
      h.addValue(w->mObjController.mPosition.x);
      h.addValue(w->mObjController.mPosition.y);
      h.addValue(w->mActionHash);
      if (const cEmWork* e = dynamic_cast<const cEmWork*>(w)) h.addValue(e->getCurrentTrack());
      // The standing bearer's attack with the pilot past it, his back to it.
      if (const cEmWorkT04* b = dynamic_cast<const cEmWorkT04*>(w); b != nullptr && !b->isMoving())
        if (b->mActionHash == hashName("coActionAttack") && p.x > b->mObjController.mPosition.x)
          r->bearerAttackedHisBack = true;
    }
    for (cEshWork00* s : r->shells()) {
      ++r->shellFrames;
      h.addValue(s->mObjController.mPosition.x);
      h.addValue(s->mObjController.mPosition.y);
    }
  }

  cPlTDorran* pilot = nullptr;
  std::vector<QelSetLayer*> layers;
  bool bearerAttackedHisBack = false;
  int shellFrames = 0;
};

TEST(GunnersReplay, TheRecordedLogPasses_ThePilotRunsPastTheTurretsAndTheShieldBearer) {
  checkFixtureReplay<GunnerRooms>("enemy-top-gunners.replay", [](GunnerRooms& r) {
    const QelVec3 at = r.pilot->mObjController.mPosition;
    EXPECT_GT(at.y, 240.0f) << "he went up into the gunners' rooms";
    EXPECT_GT(at.x, 380.0f) << "and ran past the standing bearer";
    EXPECT_TRUE(r.bearerAttackedHisBack) << "which attacked once his back was turned";
    EXPECT_GT(r.shellFrames, 0);
  });
}

}  // namespace
