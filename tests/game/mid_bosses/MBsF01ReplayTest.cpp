// A replay of mid-boss F01's arena from the fight's start, on the demo's
// arena screen with the boss its set data places there and the fight's
// steps played by a small stand-in of the boss event state. Boosted, the
// boss runs its drill train along the floor, up the wall, across the
// ceiling and down again, then its axel blast; the killing hit lands once
// the blast's stay begins, and the boss falls, explodes and ends. The hash
// folds in the boss event record's bits and the boss's action, flags, hit
// points, place and turn.
#include <gtest/gtest.h>

#include "engine/core/task/QelStateHash.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsWorkF01.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/mid_bosses/F01StateHash.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoMbsF01.h"

namespace {

using Flags = cEventBossRecord::Flags;
using F01 = cMBsWorkF01;

// The event state's part, and the test's: the appearance and the battle,
// the boosted drill train, the axel blast, then the killing hit.
struct FightSteps : cWork {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    QEL_CO_WAIT(30);
    record->mFlags |= Flags::kAppearanceGo;
    while (!(record->mFlags & Flags::kAppearanceStarted)) QEL_CO_YIELD();
    record->mFlags |= Flags::kBattleStarted;
    while (boss && boss->mArenaWidth <= 0.0f) QEL_CO_YIELD();
    if (boss) {
      boss->mFlags |= F01::kChosen | F01::kBoosted;
      boss->mBoostActionsLeft = 3;
      boss->startAction(F01::kDrillTrain);
    }
    while (boss && boss->mActionHash != hashName("coActionStay")) QEL_CO_YIELD();
    if (boss) boss->startAction(F01::kAxelBlast);
    while (boss && boss->mActionHash != hashName("coActionStay")) QEL_CO_YIELD();
    if (boss) boss->startActionDieCommon();
    QEL_CO_END();
  }
  cEventBossRecord* record = nullptr;
  QelTWeakPointer<F01> boss;
};

class F01Arena : public EnemySceneTest {
 public:
  F01Arena() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    addPackage(qeldemo::kMbsF01Package, qeldemo::mbsF01Package());
    setEventStateLink(&states);
    states.boss.mCode = F01::kBossId;
    startStageScroll(qeldemo::mbsF01StageScroll());
    mScene->getCamera()->mPosition =
        QelVec3((qeldemo::kMbsF01ArenaLeft + qeldemo::kMbsF01ArenaRight) / 2.0f, 120.0f, 0.0f);
    std::vector<qelsetdata::Set> sets = qeldemo::mbsF01StageSets();
    qeldemo::addMbsF01Fight(sets[0], 0.0f, 0.0f);
    for (const qelsetdata::Entry& e : sets[0].entries)
      if (e.kind == F01::kSetKind)
        boss = place(static_cast<F01*>(F01::createFromSet(QelVec3(e.x, e.y, 0), e.kind, e.param, e.a, e.b, e.c, 0)),
                     6);
    playerAt(QelVec3(qeldemo::kMbsF01ArenaLeft + 40.0f, qeldemo::kMbsF01Floor, 0.0f));
    steps = place(new FightSteps, 0);
    steps->record = &states.boss;
    steps->boss = boss;
    qelAddStateHashField(&hashArena, this);
  }
  void end() {
    qelRemoveStateHashField(&hashArena, this);
    boss.reset();
    setEventStateLink(nullptr);
    TearDown();
  }

  static void hashArena(QelStateHasher& h, void* user) {
    F01Arena* r = static_cast<F01Arena*>(user);
    h.addValue(r->states.boss.mFlags);
    h.addValue(static_cast<bool>(r->boss));
    if (F01* b = r->boss.get()) {
      hashF01State(h, *b);
      if (b->mActionHash == hashName("coActionDrillTrain") && b->mObjController.mRotation.z > 3.0f) r->ceiling = true;
      if (b->mActionHash == hashName("coActionAxelBlast") && (b->mFlags & F01::kAxelCharging) == 0) r->fired = true;
    }
  }

  RecordingEventStates states;
  QelTWeakPointer<F01> boss;
  FightSteps* steps = nullptr;
  bool ceiling = false, fired = false;
};

TEST(MBsF01Replay, TheRecordedLogPasses_DrillTrainAxelBlastAndDeath) {
  checkFixtureReplay<F01Arena>("mid-boss-f01-arena.replay", [](F01Arena& r) {
    EXPECT_TRUE(r.ceiling) << "the drill train ran along the ceiling";
    EXPECT_TRUE(r.fired) << "the axel blast fired";
    const uint32_t f = r.states.boss.mFlags;
    EXPECT_TRUE((f & Flags::kDefeated) && (f & Flags::kDeathEnded)) << f;
    EXPECT_FALSE(r.boss) << "the boss ended as defeated";
  });
}

}  // namespace
