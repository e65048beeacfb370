// The second top-view pilot and her punch as a player meets them: the punch
// once per press, her special move's gauge threshold, its immunity to the
// forced-damage floors, her recovery items and shortcut keys, and the punch
// shot's tracks, sorting, lifetime, stun kills, gauge and add-CP effect.
#include <cmath>

#include "game/effects/cEffLismeUnchainDDF.h"
#include "game/effects/cEffTDorran.h"
#include "game/flow/cDispSortManager.h"
#include "game/player_shots/cPshWorkT04.h"
#include "tests/game/players/TopPilotFixture.h"

namespace {

using TopH = cPlTHumanBase;

// Adds two collectors to the pilot fixture. They return raw pointers, so a list is good only until
// the next frames run; the tests collect again after stepping the scene.
class TopLisme : public TopPilotTest {
 protected:
  // Walks scene layer 5 and keeps the children that dtiCast recognises as the punch shot. One
  // already marked as killed is left out even if the layer still holds it, so the size is the
  // number of live punches.
  std::vector<cPshWorkT04I_HIX*> punches() {
    std::vector<cPshWorkT04I_HIX*> out;
    for (const auto& n : mScene->context().layerTask(5)->getChildren())
      if (cPshWorkT04I_HIX* s = cPshWorkT04I_HIX::dtiCast(n.get()))
        if (!s->isKill()) out.push_back(s);
    return out;
  }
  // Looks in layer 8 and, unlike punches(), does not filter out killed effects.
  std::vector<cEffTDorranAddCP*> addCps() {
    std::vector<cEffTDorranAddCP*> out;
    for (const auto& n : mScene->context().layerTask(8)->getChildren())
      if (cEffTDorranAddCP* e = cEffTDorranAddCP::dtiCast(n.get())) out.push_back(e);
    return out;
  }
};

TEST_F(TopLisme, ConstructionSetsTheFlagAndReadsTheGaugeClamped) {
  room();
  // The byte has to be set before the pilot is made, because her construction reads it. 150 then
  // comes out as 100.
  game->mSpecialGauge = 150;
  cPlTLisme* p = lisme(tile(12, 7));
  EXPECT_TRUE(game->isGameFlag(38));
  EXPECT_EQ(p->getSpecialGauge(), 100.0f) << "a byte above the range reads as full";
  EXPECT_EQ(p->mWorkDef, 5u);
  EXPECT_EQ(p->getViewType(), cActWork::kViewTop);
}

TEST_F(TopLisme, RecoveryKindsFourToSevenFillTheGauge) {
  room();
  game->mSpecialGauge = 0;
  cPlTLisme* p = lisme(tile(12, 7));
  struct Case {
    uint32_t kind;
    float gauge;
  };
  // The gauge is not reset between cases, so the expected values are a running total: kind 4 adds
  // 20 (0 to 20), kind 5 adds 40 (to 60), kind 6 adds 10 (to 70) and kind 7 brings it to 100. The
  // second kind 5 would make 140 and shows the upper clamp.
  for (const Case& c : {Case{4, 20}, Case{5, 60}, Case{6, 70}, Case{7, 100}, Case{5, 100}}) {
    p->applyRecovery(c.kind);
    EXPECT_EQ(p->getSpecialGauge(), c.gauge) << c.kind;
  }
  p->addSpecialGauge(-500.0f);
  EXPECT_EQ(p->getSpecialGauge(), 0.0f);
}

TEST_F(TopLisme, AHeldAttackKeyPunchesOnceAndANewPressAfterTheActionPunchesAgain) {
  room();
  cPlTLisme* p = lisme(tile(12, 7));
  frames(2);
  // The key stays down from here until after the second count. The frames add up as 1 for the
  // request, 1 for the start of the action, then 3 with no punch; the shot appears on the sixth.
  hold(27, true);
  frames(1);
  EXPECT_TRUE(p->isActionNamed("coActionI_HIX")) << "asked for in the frame of the press";
  frames(1);
  EXPECT_EQ(p->mActionState, cPlTLisme::kIHix) << "and running from the next";
  frames(3);
  EXPECT_TRUE(punches().empty()) << "4 frames of wind-up";
  frames(1);
  ASSERT_EQ(punches().size(), 1u);
  hold(24, true);
  frames(40);
  EXPECT_EQ(punches().size(), 1u) << "held: no second punch";
  EXPECT_TRUE(p->isActionNamed("coActionNormal"));
  EXPECT_EQ(p->mMoveDir, 6) << "walks again after 30 frames";
  hold(24, false);
  hold(27, false);
  // The punch was already 40 frames old at the last count, so these 30 take it past its 60 and the
  // list must be empty before the new press is counted.
  frames(30);
  EXPECT_TRUE(punches().empty()) << "the first lived its 60 frames";
  tap(27);
  frames(4);
  EXPECT_EQ(punches().size(), 1u);
}

TEST_F(TopLisme, AShortcutKeyAssignedToThePunchPunches) {
  room();
  // Entry 1 of the shortcut table belongs to key 33, so the attack key itself is not touched here.
  game->mGameRecord[cPlTLisme::kShortcutTable + 1] = cPlTLisme::kShortcutPunch;
  cPlTLisme* p = lisme(tile(12, 7));
  frames(2);
  tap(33);
  EXPECT_TRUE(p->isActionNamed("coActionI_HIX"));
}

TEST_F(TopLisme, TheSpecialNeedsTwentyAndSparesHerTheForcedDamageFloors) {
  // Class 20 takes all her hit points, except while the special runs.
  std::vector<std::pair<std::pair<int, int>, char>> floor;
  for (int x = 14; x < 20; ++x)
    for (int y = 5; y < 10; ++y) floor.push_back({{x, y}, 'f'});
  room(floor);
  cPlTLisme* p = lisme(tile(11, 7));
  p->mUnchainControl->mGauge = 19.0f;
  // The long delay stops the gauge from refilling by itself. Without it 19 could creep up to 20
  // before the key press, and the reading after the start would not be exactly 0.
  p->mUnchainControl->mRefillDelay = 1000.0f;
  frames(2);
  tap(29);
  EXPECT_FALSE(p->isActionNamed("coActionUnchainDDF")) << "19 is short";
  p->mUnchainControl->mGauge = 20.0f;
  tap(29);
  EXPECT_TRUE(p->isActionNamed("coActionUnchainDDF"));
  EXPECT_EQ(p->mActionState, cPlTLisme::kUnchain);
  EXPECT_EQ(p->getBodySeqHash(), hashName("UnchainDDF"));
  frames(26);
  EXPECT_TRUE(p->isSpecialRunning());
  EXPECT_FLOAT_EQ(p->getSpecialGauge(), 0.0f) << "20 points a start";
  frames(22);
  EXPECT_TRUE(p->isActionNamed("coActionNormal"));
  hold(23, true);
  frames(40);
  hold(23, false);
  // Both halves matter. The floor query answers false although her x is past column 14, where the
  // floor begins; without the position check, a pilot who never reached it would pass as well.
  EXPECT_TRUE(p->isOnForceDamageFloor() == false && pos(p).x > tile(14, 7).x) << "standing on it";
  EXPECT_EQ(hp(), 8) << "no forced damage while the timer runs";
  // Ends the special directly instead of waiting for its timer. She has not moved off the floor,
  // so the loss from 8 to 0 comes from the immunity ending alone.
  p->mUnchainControl->end();
  frames(3);
  EXPECT_EQ(hp(), 0) << "the floor takes her hit points again";
}

TEST_F(TopLisme, ThePunchKillsAStunnedEnemyAndFeedsTheGaugeOncePerEnemy) {
  room();
  game->mSpecialGauge = 0;
  cPlTLisme* p = lisme(tile(10, 7), 0.5f);  // facing right
  p->mUnchainControl->mRefillDelay = 1000.0f;
  frames(2);
  // The three enemies share one point 14 ahead of her, so a single punch overlaps them all and the
  // differences in damage come only from the stun.
  const QelVec3 ahead = pos(p) + QelVec3(14.0f, 0.0f, 0.0f);
  toptest::cTestEnemy* stunned = enemy(ahead, 50);
  stunned->charaHitControl()->mStun.mTime = 100.0f;
  toptest::cTestEnemy* plain = enemy(ahead, 50);
  toptest::cTestEnemy* third = enemy(ahead, 50);
  tap(27);
  frames(6);
  EXPECT_EQ(stunned->getHp(), 0) << "all its remaining hit points";
  EXPECT_LT(plain->getHp(), 50);
  EXPECT_GT(plain->getHp(), 0) << "the ordinary damage";
  EXPECT_EQ(third->getHp(), plain->getHp());
  // One point per enemy: 0 + 3 = 3. The punch overlaps them for several frames, so a gain per
  // frame would read higher, and the refill delay set above keeps other gains out.
  EXPECT_FLOAT_EQ(p->getSpecialGauge(), 3.0f) << "three enemies hit, the punch goes on";
  ASSERT_EQ(punches().size(), 1u);
}

TEST_F(TopLisme, ThePunchPlaysItsDirectionsTrackSortsByItAndLivesSixtyFramesAnywhere) {
  room();
  struct Case {
    float landing;
    const char* track;
    float key;
  };
  for (const Case& c : {Case{2.0f, "Shell_Up_CatPunch", 16.0f}, Case{-2.0f, "Shell_Down_CatPunch", -16.0f}}) {
    SCOPED_TRACE(c.track);
    cPlTLisme* p = lisme(tile(12, 7), c.landing);
    frames(2);
    tap(27);
    frames(4);
    ASSERT_EQ(punches().size(), 1u);
    cPshWorkT04I_HIX* punch = punches().front();
    EXPECT_EQ(punch->mSeq.get()->trackHash(), hashName(c.track));
    cDispSortData* group = stageScene->getDispSortManager()->findSortData(punch);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->findObjSeqData(punch->mSeq.get())->mSortKey, c.key);
    EXPECT_EQ(pos(punch), pos(p)) << "where she stands";
    // Moves the shot far outside the room's view, so an end at the screen edge would show up as a
    // count well below 60.
    punch->setControllerPosition(QelVec3(-600.0f, -600.0f, 0.0f));
    // The shared pointer keeps the object alive after its layer drops it, so isKill() can still be
    // read when the wait ends.
    cPshWorkT04I_HIX::SPtr held(punch);
    const int n = until([&] { return held->isKill(); }, 80);
    EXPECT_NEAR(n, 60, 1) << "off screen and after its track";
    p->setKill(true);
    frames(1);
  }
}

