// A replay of mid-boss A02's shots met on foot, from a room's start with a
// stand-in master on a flat side-view screen (the floor's top at 16): the
// master lays an egg ahead of the first character and fires a missile at
// it; the character shoots the egg and the missile down and walks on over
// the item the egg leaves. The hash takes the character's state and hit points, the
// live A02 shots and the items of the scene.
#include "engine/core/task/QelStateHash.h"
#include "game/actor/cDropItem.h"
#include "game/effects/cEffSpawners.h"
#include "game/enemy_shots/cEshWorkMBsA02.h"
#include "game/gimmicks/cItmWork00.h"
#include "tests/game/players/PilotFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoGimmicks.h"
#include "tools/demo/QelDemoMidBossA.h"

namespace {

using Shot = cEshWorkMBsA02;

// The mid-boss's stand-in: it stands off to the right with hit points to spare.
struct Master : cEmWork {
  Master() : cEmWork(0, 0, 0, 0) { useCharaHitControl(100); }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};

class A02ShotsStage : public PilotTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    addPackage(qeldemo::kMbsA02Package, qeldemo::mbsA02Package());
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    addPackage("Item.osb", qeldemo::itemPackage(false));
    installEffectSpawners();
    installItemSpawner();
    flatStage();
    master = place(new Master, 6);
    master->setPosition(390, 100, 0);
    body = dorran({60, 16, 0});
    place(new Script(this), 0);
    qelAddStateHashField(&hashState, this);
  }
  void end() {
    qelRemoveStateHashField(&hashState, this);
    egg.reset();
    missile.reset();
    setItemSpawner(nullptr);
    removeEffectSpawners();
    TearDown();
  }
  static void hashState(QelStateHasher& h, void* user) {
    auto* s = static_cast<A02ShotsStage*>(user);
    h.addValue(s->body->mStatus);
    h.addValue(s->body->mActionHash);
    h.addValue(s->body->getHp());
    uint32_t shots = 0;
    for (const auto& c : s->mScene->context().layerTask(7)->getChildren())
      if (Shot* shot = Shot::dtiCast(c.get())) {
        ++shots;
        h.addValue(shot->mHp);
      }
    h.addValue(shots);
    h.addValue(static_cast<uint32_t>(s->mScene->context().layerTask(10)->getChildren().size()));
  }
  struct Script : cWork {
    explicit Script(A02ShotsStage* owner) : owner(owner) {}
    bool main(QEL_CO_PARAMS) override {
      QEL_CO_BEGIN();
      QEL_CO_WAIT(20);
      owner->egg = Shot::create(owner->master, Shot::kEgg, 0, {180, 220, 0}, 0.0f, cActWork::kDirLeft);
      QEL_CO_WAIT(100);
      // Leftward at the character's height: sin -1 along x.
      owner->missile = Shot::create(owner->master, Shot::kMissile, 0, {380, 30, 0}, -1.5707964f, cActWork::kDirLeft);
      for (;;) {
        if (!owner->mScene->context().layerTask(10)->getChildren().empty()) owner->itemSeen = true;
        QEL_CO_YIELD();
      }
      QEL_CO_END();
    }
    A02ShotsStage* owner;
  };
  Master* master = nullptr;
  cPlSHumanBase* body = nullptr;
  size_t items() { return mScene->context().layerTask(10)->getChildren().size(); }
  Shot::SPtr egg, missile;
  bool itemSeen = false;
};

TEST(MBsA02ShotsReplay, TheRecordedLogPasses_OnFootShootingDownEggAndMissile) {
  checkFixtureReplay<A02ShotsStage>("mid-boss-a02-shots.replay", [](A02ShotsStage& s) {
    auto shotDown = [](const Shot::SPtr& shot) {
      return shot && (shot->mWorkFlags & QelWorkBase::kWorkFlagDead) != 0 && shot->mHp == 0;
    };
    EXPECT_TRUE(shotDown(s.egg)) << "the egg was shot down";
    EXPECT_TRUE(s.missile && s.missile->isKill() && s.missile->mHp == 0) << "the missile was shot down";
    EXPECT_EQ(s.body->getHp(), 8) << "nothing reached the character";
    EXPECT_TRUE(s.itemSeen) << "a drop was left";
    EXPECT_EQ(s.items(), 0u) << "and picked up";
  });
}

}  // namespace
