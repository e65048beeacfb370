// The first form in the demo's arena, fought headless with test attackers
// carrying the vehicle's attack types: the arena's set entry makes the form,
// a water attack (type 39) catches a dropped gale shell, a strike of type 38
// on its bubble throws it home, and the hidden attack it turns into is the
// hit the form counts, through the real hit engine.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/final_boss/BsWork07Gale.h"
#include "game/final_boss/BsWork07Rain.h"
#include "game/final_boss/BsWork07WaterBind.h"
#include "game/setup/cGameSetKinds.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/final_boss/Bs07Fixture.h"
#include "tools/demo/QelDemoBs07Stage.h"

namespace {

using namespace BsWork07::FirstForm;
using BsWork07::cFirstForm;

uint32_t h(const char* name) { return hashName(name); }

// A player-side attacker: one square of the attack type, moved by the test.
struct Attacker : HitRects<cHitWork> {
  Attacker(const QelVec3& at, uint32_t type) : HitRects<cHitWork>(0, at.x, at.y) {
    HitAttackData d;
    d.mPower = 1.0f;
    d.mAttackType = type;
    setAttacks({d});
    attack(0, 0, 24, 0);
  }
};

class Bs07ArenaTest : public Bs07Test {
 protected:
  void SetUp() override {
    Bs07Test::SetUp();
    installGameSetKinds();
    startStageScroll(qeldemo::bs07StageScroll());
    player = playerAt(QelVec3(qeldemo::kBs07WalkInX, qeldemo::kBs07Floor + 8.0f, 0));
  }
  // The arena's form, made by its kind's create function.
  cFirstForm* placeForm() {
    for (const qelsetdata::Set& set : qeldemo::bs07StageSets())
      for (const qelsetdata::Entry& e : set.entries) {
        if (e.kind != cBsWork07::kFirstFormKind) continue;
        const QelSetKindRecord r = QelSSetEng::findSetKind(e.kind >> 16, e.kind & 0xffff);
        EXPECT_EQ(r.create, &createBsWork07FromSet);
        QelWorkBase* w = r.create(QelVec3(e.x, e.y, 0), e.kind, e.param, e.a, e.b, e.c, 0);
        place(cWork::castFrom(w), static_cast<int>(r.layer));
        return cFirstForm::dtiCast(w);
      }
    return nullptr;
  }
  cTestPlayer* player = nullptr;
};

TEST_F(Bs07ArenaTest, AThrownBackShellIsTheHitTheFormCounts) {
  cFirstForm* f = placeForm();
  ASSERT_NE(f, nullptr);
  states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
  ASSERT_GT(until([&] { return f->mActionHash == h("coActionRainB"); }, 200), 0);
  EXPECT_NEAR(f->rainManager()->mTurnHeight, qeldemo::kBs07Ceiling, 0.01f) << "the arena's ceiling";
  EXPECT_FLOAT_EQ(f->rainManager()->mBaseHeight, qeldemo::kBs07Floor);
  // The rain runs out, then the gales come and drop their shells.
  ASSERT_GT(until([&] { return !live<cGaleShell>(kShotGroup).empty(); }, 3000), 0);
  cGaleShell* shell = live<cGaleShell>(kShotGroup)[0];
  QelTWeakPointer<cGaleShell> held = shell;
  frames(1);
  Attacker* water = place(new Attacker(pos(shell), 39), 5);
  ASSERT_GT(until([&] { return held && held->mActionHash == h("coActionCatched"); }, 10), 0) << "the water catches it";
  water->setKill(true);
  frames(2);
  ASSERT_NE(held->waterBind(), nullptr);
  const QelVec3 bubble = held->waterBind()->worldPos();
  place(new Attacker(bubble, 38), 5);
  ASSERT_GT(until([&] { return held && held->mActionHash == h("coActionMove"); }, 10), 0) << "the strike throws it";
  ASSERT_GT(until([&] { return f->mHitCount == 1; }, 120), 0) << "its hidden attack strikes the form";
  EXPECT_TRUE(live<cHiddenAttack>(kShotGroup).empty());
  EXPECT_GE(f->getHp(), cFirstForm::damageFloor(f->getHpMax()));
}

}  // namespace