TEST_F(TopLisme, AGuardedAttackSendsTheAddCpAtTenDegreesBySide) {
  const QelVec3 pilot(0, 0, 0), attacker(10, 0, 0);
  // The last argument picks the side: 4 and 2 add 10 degrees to the line from pilot to attacker, 7
  // takes 10 away. Straight along x the line is 0, giving 10 or 350 after wrapping; for the
  // attacker at (0, -10) it is 270, giving 280.
  EXPECT_FLOAT_EQ(cPshWorkT04I_HIX::addCpHeading(pilot, attacker, 4), 10.0f);
  EXPECT_FLOAT_EQ(cPshWorkT04I_HIX::addCpHeading(pilot, attacker, 7), 350.0f);
  EXPECT_FLOAT_EQ(cPshWorkT04I_HIX::addCpHeading(pilot, QelVec3(0, -10, 0), 2), 280.0f);
  EXPECT_FLOAT_EQ(cPshWorkT04I_HIX::addCpHeading(pilot, pilot, 2), 10.0f) << "on her centre: along 0";

  room();
  game->mSpecialGauge = 0;
  cPlTLisme* p = lisme(tile(10, 7), 0.5f);
  p->mInvincibleTime = 1000.0f;
  frames(2);
  enemy(pos(p) + QelVec3(14.0f, 0.0f, 0.0f), 50, true);
  tap(27);
  frames(4);
  const std::vector<cEffTDorranAddCP*> shells = addCps();
  ASSERT_FALSE(shells.empty());
  // From her centre, 8 above her position, to the attacker's position.
  const float line = std::atan2(-8.0f, 14.0f) * 180.0f / 3.1415927f + 360.0f;
  const float h = shells.front()->mHeading;
  // The line is about 330.3 degrees, so the heading must be about 340.3 or 320.3. The side is not
  // fixed by this setup, so either is accepted.
  EXPECT_TRUE(std::fabs(h - (line + 10.0f)) < 1e-3f || std::fabs(h - (line - 10.0f)) < 1e-3f) << h;
  EXPECT_FLOAT_EQ(shells.front()->mAmount, 5.0f);
}

}  // namespace
