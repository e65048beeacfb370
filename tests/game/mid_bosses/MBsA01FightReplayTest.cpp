// A replay of mid-boss A01's fight in the demo's spinner hall, from the
// fight's start, with the boss its set data places there, the fight's
// steps played by a small stand-in of the boss event state and a scripted
// player: the spinner spins up, arcs onto its ellipse and circles it leg
// by leg, laying mines where its draws say; a counter hit of type 34 on a
// leg sends it spiralling into the centre; the player steps round to the
// west, and after the next full circle the spinner runs away from it and
// rests; then the killing hit lands and the spinner dies, its mines going
// off, through the white fades to its end. The hash folds in the boss
// event record's bits and the boss's action, orbit angles, hit points,
// place and mines.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/task/QelStateHash.h"
#include "engine/platform/app/QelSApplication.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/enemy_shots/cEmWorkMBsA01.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsWorkA01.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoMidBossA.h"
#include "tools/demo/QelDemoMidBossArenas.h"

namespace {

using A01Flags = cEventBossRecord::Flags;
using Spinner = cMBsWorkA01;

bool a01Acting(const Spinner* s, const char* name) { return s->mActionHash == hashName(name); }

// A hit of the attack type on the spinner's body from the test's attacker.
void a01Hit(Spinner* target, enemytest::Firer* attacker, uint32_t type, int16_t damage) {
  HitAttackData record;
  record.mAttackType = type;
  QelHitRect own{0, 0, 8, 8, 0}, other{0, 0, 8, 8, 0};
  attacker->mHitParams->mAttackData = &record;
  attacker->mHitParams->mAttackDataCount = 1;
  QelHitContact contact;
  contact.mOwn.mParams = target->mHitParams.get();
  contact.mOwn.mRect = &own;
  contact.mOther.mParams = attacker->mHitParams.get();
  contact.mOther.mRect = &other;
  cHitResultData r;
  r.mAttack = record;
  r.mDamage = damage;
  target->onDamage(contact, 1, r, 1);
  attacker->mHitParams->mAttackData = nullptr;
  attacker->mHitParams->mAttackDataCount = 0;
}

// The event state's part and the scripted player's: the appearance and the
// battle; a counter on the second leg; the player steps round to the west;
// once the spinner has run away and rests, the killing hit.
struct A01FightSteps : cWork {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    QEL_CO_WAIT(30);
    record->mFlags |= A01Flags::kAppearanceGo;
    while (!(record->mFlags & A01Flags::kAppearanceStarted)) QEL_CO_YIELD();
    record->mFlags |= A01Flags::kBattleStarted;
    while (boss && legs < 2) {
      if (a01Acting(boss.get(), "coSubActionMove") && !onLeg) ++legs;
      onLeg = a01Acting(boss.get(), "coSubActionMove");
      QEL_CO_YIELD();
    }
    QEL_CO_WAIT(10);
    if (Spinner* s = boss.get()) a01Hit(s, attacker, 34, 0);
    while (boss && !a01Acting(boss.get(), "coActionCounter")) QEL_CO_YIELD();
    countered = true;
    player->setPosition(qeldemo::kMbsA01HomeX - 150.0f, qeldemo::kMbsA01HomeY - 40.0f, 0.0f);
    while (boss && !a01Acting(boss.get(), "coActionEscape")) QEL_CO_YIELD();
    escaped = true;
    while (boss && !a01Acting(boss.get(), "coActionWait")) QEL_CO_YIELD();
    QEL_CO_WAIT(20);
    if (Spinner* s = boss.get()) {
      s->setHp(0);
      a01Hit(s, attacker, 1, 1);
    }
    QEL_CO_END();
  }
  cEventBossRecord* record = nullptr;
  QelTWeakPointer<Spinner> boss;
  enemytest::Firer* attacker = nullptr;
  cTestPlayer* player = nullptr;
  int legs = 0;
  bool onLeg = false, countered = false, escaped = false;
};

