// A replay of mid-boss D01's rematch from the start of the demo's second
// arena, with game flag 34 set and the fight's steps played by a small
// stand-in of the boss event state. The ship set data places there flies
// in and runs a whole action order: the laser pass with its boot laser, the
// force-shield crossings that leave their minions, the tackle and the
// striker volleys. A blow lands on a plain tackle pass (game flag 37 comes
// up), so the next order's tackle is the plasma spark; the guard of its charge
// is struck by a code-10 contact and the pass breaks, recoils and ends as a
// tackle. Then the test's killing hit lands, and the ship explodes and ends.
// The hash folds in the boss event record's bits and the ship's action,
// state flags, shield count, order, index and place.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmWorkMBsMinions.h"
#include "game/enemy_shots/cEshWorkMBsD01.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsWorkD01.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoMbsD01.h"

namespace {

using D01Flags = cEventBossRecord::Flags;
using Ship = cMBsWorkD01;

// A contact on the ship's own rectangle of the given attribute from the
// test's attacker, whose one attack record is `record`.
struct D01RematchContact {
  D01RematchContact(Ship* target, enemytest::Firer* attacker, uint32_t ownAttr)
      : own{0, 0, 8, 8, ownAttr}, other{0, 0, 8, 8, 0} {
    attacker->mHitParams->mAttackData = &record;
    attacker->mHitParams->mAttackDataCount = 1;
    contact.mOwn.mParams = target->mHitParams.get();
    contact.mOwn.mRect = &own;
    contact.mOther.mParams = attacker->mHitParams.get();
    contact.mOther.mRect = &other;
  }
  HitAttackData record;
  QelHitRect own, other;
  QelHitContact contact;
};

// The charge's guard: the ship's own rectangle of attribute 2, the trigger
// of code 10.
constexpr uint32_t kD01ChargeGuardAttr = 2;

bool d01Acting(const Ship* s, const char* name) { return s->mActionHash == hashName(name); }

// The event state's part and the test's: the appearance and the battle;
// a blow on the tackle's first plain pass inside the box; a code-10 guard
// on the plasma pass of a later order; then the killing hit once the
// broken charge has gone on as a tackle.
struct D01RematchSteps : cWork {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    QEL_CO_WAIT(30);
    record->mFlags |= D01Flags::kAppearanceGo;
    while (!(record->mFlags & D01Flags::kAppearanceStarted)) QEL_CO_YIELD();
    record->mFlags |= D01Flags::kBattleStarted;
    while (ship && !(d01Acting(ship.get(), "coActionTackle") && (ship->mStateFlags & Ship::kBlowable) &&
                     ship->isInShrunkBox()))
      QEL_CO_YIELD();
    if (Ship* s = ship.get()) {
      D01RematchContact blow(s, attacker, 0);
      blow.record.mKind = 1;
      blow.record.mAttackType = 5;
      cHitResultData r;
      r.mAttack = blow.record;
      r.mDamage = 10;
      s->onDamage(blow.contact, 1, r, 1);
      blown = true;
    }
    while (ship && !(d01Acting(ship.get(), "coActionPlasmaSpark") && ship->isInShrunkBox())) QEL_CO_YIELD();
    QEL_CO_WAIT(8);
    if (Ship* s = ship.get()) {
      D01RematchContact guard(s, attacker, kD01ChargeGuardAttr);
      guard.record.mAttackType = 5;
      s->onGuarded(guard.contact, 1);
      broken = (s->mStateFlags & Ship::kBreakHit) != 0;
    }
    while (ship && !(ship->mStateFlags & Ship::kBlowable)) QEL_CO_YIELD();
    QEL_CO_WAIT(10);
    if (Ship* s = ship.get()) {
      D01RematchContact kill(s, attacker, 0);
      kill.record.mAttackType = 5;
      s->setHp(0);
      cHitResultData r;
      r.mAttack = kill.record;
      r.mDamage = 1;
      s->onDamage(kill.contact, 1, r, 1);
    }
    QEL_CO_END();
  }
  cEventBossRecord* record = nullptr;
  QelTWeakPointer<Ship> ship;
  enemytest::Firer* attacker = nullptr;
  bool blown = false, broken = false;
};

