// The main tank meets the first stage's S09 in its lane between the rocks:
// the S09 charges it in its barrier, and the tank's shells break the
// barrier by its hit points (a player on foot's hit breaks it at once),
// leaving the S09 to play its break.
#include <vector>

#include "game/enemies_side/cEmWorkS09.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/players/TankFixture.h"
#include "tools/demo/QelDemoEnemies.h"
#include "tools/demo/QelDemoShots.h"
#include "tools/demo/QelDemoStage.h"

namespace {

class S09Tank : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    if (HasFatalFailure()) return;
    addPackage(qeldemo::kShellPackage, qeldemo::shellPackage());
    addPackage(qeldemo::kSubWeaponPackage, qeldemo::subWeaponPackage());
    addPackage(qeldemo::kS09Package, qeldemo::s09Package());
    startStageScroll(qeldemo::stageScroll());
    mScene->getCamera()->mPosition = QelVec3(1456, 120, 0);
  }
  cEmWorkS09* stageS09() {
    const std::vector<qelsetdata::Set> sets = qeldemo::stageSets();
    for (const qelsetdata::Entry& e : sets[0].entries)
      if (e.kind == 0x10009) {
        cEmWorkS09* s = static_cast<cEmWorkS09*>(
            cEmWorkS09::createFromSet(QelVec3(e.x, e.y, 0), e.kind, e.param, e.a, e.b, e.c, 0));
        held.push_back(s);
        return place(s, 6);
      }
    return nullptr;
  }
  std::vector<cEmWorkS09::SPtr> held;
};

TEST_F(S09Tank, TheTankInTheLaneIsChargedAndItsShellsBreakTheBarrierByItsHitPoints) {
  cPlSMATerrun* t = tank({1570, 32, 0});
  cEmWorkS09* s = stageS09();
  ASSERT_NE(s, nullptr) << "the first stage places an S09";
  bool charged = false;
  for (int f = 0; f < 60 && !charged; ++f) {
    frames(1);
    charged = s->mActionHash == hashName("coActionRush");
  }
  EXPECT_TRUE(charged) << "the tank stands in its lane";
  cEmWorkS09Barrier::SPtr barrier = s->liveBarrier();
  ASSERT_NE(barrier, nullptr);
  const int32_t hp = barrier->getHp();
  for (int i = 0; i < 6 && !barrier->isKill(); ++i) {
    tap(kKeyAttack1);
    frames(6);
  }
  EXPECT_TRUE(barrier->isKill()) << "the tank's shells broke it";
  EXPECT_LT(barrier->getHp(), hp) << "by its hit points, not at the first touch as a player on foot's hit";
  EXPECT_FALSE(s->isKill()) << "the S09 lives on";
  EXPECT_EQ(s->mActionHash, hashName("coActionBreak"));
  (void)t;
}

}  // namespace
