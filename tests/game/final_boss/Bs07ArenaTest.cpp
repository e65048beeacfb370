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
  ASSERT_GT(until([&] { return f->mActionHash == hashName("coActionRainB"); }, 200), 0);
  EXPECT_NEAR(f->rainManager()->mTurnHeight, qeldemo::kBs07Ceiling, 0.01f) << "the arena's ceiling";
  EXPECT_FLOAT_EQ(f->rainManager()->mBaseHeight, qeldemo::kBs07Floor);
  // The rain runs out, then the gales come and drop their shells.
  ASSERT_GT(until([&] { return !live<cGaleShell>(kShotGroup).empty(); }, 3000), 0);
  cGaleShell* shell = live<cGaleShell>(kShotGroup)[0];
  QelTWeakPointer<cGaleShell> held = shell;
  frames(1);
  Attacker* water = place(new Attacker(pos(shell), 39), 5);
  ASSERT_GT(until([&] { return held && held->mActionHash == hashName("coActionCatched"); }, 10), 0) << "the water catches it";
  water->setKill(true);
  frames(2);
  ASSERT_NE(held->waterBind(), nullptr);
  const QelVec3 bubble = held->waterBind()->worldPos();
  place(new Attacker(bubble, 38), 5);
  ASSERT_GT(until([&] { return held && held->mActionHash == hashName("coActionMove"); }, 10), 0) << "the strike throws it";
  ASSERT_GT(until([&] { return f->mHitCount == 1; }, 120), 0) << "its hidden attack strikes the form";
  EXPECT_TRUE(live<cHiddenAttack>(kShotGroup).empty());
  EXPECT_GE(f->getHp(), cFirstForm::damageFloor(f->getHpMax()));
}

}  // namespace

namespace {

// The whole fight with a scripted attacker: every hanging shell is caught
// with water and its bubble struck at once, until the form dies. The area
// has no script, so neither event starts: the reactions do not wait and the
// death ends the fight itself.
TEST_F(Bs07ArenaTest, AScriptedAttackerFightsThroughBothReactionsToTheDeath) {
  cFirstForm* raw = placeForm();
  ASSERT_NE(raw, nullptr);
  QelTWeakPointer<cFirstForm> f = raw;
  states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
  std::vector<QelTWeakPointer<cHitWork>> attackers;
  std::vector<uint32_t> seenActions;
  uint32_t maxDamage = 0;
  bool dying = false, whitened = false;
  int frame = 0;
  for (; frame < 12000 && f && !f->isKill(); ++frame) {
    for (auto& a : attackers)
      if (a) a->setKill(true);
    attackers.clear();
    for (cGaleShell* s : live<cGaleShell>(kShotGroup)) {
      if (s->mActionHash == hashName("coActionStay") && s->mVisible)
        attackers.push_back(place(new Attacker(pos(s), 39), 5));
      else if (s->mActionHash == hashName("coActionCatched") && s->waterBind() != nullptr)
        attackers.push_back(place(new Attacker(s->waterBind()->worldPos(), 38), 5));
    }
    frames(1);
    if (!f) break;
    if (seenActions.empty() || seenActions.back() != f->mActionHash) seenActions.push_back(f->mActionHash);
    maxDamage = std::max(maxDamage, f->mDamageCount);
    dying = dying || f->mActionHash == hashName("coActionDead");
    if (dying && f->mSubSeq.get() != nullptr)
      for (const auto& p : f->mSubSeq.get()->paletteAnimes()) whitened = whitened || p != nullptr;
  }
  ASSERT_LT(frame, 12000) << "the fight ended";
  EXPECT_EQ(maxDamage, 2u) << "two damage reactions";
  EXPECT_TRUE(dying);
  EXPECT_TRUE(whitened) << "the white fade ran on the second sequence";
  const auto saw = [&](const char* a) {
    return std::find(seenActions.begin(), seenActions.end(), hashName(a)) != seenActions.end();
  };
  for (const char* a : {"coActionRainB", "coActionWaitEndRainB", "coActionGale", "coActionWaitEndGale", "coActionDamage",
                        "coActionDead"})
    EXPECT_TRUE(saw(a)) << a;
  EXPECT_NE(states.boss.mFlags & Flags::kDefeated, 0u);
  EXPECT_NE(states.boss.mFlags & Flags::kDeathEnded, 0u);
}

}  // namespace