class A01Hall : public EnemySceneTest {
 public:
  A01Hall() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    // The scene manager runs, so the death's white fades play out.
    QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
    addPackage(qeldemo::kMbsA01Package, qeldemo::mbsA01Package());
    setEventStateLink(&states);
    startStageScroll(qeldemo::mbsA01ArenaScroll());
    mScene->getCamera()->mPosition = QelVec3(qeldemo::kMbsA01HomeX, qeldemo::kMbsA01HomeY, 0.0f);
    const std::vector<qelsetdata::Set> sets = qeldemo::mbsA01ArenaSets();
    for (const qelsetdata::Entry& e : sets[0].entries)
      if (e.kind == 0x20101)
        boss = place(
            static_cast<Spinner*>(Spinner::createFromSet(QelVec3(e.x, e.y, 0), e.kind, e.param, e.a, e.b, e.c, 0)),
            6);
    ASSERT_TRUE(boss) << "the hall's entry";
    states.boss.mCode = boss->getBossId();
    player = playerAt(QelVec3(qeldemo::kMbsA01HomeX + 120.0f, qeldemo::kMbsA01HomeY - 60.0f, 0.0f),
                      cTestPlayer::kPilot, cActWork::kViewTop);
    attacker = firerAt(QelVec3(qeldemo::kMbsA01HomeX, qeldemo::kMbsA01HomeY - 120.0f, 0.0f), cActWork::kViewTop);
    place(new Watch(this), 0);
    steps = place(new A01FightSteps, 0);
    steps->record = &states.boss;
    steps->boss = boss;
    steps->attacker = attacker;
    steps->player = player;
    qelAddStateHashField(&hashHall, this);
  }
  void end() {
    qelRemoveStateHashField(&hashHall, this);
    boss.reset();
    setEventStateLink(nullptr);
    TearDown();
  }

  static void hashHall(QelStateHasher& h, void* user) {
    A01Hall* r = static_cast<A01Hall*>(user);
    h.addValue(r->states.boss.mFlags);
    h.addValue(static_cast<bool>(r->boss));
    if (Spinner* s = r->boss.get()) {
      h.addValue(s->mActionHash);
      h.addValue(s->mOrbitAngle);
      h.addValue(s->mSweptAngle);
      h.addValue(s->mTravelledAngle);
      h.addValue(s->mEscapeAngle);
      h.addValue(s->getHp());
      h.addValue(s->mObjController.mPosition.x);
      h.addValue(s->mObjController.mPosition.y);
      h.addValue(s->liveMines());
    }
  }

  // What the fight showed, seen every frame.
  struct Watch : cWork {
    explicit Watch(A01Hall* hall) : hall(hall) {}
    bool main(QEL_CO_PARAMS) override {
      QEL_CO_BEGIN();
      for (;;) {
        if (Spinner* s = hall->boss.get()) {
          hall->actions.insert(s->mActionHash);
          hall->mostMines = std::max(hall->mostMines, s->liveMines());
        }
        QEL_CO_YIELD();
      }
      QEL_CO_END();
    }
    A01Hall* hall;
  };

  RecordingEventStates states;
  QelTWeakPointer<Spinner> boss;
  cTestPlayer* player = nullptr;
  enemytest::Firer* attacker = nullptr;
  A01FightSteps* steps = nullptr;
  std::set<uint32_t> actions;
  int32_t mostMines = 0;
};

TEST(MBsA01FightReplay, TheRecordedLogPasses_OrbitMinesACounterTheEscapeAndDeath) {
  checkFixtureReplay<A01Hall>("mid-boss-a01-fight.replay", [](A01Hall& r) {
    for (const char* a : {"coActionInitMove", "coSubActionMove", "coAttackSetLandMine", "coActionCounter",
                          "coActionEscape", "coActionWait"})
      EXPECT_TRUE(r.actions.count(hashName(a))) << a;
    EXPECT_GT(r.mostMines, 0) << "the draws laid mines";
    EXPECT_TRUE(r.steps->countered && r.steps->escaped);
    const uint32_t f = r.states.boss.mFlags;
    EXPECT_TRUE((f & A01Flags::kDefeated) && (f & A01Flags::kDeathEnded)) << f;
    EXPECT_FALSE(r.boss) << "the spinner ended as defeated";
  });
}

}  // namespace
