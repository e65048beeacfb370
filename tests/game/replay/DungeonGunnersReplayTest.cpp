// A replay of the first pilot among the top-view gunners of area A's
// dungeon, from boot on the demo data: the demo save's dungeon slot is
// continued from the file select, and from the dungeon's start he walks up
// through the gap above it into the gunners' rooms, then runs east under
// the turret row, which fires down at him through its walls, and past the
// standing shield bearer, and stands with his back to it, so that it
// lowers its shield and fires. The hash also takes
// every gunner's place, action and track.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/task/QelStateHash.h"
#include "game/enemies_top/cEmWorkT03.h"
#include "game/enemies_top/cEmWorkT04.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/players/cPlTDorran.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"

namespace {

struct Watch {
  bool bearerAttackedHisBack = false;
  // The turrets of the row that opened fire on him while he was below them.
  std::set<const void*> turretsFiringDown;
};

cGameManager* gameManager() {
  cApplication* app = getCurrentApplication();
  return app ? app->getGameManager() : nullptr;
}

cPlTDorran* currentPilot() {
  cGameManager* game = gameManager();
  return game ? cPlTDorran::dtiCast(game->getPlayer()) : nullptr;
}

void hashGunners(QelStateHasher& h, void* user) {
  Watch* watch = static_cast<Watch*>(user);
  cGameManager* game = gameManager();
  cWorkGroup* enemies = game ? game->getWorkGroup(cWorkGroup::kEnemies) : nullptr;
  const cPlTDorran* pilot = currentPilot();
  if (enemies == nullptr || pilot == nullptr) return;
  h.addValue(pilot->mFacingDir);
  enemies->forEach([&](QelWorkBase* work) {
    const cEmWork* e = cEmWork::dtiCast(work);
    if (e == nullptr) return;
    h.addValue(e->mActionHash);
    h.addValue(e->getCurrentTrack());
    if (const cEmWorkT04* b = cEmWorkT04::dtiCast(work); b != nullptr && !b->isMoving())
      if (b->mActionHash == hashName("coActionAttack") &&
          pilot->mObjController.mPosition.x > b->mObjController.mPosition.x)
        watch->bearerAttackedHisBack = true;
    if (const cEmWorkT03* t = cEmWorkT03::dtiCast(work); t != nullptr && t->mActionHash == hashName("coActionAttack"))
      if (pilot->mObjController.mPosition.y > 240.0f && pilot->mObjController.mPosition.y < t->mObjController.mPosition.y)
        watch->turretsFiringDown.insert(t);
  });
}

TEST(DungeonGunnersReplay, TheFirstPilotRunsPastTheTurretRowAndTurnsHisBackOnTheShieldBearer) {
  static Watch watch;
  watch = Watch();
  GameReplaySetup setup;
  setup.name = "dungeon-gunners";
  setup.started = [](QelTestEngine& engine) {
    writeDemoSave(engine);
    qelAddStateHashField(&hashGunners, &watch);
  };
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&hashGunners, &watch);
    cPlTDorran* pilot = currentPilot();
    ASSERT_NE(pilot, nullptr) << "the first pilot on foot";
    const QelVec3 at = pilot->mObjController.mPosition;
    EXPECT_GT(at.y, 240.0f) << "he went up into the gunners' rooms";
    EXPECT_GT(at.x, 380.0f) << "and ran past the standing bearer";
    EXPECT_TRUE(watch.bearerAttackedHisBack) << "which attacked once his back was turned";
    EXPECT_EQ(watch.turretsFiringDown.size(), 3u) << "the whole turret row fired down at him as he passed";
  };
  checkGameReplay("dungeon-gunners.replay", setup);
}

}  // namespace
