// A replay of the main tank against the first side-view enemies on a test
// stage: it drives right under a crawler clinging to a ceiling, which drops
// on it in a body blow, meets a walker, a shooter that hits it with a shell
// and a bubble blower, and shoots them all. The hash takes the tank's
// position and hit points and each enemy's position, hit points and action
// every frame; a watcher notes the hits the tank took and who died.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "game/enemies_side/cEmWorkS01.h"
#include "game/enemies_side/cEmWorkS02.h"
#include "game/enemies_side/cEmWorkS03.h"
#include "game/enemies_side/cEmWorkS05.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/flow/cApplication.h"
#include "tests/game/players/TankFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoEnemies.h"
#include "tools/demo/QelDemoShots.h"
#include "tools/demo/QelDemoSideEnemies.h"

namespace {

struct Seen {
  bool blowHit = false, shellHit = false;
  int hits = 0;
};

class SideEnemiesStage : public TankTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    // The enemies draw from the game's random numbers: start them from the
    // generator's published state, whatever ran before.
    if (cApplication* app = getCurrentApplication()) app->mRand.reset();
    addPackage(qeldemo::kShellPackage, qeldemo::shellPackage());
    addPackage(qeldemo::kEnemyShellPackage, qeldemo::enemyShellPackage());
    addPackage(qeldemo::kS01Package, qeldemo::s01Package());
    addPackage(qeldemo::kS02Package, qeldemo::s02Package());
    addPackage(qeldemo::kS03Package, qeldemo::s03Package());
    addPackage(qeldemo::kS05Package, qeldemo::s05Package());
    // Ground 80 tiles wide, its top at y 16, with a ceiling slab six tiles
    // up over columns 14 to 17 (its underside at y 96).
    std::vector<std::string> rows(14, std::string(80, '.'));
    for (std::string& r : rows) r[0] = r[79] = '#';
    rows[8].replace(14, 4, "####");
    rows.push_back(std::string(80, '#'));
    stage(rows);
    vehicle = tank({40, 16, 0});
    crawler = keep(new cEmWorkS01(cEmWorkS01::kCeiling, 0, 0, 0), 248, 88);
    walker = keep(new cEmWorkS05(0, 0, 0, 0), 420, 16);
    shooter = keep(new cEmWorkS02(0, 0, 0, 0), 640, 16);
    blower = keep(new cEmWorkS03(0, 0, 0, 0), 900, 16);
    frames(1);
    place(new CallWork([this] { watch(); }), 3);
    qelAddStateHashField(&hashStage, this);
  }
  void end() {
    qelRemoveStateHashField(&hashStage, this);
    enemies.clear();
    TearDown();
  }
  cEmWork* keep(cEmWork* e, float x, float y) {
    place(e, 6);
    e->setPosition(x, y, 0);
    enemies.push_back(e);
    return e;
  }
  static bool gone(const cEmWork* e) { return e->isKill() || (e->mWorkFlags & QelWorkBase::kWorkFlagDead) != 0; }
  void watch() {
    const int32_t hp = vehicle->getHp();
    // A hit that came with the crawler launched or a shell near the tank in
    // the frame before.
    QelVec3 c;
    vehicle->getCenterPos(c);
    if (lastHp >= 0 && hp < lastHp) {
      ++seen.hits;
      if (blowing) seen.blowHit = true;
      if (shellNear) seen.shellHit = true;
    }
    blowing = crawler->mActionHash == hashName("coActionBodyBlow") && !gone(crawler);
    shellNear = false;
    for (const auto& child : mScene->context().layerTask(7)->getChildren())
      if (cEshWork00* sh = cEshWork00::dtiCast(child.get()))
        if (!sh->isKill() && (sh->mObjController.mPosition - c).length() < 40.0f) shellNear = true;
    lastHp = hp;
  }
  static void hashStage(QelStateHasher& h, void* user) {
    SideEnemiesStage* s = static_cast<SideEnemiesStage*>(user);
    h.addValue(s->vehicle->mObjController.mPosition.x);
    h.addValue(s->vehicle->mObjController.mPosition.y);
    h.addValue(s->vehicle->getHp());
    for (const cEmWork::SPtr& e : s->enemies) {
      h.addValue(gone(e.get()));
      if (gone(e.get())) continue;
      h.addValue(e->mObjController.mPosition.x);
      h.addValue(e->mObjController.mPosition.y);
      h.addValue(e->getHp());
      h.addValue(e->mActionHash);
    }
  }

  cPlSMATerrun* vehicle = nullptr;
  cEmWork* crawler = nullptr;
  cEmWork* walker = nullptr;
  cEmWork* shooter = nullptr;
  cEmWork* blower = nullptr;
  std::vector<cEmWork::SPtr> enemies;
  Seen seen;
  int32_t lastHp = -1;
  bool blowing = false, shellNear = false;
};

TEST(SideEnemiesReplay, TheRecordedLogPasses_TheTankMeetsTheFirstSideEnemies) {
  checkFixtureReplay<SideEnemiesStage>("side-enemies.replay", [](SideEnemiesStage& s) {
    EXPECT_TRUE(s.seen.blowHit) << "the crawler's body blow struck the tank";
    EXPECT_TRUE(s.seen.shellHit) << "a shell struck the tank";
    for (const cEmWork::SPtr& e : s.enemies) EXPECT_TRUE(SideEnemiesStage::gone(e.get())) << e->getHitParamLabel();
  });
}

}  // namespace