class D01RematchArena : public EnemySceneTest {
 public:
  D01RematchArena() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    addPackage(qeldemo::kMbsD01Package, qeldemo::mbsD01Package());
    setEventStateLink(&states);
    states.boss.mCode = Ship::kRematchId;
    for (int32_t f : {10, 22, Ship::kBlownFlag}) setGameFlag(f, false);
    setGameFlag(Ship::kBootLaserFlag, true);
    startStageScroll(qeldemo::mbsD01StageScroll());
    const float left = qeldemo::kMbsD01ArenaLeft[1];
    mScene->getCamera()->mPosition = QelVec3(left + 208.0f, 120.0f, 0.0f);
    const std::vector<qelsetdata::Set> sets = qeldemo::mbsD01StageSets();
    for (const qelsetdata::Entry& e : sets[0].entries)
      if (e.kind == 0x20131 && e.param == 1)
        ship = place(static_cast<Ship*>(Ship::createFromSet(QelVec3(e.x, e.y, 0), e.kind, e.param, e.a, e.b, e.c, 0)),
                     6);
    ASSERT_TRUE(ship) << "the rematch's entry";
    playerAt(QelVec3(left + 96.0f, qeldemo::kMbsD01Floor, 0.0f));
    attacker = firerAt(QelVec3(left + 96.0f, qeldemo::kMbsD01Floor + 16.0f, 0.0f));
    place(new Watch(this), 0);
    steps = place(new D01RematchSteps, 0);
    steps->record = &states.boss;
    steps->ship = ship;
    steps->attacker = attacker;
    qelAddStateHashField(&hashArena, this);
  }
  void end() {
    qelRemoveStateHashField(&hashArena, this);
    ship.reset();
    setEventStateLink(nullptr);
    TearDown();
  }

  static void hashArena(QelStateHasher& h, void* user) {
    D01RematchArena* r = static_cast<D01RematchArena*>(user);
    h.addValue(r->states.boss.mFlags);
    h.addValue(static_cast<bool>(r->ship));
    if (Ship* s = r->ship.get()) {
      h.addValue(s->mActionHash);
      h.addValue(s->mStateFlags);
      h.addValue(s->mShieldCount);
      for (int32_t a : s->mActionOrder) h.addValue(a);
      h.addValue(s->mActionIndex);
      h.addValue(s->mObjController.mPosition.x);
      h.addValue(s->mObjController.mPosition.y);
    }
  }

  // What the fight showed, seen every frame.
  struct Watch : cWork {
    explicit Watch(D01RematchArena* arena) : arena(arena) {}
    bool main(QEL_CO_PARAMS) override {
      QEL_CO_BEGIN();
      for (;;) {
        arena->look();
        QEL_CO_YIELD();
      }
      QEL_CO_END();
    }
    D01RematchArena* arena;
  };
  void look() {
    if (Ship* s = ship.get()) {
      actions.insert(s->mActionHash);
      if (s->isShieldShown()) shieldShown = true;
      // The boot laser falls while the ship still crosses; the curtain
      // only after it has left.
      if (s->mActionHash == hashName("coActionLaser") && s->isInGrownBox())
        for (cEshWorkMBsD01* shot : live<cEshWorkMBsD01>(Ship::kShotGroup))
          if (shot->kind() == cEshWorkMBsD01::kLaser) bootLaser = true;
    }
    mostMinions = std::max(mostMinions, live<cEmWorkMBsD01>(Ship::kMinionGroup).size());
  }

  RecordingEventStates states;
  QelTWeakPointer<Ship> ship;
  enemytest::Firer* attacker = nullptr;
  D01RematchSteps* steps = nullptr;
  std::set<uint32_t> actions;
  size_t mostMinions = 0;
  bool shieldShown = false, bootLaser = false;
};

TEST(MBsD01RematchReplay, TheRecordedLogPasses_AFullOrderABlowABrokenChargeAndDeath) {
  checkFixtureReplay<D01RematchArena>("mid-boss-d01-rematch.replay", [](D01RematchArena& r) {
    for (const char* a : {"coActionLaser", "coActionFShield", "coActionStrikerShot", "coActionTackle",
                          "coActionPlasmaSpark"})
      EXPECT_TRUE(r.actions.count(hashName(a))) << a;
    EXPECT_TRUE(r.bootLaser) << "flag 34: the laser pass drops the boot laser";
    EXPECT_GE(r.mostMinions, 2u) << "the crossings left their shield minions";
    EXPECT_TRUE(r.shieldShown) << "the rematch's guarding shield";
    EXPECT_TRUE(r.steps->blown);
    EXPECT_TRUE(checkGameFlag(Ship::kBlownFlag)) << "the blow set flag 37";
    EXPECT_TRUE(r.steps->broken) << "the code-10 guard broke the charge";
    const uint32_t f = r.states.boss.mFlags;
    EXPECT_TRUE((f & D01Flags::kDefeated) && (f & D01Flags::kDeathEnded)) << f;
    EXPECT_FALSE(r.ship) << "the ship ended as defeated";
  });
}

}  // namespace
