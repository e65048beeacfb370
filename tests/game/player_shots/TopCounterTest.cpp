// The first top-view pilot's counters and gauge as a player meets them:
// what each press costs and starts, the refill, the facing cone of the
// S-ATTACKER search, the reflections' strength by distance, the bolt's one
// hit stop, and the gauge that the main gun's first type and the
// Absorber's counter points fill.
#include <cmath>

#include "game/effects/cEffTDorran.h"
#include "game/flow/cScene.h"
#include "game/player_shots/cPshWorkT01.h"
#include "game/player_shots/cPshWorkT01Absorber.h"
#include "game/scenes/cScenePauseManager.h"
#include "game/scenes/cSlowManager.h"
#include "tests/game/player_shots/TopWeaponFixture.h"

namespace {

using C = cPshWorkT03Control;
using weapontest::cCounterTarget;

// Each test arms a pilot first and then writes the gauge, chain window or refill delay it needs
// straight into the counter control. The presses go through the keys, so the pilot's own action
// decides what is spent and started.
class TopCounter : public TopWeaponTest {
 protected:
  // The gauge held where it is: no refill for the test's length.
  void freezeGauge(float value) {
    // A million frames of delay outlast any test. This stops the refill alone: gains and costs
    // still move the gauge.
    counter()->mGauge = value;
    counter()->mRefillDelay = 1.0e6f;
  }
  // Presses key C and lets the action start; the name of the action.
  bool pressC(const char* action) {
    // False also covers a press that started a different action, such as the miss variant.
    tap(29);
    return pilot->isActionNamed(action);
  }
  // A fatal gtest assertion needs a void function and leaves just this helper, so the calling test
  // runs on after a failure here.
  void backToNormal() { ASSERT_GT(until([&] { return pilot->isActionNamed("coActionNormal"); }, 200), 0); }
};

TEST_F(TopCounter, EachPressCostsWhatItsCaseSaysAndStartsItsAction) {
  struct Case {
    const char* name;
    int type;
    float gauge;
    bool window;
    bool target;
    const char* action;
    float gaugeAfter;
  };
  // R_STRIKER costs 20 with a target and 10 without, an S_ATTACKER miss costs 10 and B_REFLECTOR
  // 30. The rows with an open chain window cost nothing. At gauge 15, S_ATTACKER starts its miss
  // but refuses when a target is there, so having a target can turn an affordable press into a
  // refused one.
  const Case cases[] = {
      {"R_STRIKER at an open enemy", C::kRStriker, 100.0f, false, true, "coActionR_Striker", 80.0f},
      {"R_STRIKER in the window", C::kRStriker, 80.0f, true, true, "coActionR_Striker", 80.0f},
      {"R_STRIKER without a target", C::kRStriker, 100.0f, false, false, "coActionR_Striker_Miss", 90.0f},
      {"R_STRIKER missing in the window", C::kRStriker, 50.0f, true, false, "coActionR_Striker_Miss", 50.0f},
      {"S_ATTACKER at 15 with a target", C::kSAttacker, 15.0f, false, true, "coActionNormal", 15.0f},
      {"S_ATTACKER at 15 without one", C::kSAttacker, 15.0f, false, false, "coActionS_Attacker_Miss", 5.0f},
      {"S_ATTACKER in the window", C::kSAttacker, 40.0f, true, true, "coActionS_Attacker", 40.0f},
      {"B_REFLECTOR at 29.9", C::kBReflector, 29.9f, false, false, "coActionNormal", 29.9f},
      {"B_REFLECTOR at 30", C::kBReflector, 30.0f, false, false, "coActionB_Reflector", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    armed(0, {}, c.type);
    // An enemy stands 60 pixels off in every case; a second argument of 0 makes it one that is not
    // open to a counter.
    cCounterTarget* e = openEnemy(pos(pilot) + QelVec3(60.0f, 0.0f, 0.0f), c.target ? 200.0f : 0.0f);
    counter()->mGauge = c.gauge;
    counter()->mChainWindow = c.window ? 100.0f : 0.0f;
    counter()->mRefillDelay = 1.0e6f;
    tap(29);
    EXPECT_TRUE(pilot->isActionNamed(c.action));
    EXPECT_NEAR(counter()->mGauge, c.gaugeAfter, 0.06f);
    const bool caught = std::string(c.action) == "coActionR_Striker" || std::string(c.action) == "coActionS_Attacker";
    if (caught) {
      // A catch sets the window afresh to 150 and does not add to it: the cases that begin with
      // 100 left end near 150 as well, not 250.
      EXPECT_NEAR(counter()->mChainWindow, 150.0f, 2.0f);
      EXPECT_EQ(e->mCounterTime, 0.0f) << "its window closes";
      EXPECT_GT(e->mAttackSignTime, 55.0f) << "countered for 60";
    } else if (c.window && std::string(c.action) != "coActionNormal") {
      EXPECT_LE(counter()->mChainWindow, 0.0f) << "a miss closes the window";
    }
    if (c.gauge != c.gaugeAfter) EXPECT_GT(counter()->mRefillDelay, 55.0f);
    // Enemy and pilot go before the next case arms a new pilot, or its search could meet this
    // enemy.
    e->setKill(true);
    pilot->setKill(true);
    frames(1);
  }
}

TEST_F(TopCounter, TheGaugeRefillsThreePerSixtyFramesAfterSixtyAndNeverInAWindow) {
  armed(0, {}, C::kRStriker);
  counter()->mGauge = 50.0f;
  // No enemy has been placed, so the press is a miss: 50 less 10 is 40, and the wait begins.
  tap(29);
  ASSERT_TRUE(pilot->isActionNamed("coActionR_Striker_Miss"));
  EXPECT_NEAR(counter()->mGauge, 40.0f, 0.01f);
  // 57 stops just short of the 60-frame wait. The 63 that follow make 120 in all, so about 60
  // frames of refill at 0.05 each give 3; the tolerance of 0.2 allows four frames either way.
  frames(57);
  EXPECT_NEAR(counter()->mGauge, 40.0f, 0.01f) << "the refill waits 60 frames";
  frames(63);
  EXPECT_NEAR(counter()->mGauge, 43.0f, 0.2f);
  // The wait is over by now, so the window alone can be what holds the refill. At 100 it outlasts
  // the 60 frames stepped.
  counter()->mChainWindow = 100.0f;
  frames(60);
  EXPECT_NEAR(counter()->mGauge, 43.0f, 0.2f) << "nothing while the window runs";
}

TEST_F(TopCounter, ThePressDuringRStrikerStartsNothing) {
  armed(0, {}, C::kRStriker);
  openEnemy(pos(pilot) + QelVec3(60.0f, 0.0f, 0.0f));
  ASSERT_TRUE(pressC("coActionR_Striker"));
  // Read after the first press has been paid for, so equality below shows that the second press
  // cost nothing.
  const float gauge = counter()->mGauge;
  frames(3);
  EXPECT_FALSE(pilot->canAttackC());
  tap(29);
  EXPECT_TRUE(pilot->isActionNamed("coActionR_Striker"));
  EXPECT_EQ(counter()->mGauge, gauge);
  backToNormal();
  EXPECT_EQ(counter()->getTargetWork(), nullptr) << "the action empties the links as it ends";
}

TEST_F(TopCounter, TheAttackerDashReachesAPausedTargetAndStrikesIt) {
  armed(0, {}, C::kSAttacker);
  cCounterTarget* e = openEnemy(pos(pilot) + QelVec3(60.0f, 0.0f, 0.0f));
  counter()->mRefillDelay = 1.0e6f;
  ASSERT_TRUE(pressC("coActionS_Attacker"));
  bool struck = false;
  // The strike can come and go before the pilot is back to normal, so it is looked for on every
  // frame and remembered. It is noted before the action is tested, which lets the last frame count
  // too.
  ASSERT_GT(until([&] {
              struck = struck || !live<cPshWorkT03S_Attacker>().empty();
              return pilot->isActionNamed("coActionNormal");
            }, 300), 0);
  EXPECT_TRUE(struck) << "the dash touches the enemy the special-attack pause holds still";
  frames(60);
  EXPECT_LT(e->getHp(), 1000) << "and the strike hurts it once the pause is over";
}

// The result depends on the order in which the search meets the enemies, which is the order they
// are created here. Swapping the openEnemy calls changes the expected answers.
TEST_F(TopCounter, TheAttackerSearchPrefersItsConeOnlyOnceAnInConeEnemyIsBest) {
  armed(0);
  const QelVec3 at = pos(pilot);
  const auto search = [&](float facing) {
    C::cSearchParam p;
    C::initSearchParam(p);
    pilot->getCenterPos(p.mPos);
    p.mUseCone = 1;
    p.mAngle = facing;
    return searchCounterTarget(p);
  };
  // Angles run counterclockwise from +x with y upward: -45 is ahead and below, 90 straight above.
  const auto polar = [&](float deg, float r) {
    const float a = deg * 3.1415927f / 180.0f;
    return at + QelVec3(std::cos(a) * r, std::sin(a) * r, 0.0f);
  };
  cCounterTarget* below45 = openEnemy(polar(-45.0f, 40.0f));
  EXPECT_EQ(search(0.0f), below45) << "alone it is chosen";
  cCounterTarget* above = openEnemy(polar(90.0f, 80.0f));
  EXPECT_EQ(search(0.0f), below45) << "met first and nearer, it keeps its place";
  below45->setKill(true);
  // The frame lets the killed enemy leave before the next search. That leaves the one at 80
  // against a new one at 90.
  frames(1);
  cCounterTarget* below20 = openEnemy(polar(-20.0f, 90.0f));
  EXPECT_EQ(search(0.0f), above) << "straight above counts as inside, and is nearer";
  cCounterTarget* out = openEnemy(polar(-45.0f, 30.0f));
  EXPECT_EQ(search(0.0f), above) << "an out-of-cone enemy met after an in-cone best is skipped";
  (void)below20;
  (void)out;
}

TEST_F(TopCounter, AGuardedAttackerIsAnsweredHarderTheNearerItIs) {
  armed(0);
  QelVec3 c;
  pilot->getCenterPos(c);
  struct Case {
    float distance;
    float power;
  };
  // Doubling the distance from 30 to 60 halves the power, but 100 gives 10 and not the 12 of a
  // strict inverse rule.
  for (const Case k : {Case{30.0f, 40.0f}, Case{60.0f, 20.0f}, Case{100.0f, 10.0f}}) {
    cCounterTarget* e = place(new cCounterTarget(100), 6);
    e->setPosition(c.x + k.distance, c.y - 8.0f, 0.0f);
    // The reflection is created directly, with no press and no gauge spent. The cast gives null
    // for another type, so the assertion below checks the kind as well.
    auto* r = cPshWorkT03B_Reflector_Reflection::dtiCast(counter()->createReflectorReflection(pilot, e));
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->power(), k.power) << k.distance;
    r->setKill(true);
    e->setKill(true);
    frames(1);
  }
}

TEST_F(TopCounter, TheBoltStopsTheSceneOnceForSixFramesOnItsTargetOnly) {
  armed(0, {}, C::kRStriker);
  // A closed enemy first in the bolt's way, the open one behind it.
  place(new cCounterTarget(1000), 6)->setPosition(pos(pilot).x + 40.0f, pos(pilot).y, 0.0f);
  cCounterTarget* target = openEnemy(pos(pilot) + QelVec3(90.0f, 0.0f, 0.0f));
  ASSERT_TRUE(pressC("coActionR_Striker"));
  cSlowManager* slow = mScene->getSlowManager();
  ASSERT_NE(slow, nullptr);
  int stops = 0;
  bool stoppedBefore = false;
  // A stop is a rate of 0 with hold time left; slow motion at a rate above 0 does not count. Only
  // the change from running to stopped is counted, so a stop lasting several frames adds one, and
  // a second stop after a gap would add another.
  for (int f = 0; f < 90; ++f) {
    bool stopped = false;
    for (const cSceneTaskSlowData& t : slow->mTasks)
      if (t.mChannels[0].mRate == 0.0f && t.mChannels[0].mHold > 0.0f) stopped = true;
    if (stopped && !stoppedBefore) ++stops;
    stoppedBefore = stopped;
    frames(1);
  }
  EXPECT_EQ(stops, 1);
  EXPECT_LT(target->getHp(), 1000) << "the bolt flew on and hit";
}

TEST_F(TopCounter, TheAbsorbersCounterPointsFillTheGaugeToAHundred) {
  // Two absorbed bullets are worth 24 points together: 50 becomes 74, while 95 would reach 119 and
  // is held at 100.
  for (const float from : {50.0f, 95.0f}) {
    SCOPED_TRACE(from);
    // Gun level and weapon are written before armed() sets up the pilot that is to use them.
    game->pilotGunLevel() = 4;
    game->pilotMainWeapon() = cPshWorkT01Control::kAbsorber;
    armed(0);
    freezeGauge(from);
    tap(27);
    // Held weakly because the orb may end during the frames stepped below; each round checks that
    // it is still there.
    QelTWeakPointer<cPshWorkT01Absorber> orb(one<cPshWorkT01Absorber>());
    ASSERT_NE(orb.get(), nullptr);
    frames(30);
    for (int i = 0; i < 2; ++i) {
      ASSERT_NE(orb.get(), nullptr);
      toptest::cTestBullet* b = place(new toptest::cTestBullet(true), 7);
      // The orb's position is read anew each round, so the bullet lands on it wherever it is by
      // then.
      b->setPosition(pos(orb.get()).x, pos(orb.get()).y, 0.0f);
      frames(1);
      b->setKill(true);
      frames(1);
    }
    // The points travel as effects, so the gauge is compared once none is left, with one more
    // frame for the last to be counted.
    ASSERT_GT(until([&] { return live<cEffTDorranAddCP>().empty(); }, 200), 0);
    frames(1);
    const float expected = std::fmin(from + 24.0f, 100.0f);
    EXPECT_FLOAT_EQ(pilot->getSpecialGauge(), expected);
    EXPECT_EQ(game->counterGauge(), uint8_t(expected));
    if (cPshWorkT01Absorber* o = orb.get()) o->setKill(true);
    pilot->setKill(true);
    frames(1);
  }
}

TEST_F(TopCounter, TheFirstGunTypeFillsTheGaugeHalfAgainOnAReactionFiveEnemy) {
  struct Case {
    int type;
    int reaction;
    float gain;
  };
  // Type 0 gains 3 on a plain enemy and half again, 4.5, on reaction 5. Type 1 gains nothing even
  // there, so the gauge stays at 50.
  for (const Case c : {Case{0, 5, 4.5f}, Case{0, 0, 3.0f}, Case{1, 5, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " reaction " << c.reaction);
    game->pilotGunLevel() = 7;
    game->pilotMainWeapon() = static_cast<uint8_t>(c.type);
    armed(0);
    freezeGauge(50.0f);
    cCounterTarget* e = place(new cCounterTarget(100), 6);
    e->setPosition(pos(pilot).x + 60.0f, pos(pilot).y + 6.0f, 0.0f);
    frames(1);
    // Reactions are stored per gun type, so this sets the one for the gun being fired.
    e->charaHitControl()->mReactions[c.type] = c.reaction;
    tap(27);
    // Waiting ends on the first frame the enemy is hurt, so later hits cannot add to the gain
    // compared below.
    ASSERT_GT(until([&] { return e->getHp() < 100; }, 30), 0);
    EXPECT_FLOAT_EQ(counter()->mGauge, 50.0f + c.gain);
    e->setKill(true);
    pilot->setKill(true);
    frames(1);
  }
}

}  // namespace


namespace {

TEST_F(TopCounter, PauseAndSlowMotionEndWithAnActionEndedFromOutside) {
  armed(0, {}, C::kRStriker);
  openEnemy(pos(pilot) + QelVec3(60.0f, 0.0f, 0.0f));
  ASSERT_TRUE(pressC("coActionR_Striker"));
  cSlowManager* slow = mScene->getSlowManager();
  ASSERT_FALSE(slow->mTasks.empty());
  EXPECT_GT(slow->mTasks.back().mChannels[0].mHold, 50.0f) << "60 frames of slow motion";
  frames(3);
  // The action is replaced from outside instead of running to its end, so the slow motion must be
  // released by the cleanup of an interrupted action.
  pilot->changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
  frames(1);
  for (const cSceneTaskSlowData& t : slow->mTasks) EXPECT_LE(t.mChannels[0].mHold, 0.0f) << "it recovers at once";

  // The B-REFLECTOR's pause goes with its action.
  counter()->mGauge = 100.0f;
  counter()->mRefillDelay = 0.0f;
  // The counter is switched on a pilot already in play; the frame stepped next comes before the
  // press so that the new type is in use.
  game->pilotCounter() = C::kBReflector;
  frames(1);
  ASSERT_TRUE(pressC("coActionB_Reflector"));
  frames(2);
  EXPECT_GE(mScene->getPauseManager()->stackSize(), 1u);
  pilot->changeAction(&cPlTHumanBase::coActionNormal, "coActionNormal");
  frames(3);
  EXPECT_EQ(mScene->getPauseManager()->stackSize(), 0u) << "no pause is left behind";
  // The ring may still be live at this point, so a request to end counts as well as being gone.
  EXPECT_TRUE(live<cPshWorkT03B_Reflector>().empty() ||
              live<cPshWorkT03B_Reflector>().front()->mEndRequest != 0) << "and the ring ends";
}

}  // namespace
